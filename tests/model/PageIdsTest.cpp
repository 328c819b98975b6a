/*
 * Checks how ids for pages are chosen and how one page becomes the index of a book, on a real
 * database in a temporary folder. Ordinary ids start at 100000 and index ids at 1; a new id has to
 * clear both the rows of FolderRefs and the page files already in the source folder. The later
 * tests change the index page and read FolderRefs and FileInfoTable back with plain SQL. Callbacks
 * for the reload and the list state, and recorded alerts, let a test count calls and check their
 * order.
 */
#include "model/PageIds.h"

#include "TestPrompts.h"
#include "TestSupport.h"
#include "foundation/BusyScope.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/ModelContext.h"
#include "platform/Database.h"
#include "platform/XMLFiles.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class PageIdsTest : public ::testing::Test {
protected:
    // The source folder and the database path must be on the book before OpenDatabase, which is
    // given nothing else to find them by. If the opening fails, the test body is skipped.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        context.prompts = &ui;
        book = std::make_shared<BookSettings>();
        book->SrcFolder(dir.path());
        book->DBFile(QDir(dir.path()).filePath(QStringLiteral("Book.zodb")));
        ASSERT_TRUE(DBManager::OpenDatabase(book.get(), context));
    }

    Database& db() { return *book->DB(); }

    // Adds a FolderRefs row with sortOrder and directory fixed at 0. A failed ASSERT leaves only
    // this helper, so the test itself goes on and reports its own mismatches too.
    void Row(qint32 id, qint32 parent, bool isIndex = false)
    {
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("INSERT INTO FolderRefs(id, name, ParentID, sortOrder, isIndex, "
                                                   "directory) VALUES(?, ?, ?, 0, ?, 0)"),
            { id, QStringLiteral("row %1").arg(id), parent, int(isIndex) }));
    }

    void Touch(qint32 id)
    {
        ASSERT_TRUE(
            TestSupport::WriteFile(QDir(dir.path()).filePath(QString::number(id) + QStringLiteral(".xml")), "<root/>"));
    }

    // Returns the first column of the first row; fields count from 1. A failed or empty query
    // gives -999, which can't be mistaken for the -1 that PageIds uses for failure.
    qint64 Integer(const QString& sql, const QVariantList& values = {})
    {
        const auto rs = db().SQLSelect(sql, values);
        return rs && !rs->AtEnd() ? rs->IntegerField(1) : -999;
    }

    // Members are destroyed in reverse order: the fixture lets go of the book before the temporary
    // folder is removed, and the context goes before the prompts it points to.
    QTemporaryDir dir;
    TestPrompts ui;
    ModelContext context;
    std::shared_ptr<BookSettings> book;
};

TEST_F(PageIdsTest, EmptyTableGivesFirstIdOfEachRange)
{
    EXPECT_EQ(PageIds::GetMaxRefID(context, book.get(), false), 100000);
    EXPECT_EQ(PageIds::GetMaxRefID(context, book.get(), true), 1);
}

TEST_F(PageIdsTest, IdsAreRaisedPastPageFilesInTheFolder)
{
    Touch(100000);
    Touch(100001);
    Touch(1);
    int yields = 0;
    const BusyScope busy([&yields] { ++yields; });
    EXPECT_EQ(PageIds::GetMaxRefID(context, book.get(), false), 100002);
    EXPECT_EQ(PageIds::GetMaxRefID(context, book.get(), true), 2);
    // The callback ran once for each id found taken: 100000 and 100001 in the first call, 1 in the
    // second.
    EXPECT_EQ(yields, 3);

    // Without a source folder nothing is checked.
    book->SrcFolder(QString());
    EXPECT_EQ(PageIds::GetMaxRefID(context, book.get(), false), 100000);
}

TEST_F(PageIdsTest, NextIdFollowsTheHighestOfItsRange)
{
    Row(1, 0, false);
    Row(2, 0, true);
    Row(100000, 2);
    // The gap after 100000 isn't filled: the next id is the highest plus one, 100457 + 1 = 100458.
    Row(100457, 2);
    EXPECT_EQ(PageIds::GetMaxRefID(context, book.get(), false), 100458);
    // Index page 1 lost its designation: only rows marked as index count.
    EXPECT_EQ(PageIds::GetMaxRefID(context, book.get(), true), 3);
}

