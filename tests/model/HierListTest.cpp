#include "model/HierList.h"

#include "TestPrompts.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/HierListReader.h"
#include "model/ModelContext.h"
#include "model/PageIds.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>

namespace {

// The ids of the book every test starts from:
//   1 Index
//     103 Chapter B (sort 1): 104 Page B1 (1), 105 Sub B2 (2, chapter): 106 Deep B2a (1, chapter)
//     100 Chapter A (sort 2): 102 Page A2 (1), 101 Page A1 (2)
//     107 Page Top (sort 3, checked)
// plus 108 under a parent that does not exist and 109 with ParentID 0 (neither is shown).
constexpr qint32 kIndex = 1;
constexpr qint32 kChapterA = 100;
constexpr qint32 kPageA1 = 101;
constexpr qint32 kPageA2 = 102;
constexpr qint32 kChapterB = 103;
constexpr qint32 kPageB1 = 104;
constexpr qint32 kSubB2 = 105;
constexpr qint32 kDeepB2a = 106;
constexpr qint32 kPageTop = 107;
constexpr qint32 kOrphan = 108;
constexpr qint32 kStray = 109;

struct DbRow {
    qint32 parent = 0;
    qint32 sortOrder = 0;
    QString name;
    bool operator==(const DbRow& other) const
    {
        return parent == other.parent && sortOrder == other.sortOrder && name == other.name;
    }
};

class HierListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ctx.prompts = &ui;
        MakeBook();
    }

    // A new book in a folder of its own, so that a table of cases starts each case afresh.
    void MakeBook()
    {
        const QString folder = dir.filePath(QStringLiteral("book") + QString::number(++books));
        ASSERT_TRUE(QDir().mkpath(folder));
        list.SetBook(nullptr);
        ctx.RefDict.Clear();
        book = std::make_shared<BookSettings>();
        book->SrcFolder(folder);
        book->DBFileName = QStringLiteral("Test Book");
        book->DBFile(book->GetDBFile());
        ASSERT_TRUE(DBManager::OpenDatabase(book.get(), ctx));
        book->IndexFileID = kIndex;
        book->IndexFileName = QStringLiteral("Index");
        ProjectLoading::ConnectPageList(ctx, list);

        Insert(kIndex, 0, 0, QStringLiteral("Index"), true, true);
        Insert(kChapterA, kIndex, 2, QStringLiteral("Chapter A"), true);
        Insert(kPageA1, kChapterA, 2, QStringLiteral("Page A1"), false);
        Insert(kPageA2, kChapterA, 1, QStringLiteral("Page A2"), false);
        Insert(kChapterB, kIndex, 1, QStringLiteral("Chapter B"), true);
        Insert(kPageB1, kChapterB, 1, QStringLiteral("Page B1"), false);
        Insert(kSubB2, kChapterB, 2, QStringLiteral("Sub B2"), true);
        Insert(kDeepB2a, kSubB2, 1, QStringLiteral("Deep B2a"), true);
        Insert(kPageTop, kIndex, 3, QStringLiteral("Page Top"), false, false, true);
        Insert(kOrphan, 999, 1, QStringLiteral("Orphan"), false);
        Insert(kStray, 0, 1, QStringLiteral("Stray"), false);
    }

    Database& db() { return *book->DB(); }

    void Insert(qint32 id, qint32 parent, qint32 sortOrder, const QString& name, bool directory, bool isIndex = false,
        bool checked = false)
    {
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("INSERT INTO FolderRefs(id, ParentID, sortOrder, name, checked, "
                                                   "dontIndex, isIndex, directory) VALUES(?, ?, ?, ?, ?, 0, ?, ?)"),
            { id, parent, sortOrder, name, int(checked), int(isIndex), int(directory) }))
            << db().ErrorMessage().toStdString();
    }

    void Load()
    {
        ctx.RefDict.Clear();
        list.SetBook(book.get());
        list.LoadHierarchy(book.get());
        list.ShowHierarchy();
    }

    // One line per row: two blanks per depth, the name, and "+" or "-" for a collapsed or
    // expanded folder row.
    QStringList Shape() const
    {
        QStringList lines;
        for (int row = 0; row < list.ListCount(); ++row) {
            QString line = QString(list.CellTag(row, 1).toInt() * 2, u' ') + list.Cell(row, 0);
            if (list.RowIsFolder(row))
                line += list.Expanded(row) ? QStringLiteral(" -") : QStringLiteral(" +");
            lines.append(line);
        }
        return lines;
    }

    QMap<qint32, DbRow> Table()
    {
        QMap<qint32, DbRow> rows;
        const auto rs = db().SQLSelect(QStringLiteral("SELECT * FROM FolderRefs"));
        EXPECT_TRUE(rs);
        for (; rs && !rs->AtEnd(); rs->MoveNext()) {
            rows.insert(qint32(rs->IntegerField(QStringLiteral("id"))),
                DbRow { qint32(rs->IntegerField(QStringLiteral("ParentID"))),
                    qint32(rs->IntegerField(QStringLiteral("sortOrder"))), rs->TextField(QStringLiteral("name")) });
        }
        return rows;
    }

    int Row(qint32 id) const { return list.FindRowByID(id); }

    void Drag(int selected, int newPosition, int parentRow)
    {
        list.SetListIndex(selected);
        EXPECT_TRUE(list.DragReorderRows(newPosition, parentRow));
    }

    // Makes updates of one node's row fail, to see that a save does not stop half-way.
    void BlockUpdatesOf(qint32 id)
    {
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("CREATE TRIGGER block BEFORE UPDATE ON FolderRefs WHEN OLD.id = ")
            + QString::number(id) + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'blocked'); END")));
    }

    QTemporaryDir dir;
    TestPrompts ui;
    ModelContext ctx;
    int books = 0;
    std::shared_ptr<BookSettings> book;
    HierList list { &ctx };
};

