/*
 * Pins down how a book's data file is named, located and adopted. The first tests follow
 * DBFileName through the name rule to GetDBFile, and then to the connection that DBFile makes,
 * retargets or drops. The fixture tests put databases into a temporary source folder and run
 * CheckSourceFolderForDBFile, which takes a file of the book's own name, copies another under that
 * name, or asks through scripted prompts when there are several. Their outcome is read from the
 * returned bool, from book.DBFile() and from what the folder holds afterwards.
 */
#include "model/BookDatabaseFile.h"
#include "TestPrompts.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/ModelContext.h"
#include "platform/Database.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each space becomes one underscore and nothing is trimmed or merged, so two leading spaces give
// two leading underscores. Accents, the apostrophe, the comma and the inner dot stay as they are.
TEST(BookDatabaseFile, NameRule)
{
    // An empty name and a refused name must stay distinguishable: the first still gives the bare
    // extension, the second an empty string.
    const struct {
        QString dbFileName;
        QString expected;
    } cases[] = {
        { QStringLiteral("My Help Book"), QStringLiteral("My_Help_Book.zodb") },
        { QStringLiteral("Guide"), QStringLiteral("Guide.zodb") },
        { QStringLiteral("  two  "), QStringLiteral("__two__.zodb") },
        { QStringLiteral("R\u00e9sum\u00e9's, v2.0"), QStringLiteral("R\u00e9sum\u00e9's,_v2.0.zodb") },
        { QString(), QStringLiteral(".zodb") },
        // Names that would leave the source folder or are not one file name are refused.
        { QStringLiteral("../Other Book"), QString() },
        { QStringLiteral("sub/dir"), QString() },
        { QStringLiteral("back\\slash"), QString() },
        { QStringLiteral("nul") + QChar(0), QString() },
    };
    for (const auto& c : cases) {
        BookSettings book;
        book.DBFileName = c.dbFileName;
        // The name is printed on failure, as the loop would not otherwise tell which case broke.
        EXPECT_EQ(BookDatabaseFile::DataIndexFileName(&book), c.expected) << c.dbFileName.toStdString();
    }
    // A null book is allowed and reads like a refused name.
    EXPECT_EQ(BookDatabaseFile::DataIndexFileName(nullptr), QString());
}

// A data file keeps its name when the book is retitled: the second call finds "Guide" already set
// and leaves it, so the renamed book still leads to the same file.
TEST(BookDatabaseFile, InitDBFileNameOnlyFillsAnEmptyName)
{
    BookSettings book;
    book.Title(QStringLiteral("Guide"));
    book.initDBFileName();
    EXPECT_EQ(book.DBFileName, QStringLiteral("Guide"));
    book.Title(QStringLiteral("Renamed"));
    book.initDBFileName();
    EXPECT_EQ(book.DBFileName, QStringLiteral("Guide"));
}

// One condition is met at a time on the same book: first no folder is set, then a folder that does
// not exist, then a real one, and last a name that the rule refuses.
TEST(BookDatabaseFile, GetDBFileNeedsAnExistingSourceFolder)
{
    QTemporaryDir dir;
    BookSettings book;
    book.DBFileName = QStringLiteral("My Book");
    EXPECT_EQ(book.GetDBFile(), QString());
    book.SrcFolder(dir.filePath(QStringLiteral("gone")));
    EXPECT_EQ(book.GetDBFile(), QString());
    book.SrcFolder(dir.path());
    // No such file has been made, so a path in the answer says where the data file belongs, not
    // that it is there.
    EXPECT_EQ(book.GetDBFile(), QDir(dir.path()).absoluteFilePath(QStringLiteral("My_Book.zodb")));
    // The refusal by the name rule has to reach the path too; an empty answer keeps the file from
    // being placed above the source folder.
    book.DBFileName = QStringLiteral("../escape");
    EXPECT_EQ(book.GetDBFile(), QString());
}

// Only a file of the name in other letter case stands in for the missing one; the exact name
// wins whenever it is there.
TEST(BookDatabaseFile, GetDBFileTakesTheNameInOtherLetterCase)
{
    // The three spellings have to exist side by side, so the steps suppose a file system that
    // tells letter case apart.
    QTemporaryDir dir;
    BookSettings book;
    book.DBFileName = QStringLiteral("My Book");
    book.SrcFolder(dir.path());
    const QDir folder(dir.path());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("my_book.ZODB")));
    EXPECT_EQ(book.GetDBFile(), folder.absoluteFilePath(QStringLiteral("My_Book.zodb")));
    // Now a plain file matches but for case and is taken. It is empty, which shows that its
    // content plays no part in the choice.
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath(QStringLiteral("MY_BOOK.zodb")), QByteArray()));
    EXPECT_EQ(book.GetDBFile(), folder.absoluteFilePath(QStringLiteral("MY_BOOK.zodb")));
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath(QStringLiteral("My_Book.zodb")), QByteArray()));
    EXPECT_EQ(book.GetDBFile(), folder.absoluteFilePath(QStringLiteral("My_Book.zodb")));
}

