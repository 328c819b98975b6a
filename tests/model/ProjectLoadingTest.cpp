/*
 * Runs the project loading functions against a real database in a temporary folder and checks what
 * they leave in the context, the page list and the tables. The fixture joins a context, a page
 * list and a book, and the functions reach the list only through the context. Tests that need data
 * first fill the book's database with a small page tree and some fonts, then load, reopen or save
 * it. Failures are checked as closely as successes: the return code, the alerts shown, and which
 * earlier state must survive.
 */
#include "model/ProjectLoading.h"

#include "TestPrompts.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/HierList.h"
#include "model/ModelContext.h"
#include "platform/Database.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Members are destroyed in reverse order, so their order matters: the list goes before the context
// it points to, the context before the prompts it points to, and the temporary folder goes last,
// after the book that has a database in it.
class ProjectLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ctx.prompts = &ui;
        // ReadIndex and OpenDB are given only the context, so without this connection they could
        // not fill the list or set its book.
        ProjectLoading::ConnectPageList(ctx, list);
        book = std::make_shared<BookSettings>();
        book->SrcFolder(dir.path());
        book->DBFileName = QStringLiteral("Fonts Book");
        book->DBFile(book->GetDBFile());
        book->IndexFileID = 1;
        book->IndexFileName = QStringLiteral("Index");
    }

    // Opens the database and fills it with an index page, one chapter holding a page, and fonts.
    void FillBook(const QStringList& fonts)
    {
        ASSERT_TRUE(DBManager::OpenDatabase(book.get(), ctx));
        Database& db = *book->DB();
        const QString insert = QStringLiteral(
            "INSERT INTO FolderRefs(id, ParentID, sortOrder, name, checked, dontIndex, isIndex, directory) "
            "VALUES(?, ?, ?, ?, 0, 0, ?, ?)");
        ASSERT_TRUE(db.SQLExecute(insert, { 1, 0, 0, QStringLiteral("Index"), 1, 1 }));
        ASSERT_TRUE(db.SQLExecute(insert, { 100000, 1, 1, QStringLiteral("Chapter"), 0, 1 }));
        ASSERT_TRUE(db.SQLExecute(insert, { 100001, 100000, 1, QStringLiteral("Page"), 0, 0 }));
        for (const QString& font : fonts)
            ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO DocumentFonts(name) VALUES(?)"), { font }));
    }

    // Reads the table itself rather than the context's list, in id order, so a comparison also
    // checks the order in which the fonts were written. It uses EXPECT because ASSERT cannot be
    // used in a function that returns a value; a failed query is reported and gives an empty list.
    QStringList StoredFonts()
    {
        QStringList fonts;
        const auto rs = book->DB()->SQLSelect(QStringLiteral("SELECT name FROM DocumentFonts ORDER BY id"));
        EXPECT_TRUE(rs);
        for (; rs && !rs->AtEnd(); rs->MoveNext())
            fonts.append(rs->TextField(QStringLiteral("name")));
        return fonts;
    }

    QTemporaryDir dir;
    TestPrompts ui;
    ModelContext ctx;
    HierList list { &ctx };
    std::shared_ptr<BookSettings> book;
};

TEST_F(ProjectLoadingTest, ReadIndexLoadsTheTreeAndTheFonts)
{
    FillBook({ QStringLiteral("Helvetica") });
    // A leftover node under an id the database does not have; the load must clear it rather than
    // add to the cache.
    ctx.RefDict.SetValue(77, std::make_shared<FolderRef>(77, QStringLiteral("Old"), 0));

    EXPECT_EQ(ProjectLoading::ReadIndex(ctx, book.get()), ProjectLoading::kReadIndexDone);
    EXPECT_EQ(list.Book(), book.get());
    // Two rows show, the index and the chapter. The page under the chapter gets no row, but it is
    // in the cache, which therefore counts 3.
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.Cell(1, 0), QStringLiteral("Chapter"));
    EXPECT_EQ(ctx.BookRef, list.topNode);
    // The cache holds exactly the nodes of this load.
    EXPECT_FALSE(ctx.RefDict.HasKey(77));
    EXPECT_EQ(ctx.RefDict.Count(), 3);
    EXPECT_EQ(ctx.RefDict.Value(100000), list.RowTag(1));
    EXPECT_EQ(ctx.DocumentFonts, QStringList { QStringLiteral("Helvetica") });
    EXPECT_TRUE(ui.alerts.isEmpty());

    // Through the context, as the page-id and index-page code reload the tree.
    ASSERT_TRUE(ctx.readIndex);
    // This second load runs over a tree that is already there, and takes the book by reference
    // instead of by pointer.
    EXPECT_EQ(ctx.readIndex(*book), ProjectLoading::kReadIndexDone);
}