QStringList TreeLines(std::initializer_list<const char16_t*> lines)
{
    QStringList out;
    for (const char16_t* line : lines)
        out.append(QString::fromUtf16(line));
    return out;
}

TEST_F(HierListTest, ShowsTheRootExpandedWithTopLevelInSortOrder)
{
    QList<int> expanded;
    list.onExpandRow = [&expanded](int row) { expanded.append(row); };
    Load();

    EXPECT_EQ(Shape(), TreeLines({ u"Index -", u"  Chapter B +", u"  Chapter A +", u"  Page Top" }));
    EXPECT_EQ(expanded, QList<int> { 0 });
    EXPECT_EQ(list.Cell(0, 1), QStringLiteral("3 items"));
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("2 items"));
    EXPECT_EQ(list.Cell(3, 1), QString());
    EXPECT_TRUE(list.CellCheck(3, 2));
    EXPECT_FALSE(list.CellCheck(1, 2));
    EXPECT_FALSE(list.CellTag(0, 1).isValid());
    EXPECT_EQ(list.RowTag(3)->id, kPageTop);

    ASSERT_TRUE(list.topNode);
    EXPECT_EQ(list.topNode, book->IndexRef);
    EXPECT_TRUE(list.topNode->isIndex);
    EXPECT_TRUE(list.topNode->directory);
    EXPECT_EQ(list.topNode->id, kIndex);
    // Every node read is announced, detached ones too; rows with ParentID 0 are never read.
    EXPECT_TRUE(ctx.RefDict.HasKey(kIndex));
    EXPECT_TRUE(ctx.RefDict.HasKey(kDeepB2a));
    EXPECT_TRUE(ctx.RefDict.HasKey(kOrphan));
    EXPECT_FALSE(ctx.RefDict.HasKey(kStray));
    EXPECT_EQ(ctx.RefDict.Value(kChapterB), list.RowTag(1));
    EXPECT_TRUE(ui.alerts.isEmpty());
}

TEST_F(HierListTest, ExpandAndCollapseInsertAndRemoveChildRows)
{
    QList<int> expandedRows;
    QList<int> collapsedRows;
    Load();
    list.onExpandRow = [&expandedRows](int row) { expandedRows.append(row); };
    list.onCollapseRow = [&collapsedRows](int row) { collapsedRows.append(row); };

    list.SetExpanded(1, true);
    list.SetExpanded(3, true);
    list.SetExpanded(4, true);
    const QStringList open = TreeLines({ u"Index -", u"  Chapter B -", u"    Page B1", u"    Sub B2 -",
        u"      Deep B2a -", u"  Chapter A +", u"  Page Top" });
    EXPECT_EQ(Shape(), open);
    EXPECT_EQ(expandedRows, (QList<int> { 1, 3, 4 }));
    EXPECT_EQ(list.Cell(4, 1), QStringLiteral("0 items"));
    EXPECT_EQ(list.Cell(3, 1), QStringLiteral("1 items"));

    // The rows a row occupies with its visible descendants.
    EXPECT_EQ(list.CollapsedRowCount(0), list.ListCount());
    EXPECT_EQ(list.CollapsedRowCount(1), 4);
    EXPECT_EQ(list.CollapsedRowCount(2), 1);
    EXPECT_EQ(list.CollapsedRowCount(5), 1);

    list.SetExpanded(1, false);
    EXPECT_EQ(collapsedRows, QList<int> { 1 });
    EXPECT_EQ(Shape(), TreeLines({ u"Index -", u"  Chapter B +", u"  Chapter A +", u"  Page Top" }));

    // Re-expanding builds the rows again from the nodes; the sub-chapter comes back collapsed.
    list.SetExpanded(1, true);
    EXPECT_EQ(Shape(),
        TreeLines({ u"Index -", u"  Chapter B -", u"    Page B1", u"    Sub B2 +", u"  Chapter A +", u"  Page Top" }));
    // A page row never expands.
    list.SetExpanded(2, true);
    EXPECT_FALSE(list.Expanded(2));
    EXPECT_EQ(list.ListCount(), 6);
}

TEST_F(HierListTest, ChangesToNodesShowAtTheNextExpansion)
{
    Load();
    list.RowTag(1)->Value(kPageB1)->sortOrder = 5;
    list.SetExpanded(1, true);
    EXPECT_EQ(list.Cell(2, 0), QStringLiteral("Sub B2"));
    EXPECT_EQ(list.Cell(3, 0), QStringLiteral("Page B1"));
}