// Setting a file name only prepares the connection and opens nothing: IsConnected stays false, and
// the paths under /tmp need not exist.
TEST(BookDatabaseFile, SettingTheFileMakesKeepsAndDropsTheConnection)
{
    BookSettings book;
    EXPECT_EQ(book.DB(), nullptr);
    book.DBFile(QStringLiteral("/tmp/a.zodb"));
    Database* first = book.DB();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsConnected());
    EXPECT_EQ(first->DatabaseFile(), QStringLiteral("/tmp/a.zodb"));
    book.DBFile(QStringLiteral("/tmp/b.zodb"));
    // The same object is pointed at the new file, so a pointer obtained from DB() earlier stays
    // usable across a change of name.
    EXPECT_EQ(book.DB(), first);
    EXPECT_EQ(first->DatabaseFile(), QStringLiteral("/tmp/b.zodb"));
    EXPECT_EQ(book.DBFile(), QStringLiteral("/tmp/b.zodb"));
    // An empty name drops the connection, so first is not used below this line.
    book.DBFile(QString());
    EXPECT_EQ(book.DB(), nullptr);
    EXPECT_EQ(book.DBFile(), QString());
    book.DBFile(QStringLiteral("/tmp/c.zodb"));
    // Only non-null is asked for: a new object may land at the old address, so comparing it with
    // first would prove nothing.
    ASSERT_NE(book.DB(), nullptr);
    EXPECT_FALSE(book.DB()->IsConnected());
}

// Gives a book titled "Mine" a source folder but no DBFileName, so the check under test has to
// derive the name from the title before it can look for "Mine.zodb".
class AdoptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source = dir.path();
        context.prompts = &ui;
        book.Title(QStringLiteral("Mine"));
        book.SrcFolder(source);
    }

    QString Path(const QString& name) const { return QDir(source).absoluteFilePath(name); }

    // A real database with one page row, so that an adopted copy can be told from a new file.
    void MakeDatabase(const QString& name, const QString& pageName)
    {
        Database db;
        ASSERT_TRUE(db.Connect(Path(name), true));
        // The columns come from DBManager, so the table has the layout that OpenDatabase meets
        // when a test later opens the copy.
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE FolderRefs(")
            + DBManager::GetTableCreateString(QStringLiteral("FolderRefs")) + u')'));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO FolderRefs(name) VALUES(?)"), { pageName }));
    }

    // Hidden entries and folders are listed as well, so a leftover temporary file or a half-made
    // copy would break the comparisons.
    QStringList Entries() const
    {
        return QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Declared first and so destroyed last: the book, with any connection it holds, goes before
    // the folder is removed.
    QTemporaryDir dir;
    QString source;
    TestPrompts ui;
    ModelContext context;
    BookSettings book;
};

// Case is ignored for the extension but not for the order: "Notes.ZODB" precedes "a.zodb" because
// capitals sort before small letters.
TEST_F(AdoptionTest, ListsDataFilesIgnoringCaseInNameOrder)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path(QStringLiteral("b.zodb")), "x"));
    ASSERT_TRUE(TestSupport::WriteFile(Path(QStringLiteral("Notes.ZODB")), "x"));
    // A folder with the extension is listed too, which the failing copy further down builds on.
    ASSERT_TRUE(QDir(source).mkdir(QStringLiteral("a.zodb")));
    ASSERT_TRUE(TestSupport::WriteFile(Path(QStringLiteral("zodb.txt")), "x"));
    ASSERT_TRUE(TestSupport::WriteFile(Path(QStringLiteral("c.zodb.bak")), "x"));
    ASSERT_TRUE(TestSupport::WriteFile(Path(QStringLiteral("100000.xml")), "x"));
    EXPECT_EQ(BookDatabaseFile::GetDataFilesForFolder(source),
        (QStringList {
            Path(QStringLiteral("Notes.ZODB")), Path(QStringLiteral("a.zodb")), Path(QStringLiteral("b.zodb")) }));
    // A missing folder gives an empty list, the same as a folder without data files.
    EXPECT_TRUE(BookDatabaseFile::GetDataFilesForFolder(Path(QStringLiteral("missing"))).isEmpty());
}