TEST_F(PageIdsTest, WithoutBookOrDatabase)
{
    EXPECT_EQ(PageIds::GetMaxRefID(context, nullptr, false), -1);
    BookSettings noDatabase;
    noDatabase.SrcFolder(dir.path());
    // The folder and a page file are there, yet the answer is -1: without a database no id is
    // derived from the files alone.
    Touch(1);
    EXPECT_EQ(PageIds::GetMaxRefID(context, &noDatabase, false), -1);
    EXPECT_EQ(PageIds::GetMaxRefID(context, &noDatabase, true), -1);
    EXPECT_EQ(PageIds::NewIndexFileID(context, &noDatabase), -1);
}

// A closed connection is opened again instead of counting as a missing database, so the stored row
// still gives 100010 + 1.
TEST_F(PageIdsTest, ClosedConnectionIsReopened)
{
    Row(100010, 1);
    db().Close();
    EXPECT_EQ(PageIds::GetMaxRefID(context, book.get(), false), 100011);
    EXPECT_TRUE(db().IsConnected());
}

TEST_F(PageIdsTest, NewIndexFileID)
{
    Row(3, 0, true);
    Touch(4);
    // Row 3 leads to 4, but 4.xml exists, so the id moves on to 5. Unlike GetMaxRefID, which skips
    // the file check when the source folder is empty, this call fails with -1 then.
    EXPECT_EQ(PageIds::NewIndexFileID(context, book.get()), 5);

    EXPECT_EQ(PageIds::NewIndexFileID(context, nullptr), -1);
    book->SrcFolder(QDir(dir.path()).filePath(QStringLiteral("missing")));
    EXPECT_EQ(PageIds::NewIndexFileID(context, book.get()), -1);
    book->SrcFolder(QString());
    EXPECT_EQ(PageIds::NewIndexFileID(context, book.get()), -1);
}

TEST(PageIds, CreateNewIndexFile)
{
    ModelContext context;
    context.baseFont = QStringLiteral("Lucida Grande");
    // An accented letter, an ampersand and angle brackets show that the title is stored as UTF-8
    // and is not escaped a second time when the attribute is set.
    const QString title = QStringLiteral("Caf\u00e9 & <Help>");
    const auto doc = PageIds::CreateNewIndexFile(context, title);
    ASSERT_NE(doc, nullptr);

    const pugi::xml_node root = doc->first_child();
    EXPECT_STREQ(root.name(), "root");
    EXPECT_FALSE(root.next_sibling());
    QStringList names;
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
        names.append(QString::fromUtf8(a.name()));
    // The order matters too, since attributes are written out in the order they were added.
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("ZOVFileVersion"), QStringLiteral("textfont"), QStringLiteral("title"),
            QStringLiteral("basesize"), QStringLiteral("indexfile") }));
    EXPECT_STREQ(root.attribute("ZOVFileVersion").value(), "5");
    EXPECT_EQ(QString::fromUtf8(root.attribute("textfont").value()), context.baseFont);
    EXPECT_EQ(QString::fromUtf8(root.attribute("title").value()), title);
    EXPECT_STREQ(root.attribute("basesize").value(), "12");
    EXPECT_STREQ(root.attribute("indexfile").value(), "1");

    const pugi::xml_node data = root.first_child();
    EXPECT_STREQ(data.name(), "rtfData");
    EXPECT_FALSE(data.first_child());
    EXPECT_FALSE(data.first_attribute());
    EXPECT_FALSE(data.next_sibling());

    // No base font set yet: the attribute is there and empty.
    const auto plain = PageIds::CreateNewIndexFile(ModelContext(), QStringLiteral("T"));
    EXPECT_EQ(XMLToString::ParseNode(*plain),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root ZOVFileVersion=\"5\" textfont=\"\" title=\"T\" "
                       "basesize=\"12\" indexfile=\"1\"><rtfData /></root>"));
}