TEST_F(HierListTest, ItalicTagMarksExpandedPlaceholders)
{
    Insert(110, kIndex, 4, QStringLiteral("Version [[placeholder ver]]"), false);
    Insert(111, kIndex, 5, QStringLiteral("shout [[placeholder case]]"), false);
    ctx.CurrentBook = book;
    ctx.expandPlaceholders = [](const QString& text, const BookSettings&) {
        QString out = text;
        out.replace(QStringLiteral("[[placeholder ver]]"), QStringLiteral("5"));
        return out.toUpper() == text.toUpper() ? text.toUpper() : out;
    };
    Load();
    const int version = Row(110);
    const int shout = Row(111);
    EXPECT_EQ(list.Cell(version, 0), QStringLiteral("Version 5"));
    EXPECT_TRUE(list.CellTextPaint(version, 1));
    EXPECT_EQ(list.Cell(shout, 0), QStringLiteral("SHOUT [[PLACEHOLDER CASE]]"));
    EXPECT_FALSE(list.CellTextPaint(shout, 0));
    EXPECT_FALSE(list.CellTextPaint(Row(kPageTop), 0));
}

TEST_F(HierListTest, IndexRowFoundByIdOrNameAndOnlyWhenMarked)
{
    struct Case {
        const char* label;
        qint32 indexID;
        const char16_t* indexName;
        bool deleteIndexRow;
        int rowsShown;
        bool told;
    };
    const Case cases[] = {
        { "by id", kIndex, u"Whatever", false, 4, false },
        { "by name", 0, u"Index", false, 4, false },
        { "name of a row that is not marked as index", 0, u"Chapter A", false, 1, true },
        // The top level still hangs under the book's index id when its row is lost.
        { "lost index row, known id", kIndex, u"Index", true, 4, false },
        { "lost index row, looked up by name", 0, u"Index", true, 1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MakeBook();
        if (c.deleteIndexRow) {
            ASSERT_TRUE(db().SQLExecute(QStringLiteral("DELETE FROM FolderRefs WHERE id = 1")));
        }
        book->IndexFileID = c.indexID;
        book->IndexFileName = QString::fromUtf16(c.indexName);
        ui.alerts.clear();
        Load();
        EXPECT_EQ(list.ListCount(), c.rowsShown);
        EXPECT_EQ(!ui.alerts.isEmpty(), c.told);
        if (c.deleteIndexRow) {
            EXPECT_EQ(list.Cell(0, 0), QString::fromUtf16(c.indexName));
        }
    }
}

// The alert names the index database and what the database said, and the context keeps that
// until a load reads the tree again.
TEST_F(HierListTest, FailedReadKeepsThePreviousTreeAndSaysSo)
{
    Load();
    EXPECT_TRUE(ctx.TreeReadProblem.isEmpty());
    const FolderRefPtr before = list.topNode;
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("ALTER TABLE FolderRefs RENAME TO Kept")));
    list.LoadHierarchy(book.get());
    ASSERT_EQ(ui.alerts.size(), 1);
    const QString problem = QStringLiteral("The index database \"") + QDir::toNativeSeparators(book->DBFile())
        + QStringLiteral("\" could not be read: no such table: FolderRefs.");
    EXPECT_EQ(ui.alerts.first(), QStringLiteral("There was a problem reading the folder hierarchy.\n\n") + problem);
    EXPECT_EQ(ctx.TreeReadProblem, problem);
    EXPECT_TRUE(ui.alertBeeps.first());
    EXPECT_EQ(list.topNode, before);
    EXPECT_EQ(book->IndexRef, before);
    EXPECT_EQ(list.ListCount(), 4);
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("ALTER TABLE Kept RENAME TO FolderRefs")));
    list.LoadHierarchy(book.get());
    EXPECT_TRUE(ctx.TreeReadProblem.isEmpty());
}

TEST_F(HierListTest, LoopsOfParentsAreReadButNeverHangInTheTree)
{
    Insert(120, 121, 1, QStringLiteral("Loop one"), true);
    Insert(121, 120, 1, QStringLiteral("Loop two"), true);
    Insert(122, 122, 1, QStringLiteral("Own parent"), true);
    HierListReader reader(book->DB(), nullptr, kIndex, QString());
    const FolderRefPtr root = reader.LoadHierarchy();
    ASSERT_TRUE(root);
    EXPECT_TRUE(reader.IndexRowFound());
    QList<FolderRefPtr> all;
    root->HierarchyRefs(all);
    for (const FolderRefPtr& node : all)
        EXPECT_LT(node->id, 120);

    Load();
    EXPECT_TRUE(ctx.RefDict.HasKey(120));
    EXPECT_TRUE(ctx.RefDict.HasKey(122));
    EXPECT_EQ(ctx.RefDict.Value(122)->Count(), 0);
    EXPECT_EQ(list.FindRowByID(120), -1);
}

