// An accepted glossary entry going into the glossary and the book's glossary set.

#include "model/GlossaryStore.h"
#include "TestSupport.h"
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

// Each test starts with a fresh temporary folder and a library holding "abc" and then "other".
// That order matters, because the tests compare Keys() as ordered lists.
class GlossaryStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Preferences are loaded from a file inside the temporary folder, so the tests do not
        // depend on the settings of whoever runs them.
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
        folder = dir.filePath(QStringLiteral("Library Files"));
        ASSERT_TRUE(QDir().mkpath(folder));
        library.GlossaryDict.SetValue(QStringLiteral("abc"), TermEntry("abc", "first"));
        library.GlossaryDict.SetValue(QStringLiteral("other"), TermEntry("other", "second"));
    }
    // GoogleTest runs this even after a fatal failure in SetUp, so later tests are not left with
    // preferences loaded from the temporary folder, which is deleted along with the fixture.
    void TearDown() override { Preferences::Load(); }

    QTemporaryDir dir;
    QString folder;
    LibraryStore library;
};

TEST_F(GlossaryStoreTest, AChangedKeyLeavesNothingUnderTheOldOne)
{
    // The old key is given as "ABC" while the library holds "abc", so the removal has to ignore
    // case. The new entry goes to the end: abc, other becomes other, abx.
    GlossaryStore::StoreEntry(library, TermEntry("abx", "first"), QStringLiteral("ABC"));
    EXPECT_EQ(library.GlossaryDict.Keys(), (QStringList { QStringLiteral("other"), QStringLiteral("abx") }));

    // A change of case alone takes the new spelling.
    GlossaryStore::StoreEntry(library, TermEntry("OTHER", "third"), QStringLiteral("other"));
    EXPECT_EQ(library.GlossaryDict.Keys(), (QStringList { QStringLiteral("abx"), QStringLiteral("OTHER") }));
    // Looking up the lower-case spelling still finds the entry now stored as "OTHER".
    EXPECT_EQ(library.GlossaryDict.Value(QStringLiteral("other"))->FullText(), QStringLiteral("third"));

    // A new entry, no old key.
    GlossaryStore::StoreEntry(library, TermEntry("new", "n"), QString());
    // A null old key removes nothing, so the two entries left above become three.
    EXPECT_EQ(library.GlossaryDict.Count(), 3);
}

TEST_F(GlossaryStoreTest, TheBooksSetGetsTheWholeGlossary)
{
    // SetUp creates only the library folder, so this call has to create both the "Glossary Sets"
    // folder and the file in it.
    ASSERT_TRUE(
        GlossaryStore::StoreAndWriteSet(library, TermEntry("new", "n"), QString(), folder, QStringLiteral("Book")));
    const QString file = QDir(folder).filePath(QStringLiteral("Glossary Sets/Book.xml"));
    ASSERT_TRUE(QFile::exists(file));
    LibraryStore reread;
    ASSERT_TRUE(LibrarySets::ReadSetFile(reread, LibrarySets::kGlossary, file));
    // Reading into an empty store shows that the file alone carries all the entries, in the
    // library's order: abc, other, new.
    EXPECT_EQ(reread.GlossaryDict.Keys(), library.GlossaryDict.Keys());
    EXPECT_EQ(reread.GlossaryDict.Value(QStringLiteral("new"))->FullText(), QStringLiteral("n"));
}

// The glossary shown is another set than the book's (one loaded since): the book's set keeps its
// own entries and gains the glossary's; a renamed entry leaves nothing under its old key.
TEST_F(GlossaryStoreTest, TheBooksSetKeepsWhatItHeldBesideTheGlossary)
{
    const QString file = GlossaryStore::BookSetFile(folder, QStringLiteral("Book"));
    LibraryStore team;
    // "team" exists only in the set, while "ABC" matches the library's "abc" apart from case and
    // is the key renamed below.
    for (const char* key : { "team", "ABC" })
        GlossaryStore::StoreEntry(team, TermEntry(key, "from the set"), QString());
    ASSERT_TRUE(LibrarySets::WriteSetFile(team, LibrarySets::kGlossary, team.GlossaryDict.Keys(), file));
    // The rename has to reach both sides. The library goes from abc, other to other, abx; the set
    // drops "ABC", keeps "team" and then takes the library's two entries.
    ASSERT_TRUE(GlossaryStore::StoreAndWriteSet(
        library, TermEntry("abx", "renamed"), QStringLiteral("ABC"), folder, QStringLiteral("Book")));
    LibraryStore reread;
    ASSERT_TRUE(LibrarySets::ReadSetFile(reread, LibrarySets::kGlossary, file));
    EXPECT_EQ(reread.GlossaryDict.Keys(),
        (QStringList { QStringLiteral("team"), QStringLiteral("other"), QStringLiteral("abx") }));
    EXPECT_EQ(reread.GlossaryDict.Value(QStringLiteral("team"))->FullText(), QStringLiteral("from the set"));

    // A damaged set is not written over.
    ASSERT_TRUE(TestSupport::WriteFile(file, "<root><item"));
    EXPECT_FALSE(
        GlossaryStore::StoreAndWriteSet(library, TermEntry("new", "n"), QString(), folder, QStringLiteral("Book")));
    // Comparing the raw bytes shows that the unreadable file was left exactly as it was, not
    // replaced by a new set.
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("<root><item"));
}

TEST_F(GlossaryStoreTest, WithoutAUsableSetNothingIsWrittenAndTheEntryIsStored)
{
    struct Case {
        // Serves as both the trace label and the entry's key, so each case stores an entry of its
        // own.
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
        // A missing or unusable set name or folder counts as nothing to write, not as a failure,
        // so the result is true.
        EXPECT_TRUE(
            GlossaryStore::StoreAndWriteSet(library, TermEntry(c.name, "t"), QString(), c.libraryFolder, c.setName));
        EXPECT_TRUE(library.GlossaryDict.HasKey(QString::fromUtf8(c.name)));
    }
    EXPECT_TRUE(QDir(QDir(folder).filePath(QStringLiteral("Glossary Sets"))).entryList(QDir::Files).isEmpty());
    // From "Library Files/Glossary Sets", the name "../../escape" would lead two levels up, to
    // this path in the temporary folder.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape.xml"))));
}

TEST_F(GlossaryStoreTest, ASetThatCannotBeWrittenGivesFalseWithTheEntryStored)
{
    // A folder where the set file should be.
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(QStringLiteral("Glossary Sets/Book.xml"))));
    // Here the set name is valid but the write itself fails, so the result is false, unlike the
    // unusable names above.
    EXPECT_FALSE(
        GlossaryStore::StoreAndWriteSet(library, TermEntry("new", "n"), QString(), folder, QStringLiteral("Book")));
    // The failed write does not take the entry back out of the library.
    EXPECT_TRUE(library.GlossaryDict.HasKey(QStringLiteral("new")));
}

} // namespace
