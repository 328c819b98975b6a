// The Folders page's rules: source and destination apart, nothing nested, the image folder's
// place and its name without spaces, and the index page found by name.

#include "windows/settings/FolderRules.h"
#include "FixtureBook.h"
#include "QtPrinting.h"
#include "TestPrompts.h"
#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture holding one temporary directory. A new fixture is built for each test, so folders made
// by one test are not there for the next, and the directory goes with its contents when the
// fixture is destroyed.
class FolderRulesTest : public ::testing::Test {
protected:
    // Only composes the absolute path and creates nothing, so a test can also name a folder that
    // does not exist.
    QString Path(const char* relative) const { return QDir(dir.path()).filePath(QString::fromLatin1(relative)); }
    // Creates the folder with its missing parents before returning its path. A folder already
    // there is left as it is, so the same name can be passed again.
    QString Folder(const char* relative) const
    {
        QDir().mkpath(Path(relative));
        return Path(relative);
    }
    QTemporaryDir dir;
};

const QString kNesting
    = QStringLiteral("The settings file cannot be saved within the source or destination folder, and the "
                     "source and destination folders cannot be saved within one or the other.");

TEST_F(FolderRulesTest, SourceAndDestination)
{
    struct Case {
        const char* file;
        const char* source;
        const char* dest;
        QString message;
    };
    // In each refused row but the second, one path lies inside another: src/site in src, site/src
    // in site, and the settings file directly in src or one level further down in site/a.
    const Case cases[] = {
        { "book.zo5i", "src", "site", QString() },
        { "book.zo5i", "src", "src", QStringLiteral("The source and destination folders cannot be the same.") },
        { "book.zo5i", "src", "src/site", kNesting },
        { "book.zo5i", "site/src", "site", kNesting },
        { "src/book.zo5i", "src", "site", kNesting },
        { "site/a/book.zo5i", "src", "site", kNesting },
        // Without a settings file only the folders count.
        { "", "src", "site", QString() },
        { "book.zo5i", "", "site", QString() },
    };
    for (const Case& c : cases) {
        BookSettings book;
        // An empty string means that the property stays unset. Passing it through Path would give
        // the temporary directory itself, which encloses every other folder of the table.
        if (*c.file != 0)
            book.File(Path(c.file));
        if (*c.source != 0)
            book.SrcFolder(Folder(c.source));
        book.DestFolder(Folder(c.dest));
        const auto refusal = FolderRules::CheckFolders(book);
        // No refusal is compared as an empty string, so a row whose message is QString() demands
        // that the folders are accepted.
        EXPECT_EQ(refusal ? refusal->message : QString(), c.message) << c.file << " " << c.source << " " << c.dest;
        if (refusal) {
            // The nesting refusal beeps, while the one for identical folders (src and src) comes
            // without a beep.
            EXPECT_EQ(refusal->beep, c.message == kNesting);
        }
    }
}

TEST_F(FolderRulesTest, ImageFolderPlace)
{
    BookSettings book;
    book.SrcFolder(Folder("src"));
    book.DestFolder(Folder("site"));
    // A result that tests false means the place is accepted: inside the source, outside both
    // folders, or no image folder at all.
    EXPECT_FALSE(FolderRules::CheckImageFolderLocation(book, Folder("src/images")));
    EXPECT_FALSE(FolderRules::CheckImageFolderLocation(book, Folder("pictures")));
    EXPECT_FALSE(FolderRules::CheckImageFolderLocation(book, QString()));
    for (const char* refused : { "src", "site" })
        EXPECT_TRUE(
            FolderRules::CheckImageFolderLocation(book, Folder(refused))->message.startsWith(u"You cannot select"));
    // The empty string stands here for the temporary directory, the parent of both src and site. A
    // folder that encloses them is refused with the same opening words as one inside the
    // destination.
    for (const char* refused : { "site/images", "" }) {
        const QString folder = *refused != 0 ? Folder(refused) : dir.path();
        EXPECT_TRUE(
            FolderRules::CheckImageFolderLocation(book, folder)->message.startsWith(u"The image folder cannot"));
    }
}

TEST_F(FolderRulesTest, ImageFolderNameLosesItsSpaces)
{
    TestPrompts prompts;
    EXPECT_EQ(FolderRules::CheckImageFolderName(Folder("plain"), prompts), Path("plain"));
    EXPECT_TRUE(prompts.alerts.isEmpty());

    // The name has a space at each end and one in the middle. The outer ones are dropped and the
    // inner one becomes an underscore, giving my_images, and the folder on disk is renamed along
    // with it.
    const auto renamed = FolderRules::CheckImageFolderName(Folder(" my images "), prompts);
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(*renamed, Path("my_images"));
    EXPECT_TRUE(QFileInfo(Path("my_images")).isDir());
    EXPECT_FALSE(QFileInfo::exists(Path(" my images ")));
    ASSERT_EQ(prompts.alerts.size(), 1);
    EXPECT_EQ(prompts.alerts.first(),
        u"Quillory cannot work with image folder names with spaces. Your image folder name was changed to "
        u"\"my_images\".");

    // Both folders exist, so the name that "old pics" would change to is already taken.
    Folder("old pics");
    Folder("old_pics");
    const auto conflict = FolderRules::CheckImageFolderName(Path("old pics"), prompts);
    // A conflict gives a result that holds an empty path, which differs from no result at all. The
    // folder keeps its old name on disk.
    ASSERT_TRUE(conflict.has_value());
    EXPECT_TRUE(conflict->isEmpty());
    EXPECT_TRUE(prompts.alerts.last().contains(u"but there is already one by that name."));
    EXPECT_TRUE(QFileInfo(Path("old pics")).isDir());
}