// Every page that hangs outside the tree is named once, for the build's error log, without an
// alert in the window: the fixture's orphan, a page under it, and each page of a loop or leading
// into one. Pages in the tree, and rows with no parent at all, are not named.
TEST_F(HierListTest, PagesLeftOutOfTheTreeAreNamed)
{
    Insert(120, 121, 1, QStringLiteral("Loop one"), true);
    Insert(121, 120, 1, QStringLiteral("Loop two"), true);
    Insert(122, 122, 1, QStringLiteral("Own parent"), true);
    Insert(123, 120, 2, QStringLiteral("Into the loop"), false);
    Insert(124, kOrphan, 1, QStringLiteral("Under the orphan"), false);
    Load();
    EXPECT_TRUE(ui.alerts.isEmpty()) << ui.alerts.join(u'\n').toStdString();
    const struct {
        qint32 id;
        const char* line;
    } cases[] = {
        { kOrphan, "The page \"Orphan\" (id 108) was left out of the page tree: its parent id 999 was not found." },
        { 120, "The page \"Loop one\" (id 120) was left out of the page tree: its chain of parents runs in a loop." },
        { 121, "The page \"Loop two\" (id 121) was left out of the page tree: its chain of parents runs in a loop." },
        { 122, "The page \"Own parent\" (id 122) was left out of the page tree: its chain of parents runs in a loop." },
        { 123,
            "The page \"Into the loop\" (id 123) was left out of the page tree: its chain of parents runs in a "
            "loop." },
        { 124,
            "The page \"Under the orphan\" (id 124) was left out of the page tree: it hangs under page id 108, "
            "which was left out." },
    };
    ASSERT_EQ(ctx.TreeProblems.size(), std::size(cases)) << ctx.TreeProblems.join(u'\n').toStdString();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ctx.TreeProblems.at(qsizetype(i)), QString::fromUtf8(cases[i].line));
        EXPECT_EQ(list.FindRowByID(cases[i].id), -1);
    }
}

// An index row whose parent id is not 0 (its own id, a chapter's, one that names no row) is the
// root alone: it is not read a second time as a page below that parent, and the row is named
// once for the build's log.
TEST_F(HierListTest, AnIndexRowWithAParentIsTheRootOnly)
{
    for (const qint32 parent : { kIndex, kChapterA, 999 }) {
        SCOPED_TRACE(parent);
        ASSERT_NO_FATAL_FAILURE(MakeBook());
        ASSERT_TRUE(
            db().SQLExecute(QStringLiteral("UPDATE FolderRefs SET ParentID = ? WHERE id = ?"), { parent, kIndex }));
        Load();
        QList<FolderRefPtr> nodes;
        list.topNode->HierarchyRefs(nodes);
        EXPECT_EQ(
            std::count_if(nodes.cbegin(), nodes.cend(), [](const FolderRefPtr& n) { return n->id == kIndex; }), 1);
        EXPECT_EQ(nodes.size(), 9);
        EXPECT_EQ(ctx.RefDict.Value(kIndex), list.topNode);
        // Every folder row opened, as far down as the tree goes.
        for (int row = 0; row < list.ListCount(); ++row) {
            if (list.RowIsFolder(row) && !list.Expanded(row))
                list.SetExpanded(row, true);
        }
        int shown = 0;
        for (int row = 0; row < list.ListCount(); ++row)
            shown += list.RowTag(row) && list.RowTag(row)->id == kIndex ? 1 : 0;
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(
            ctx.TreeProblems
                .filter(QStringLiteral("The index page \"Index\" (id 1) has the parent id ") + QString::number(parent))
                .size(),
            1)
            << ctx.TreeProblems.join(u'\n').toStdString();
    }
}

// A tree nested deeper than kMaxTreeDepth is refused when it is loaded, with a message, and the
// previous tree stays; up to the limit it loads whole. The cost stays linear: a chain of 40,000
// chapters, or one running into a loop, is read and refused in well under a second's work each.
TEST_F(HierListTest, ATreeDeeperThanTheLimitIsRefused)
{
    const struct {
        const char* name;
        qint32 chain; // chapters nested one in the other, below the index page
        bool loopAtTheEnd; // the chain's top hangs under its own bottom instead of the index page
        bool refused;
    } cases[] = {
        { "at the limit", kMaxTreeDepth, false, false },
        { "one level more", kMaxTreeDepth + 1, false, true },
        { "40,000 levels", 40000, false, true },
        { "40,000 levels in a loop", 40000, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MakeBook());
        Load();
        const FolderRefPtr before = list.topNode;
        ui.alerts.clear();
        {
            Database::Transaction transaction(db());
            for (qint32 i = 0; i < c.chain; ++i) {
                const qint32 parent = i == 0 ? (c.loopAtTheEnd ? 1000 + c.chain - 1 : kIndex) : 1000 + i - 1;
                ASSERT_NO_FATAL_FAILURE(Insert(1000 + i, parent, 1, QStringLiteral("Level"), true));
            }
            ASSERT_TRUE(transaction.Commit());
        }
        QElapsedTimer timer;
        timer.start();
        Load();
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_EQ(ctx.TreeTooDeep, c.refused);
        if (c.refused) {
            ASSERT_EQ(ui.alerts.size(), 1);
            EXPECT_TRUE(ui.alerts.first().startsWith(QStringLiteral("The page tree is nested deeper than 256 levels")))
                << ui.alerts.first().toStdString();
            EXPECT_EQ(list.topNode, before);
            EXPECT_EQ(ctx.TreeProblems.size(), 1);
        } else {
            EXPECT_TRUE(ui.alerts.isEmpty()) << ui.alerts.join(u'\n').toStdString();
            QList<FolderRefPtr> nodes;
            list.topNode->HierarchyRefs(nodes);
            // The index page, the fixture's eight nodes under it, and the chain unless it loops.
            EXPECT_EQ(nodes.size(), 9 + (c.loopAtTheEnd ? 0 : c.chain));
        }
    }
}

