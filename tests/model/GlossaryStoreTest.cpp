// An accepted glossary entry going into the glossary and the book's glossary set.

#include "model/GlossaryStore.h"
#include "model/GlossaryEntry.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<GlossaryEntry> TermEntry(const char* key, const char* text)
{
    return std::make_shared<GlossaryEntry>(QString::fromUtf8(key), QString::fromUtf8(text));
}

class GlossaryStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
        folder = dir.filePath(QStringLiteral("Library Files"));
        ASSERT_TRUE(QDir().mkpath(folder));
        library.GlossaryDict.SetValue(QStringLiteral("abc"), TermEntry("abc", "first"));
        library.GlossaryDict.SetValue(QStringLiteral("other"), TermEntry("other", "second"));
    }
    void TearDown() override { Preferences::Load(); }

    QTemporaryDir dir;
    QString folder;
    LibraryStore library;
};

TEST_F(GlossaryStoreTest, AChangedKeyLeavesNothingUnderTheOldOne)
{
    GlossaryStore::StoreEntry(library, TermEntry("abx", "first"), QStringLiteral("ABC"));
    EXPECT_EQ(library.GlossaryDict.Keys(), (QStringList { QStringLiteral("other"), QStringLiteral("abx") }));

    // A change of case alone takes the new spelling.
    GlossaryStore::StoreEntry(library, TermEntry("OTHER", "third"), QStringLiteral("other"));
    EXPECT_EQ(library.GlossaryDict.Keys(), (QStringList { QStringLiteral("abx"), QStringLiteral("OTHER") }));
    EXPECT_EQ(library.GlossaryDict.Value(QStringLiteral("other"))->FullText(), QStringLiteral("third"));

    // A new entry, no old key.
    GlossaryStore::StoreEntry(library, TermEntry("new", "n"), QString());
    EXPECT_EQ(library.GlossaryDict.Count(), 3);
}

TEST_F(GlossaryStoreTest, TheBooksSetGetsTheWholeGlossary)
{
    ASSERT_TRUE(
        GlossaryStore::StoreAndWriteSet(library, TermEntry("new", "n"), QString(), folder, QStringLiteral("Book")));
    const QString file = QDir(folder).filePath(QStringLiteral("Glossary Sets/Book.xml"));
    ASSERT_TRUE(QFile::exists(file));
    LibraryStore reread;
    ASSERT_TRUE(LibrarySets::ReadSetFile(reread, LibrarySets::kGlossary, file));
    EXPECT_EQ(reread.GlossaryDict.Keys(), library.GlossaryDict.Keys());
    EXPECT_EQ(reread.GlossaryDict.Value(QStringLiteral("new"))->FullText(), QStringLiteral("n"));
}

TEST_F(GlossaryStoreTest, WithoutAUsableSetNothingIsWrittenAndTheEntryIsStored)
{
    struct Case {
        const char* name;
        QString libraryFolder;
        QString setName;
    };
    const Case cases[] = {
        { "no set named", folder, QString() },
        { "no library folder", QString(), QStringLiteral("Book") },
        { "a name reaching out of the folder", folder, QStringLiteral("../../escape") },
        { "a name with a separator", folder, QStringLiteral("a/b") },
        { "a name with brackets", folder, QStringLiteral("a[[b") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(
            GlossaryStore::StoreAndWriteSet(library, TermEntry(c.name, "t"), QString(), c.libraryFolder, c.setName));
        EXPECT_TRUE(library.GlossaryDict.HasKey(QString::fromUtf8(c.name)));
    }
    EXPECT_TRUE(QDir(QDir(folder).filePath(QStringLiteral("Glossary Sets"))).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape.xml"))));
}

TEST_F(GlossaryStoreTest, ASetThatCannotBeWrittenGivesFalseWithTheEntryStored)
{
    // A folder where the set file should be.
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(QStringLiteral("Glossary Sets/Book.xml"))));
    EXPECT_FALSE(
        GlossaryStore::StoreAndWriteSet(library, TermEntry("new", "n"), QString(), folder, QStringLiteral("Book")));
    EXPECT_TRUE(library.GlossaryDict.HasKey(QStringLiteral("new")));
}

} // namespace