TEST_F(AdoptionTest, NoBookNoFolderOrNoNameGivesFalseWithoutLooking)
{
    // This file would be adopted if the folder were searched, so the unchanged entries and the
    // silent prompts show that the check stopped earlier.
    MakeDatabase(QStringLiteral("Other.zodb"), QStringLiteral("p"));
    EXPECT_FALSE(BookDatabaseFile::CheckSourceFolderForDBFile(source, nullptr, context));
    EXPECT_FALSE(BookDatabaseFile::CheckSourceFolderForDBFile(QString(), &book, context));
    // This book has no title either, so filling in the name from the title still leaves it empty.
    BookSettings nameless;
    EXPECT_FALSE(BookDatabaseFile::CheckSourceFolderForDBFile(source, &nameless, context));
    EXPECT_EQ(nameless.DBFile(), QString());
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_EQ(ui.offeredIndexes.size(), 0);
    EXPECT_EQ(Entries(), QStringList { QStringLiteral("Other.zodb") });
}

// True means that the caller may go on, not that a file was adopted: the name is filled in, but
// DBFile stays empty and nothing is created.
TEST_F(AdoptionTest, FolderWithoutDataFilesLeavesTheBookAlone)
{
    EXPECT_TRUE(BookDatabaseFile::CheckSourceFolderForDBFile(source, &book, context));
    EXPECT_EQ(book.DBFileName, QStringLiteral("Mine"));
    EXPECT_EQ(book.DBFile(), QString());
    EXPECT_TRUE(Entries().isEmpty());
}

// With two data files the chooser would be due, but a file of the book's own name comes first.
// DBFile takes the spelling on disk, "mine.ZODB".
TEST_F(AdoptionTest, FileOfTheBooksNameIgnoringCaseIsTakenWithoutACopy)
{
    MakeDatabase(QStringLiteral("another.zodb"), QStringLiteral("p"));
    MakeDatabase(QStringLiteral("mine.ZODB"), QStringLiteral("p"));
    EXPECT_TRUE(BookDatabaseFile::CheckSourceFolderForDBFile(source, &book, context));
    EXPECT_EQ(book.DBFile(), Path(QStringLiteral("mine.ZODB")));
    EXPECT_EQ(Entries(), (QStringList { QStringLiteral("another.zodb"), QStringLiteral("mine.ZODB") }));
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_EQ(ui.offeredIndexes.size(), 0);
}

TEST_F(AdoptionTest, OnlyDataFileIsCopiedUnderTheBooksName)
{
    MakeDatabase(QStringLiteral("Other.zodb"), QStringLiteral("Adopted page"));
    const QByteArray original = TestSupport::ReadFile(Path(QStringLiteral("Other.zodb")));
    EXPECT_TRUE(BookDatabaseFile::CheckSourceFolderForDBFile(source, &book, context));
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_EQ(ui.offeredIndexes.size(), 0);
    EXPECT_EQ(book.DBFile(), Path(QStringLiteral("Mine.zodb")));
    EXPECT_EQ(TestSupport::ReadFile(Path(QStringLiteral("Mine.zodb"))), original);
    EXPECT_EQ(TestSupport::ReadFile(Path(QStringLiteral("Other.zodb"))), original);
    EXPECT_EQ(Entries(), (QStringList { QStringLiteral("Mine.zodb"), QStringLiteral("Other.zodb") }));

    // The book then opens the copy, with the other book's pages in it.
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    auto rs = book.DB()->SQLSelect(QStringLiteral("SELECT name FROM FolderRefs"));
    ASSERT_NE(rs, nullptr);
    // The query selects "name" and the field is read as "NAME", so the lookup by column ignores
    // case.
    EXPECT_EQ(rs->TextField(QStringLiteral("NAME")), QStringLiteral("Adopted page"));
}

TEST_F(AdoptionTest, EmptyDBFileNameIsFilledFromTheTitleFirst)
{
    book.Title(QStringLiteral("My Guide"));
    MakeDatabase(QStringLiteral("Other.zodb"), QStringLiteral("p"));
    EXPECT_TRUE(BookDatabaseFile::CheckSourceFolderForDBFile(source, &book, context));
    // The stored name keeps its space; the underscore appears only in the file name made from it.
    EXPECT_EQ(book.DBFileName, QStringLiteral("My Guide"));
    EXPECT_EQ(book.DBFile(), Path(QStringLiteral("My_Guide.zodb")));
}