// Ids are 64-bit in the database and 32-bit in a node. A row whose id lies outside 1 to 2^31 - 1,
// or whose parent id does not fit either, is skipped and reported, never wrapped onto another
// page's id: not by the tree, not by a page's neighbours, not by the next free id.
TEST_F(HierListTest, RowsWhoseIdsDoNotFitAreSkippedAndReported)
{
    const qint64 wrapsOntoPageA1 = (qint64(1) << 32) + kPageA1;
    const struct {
        const char* what;
        qint64 id;
        qint64 parent;
        qint64 sortOrder;
    } cases[] = {
        { "id that wraps onto Page A1", wrapsOntoPageA1, kChapterA, 5 },
        { "largest 64-bit id", std::numeric_limits<qint64>::max(), kChapterA, 3 },
        { "negative id", -5, kChapterA, 4 },
        { "parent id beyond 32 bits", 130, (qint64(1) << 32) + kChapterA, 1 },
        { "id beyond 32 bits below the free ids", (qint64(1) << 32) + 200000, kChapterB, 7 },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(db().SQLExecute(QStringLiteral("INSERT INTO FolderRefs(id, ParentID, sortOrder, name, checked, "
                                                   "dontIndex, isIndex, directory) VALUES(?, ?, ?, ?, 0, 0, 0, 0)"),
            { c.id, c.parent, c.sortOrder, QString::fromUtf8(c.what) }))
            << c.what;
    }
    Load();

    const QStringList skipped = ctx.TreeProblems.filter(QStringLiteral("was skipped"));
    ASSERT_EQ(skipped.size(), std::size(cases)) << ctx.TreeProblems.join(u'\n').toStdString();
    for (const auto& c : cases) {
        const QString line = skipped.filter(QString::fromUtf8(c.what)).value(0);
        EXPECT_TRUE(line.contains(QString::number(c.id))) << c.what;
        EXPECT_TRUE(line.contains(QStringLiteral("2147483647"))) << c.what;
    }
    ASSERT_EQ(ui.alerts.size(), 1);
    EXPECT_TRUE(ui.alerts.first().contains(QString::number(wrapsOntoPageA1)));

    // Page A1 keeps its own row; no node holds a wrapped id.
    EXPECT_EQ(ctx.RefDict.Value(kPageA1)->name, QStringLiteral("Page A1"));
    EXPECT_FALSE(ctx.RefDict.HasKey(130));
    QList<FolderRefPtr> all;
    list.topNode->HierarchyRefs(all);
    for (const FolderRefPtr& node : all) {
        EXPECT_GE(node->id, 1) << node->name.toStdString();
        EXPECT_FALSE(node->name.startsWith(QStringLiteral("id"))) << node->name.toStdString();
    }

    // Page A1's next neighbours by sort order are all skipped rows.
    ctx.CurrentBook = book;
    EXPECT_EQ(ctx.RefDict.Value(kPageA1)->NextPage(ctx), nullptr);
    const FolderRefPtr afterA2 = ctx.RefDict.Value(kPageA2)->NextPage(ctx);
    ASSERT_TRUE(afterA2);
    EXPECT_EQ(afterA2->id, kPageA1);

    // The next free id passes the skipped rows by; once the last 32-bit id is taken there is none.
    EXPECT_EQ(PageIds::GetMaxRefID(ctx, book.get(), false), PageIds::FirstPageID);
    Insert(qint32(FolderRef::kMaxID), kChapterB, 9, QStringLiteral("Last id"), false);
    EXPECT_EQ(PageIds::GetMaxRefID(ctx, book.get(), false), -1);
    Load();
    EXPECT_EQ(ctx.RefDict.Value(qint32(FolderRef::kMaxID))->name, QStringLiteral("Last id"));
}

TEST_F(HierListTest, ChapterRefsIsASilentFreshReadOfTheChapters)
{
    Load();
    const FolderRefPtr cachedB = ctx.RefDict.Value(kChapterB);
    int announced = 0;
    list.onNewFolderRef = [&announced](const FolderRefPtr&) { ++announced; };

    const QList<FolderRefPtr> chapters = list.ChapterRefs(book.get());
    QList<qint32> ids;
    for (const FolderRefPtr& node : chapters)
        ids.append(node->id);
    // The root, then each chapter followed by the chapters below it; siblings in row order.
    EXPECT_EQ(ids, (QList<qint32> { kIndex, kChapterA, kChapterB, kSubB2, kDeepB2a }));
    EXPECT_NE(chapters.first(), list.topNode);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(ctx.RefDict.Value(kChapterB), cachedB);

    list.SetBook(nullptr);
    EXPECT_TRUE(list.ChapterRefs(book.get()).isEmpty());
}

