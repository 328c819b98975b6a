// The settings window's checks: Save's rule, the bundle values, the folder warnings, the library
// sets, the index page at load and at save.

#include "windows/settings/SettingsChecks.h"
#include "FixtureBook.h"
#include "QtPrinting.h"
#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A book whose folders and title let Save on.
void Complete(BookSettings& book, const QString& root)
{
    // The settings file lies in root/book and the source in root/book/source, while the
    // destination root/site stands beside them. It is neither the settings file's folder nor the
    // source's parent, the two places that turn Save off.
    book.File(QDir(root).filePath(QStringLiteral("book/book.zo5i")));
    book.SrcFolder(QDir(root).filePath(QStringLiteral("book/source")));
    book.DestFolder(QDir(root).filePath(QStringLiteral("site")));
    book.Title(QStringLiteral("Guide"));
    book.Target(kWebTarget);
}

TEST(SettingsChecksTest, SaveNeedsChangesTitleFoldersApartAndBundleValues)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    BookSettings book;
    Complete(book, root);
    EXPECT_TRUE(SettingsChecks::SaveEnabled(&book, true));
    EXPECT_FALSE(SettingsChecks::SaveEnabled(&book, false));
    // A null book turns Save off, although CheckBundleValues accepts null as having nothing to
    // check.
    EXPECT_FALSE(SettingsChecks::SaveEnabled(nullptr, true));

    const std::function<void(BookSettings&)> breaks[] = {
        [](BookSettings& b) { b.Title(QString()); },
        [](BookSettings& b) { b.DestFolder(QString()); },
        [](BookSettings& b) { b.SrcFolder(QString()); },
        // The destination is the settings file's folder, or the folder that holds the source.
        [root](BookSettings& b) { b.DestFolder(QDir(root).filePath(QStringLiteral("book"))); },
        [](BookSettings& b) {
            // The bundle rule needs all three lines: the Apple target, the bundle flag and an
            // identifier left empty. The name alone is not enough.
            b.Target(kAppleTarget);
            b.isAppleBundle = true;
            b.bundlebundlename = QStringLiteral("Name");
        },
    };
    // Each change gets a fresh complete book, so a refusal comes from that change alone and not
    // from an earlier one.
    for (const auto& change : breaks) {
        BookSettings broken;
        Complete(broken, root);
        change(broken);
        EXPECT_FALSE(SettingsChecks::SaveEnabled(&broken, true));
    }
    // A source folder two levels below the destination does not block Save here.
    book.DestFolder(root);
    // The source's parent is now root/a/b, not root, so the destination does not directly hold the
    // source.
    book.SrcFolder(QDir(root).filePath(QStringLiteral("a/b/source")));
    EXPECT_TRUE(SettingsChecks::SaveEnabled(&book, true));
}

TEST(SettingsChecksTest, BundleValues)
{
    BookSettings book;
    EXPECT_TRUE(SettingsChecks::CheckBundleValues(nullptr));
    book.Target(kWebTarget);
    book.isAppleBundle = true;
    // The bundle flag is on and both values are empty, yet the web target passes: the values count
    // only for an Apple book.
    EXPECT_TRUE(SettingsChecks::CheckBundleValues(&book));
    // If this lower-case spelling were not taken as the Apple target, the check below would pass
    // as it does for the web target.
    book.Target(QStringLiteral("apple help viewer"));
    book.bundlebundlename = QStringLiteral("N");
    EXPECT_FALSE(SettingsChecks::CheckBundleValues(&book));
    book.bundleidentifier = QStringLiteral("org.example");
    EXPECT_TRUE(SettingsChecks::CheckBundleValues(&book));
    // With the flag off, a missing name no longer matters, even for the Apple target.
    book.bundlebundlename.clear();
    book.isAppleBundle = false;
    EXPECT_TRUE(SettingsChecks::CheckBundleValues(&book));
}

TEST(SettingsChecksTest, FolderWarningIsToldOnceAndJoinsBothTexts)
{
    BookSettings book;
    book.Target(kWebTarget);
    // The same two variables go to both calls below, so the second can tell that the warnings were
    // already given.
    bool source = false;
    bool dest = false;
    EXPECT_EQ(SettingsChecks::FolderWarning(&book, source, dest),
        u"The source folder setting is invalid. Please select a new one.\n\nThe destination folder setting is "
        u"invalid. Please select a new one.");
    EXPECT_TRUE(SettingsChecks::FolderWarning(&book, source, dest).isEmpty());
    BookSettings noTarget;
    // Fresh flags make sure the empty text comes from the missing target and not from warnings
    // already told.
    bool s2 = false;
    bool d2 = false;
    EXPECT_TRUE(SettingsChecks::FolderWarning(&noTarget, s2, d2).isEmpty());
}

TEST(SettingsChecksTest, GetSetFilesListsXmlSetsByName)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("Glossary Sets"));
    // Expected names stop at the first dot, and the part after it must be xml in either case.
    // Archive.xml.bak gives Archive, Release.2.xml fails on "2", and .xml has no name to show.
    for (const char* name : { "Corporate.xml", "Intro.XML", "Archive.xml.bak", "Release.2.xml", ".xml", "notes.txt" })
        ASSERT_TRUE(TestSupport::WriteFile(QDir(folder).filePath(QString::fromLatin1(name)), "<root/>"));
    const auto names = SettingsChecks::GetSetFiles(dir.path(), QStringLiteral("glossary"));
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(
        *names, (QStringList { QStringLiteral("Archive"), QStringLiteral("Corporate"), QStringLiteral("Intro") }));
    // A missing set folder gives no value at all, which callers can tell apart from an empty list.
    EXPECT_FALSE(SettingsChecks::GetSetFiles(dir.path(), QStringLiteral("Recipes")).has_value());
    EXPECT_FALSE(SettingsChecks::GetSetFiles(QString(), QStringLiteral("Glossary")).has_value());
}

TEST(SettingsChecksTest, IndexPageAtLoadAndAtSave)
{
    QTemporaryDir dir;
    const QString file = FixtureBook::MakeProjectBook(dir.path(), QStringLiteral("Guide"));
    ModelContext model;
    BookSettings book(file);
    ASSERT_TRUE(book.Read(model));
    // False means that nothing was wrong with the index page; true, further down, reports that its
    // file is gone.
    EXPECT_FALSE(SettingsChecks::CheckIndexFile(&book));
    EXPECT_TRUE(SettingsChecks::AssureIndexFile(model, &book));

    ASSERT_TRUE(QFile::remove(QDir(book.SrcFolder()).filePath(QStringLiteral("1.xml"))));
    EXPECT_TRUE(SettingsChecks::CheckIndexFile(&book));
    EXPECT_TRUE(book.IndexFileName.isEmpty());
    // The check clears the name but keeps the ID.
    EXPECT_EQ(book.IndexFileID, 1);
    // A new index page can still be had.
    EXPECT_TRUE(SettingsChecks::AssureIndexFile(model, &book));

    // Without an existing source folder there is nowhere to put an index page, so the call fails,
    // as it does for an empty path.
    book.SrcFolder(QDir(dir.path()).filePath(QStringLiteral("gone")));
    EXPECT_FALSE(SettingsChecks::AssureIndexFile(model, &book));
    book.SrcFolder(QString());
    EXPECT_FALSE(SettingsChecks::AssureIndexFile(model, &book));
}

} // namespace