TEST_F(ProjectLoadingTest, ReadIndexFailures)
{
    EXPECT_EQ(ProjectLoading::ReadIndex(ctx, nullptr), ProjectLoading::kReadIndexNoBook);
    EXPECT_TRUE(ui.alerts.isEmpty());

    // A database file that cannot be made: its folder does not exist.
    book->DBFile(dir.filePath(QStringLiteral("missing/Fonts_Book.zodb")));
    // A font list set beforehand shows that a failed opening returns before the fonts are
    // replaced.
    ctx.DocumentFonts = QStringList { QStringLiteral("Kept") };
    EXPECT_EQ(ProjectLoading::ReadIndex(ctx, book.get()), ProjectLoading::kReadIndexOpenFailed);
    ASSERT_FALSE(ui.alerts.isEmpty());
    EXPECT_EQ(ui.alerts.last(), QStringLiteral("There was a problem opening the database."));
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(ctx.DocumentFonts, QStringList { QStringLiteral("Kept") });
}

// A lost index row is not a failure code: the load still reports done, with a single row in the
// list and one alert to tell the user. The chapter row remains in the table, but its parent 1 is
// gone.
TEST_F(ProjectLoadingTest, ReadIndexTellsOfABookWhoseIndexRowIsLost)
{
    FillBook({});
    ASSERT_TRUE(book->DB()->SQLExecute(QStringLiteral("DELETE FROM FolderRefs WHERE id = 1")));
    book->IndexFileID = 0;
    EXPECT_EQ(ProjectLoading::ReadIndex(ctx, book.get()), ProjectLoading::kReadIndexDone);
    EXPECT_EQ(list.ListCount(), 1);
    EXPECT_EQ(ui.alerts.size(), 1);
}

TEST_F(ProjectLoadingTest, OpenDB)
{
    // No source folder: nothing opens and the list keeps its book.
    BookSettings other;
    // This book is a local that dies before the fixture's list, so the list must not still point
    // to it at the end; the failed opening below already replaces it with null.
    list.SetBook(&other);
    book->SrcFolder(dir.filePath(QStringLiteral("gone")));
    EXPECT_EQ(ProjectLoading::OpenDB(ctx, book.get()), nullptr);
    EXPECT_EQ(list.Book(), &other);
    EXPECT_EQ(ProjectLoading::OpenDB(ctx, nullptr), nullptr);

    // A failed opening leaves the list without a book.
    book->SrcFolder(dir.path());
    book->DBFile(dir.filePath(QStringLiteral("missing/Fonts_Book.zodb")));
    EXPECT_EQ(ProjectLoading::OpenDB(ctx, book.get()), nullptr);
    EXPECT_EQ(list.Book(), nullptr);

    book->DBFile(book->GetDBFile());
    Database* db = ProjectLoading::OpenDB(ctx, book.get());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db, book->DB());
    EXPECT_TRUE(db->IsConnected());
    EXPECT_EQ(list.Book(), book.get());
}