// Id 0 is invalid even though 0.xml exists, and id 3 becomes valid once 3.xml is there. With no
// source folder there is nowhere to look, so id 9 passes without a file.
TEST_F(PageIdsTest, BookIndexFileIsValid)
{
    BookSettings other;
    other.SrcFolder(dir.path());
    Touch(0);
    other.IndexFileID = 0;
    EXPECT_FALSE(PageIds::BookIndexFileIsValid(other));
    other.IndexFileID = 3;
    EXPECT_FALSE(PageIds::BookIndexFileIsValid(other));
    Touch(3);
    EXPECT_TRUE(PageIds::BookIndexFileIsValid(other));
    other.SrcFolder(QString());
    other.IndexFileID = 9;
    EXPECT_TRUE(PageIds::BookIndexFileIsValid(other));
}

TEST_F(PageIdsTest, SetIndexRefDesignatesOneRowAndReloads)
{
    Row(1, 0, true);
    Row(2, 0, true);
    Row(3, 0, true);
    Row(100000, 1);
    // A new database already holds one FileInfoTable row, so this makes two, and both must end up
    // naming page 2.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("INSERT INTO FileInfoTable(Version, IndexID) VALUES(5, 1)")));
    book->IndexFileID = 2;
    int reloads = 0;
    context.readIndex = [&reloads](BookSettings&) {
        ++reloads;
        return 1;
    };

    PageIds::SetIndexRef(context, std::make_shared<FolderRef>(2, QStringLiteral("Index"), 0), book.get());

    EXPECT_EQ(Integer(QStringLiteral("SELECT COUNT(*) FROM FolderRefs WHERE isIndex = 1")), 1);
    EXPECT_EQ(Integer(QStringLiteral("SELECT isIndex FROM FolderRefs WHERE id = 2")), 1);
    // IS NOT also counts rows whose IndexID is NULL; a plain <> would pass over them and hide a
    // row that was not updated.
    EXPECT_EQ(Integer(QStringLiteral("SELECT COUNT(*) FROM FileInfoTable WHERE IndexID IS NOT 2")), 0);
    EXPECT_EQ(Integer(QStringLiteral("SELECT COUNT(*) FROM FileInfoTable")), 2);
    // The top level moved under the designated page.
    EXPECT_EQ(Integer(QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = 100000")), 2);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_EQ(book->IndexFileID, 2);
}

TEST_F(PageIdsTest, SetIndexRefTellsWhenTheReloadFails)
{
    Row(1, 0, true);
    // A negative result is a failed reload and raises the alert; the 1 returned in the test before
    // raises none.
    context.readIndex = [](BookSettings&) { return -3; };
    PageIds::SetIndexRef(context, std::make_shared<FolderRef>(1, QStringLiteral("Index"), 0), book.get());
    ASSERT_EQ(ui.alerts.size(), 1);
    EXPECT_EQ(ui.alerts.first(), QStringLiteral("Couldn't reload the folder hierarchy."));
    EXPECT_TRUE(ui.alertBeeps.first());

    ui.alerts.clear();
    // readIndex would still report failure here, but without a reference or a book the call stays
    // silent.
    PageIds::SetIndexRef(context, nullptr, book.get());
    PageIds::SetIndexRef(context, std::make_shared<FolderRef>(1, QString(), 0), nullptr);
    EXPECT_TRUE(ui.alerts.isEmpty());
}

// With the table emptied, an update alone would change nothing, so a row has to be inserted.
// Version stays NULL and LastUpdate gets a readable time. The second call finds that row and
// changes it, so the count stays at 1.
TEST_F(PageIdsTest, SetIndexIDInsertsRowIntoEmptyFileInfoTable)
{
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("DELETE FROM FileInfoTable")));
    PageIds::SetIndexID(7, book.get());
    const auto rs = db().SQLSelect(QStringLiteral("SELECT Version, IndexID, LastUpdate FROM FileInfoTable"));
    ASSERT_TRUE(rs && !rs->AtEnd());
    EXPECT_FALSE(rs->Field(QStringLiteral("Version")).isValid());
    EXPECT_EQ(rs->IntegerField(QStringLiteral("IndexID")), 7);
    EXPECT_TRUE(
        QDateTime::fromString(rs->TextField(QStringLiteral("LastUpdate")), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .isValid());
    rs->MoveNext();
    EXPECT_TRUE(rs->AtEnd());

    PageIds::SetIndexID(8, book.get());
    EXPECT_EQ(Integer(QStringLiteral("SELECT COUNT(*) FROM FileInfoTable")), 1);
    EXPECT_EQ(Integer(QStringLiteral("SELECT IndexID FROM FileInfoTable")), 8);
}

// Rows 100000 and 100001 sit directly under index row 7, and 100002 lies one level deeper. An
// IndexFileID of 0 moves nothing. With 2, the two direct children change parent, 100002 stays
// under 100000, and row 7 keeps parent 0 instead of being hung under the new index.
TEST_F(PageIdsTest, AssureIndexRefMovesTopLevelOnly)
{
    Row(7, 0, true);
    Row(100000, 7);
    Row(100001, 7);
    Row(100002, 100000);
    book->IndexFileID = 0;
    PageIds::AssureIndexRef(book.get());
    EXPECT_EQ(Integer(QStringLiteral("SELECT COUNT(*) FROM FolderRefs WHERE ParentID = 7")), 2);

    book->IndexFileID = 2;
    PageIds::AssureIndexRef(book.get());
    EXPECT_EQ(Integer(QStringLiteral("SELECT COUNT(*) FROM FolderRefs WHERE ParentID = 2")), 2);
    EXPECT_EQ(Integer(QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = 100002")), 100000);
    EXPECT_EQ(Integer(QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = 7")), 0);
}

// With no rows to move, the index row is built from the book's own IndexFileID and IndexFileName,
// at the top level and marked as a directory.
TEST_F(PageIdsTest, AssureIndexRefMakesTheIndexRowOfAnEmptyTable)
{
    book->IndexFileID = 4;
    book->IndexFileName = QStringLiteral("Welcome");
    PageIds::AssureIndexRef(book.get());
    const auto rs = db().SQLSelect(QStringLiteral("SELECT * FROM FolderRefs"));
    ASSERT_TRUE(rs && !rs->AtEnd());
    EXPECT_EQ(rs->IntegerField(QStringLiteral("id")), 4);
    EXPECT_EQ(rs->TextField(QStringLiteral("name")), QStringLiteral("Welcome"));
    EXPECT_EQ(rs->IntegerField(QStringLiteral("ParentID")), 0);
    EXPECT_EQ(rs->IntegerField(QStringLiteral("isIndex")), 1);
    EXPECT_EQ(rs->IntegerField(QStringLiteral("directory")), 1);
    rs->MoveNext();
    EXPECT_TRUE(rs->AtEnd());

    // A table that holds only its index row is left as it is.
    PageIds::AssureIndexRef(book.get());
    // Even a different id adds no second index row.
    book->IndexFileID = 9;
    PageIds::AssureIndexRef(book.get());
    EXPECT_EQ(Integer(QStringLiteral("SELECT COUNT(*) FROM FolderRefs")), 1);
}

TEST(PageIds, GetIndexFileAndResetIndexFile)
{
    ModelContext context;
    EXPECT_TRUE(PageIds::GetIndexFile(context).isEmpty());
    // The path needs both the reference and the source folder; either alone gives an empty one. It
    // is only put together, so the folder need not exist.
    context.BookRef = std::make_shared<FolderRef>(3, QStringLiteral("Index"), 0);
    EXPECT_TRUE(PageIds::GetIndexFile(context).isEmpty());
    context.SourceFolder = QStringLiteral("/books/help");
    EXPECT_EQ(PageIds::GetIndexFile(context), QStringLiteral("/books/help/3.xml"));

    QStringList calls;
    // The list state has to be saved before the index is read again and restored after it, so the
    // three callbacks log into one list.
    context.saveListState = [&calls] { calls.append(QStringLiteral("save")); };
    context.readIndex = [&calls](BookSettings&) {
        calls.append(QStringLiteral("read"));
        return 0;
    };
    context.restoreListState = [&calls] { calls.append(QStringLiteral("restore")); };
    BookSettings book;
    PageIds::ResetIndexFile(context, &book);
    EXPECT_EQ(calls, QStringList({ QStringLiteral("save"), QStringLiteral("read"), QStringLiteral("restore") }));
}

} // namespace