TEST_F(FolderRulesTest, DefaultImageFolderOnlyWithAnExistingSource)
{
    BookSettings book;
    // Path rather than Folder, so that the book names a source that was never created.
    book.SrcFolder(Path("missing"));
    EXPECT_FALSE(FolderRules::SetDefaultImageFolder(book));
    EXPECT_TRUE(book.ImageFolder.isEmpty());
    book.SrcFolder(Folder("src"));
    // With the source on disk, the call both creates src/images and stores its path in the book.
    // Repeating it below returns false.
    EXPECT_TRUE(FolderRules::SetDefaultImageFolder(book));
    EXPECT_EQ(book.ImageFolder, Path("src/images"));
    EXPECT_TRUE(QFileInfo(Path("src/images")).isDir());
    EXPECT_FALSE(FolderRules::SetDefaultImageFolder(book));
}

TEST_F(FolderRulesTest, IndexPageFoundByName)
{
    const QString file = FixtureBook::MakeProjectBook(dir.path(), QStringLiteral("Guide"));
    ModelContext model;
    BookSettings book(file);
    ASSERT_TRUE(book.Read(model));
    // The id is cleared first, so that 100002 below can only come from the search by name.
    book.IndexFileID = 0;
    book.IndexFileName = QStringLiteral("Setup");
    EXPECT_TRUE(FolderRules::FindIndexFile(book, model));
    EXPECT_EQ(book.IndexFileID, 100002);
    // The comparison minds letter case: "setup" does not find "Setup".
    book.IndexFileName = QStringLiteral("setup");
    EXPECT_FALSE(FolderRules::FindIndexFile(book, model));
}

// What the page made in a source folder is taken back when another folder is chosen: the home
// page, the database and an image folder still empty go, and the book no longer names them. An
// image folder the writer has filled stays the book's; the same folder chosen again keeps all.
TEST_F(FolderRulesTest, WhatWasMadeInAnEarlierSourceFolderIsTakenBack)
{
    // The column kept covers the database, the home page and the index id, which go or stay
    // together. The image folder has its own column because a picture in it keeps it even when the
    // rest goes.
    const struct {
        const char* how;
        const char* chosen;
        bool pictureAdded;
        bool kept;
        bool imagesKept;
    } cases[] = {
        { "another folder", "second", false, false, false },
        { "another folder, a picture added", "second", true, false, true },
        { "the same folder", "first", false, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case needs its own directory, since the call under test deletes files and folders.
        QTemporaryDir scratch;
        const QString first = QDir(scratch.path()).filePath(QStringLiteral("first"));
        const QString chosen = QDir(scratch.path()).filePath(QString::fromLatin1(c.chosen));
        const QString images = QDir(first).filePath(QStringLiteral("images"));
        ASSERT_TRUE(QDir().mkpath(images) && QDir().mkpath(chosen));
        // The home page file 7.xml matches the IndexFileID of 7 given to the book below.
        const FolderRules::MadeInSource made { first, images, QDir(first).filePath(QStringLiteral("Manual.zodb")),
            QDir(first).filePath(QStringLiteral("7.xml")) };
        ASSERT_TRUE(TestSupport::WriteFile(made.database, "db"));
        ASSERT_TRUE(TestSupport::WriteFile(made.homePage, "<root/>"));
        if (c.pictureAdded) {
            ASSERT_TRUE(TestSupport::WriteFile(QDir(images).filePath(QStringLiteral("pic.png")), "png"));
        }
        BookSettings book;
        // The book already names the newly chosen folder as its source when the call is made. The
        // earlier folder is known only from the MadeInSource record.
        book.SrcFolder(chosen);
        book.ImageFolder = images;
        book.DBFile(made.database);
        book.IndexFileID = 7;

        // The call changes the record it is given, so it works on a copy and made keeps the paths
        // for the checks that follow.
        FolderRules::MadeInSource taken = made;
        FolderRules::TakeBackMadeInSource(book, taken, chosen);
        EXPECT_EQ(QFileInfo::exists(made.database), c.kept);
        EXPECT_EQ(QFileInfo::exists(made.homePage), c.kept);
        EXPECT_EQ(book.DBFile(), c.kept ? made.database : QString());
        EXPECT_EQ(book.IndexFileID, c.kept ? 7 : 0);
        EXPECT_EQ(QFileInfo::exists(images), c.imagesKept);
        EXPECT_EQ(book.ImageFolder, c.imagesKept ? images : QString());
        // The record's folder is emptied once things were taken back, even in the second case,
        // where the image folder itself stays.
        EXPECT_EQ(taken.folder, c.kept ? first : QString());
    }
}

} // namespace