TEST_F(AdoptionTest, SeveralDataFilesAskTheUser)
{
    MakeDatabase(QStringLiteral("A.zodb"), QStringLiteral("from A"));
    MakeDatabase(QStringLiteral("B.zodb"), QStringLiteral("from B"));
    // The scripted answer is a full path, in the same form as the offered entries.
    ui.dataIndexAnswer = Path(QStringLiteral("B.zodb"));
    EXPECT_TRUE(BookDatabaseFile::CheckSourceFolderForDBFile(source, &book, context));
    ASSERT_EQ(ui.alerts.size(), 1);
    EXPECT_TRUE(
        ui.alerts.first().startsWith(QStringLiteral("There are already data index files in this Source folder")));
    EXPECT_EQ(
        ui.offeredIndexes.value(0), (QStringList { Path(QStringLiteral("A.zodb")), Path(QStringLiteral("B.zodb")) }));
    EXPECT_EQ(book.DBFile(), Path(QStringLiteral("Mine.zodb")));
    // The two databases hold different rows, so equal bytes prove that B and not A was copied.
    EXPECT_EQ(TestSupport::ReadFile(Path(QStringLiteral("Mine.zodb"))),
        TestSupport::ReadFile(Path(QStringLiteral("B.zodb"))));
}

TEST_F(AdoptionTest, CancellingTheChooserGivesFalseAndChangesNothing)
{
    MakeDatabase(QStringLiteral("A.zodb"), QStringLiteral("p"));
    MakeDatabase(QStringLiteral("B.zodb"), QStringLiteral("p"));
    // No answer was scripted for the chooser, which stands for cancelling it.
    EXPECT_FALSE(BookDatabaseFile::CheckSourceFolderForDBFile(source, &book, context));
    EXPECT_EQ(ui.offeredIndexes.size(), 1);
    EXPECT_EQ(book.DBFile(), QString());
    EXPECT_EQ(Entries(), (QStringList { QStringLiteral("A.zodb"), QStringLiteral("B.zodb") }));
}

TEST_F(AdoptionTest, CopyThatFailsIsToldAndGivesFalse)
{
    // The only data item is a folder, which cannot be copied as a database.
    ASSERT_TRUE(QDir(source).mkdir(QStringLiteral("Other.zodb")));
    EXPECT_FALSE(BookDatabaseFile::CheckSourceFolderForDBFile(source, &book, context));
    ASSERT_EQ(ui.alerts.size(), 1);
    EXPECT_TRUE(ui.alerts.first().contains(QStringLiteral("Other.zodb")));
    EXPECT_TRUE(ui.alerts.first().contains(QStringLiteral("Mine.zodb")));
    EXPECT_EQ(book.DBFile(), QString());
    // The failed copy must leave no partial "Mine.zodb", which a later check would take for the
    // book's own file.
    EXPECT_EQ(Entries(), QStringList { QStringLiteral("Other.zodb") });
}

TEST_F(AdoptionTest, ChosenFileThatVanishedIsToldAndGivesFalse)
{
    MakeDatabase(QStringLiteral("A.zodb"), QStringLiteral("p"));
    MakeDatabase(QStringLiteral("B.zodb"), QStringLiteral("p"));
    ui.dataIndexAnswer = Path(QStringLiteral("C.zodb"));
    EXPECT_FALSE(BookDatabaseFile::CheckSourceFolderForDBFile(source, &book, context));
    // One alert comes before the chooser, the other tells of the failed copy.
    EXPECT_EQ(ui.alerts.size(), 2);
    EXPECT_EQ(book.DBFile(), QString());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Mine.zodb"))));
}

TEST_F(AdoptionTest, NameThatWouldLeaveTheFolderIsRefused)
{
    book.DBFileName = QStringLiteral("../Mine");
    MakeDatabase(QStringLiteral("Other.zodb"), QStringLiteral("p"));
    EXPECT_FALSE(BookDatabaseFile::CheckSourceFolderForDBFile(source, &book, context));
    EXPECT_EQ(ui.alerts.size(), 1);
    EXPECT_EQ(book.DBFile(), QString());
    // This is where the name would have led, one level above the source folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(source).absoluteFilePath(QStringLiteral("../Mine.zodb"))));
    EXPECT_EQ(Entries(), QStringList { QStringLiteral("Other.zodb") });
}

} // namespace