TEST_F(ProjectLoadingTest, ReadDocumentFontsDropsQuotesEmptiesAndRepeats)
{
    // Quotes are stripped before the other checks, so the first entry becomes Helvetica and the
    // one made of two quotes becomes empty and is dropped. Repeats are found without regard to
    // case and the first spelling stays, which removes "helvetica".
    FillBook({ QStringLiteral("\"Helvetica\""), QStringLiteral("Helvetica"), QString(), QStringLiteral("\"\""),
        QStringLiteral("helvetica"), QStringLiteral("Times") });
    ctx.DocumentFonts = QStringList { QStringLiteral("Old") };
    ProjectLoading::ReadDocumentFonts(ctx, book->DB());
    EXPECT_EQ(ctx.DocumentFonts, (QStringList { QStringLiteral("Helvetica"), QStringLiteral("Times") }));

    // A failed query leaves the list as it was.
    ASSERT_TRUE(book->DB()->SQLExecute(QStringLiteral("DROP TABLE DocumentFonts")));
    ProjectLoading::ReadDocumentFonts(ctx, book->DB());
    EXPECT_EQ(ctx.DocumentFonts, (QStringList { QStringLiteral("Helvetica"), QStringLiteral("Times") }));
    ProjectLoading::ReadDocumentFonts(ctx, nullptr);
    EXPECT_EQ(ctx.DocumentFonts.size(), 2);
}

TEST_F(ProjectLoadingTest, SaveDocumentFontsSortsAndRewritesTheTable)
{
    FillBook({ QStringLiteral("Courier") });
    ctx.CurrentBook = book;
    // Sorting ignores case: arial comes before Bodoni, while a plain comparison would put it last,
    // after Times. The context's own list is sorted too, and Courier, which is not in it, leaves
    // the table.
    ctx.DocumentFonts = QStringList { QStringLiteral("Times"), QStringLiteral("arial"), QStringLiteral("Bodoni") };
    EXPECT_TRUE(ProjectLoading::SaveDocumentFonts(ctx));
    const QStringList sorted { QStringLiteral("arial"), QStringLiteral("Bodoni"), QStringLiteral("Times") };
    EXPECT_EQ(ctx.DocumentFonts, sorted);
    EXPECT_EQ(StoredFonts(), sorted);
}

// The database is open here, but the context has no current book, and saving finds its database
// through that. The stored row must stay.
TEST_F(ProjectLoadingTest, SaveDocumentFontsWithoutABookWritesNothing)
{
    FillBook({ QStringLiteral("Courier") });
    ctx.DocumentFonts = QStringList { QStringLiteral("Times") };
    EXPECT_FALSE(ProjectLoading::SaveDocumentFonts(ctx));
    EXPECT_EQ(StoredFonts(), QStringList { QStringLiteral("Courier") });
}

TEST_F(ProjectLoadingTest, SaveDocumentFontsIsOneTransaction)
{
    FillBook({ QStringLiteral("Courier"), QStringLiteral("Palatino") });
    ctx.CurrentBook = book;
    // In SQLite, RAISE(ABORT) undoes only the statement that failed and keeps the transaction's
    // earlier changes. The old rows therefore come back only if the save rolls back explicitly.
    ASSERT_TRUE(book->DB()->SQLExecute(QStringLiteral("CREATE TRIGGER block BEFORE INSERT ON DocumentFonts WHEN "
                                                      "NEW.name = 'Times' BEGIN SELECT RAISE(ABORT, 'blocked'); END")));
    // Times is given first, but the save sorts the list, so Arial is inserted before the trigger
    // stops Times.
    ctx.DocumentFonts = QStringList { QStringLiteral("Times"), QStringLiteral("Arial") };
    EXPECT_FALSE(ProjectLoading::SaveDocumentFonts(ctx));
    // Arial was written before Times failed; neither it nor the emptying stays.
    EXPECT_EQ(StoredFonts(), (QStringList { QStringLiteral("Courier"), QStringLiteral("Palatino") }));
}

// A context that outlives its page list no longer reaches the list through its hooks.
TEST(ProjectLoadingHooks, AListThatIsGoneIsNotReached)
{
    ModelContext ctx;
    {
        HierList list(&ctx);
        ProjectLoading::ConnectPageList(ctx, list);
        EXPECT_EQ(ctx.PageList, &list);
    }
    EXPECT_EQ(ctx.PageList, nullptr);
    // Nothing is expected of these calls except that they return: the hooks must stay callable
    // after the list is destroyed and do nothing with it.
    ctx.saveListState();
    ctx.restoreListState();
}

} // namespace