TEST_F(HierListTest, LookupsOfRowsAndParents)
{
    Load();
    list.SetExpanded(1, true); // Chapter B: Page B1, Sub B2
    EXPECT_EQ(list.FindRowByID(kIndex), 0);
    EXPECT_EQ(list.FindRowByID(kSubB2), 3);
    EXPECT_EQ(list.FindRowByID(4242), -1);

    EXPECT_EQ(list.FindParentRow(kChapterB), 1);
    EXPECT_EQ(list.FindParentRow(kSubB2), 3);
    EXPECT_EQ(list.FindParentRow(kPageB1), 1);
    EXPECT_EQ(list.FindParentRow(kDeepB2a), 3);
    EXPECT_EQ(list.FindParentRow(kPageTop), 0);
    EXPECT_EQ(list.FindParentRow(4242), 0);
    // A page inside a collapsed chapter gives that chapter's row.
    EXPECT_EQ(list.FindParentRow(kPageA1), 4);
    list.SetExpanded(1, false);
    // Sub B2 has no row now.
    EXPECT_EQ(list.FindParentRow(kDeepB2a), 0);
}

TEST_F(HierListTest, ListStateSurvivesAReload)
{
    Load();
    list.SetExpanded(Row(kChapterA), true);
    list.SetExpanded(Row(kChapterB), true);
    list.SetListIndex(Row(kPageA1));
    list.SetScrollPosition(3);
    const QStringList before = Shape();
    const int selected = list.ListIndex();

    const FolderRefPtr oldRoot = list.topNode;
    list.SaveAndRestore();
    EXPECT_NE(list.topNode, oldRoot);
    EXPECT_EQ(ctx.BookRef, list.topNode);
    EXPECT_EQ(Shape(), before);
    EXPECT_EQ(list.ListIndex(), selected);
    EXPECT_EQ(list.ScrollPosition(), 3);
    EXPECT_NE(list.RowTag(selected), nullptr);

    // Restoring again without a new record selects nothing and scrolls to the top.
    list.RestoreListState();
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.ScrollPosition(), 0);
    EXPECT_EQ(Shape(), before);
}

TEST_F(HierListTest, MouseDownDecidesBetweenReorderingAndDraggingOut)
{
    EXPECT_FALSE(list.MouseDown(true));
    EXPECT_TRUE(list.EnableDragReorder);
    EXPECT_FALSE(list.EnableDrag);
    list.MouseDown(false);
    EXPECT_FALSE(list.EnableDragReorder);
    EXPECT_TRUE(list.EnableDrag);
}

TEST_F(HierListTest, DraggingAPageDownWithinItsChapter)
{
    Load();
    list.SetExpanded(Row(kChapterA), true);
    // 0 Index, 1 Chapter B, 2 Chapter A, 3 Page A2, 4 Page A1, 5 Page Top
    Drag(3, 4, 2);
    EXPECT_EQ(Shape(),
        TreeLines({ u"Index -", u"  Chapter B +", u"  Chapter A -", u"    Page A1", u"    Page A2", u"  Page Top" }));
    EXPECT_EQ(list.ListIndex(), 4);

    const auto table = Table();
    // The children of the chapter whose order changed take their row numbers; the others, still
    // in order, keep theirs.
    EXPECT_EQ(table[kChapterB].sortOrder, 1);
    EXPECT_EQ(table[kChapterA].sortOrder, 2);
    EXPECT_EQ(table[kPageA1].sortOrder, 3);
    EXPECT_EQ(table[kPageA2].sortOrder, 4);
    EXPECT_EQ(table[kPageTop].sortOrder, 3);
    EXPECT_EQ(table[kPageB1].sortOrder, 1);
    EXPECT_EQ(table[kSubB2].sortOrder, 2);
    EXPECT_EQ(table[kPageA2].parent, kChapterA);
    EXPECT_EQ(ui.beeps, 0);

    Load();
    list.SetExpanded(Row(kChapterA), true);
    EXPECT_EQ(list.Cell(3, 0), QStringLiteral("Page A1"));
    EXPECT_EQ(list.Cell(4, 0), QStringLiteral("Page A2"));
}

TEST_F(HierListTest, DraggingAPageIntoAnotherExpandedChapter)
{
    Load();
    list.SetExpanded(Row(kChapterB), true);
    // 0 Index, 1 Chapter B, 2 Page B1, 3 Sub B2, 4 Chapter A, 5 Page Top
    Drag(5, 3, 1);
    EXPECT_EQ(Shape(),
        TreeLines(
            { u"Index -", u"  Chapter B -", u"    Page B1", u"    Page Top", u"    Sub B2 +", u"  Chapter A +" }));
    EXPECT_FALSE(list.topNode->HasKey(kPageTop));
    EXPECT_TRUE(list.RowTag(1)->HasKey(kPageTop));
    EXPECT_EQ(list.RowTag(3)->parent, kChapterB);
    EXPECT_EQ(list.Cell(0, 1), QStringLiteral("2 items"));
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("3 items"));

    const auto table = Table();
    EXPECT_EQ(table[kPageTop].parent, kChapterB);
    EXPECT_EQ(table[kPageTop].sortOrder, 3);
    EXPECT_EQ(table[kSubB2].sortOrder, 4);
}

