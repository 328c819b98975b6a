/*
 * Compares a folder state as given with the one BookFolders::ForBuild makes from it, by putting
 * the same Globals and ImageRef queries to both. The states cover missing, misplaced and unset
 * folders, and the tags cover found, absent and refused images. The last part deletes the images
 * folder between two looks to show when the disk is consulted.
 */
#include "TestText.h"
#include "model/BookFolders.h"
#include "model/ImageRef.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A build asks about its folders once; every answer must be the one asking each time gives:
// a missing images folder or file still reads as missing, a name that leaves the folder is
// still refused.
TEST(BookFoldersForBuild, AnswersAsAskingEachTime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.path() + S("/src");
    ASSERT_TRUE(QDir().mkpath(source + S("/images")));
    ASSERT_TRUE(QDir().mkpath(source + S("/extras")));
    ASSERT_TRUE(TestSupport::WriteFile(source + S("/images/a.png"), "png"));
    ASSERT_TRUE(TestSupport::WriteFile(source + S("/notafolder"), "x"));

    // The first state is the sound one, and each of the others spoils a single setting, so a
    // mismatch points to one condition.
    const struct {
        const char* what;
        bool hasBook;
        QString images;
        QString source;
    } states[] = {
        { "book", true, source + S("/images"), source },
        { "no images folder", true, source + S("/nowhere"), source },
        { "images is a file", true, source + S("/notafolder"), source },
        { "no images setting", true, QString(), source },
        { "no source folder", true, source + S("/images"), dir.path() + S("/gone") },
        { "no source setting", true, source + S("/images"), QString() },
        { "book closed", false, source + S("/images"), source },
    };
    // Only a.png exists in the images folder; the last entry is a text without a tag.
    const char* tags[] = {
        "[[IMAGELINK]]src=a.png; id=\"1\"[[/IMAGELINK]]",
        "[[IMAGELINK]]src=missing.png; id=\"2\"[[/IMAGELINK]]",
        "[[IMAGELINK]]src=m.mov; id=\"3\"[[/IMAGELINK]]",
        "[[IMAGELINK]]src=../secret.png; id=\"4\"[[/IMAGELINK]]",
        "",
    };
    for (const auto& s : states) {
        // No expected values are written down: the plain state's own answers are the measure.
        BookFolderState asked;
        asked.hasCurrentBook = s.hasBook;
        asked.imageFolder = s.images;
        asked.sourceFolder = s.source;
        const BookFolderState build = BookFolders::ForBuild(asked);
        EXPECT_EQ(Globals::HasMainSrcFolder(build), Globals::HasMainSrcFolder(asked)) << s.what;
        EXPECT_EQ(Globals::ImageFolderIsDir(build), Globals::ImageFolderIsDir(asked)) << s.what;
        EXPECT_EQ(Globals::GetExtrasFolder(build), Globals::GetExtrasFolder(asked)) << s.what;
        for (const char* tag : tags)
            EXPECT_EQ(ImageRef::GetImageFile(S(tag), build), ImageRef::GetImageFile(S(tag), asked)) << s.what << tag;
    }

    // A state taken again is looked at again, not carried over from the earlier look.
    BookFolderState state;
    state.hasCurrentBook = true;
    state.imageFolder = source + S("/images");
    state.sourceFolder = source;
    const BookFolderState before = BookFolders::ForBuild(state);
    // The state from the first look is passed in, so ForBuild has to disregard what that state
    // already found. The earlier one goes on answering that the folder is there.
    ASSERT_TRUE(QDir(source + S("/images")).removeRecursively());
    const BookFolderState after = BookFolders::ForBuild(before);
    EXPECT_TRUE(Globals::ImageFolderIsDir(before));
    EXPECT_FALSE(Globals::ImageFolderIsDir(after));
}

} // namespace