TEST_F(HierListTest, DraggingAnExpandedChapterMovesItCollapsedWithItsSubtree)
{
    Load();
    list.SetExpanded(Row(kChapterB), true);
    list.SetExpanded(Row(kSubB2), true);
    // 0 Index, 1 Chapter B, 2 Page B1, 3 Sub B2, 4 Deep B2a, 5 Chapter A, 6 Page Top.
    // Dropped after Chapter A: without its own row, Chapter B takes position 5.
    Drag(1, 5, 0);
    EXPECT_EQ(Shape(), TreeLines({ u"Index -", u"  Chapter A +", u"  Chapter B +", u"  Page Top" }));

    const auto table = Table();
    EXPECT_EQ(table[kChapterA].sortOrder, 1);
    EXPECT_EQ(table[kChapterB].sortOrder, 2);
    EXPECT_EQ(table[kPageTop].sortOrder, 3);
    EXPECT_EQ(table[kPageB1].parent, kChapterB);
    EXPECT_EQ(table[kDeepB2a].parent, kSubB2);

    list.SetExpanded(2, true);
    EXPECT_EQ(list.Cell(3, 0), QStringLiteral("Page B1"));
}

TEST_F(HierListTest, DroppingAnExpandedChapterOnACollapsedChapterBelowIt)
{
    Load();
    list.SetExpanded(Row(kChapterB), true);
    list.SetExpanded(Row(kSubB2), true);
    // 0 Index, 1 Chapter B, 2 Page B1, 3 Sub B2, 4 Deep B2a, 5 Chapter A, 6 Page Top; Chapter A
    // is row 4 when the dragged row is left out. Its row moves up when Chapter B collapses.
    Drag(1, 5, 4);
    EXPECT_EQ(Shape(), TreeLines({ u"Index -", u"  Chapter A +", u"  Page Top" }));
    EXPECT_EQ(Table()[kChapterB].parent, kChapterA);
    EXPECT_EQ(Table()[kPageB1].parent, kChapterB);
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("3 items"));
    EXPECT_EQ(list.Cell(0, 1), QStringLiteral("2 items"));

    list.SetExpanded(1, true);
    EXPECT_EQ(Shape(),
        TreeLines({ u"Index -", u"  Chapter A -", u"    Page A2", u"    Page A1", u"    Chapter B +", u"  Page Top" }));
}

TEST_F(HierListTest, DroppingOnACollapsedChapterPutsThePageLast)
{
    Load();
    // 0 Index, 1 Chapter B, 2 Chapter A, 3 Page Top
    Drag(3, 2, 1);
    EXPECT_EQ(Shape(), TreeLines({ u"Index -", u"  Chapter B +", u"  Chapter A +" }));
    const auto table = Table();
    EXPECT_EQ(table[kPageTop].parent, kChapterB);
    EXPECT_GT(table[kPageTop].sortOrder, table[kSubB2].sortOrder);
    EXPECT_EQ(list.Cell(1, 1), QStringLiteral("3 items"));

    list.SetExpanded(1, true);
    EXPECT_EQ(list.Cell(4, 0), QStringLiteral("Page Top"));
}

TEST_F(HierListTest, RefusedDropsBeepAndChangeNothing)
{
    struct Case {
        const char* label;
        int selected;
        int newPosition;
        int parentRow;
    };
    // Rows: 0 Index, 1 Chapter B, 2 Page B1, 3 Sub B2, 4 Deep B2a, 5 Chapter A, 6 Page Top;
    // parent rows are counted without the dragged row.
    const Case cases[] = {
        { "nothing selected", -1, 2, 0 },
        { "top level of the list", 6, 1, -1 },
        { "the index page", 0, 3, 4 },
        { "under a page", 6, 3, 2 },
        { "a chapter into its own child chapter", 1, 3, 2 },
        { "a chapter into its grandchild chapter", 1, 4, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MakeBook();
        Load();
        list.SetExpanded(Row(kChapterB), true);
        list.SetExpanded(Row(kSubB2), true);
        const QStringList shape = Shape();
        const auto table = Table();
        ui.beeps = 0;
        Drag(c.selected, c.newPosition, c.parentRow);
        EXPECT_EQ(ui.beeps, 1);
        EXPECT_EQ(Shape(), shape);
        EXPECT_EQ(Table(), table);
        EXPECT_TRUE(list.topNode->HasKey(kChapterB));
        EXPECT_TRUE(list.RowTag(1)->HasKey(kSubB2));
    }
}

TEST_F(HierListTest, AMoveIsSavedWhollyOrNotAtAll)
{
    Load();
    list.SetExpanded(Row(kChapterA), true);
    const auto table = Table();
    BlockUpdatesOf(kPageA2);
    Drag(3, 4, 2);
    EXPECT_EQ(list.Cell(3, 0), QStringLiteral("Page A1"));
    EXPECT_EQ(Table(), table);
}

TEST_F(HierListTest, DeletingAChapterRemovesItsWholeSubtree)
{
    Load();
    list.SetExpanded(Row(kChapterB), true);
    const int row = Row(kChapterB);
    list.DeleteRow(row);
    EXPECT_EQ(Shape(), TreeLines({ u"Index -", u"  Chapter A +", u"  Page Top" }));
    const auto table = Table();
    for (const qint32 id : { kChapterB, kPageB1, kSubB2, kDeepB2a })
        EXPECT_FALSE(table.contains(id)) << id;
    EXPECT_TRUE(table.contains(kChapterA));
    EXPECT_TRUE(ui.alerts.isEmpty());

    // The project window then takes the node from its parent and saves the tree.
    const FolderRefPtr node = ctx.RefDict.Value(kChapterB);
    ctx.RefDict.Value(node->parent)->Remove(kChapterB);
    EXPECT_TRUE(list.SaveList());
    Load();
    EXPECT_EQ(Shape(), TreeLines({ u"Index -", u"  Chapter A +", u"  Page Top" }));
}

TEST_F(HierListTest, AFailedDeleteKeepsTheRows)
{
    Load();
    const QStringList shape = Shape();
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("DROP TABLE FolderRefs")));
    list.DeleteRow(1);
    EXPECT_EQ(Shape(), shape);
    ASSERT_EQ(ui.alerts.size(), 1);
    EXPECT_EQ(ui.alerts.first(), QStringLiteral("There was a problem deleting database entries."));
    EXPECT_FALSE(ui.alertBeeps.first());

    db().Close();
    list.DeleteRow(1);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(Shape(), shape);
}

TEST_F(HierListTest, SaveListWritesTheTreeAndReloadsToTheSameShape)
{
    Load();
    const FolderRefPtr root = list.topNode;
    root->Value(kPageTop)->sortOrder = 0;
    root->Value(kChapterA)->Value(kPageA1)->name = QStringLiteral("Renamed");
    EXPECT_TRUE(list.SaveList());

    HierList fresh(&ctx);
    fresh.SetBook(book.get());
    fresh.LoadHierarchy(book.get());
    fresh.ShowHierarchy();
    fresh.SetExpanded(fresh.FindRowByID(kChapterA), true);
    QStringList names;
    for (int row = 0; row < fresh.ListCount(); ++row)
        names.append(fresh.Cell(row, 0));
    EXPECT_EQ(names, TreeLines({ u"Index", u"Page Top", u"Chapter B", u"Chapter A", u"Page A2", u"Renamed" }));
}

TEST_F(HierListTest, SaveListIsOneTransaction)
{
    Load();
    const auto table = Table();
    BlockUpdatesOf(kPageTop);
    list.topNode->Value(kChapterA)->sortOrder = 9;
    list.topNode->Value(kPageTop)->name = QStringLiteral("Renamed");
    EXPECT_FALSE(list.SaveList());
    EXPECT_EQ(Table(), table);

    // What the rollback took back is written by the next save.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("DROP TRIGGER block")));
    EXPECT_TRUE(list.SaveList());
    EXPECT_EQ(Table()[kChapterA].sortOrder, 9);
    EXPECT_EQ(Table()[kPageTop].name, QStringLiteral("Renamed"));
}

// A move writes the rows whose order changed and no other; a save with nothing changed writes
// none.
TEST_F(HierListTest, ASaveWritesOnlyTheRowsThatChanged)
{
    Load();
    list.SetExpanded(Row(kChapterA), true);
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("CREATE TABLE written(id integer)")));
    ASSERT_TRUE(db().SQLExecute(
        QStringLiteral("CREATE TRIGGER log AFTER UPDATE ON FolderRefs BEGIN INSERT INTO written VALUES(NEW.id); END")));
    const auto written = [this] {
        QList<qint32> ids;
        const auto rs = db().SQLSelect(QStringLiteral("SELECT id FROM written ORDER BY id"));
        for (; rs && !rs->AtEnd(); rs->MoveNext())
            ids.append(qint32(rs->IntegerField(1)));
        db().SQLExecute(QStringLiteral("DELETE FROM written"));
        return ids;
    };

    EXPECT_TRUE(list.SaveList());
    EXPECT_EQ(written(), QList<qint32> {});
    // 0 Index, 1 Chapter B, 2 Chapter A, 3 Page A2, 4 Page A1, 5 Page Top
    Drag(3, 4, 2);
    EXPECT_EQ(written(), (QList<qint32> { kPageA1, kPageA2 }));
    EXPECT_EQ(Table()[kPageA2].sortOrder, 4);
    EXPECT_TRUE(list.SaveList());
    EXPECT_EQ(written(), QList<qint32> {});
}

TEST_F(HierListTest, SaveListWithoutARootFails)
{
    list.SetBook(book.get());
    book->IndexRef.reset();
    EXPECT_FALSE(list.SaveList());
    list.SetBook(nullptr);
    EXPECT_FALSE(list.SaveList());
}

} // namespace
