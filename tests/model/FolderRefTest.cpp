/*
 * Checks the nodes of a book's page tree, first as plain objects in memory and then as rows in the
 * book's database. The memory tests link nodes by hand and check the sort order, the walks through
 * the tree and the counts. The database tests open a real book in a temporary folder, store nodes
 * through Save and read them back by id. A node's children live in its own dictionary and are not
 * filled from the rows, so tests that delete or copy a subtree link the stored nodes first.
 */
#include "model/FolderRef.h"

#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/ModelContext.h"
#include "platform/Database.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace {

// Makes a node in memory only, with no row and parent 0. Node(10, 7) has id 10, name "n10" and
// sort order 7.
FolderRefPtr Node(qint32 id, qint32 sortOrder = 0, bool directory = false)
{
    auto node = std::make_shared<FolderRef>(id, QStringLiteral("n%1").arg(id), 0);
    node->sortOrder = sortOrder;
    node->directory = directory;
    return node;
}

// Links both directions: the child records the parent's id, and the parent holds the child under
// the child's id. Setting just one side would leave the tree inconsistent for the walks.
void Adopt(const FolderRefPtr& parent, std::initializer_list<FolderRefPtr> children)
{
    for (const FolderRefPtr& child : children) {
        child->parent = parent->id;
        parent->SetValue(child->id, child);
    }
}

// Reads through each pointer, so the list may not contain a null entry.
QList<qint32> Ids(const QList<FolderRefPtr>& refs)
{
    QList<qint32> ids;
    for (const FolderRefPtr& ref : refs)
        ids.append(ref->id);
    return ids;
}

// --- The node in memory ---

TEST(FolderRef, ConstructorSetsIdNameParent)
{
    const FolderRef node(7, QStringLiteral("Intro"), 3);
    EXPECT_EQ(node.id, 7);
    EXPECT_EQ(node.name, QStringLiteral("Intro"));
    EXPECT_EQ(node.parent, 3);
    EXPECT_FALSE(node.directory);
    EXPECT_EQ(node.sortOrder, 0);
    // The temp value starts out unset. AddChild later uses it to note which node a copy came from.
    EXPECT_FALSE(node.temp.isValid());
    EXPECT_EQ(node.Count(), 0);
}

TEST(FolderRef, NodeWithoutChildren)
{
    const FolderRefPtr node = Node(5, 0, true);
    EXPECT_TRUE(node->SortedKeys().isEmpty());
    EXPECT_EQ(node->MaxSort(), 0);
    // The argument is a running total that the count is added to, so a node without children hands
    // back the 5 unchanged.
    EXPECT_EQ(node->TotalCount(5), 5);
    EXPECT_EQ(node->NthItem(0), nullptr);
    QList<FolderRefPtr> refs;
    node->HierarchyRefs(refs);
    EXPECT_EQ(Ids(refs), QList<qint32>({ 5 }));
}

TEST(FolderRef, ChildrenOrderedBySortOrder)
{
    const FolderRefPtr chapter = Node(1, 0, true);
    // The sort orders 7, 3 and 12 belong to ids 10, 11 and 12, so sorting must give 11, 10, 12. An
    // order by id or by insertion would fail.
    Adopt(chapter, { Node(10, 7), Node(11, 3), Node(12, 12) });

    EXPECT_EQ(chapter->SortedKeys(), QList<qint32>({ 11, 10, 12 }));
    // The companion array follows the dictionary's own key order, not the sorted one.
    EXPECT_EQ(chapter->Keys(), QList<qint32>({ 10, 11, 12 }));
    EXPECT_EQ(chapter->GetSortArray(), QList<qint32>({ 7, 3, 12 }));
    EXPECT_EQ(chapter->NthItem(0)->id, 11);
    EXPECT_EQ(chapter->NthItem(2)->id, 12);
    // A position past the end or below zero gives null, so a caller can step off either end.
    EXPECT_EQ(chapter->NthItem(3), nullptr);
    EXPECT_EQ(chapter->NthItem(-1), nullptr);
}

TEST(FolderRef, EqualSortOrderKeepsDictionaryOrder)
{
    const FolderRefPtr chapter = Node(1, 0, true);
    // The two children with order 0 come first as 20, 40, then those with order 1 as 30, 10. Ties
    // keep the order of insertion; ordering them by id would put 10 before 30.
    Adopt(chapter, { Node(30, 1), Node(20, 0), Node(10, 1), Node(40, 0) });
    EXPECT_EQ(chapter->SortedKeys(), QList<qint32>({ 20, 40, 30, 10 }));
}

TEST(FolderRef, EntriesWithoutNodeAreSkipped)
{
    const FolderRefPtr chapter = Node(1, 0, true);
    Adopt(chapter, { Node(10, 4) });
    // The key exists but holds no node. Sorting and counting must pass over it without reading
    // through the null pointer.
    chapter->SetValue(99, nullptr);
    EXPECT_EQ(chapter->SortedKeys(), QList<qint32>({ 10 }));
    EXPECT_EQ(chapter->GetSortArray(), QList<qint32>({ 4 }));
    // One more than the highest order, which is 4 here. The empty entry adds nothing.
    EXPECT_EQ(chapter->MaxSort(), 5);
    EXPECT_EQ(chapter->NthItem(1), nullptr);
}

// The walk over a chapter gives what NthItem gives at each position, entries without a node
// last; a page gives a null for each entry.
TEST(FolderRef, ItemsInOrderAreNthItemAtEveryPosition)
{
    const FolderRefPtr chapter = Node(1, 0, true);
    Adopt(chapter, { Node(10, 7), Node(11, 3) });
    chapter->SetValue(99, nullptr);
    const QList<FolderRefPtr> items = chapter->ItemsInOrder();
    // The entry without a node still counts, so there are three positions and the last one is
    // null.
    ASSERT_EQ(items.size(), chapter->Count());
    for (qint32 i = 0; i < chapter->Count(); ++i)
        EXPECT_EQ(items.at(i), chapter->NthItem(i)) << i;
    EXPECT_EQ(items.at(0)->id, 11);

    const FolderRefPtr page = Node(2, 0, false);
    page->SetValue(5, Node(5, 0));
    EXPECT_EQ(page->ItemsInOrder(), QList<FolderRefPtr>({ nullptr }));
}

TEST(FolderRef, MaxSortPlacesNewChildAfterTheLast)
{
    struct Case {
        QList<qint32> orders;
        qint32 expected;
    };
    // The result is one past the highest order, or 0 when there are no children. The case of -4
    // and -2 expects -1, which would fail if the search for the highest began at 0.
    const Case cases[] = {
        { {}, 0 },
        { { 0, 0 }, 1 },
        { { 7, 3, 12 }, 13 },
        { { 0, 1, 2 }, 3 },
        { { -4, -2 }, -1 },
    };
    for (const Case& c : cases) {
        const FolderRefPtr chapter = Node(1, 0, true);
        qint32 nextId = 100;
        for (const qint32 order : c.orders)
            Adopt(chapter, { Node(nextId++, order) });
        EXPECT_EQ(chapter->MaxSort(), c.expected) << "orders " << c.orders.size();
        // A child added with it sorts strictly last.
        if (!c.orders.isEmpty()) {
            // After the loop nextId is an unused id, so this child is new and has to sort last.
            Adopt(chapter, { Node(nextId, chapter->MaxSort()) });
            EXPECT_EQ(chapter->SortedKeys().last(), nextId);
            EXPECT_EQ(chapter->NthItem(chapter->Count() - 1)->id, nextId);
        }
    }
}

TEST(FolderRef, PageHoldingAChild)
{
    const FolderRefPtr page = Node(1, 0, false);
    Adopt(page, { Node(2) });
    EXPECT_EQ(page->NthItem(0), nullptr);
    // A node counts its own direct children even when it is not a chapter, although NthItem gives
    // none of them. Only the descent into children depends on the directory flag.
    EXPECT_EQ(page->TotalCount(0), 1);
    QList<FolderRefPtr> refs;
    page->HierarchyRefs(refs);
    EXPECT_EQ(Ids(refs), QList<qint32>({ 1, 2 }));
}

class FolderRefTree : public ::testing::Test {
protected:
    // root 1
    //   page 100003 (sort 0)
    //   chapter 100001 (sort 1)
    //     page 100005 (sort 2)
    //     chapter 100004 (sort 1)
    //       page 100006 (sort 0)
    //   page 100002 (sort 2, not a chapter) holding 100007
    void SetUp() override
    {
        root = Node(1, 0, true);
        const FolderRefPtr chapter = Node(100001, 1, true);
        const FolderRefPtr inner = Node(100004, 1, true);
        const FolderRefPtr oddPage = Node(100002, 2, false);
        // The children are added in an order that differs from their sort orders, so a walk that
        // followed insertion would give another sequence.
        Adopt(root, { chapter, oddPage, Node(100003, 0) });
        Adopt(chapter, { Node(100005, 2), inner });
        Adopt(inner, { Node(100006, 0) });
        Adopt(oddPage, { Node(100007, 0) });
    }
    FolderRefPtr root;
};

TEST_F(FolderRefTree, HierarchyOrderIsDepthFirstBySortOrder)
{
    // From the root, page 100003 has order 0 and comes first. Chapter 100001 follows with its
    // inner chapter 100004 (order 1) and that chapter's page 100006, and only then 100005 (order
    // 2). Page 100002 comes last, together with the child it holds.
    const QList<qint32> expected = { 1, 100003, 100001, 100004, 100006, 100005, 100002, 100007 };
    QList<FolderRefPtr> refs;
    root->HierarchyRefs(refs);
    EXPECT_EQ(Ids(refs), expected);
    EXPECT_EQ(refs.first(), root);

    QStringList ids;
    // The text form must follow the same walk as the references, since both are compared with one
    // expected list.
    root->HierarchyIDStrings(ids);
    QStringList expectedText;
    for (const qint32 id : expected)
        expectedText.append(QString::number(id));
    EXPECT_EQ(ids, expectedText);
}

TEST_F(FolderRefTree, FindChildByID)
{
    // The search starts with the node itself, so asking the root for its own id gives the root.
    EXPECT_EQ(root->FindChildByID(1), root);
    ASSERT_NE(root->FindChildByID(100006), nullptr);
    EXPECT_EQ(root->FindChildByID(100006)->parent, 100004);
    // The walk goes into every node that holds children, chapter or not.
    EXPECT_NE(root->FindChildByID(100007), nullptr);
    EXPECT_EQ(root->FindChildByID(424242), nullptr);
}

TEST_F(FolderRefTree, TotalCountDescendsIntoChaptersOnly)
{
    // 3 top-level + 2 in the chapter + 1 in the inner chapter; the page's child is not counted.
    EXPECT_EQ(root->TotalCount(0), 6);
    // The same six nodes on top of a starting total of 10.
    EXPECT_EQ(root->TotalCount(10), 16);
}

TEST(FolderRef, DisplayNameExpandsPlaceholdersOnlyWithABook)
{
    ModelContext context;
    int calls = 0;
    // Stands in for the real expansion and counts how often it is asked. It replaces the exact
    // spelling only, so the variant in capitals further down is checked by the count and not by
    // its text.
    context.expandPlaceholders = [&calls](const QString& text, const BookSettings&) {
        ++calls;
        QString result = text;
        return result.replace(QStringLiteral("[[Placeholder Product]]"), QStringLiteral("Widget"));
    };
    FolderRef tagged(1, QStringLiteral("About [[Placeholder Product]]"), 0);
    const FolderRef plain(2, QStringLiteral("About"), 0);

    // Without a current book there is nothing to expand from, so the raw name comes back and the
    // function is not called.
    EXPECT_EQ(tagged.DisplayName(context), tagged.name);
    EXPECT_EQ(calls, 0);

    context.CurrentBook = std::make_shared<BookSettings>();
    EXPECT_EQ(tagged.DisplayName(context), QStringLiteral("About Widget"));
    tagged.name = QStringLiteral("[[PLACEHOLDER Product]] x");
    tagged.DisplayName(context);
    EXPECT_EQ(calls, 2) << "the tag is found ignoring letter case";
    // A name without the tag must not reach the function at all, which is why the count stays at
    // 2.
    EXPECT_EQ(plain.DisplayName(context), QStringLiteral("About"));
    EXPECT_EQ(calls, 2);
}

TEST(FolderRef, SourceFileNamesThePageInTheCurrentBook)
{
    ModelContext context;
    const FolderRef node(100000, QStringLiteral("Page"), 1);
    EXPECT_TRUE(node.SourceFile(context).isEmpty());

    context.CurrentBook = std::make_shared<BookSettings>();
    // A book alone is not enough. Until it has a source folder the path stays empty, rather than
    // becoming a bare file name relative to the working folder.
    EXPECT_TRUE(node.SourceFile(context).isEmpty());

    QTemporaryDir dir;
    context.CurrentBook->SrcFolder(dir.path());
    EXPECT_EQ(node.SourceFile(context), QDir(dir.path()).filePath(QStringLiteral("100000.xml")));
}

// --- The node's row ---

class FolderRefDB : public ::testing::Test {
protected:
    // The folder and the file path must be set before OpenDatabase, which creates the tables the
    // tests need. The ASSERT keeps a test from running against a book that did not open.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        book = std::make_shared<BookSettings>();
        book->SrcFolder(dir.path());
        book->DBFile(QDir(dir.path()).filePath(QStringLiteral("Book.zodb")));
        ASSERT_TRUE(DBManager::OpenDatabase(book.get(), context));
        context.CurrentBook = book;
    }

    Database& db() { return *book->DB(); }

    // Stores a node with id 0 and a wanted id of -1, which lets the table choose the id, and Save
    // writes that id back into the node. The result is not entered in its parent's dictionary;
    // tests that need the link call SetValue themselves.
    FolderRefPtr Stored(const QString& name, qint32 parent, qint32 sortOrder, bool directory = false)
    {
        auto node = std::make_shared<FolderRef>(0, name, parent);
        node->sortOrder = sortOrder;
        node->directory = directory;
        EXPECT_GT(node->Save(book.get(), -1), 0);
        return node;
    }

    qint64 RowCount()
    {
        const auto rs = db().SQLSelect(QStringLiteral("SELECT COUNT(*) FROM FolderRefs"));
        // A failed query gives -1, so it cannot be mistaken for an empty table.
        return rs ? rs->IntegerField(1) : -1;
    }

    QString LastSave(qint32 id)
    {
        const auto rs = db().SQLSelect(QStringLiteral("SELECT lastsave FROM FolderRefs WHERE id = ?"), { id });
        // A missing row gives a marker text, which keeps it apart from a row whose stamp is empty.
        return rs && !rs->AtEnd() ? rs->TextField(1) : QStringLiteral("<no row>");
    }

    // Makes a page file named after the id, such as 100000.xml, without adding a row. Save looks
    // for such files when it picks an id.
    void Touch(qint32 id)
    {
        ASSERT_TRUE(
            TestSupport::WriteFile(QDir(dir.path()).filePath(QString::number(id) + QStringLiteral(".xml")), "<root/>"));
    }

    QTemporaryDir dir;
    ModelContext context;
    std::shared_ptr<BookSettings> book;
};

TEST_F(FolderRefDB, SaveInsertsNewNodeAndReadsBack)
{
    // Both kinds of quote are in the name, so a statement built without proper quoting would break
    // here.
    FolderRef node(0, QStringLiteral("O'Brien's \"page\""), 7);
    node.sortOrder = 4;
    node.checked = true;
    node.isIndex = false;
    node.directory = true;
    const qint32 id = node.Save(book.get(), -1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(node.id, id);
    EXPECT_EQ(RowCount(), 1);

    // Reads the row back by id through the context's current book, so the values come from the
    // database and not from the node above.
    const FolderRef back(context, id);
    EXPECT_EQ(back.id, id);
    EXPECT_EQ(back.name, node.name);
    EXPECT_EQ(back.parent, 7);
    EXPECT_EQ(back.sortOrder, 4);
    EXPECT_TRUE(back.checked);
    EXPECT_FALSE(back.dontIndex);
    EXPECT_FALSE(back.isIndex);
    EXPECT_TRUE(back.directory);
    EXPECT_NE(LastSave(id), QString());
}

TEST_F(FolderRefDB, SaveOfStoredNodeUpdatesRowButNotLastSave)
{
    const FolderRefPtr node = Stored(QStringLiteral("Old"), 1, 0);
    // A fixed old stamp. Comparing with the current time could miss a change made within the same
    // second.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("UPDATE FolderRefs SET lastsave = '2001-02-03 04:05:06'")));
    node->name = QStringLiteral("New");
    node->dontIndex = true;
    node->sortOrder = 9;
    // With an id already set, -1 means an update in place: the same id comes back and the table
    // still has one row.
    EXPECT_EQ(node->Save(book.get(), -1), node->id);
    EXPECT_EQ(RowCount(), 1);
    const FolderRef back(context, node->id);
    EXPECT_EQ(back.name, QStringLiteral("New"));
    EXPECT_TRUE(back.dontIndex);
    EXPECT_EQ(back.sortOrder, 9);
    EXPECT_EQ(LastSave(node->id), QStringLiteral("2001-02-03 04:05:06"));
}

TEST_F(FolderRefDB, SaveRaisesWantedIdPastExistingPageFiles)
{
    // The ids 100000 and 100001 both have page files, so a wanted 100000 must move up two steps to
    // 100002. Otherwise the new page would take over a file that is already there.
    Touch(100000);
    Touch(100001);
    FolderRef node(0, QStringLiteral("Page"), 1);
    EXPECT_EQ(node.Save(book.get(), 100000), 100002);
    EXPECT_EQ(node.id, 100002);
    EXPECT_EQ(FolderRef(context, 100002).name, QStringLiteral("Page"));
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(FolderRefDB, SaveWithoutSourceFolderTakesWantedIdUnchanged)
{
    Touch(100000);
    // Without a source folder there is nowhere to look for page files, so the wanted id is taken
    // although 100000.xml still lies in the folder.
    book->SrcFolder(QString());
    FolderRef node(0, QStringLiteral("Page"), 1);
    EXPECT_EQ(node.Save(book.get(), 100000), 100000);
}

TEST_F(FolderRefDB, SaveFailures)
{
    FolderRef node(0, QStringLiteral("Page"), 1);
    EXPECT_EQ(node.Save(nullptr, -1), -1);
    BookSettings noDatabase;
    EXPECT_EQ(node.Save(&noDatabase, -1), -1);
    // A failed save may not leave an id behind, or the next save would try to update a row that
    // does not exist.
    EXPECT_EQ(node.id, 0);

    // Renumbering onto an id that another row holds fails and leaves the node's id alone.
    const FolderRefPtr other = Stored(QStringLiteral("Other"), 1, 0);
    const FolderRefPtr mine = Stored(QStringLiteral("Mine"), 1, 1);
    const qint32 before = mine->id;
    EXPECT_EQ(mine->Save(book.get(), other->id), -1);
    EXPECT_EQ(mine->id, before);

    // A failed insert reports -1 and leaves the node unstored.
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("DROP TABLE FolderRefs")));
    EXPECT_EQ(node.Save(book.get(), -1), -1);
    EXPECT_EQ(node.id, 0);
}

TEST_F(FolderRefDB, SaveUpdateTimeStampsTheRow)
{
    const FolderRefPtr node = Stored(QStringLiteral("Page"), 1, 0);
    ASSERT_TRUE(db().SQLExecute(QStringLiteral("UPDATE FolderRefs SET lastsave = '2001-02-03 04:05:06'")));
    node->SaveUpdateTime(book.get());
    const QString stamp = LastSave(node->id);
    EXPECT_NE(stamp, QStringLiteral("2001-02-03 04:05:06"));
    // Parsing with the exact format proves that the stamp is a real date in the form the database
    // uses.
    EXPECT_TRUE(QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid()) << stamp.toStdString();
}

TEST_F(FolderRefDB, ConstructorFromIdWithoutRowOrDatabase)
{
    // An id of 0 is how a node says that no row was found. The constructor cannot return null, so
    // callers have to test the id.
    const FolderRef missing(context, 4711);
    EXPECT_EQ(missing.id, 0);
    EXPECT_TRUE(missing.name.isEmpty());
    const FolderRef noBook(ModelContext(), 1);
    EXPECT_EQ(noBook.id, 0);
    // The cast selects the constructor that takes a record.
    const FolderRef noRecord(static_cast<const RecordSet*>(nullptr));
    EXPECT_EQ(noRecord.id, 0);
}

// The siblings under Index have the orders 0, 1, 1 and 3. The gap and the tie show that neighbours
// are found by comparing orders, not by adding or subtracting one.
TEST_F(FolderRefDB, SiblingQueries)
{
    const FolderRefPtr index = Stored(QStringLiteral("Index"), 0, 0, true);
    const FolderRefPtr first = Stored(QStringLiteral("First"), index->id, 0);
    const FolderRefPtr chapter = Stored(QStringLiteral("Chapter"), index->id, 1, true);
    const FolderRefPtr twin = Stored(QStringLiteral("Twin"), index->id, 1);
    const FolderRefPtr last = Stored(QStringLiteral("Last"), index->id, 3);
    // Has order 0 but another parent, so it may not turn up as a neighbour of the pages in Index.
    Stored(QStringLiteral("Inside"), chapter->id, 0);

    EXPECT_EQ(first->PreviousPage(context), nullptr);
    ASSERT_NE(first->NextPage(context), nullptr);
    // The chapter's next sibling, not its first child; its twin is neither next nor previous.
    ASSERT_NE(chapter->NextPage(context), nullptr);
    EXPECT_EQ(chapter->NextPage(context)->id, last->id);
    EXPECT_EQ(twin->NextPage(context)->id, last->id);
    EXPECT_EQ(twin->PreviousPage(context)->id, first->id);
    // Chapter and Twin share order 1 and either may be the answer, so only the order is checked.
    EXPECT_EQ(last->PreviousPage(context)->sortOrder, 1);
    EXPECT_EQ(last->NextPage(context), nullptr);

    const FolderRefPtr parent = first->ParentRef(context);
    EXPECT_EQ(parent->id, index->id);
    EXPECT_TRUE(parent->directory);
    // The parent is built from its row alone, so its dictionary is empty although five rows lie
    // below it.
    EXPECT_EQ(parent->Count(), 0);
    EXPECT_EQ(first->NextPage(ModelContext()), nullptr);
}

TEST_F(FolderRefDB, DeleteItemRemovesSubtreeRows)
{
    const FolderRefPtr index = Stored(QStringLiteral("Index"), 0, 0, true);
    const FolderRefPtr chapter = Stored(QStringLiteral("Chapter"), index->id, 0, true);
    const FolderRefPtr page = Stored(QStringLiteral("Page"), chapter->id, 0);
    const FolderRefPtr other = Stored(QStringLiteral("Other"), index->id, 1);
    // DeleteItem works on the children a node holds in memory, so the stored rows have to be
    // linked by hand first.
    index->SetValue(chapter->id, chapter);
    index->SetValue(other->id, other);
    chapter->SetValue(page->id, page);

    index->DeleteItem(context, page->id); // a grandchild: nothing happens
    EXPECT_EQ(RowCount(), 4);
    // The node from ParentRef holds no children, so asking it to delete the chapter must leave all
    // four rows.
    index->ParentRef(context)->DeleteItem(context, chapter->id);
    EXPECT_EQ(RowCount(), 4);

    // Removes the chapter and the page below it, taking the rows from four to two, and drops the
    // chapter from the dictionary as well.
    index->DeleteItem(context, chapter->id);
    EXPECT_EQ(RowCount(), 2);
    EXPECT_FALSE(index->HasKey(chapter->id));
    EXPECT_TRUE(index->HasKey(other->id));
    EXPECT_EQ(FolderRef(context, page->id).id, 0);
    EXPECT_EQ(FolderRef(context, other->id).id, other->id);
}

TEST_F(FolderRefDB, CloneStoresACopyThatSharesChildren)
{
    const FolderRefPtr source = Stored(QStringLiteral("Source"), 1, 5, true);
    const FolderRefPtr child = Stored(QStringLiteral("Child"), source->id, 0);
    source->SetValue(child->id, child);
    source->temp = 42;

    // With an empty name and an id of 0, the copy keeps the source's name and gets a new id of its
    // own.
    const FolderRefPtr keep = source->Clone(context, book.get(), QString(), 0);
    ASSERT_NE(keep, nullptr);
    EXPECT_NE(keep->id, source->id);
    EXPECT_EQ(keep->name, QStringLiteral("Source"));
    EXPECT_EQ(keep->sortOrder, 5);
    EXPECT_EQ(keep->temp.toInt(), 42);
    // The very same child object is in both nodes, so a change to it through one of them shows in
    // the other.
    EXPECT_EQ(keep->Value(child->id), child);

    const FolderRefPtr renamed = source->Clone(context, book.get(), QStringLiteral("Copy"), 200000);
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->id, 200000);
    EXPECT_EQ(FolderRef(context, 200000).name, QStringLiteral("Copy"));

    // The context needs a current book even though the target book is passed as well.
    EXPECT_EQ(source->Clone(ModelContext(), book.get(), QString(), 0), nullptr);
}

TEST_F(FolderRefDB, AddChildCopiesAChapterUnderNewIds)
{
    const FolderRefPtr index = Stored(QStringLiteral("Index"), 0, 0, true);
    const FolderRefPtr target = Stored(QStringLiteral("Target"), index->id, 0, true);
    const FolderRefPtr chapter = Stored(QStringLiteral("Chapter"), index->id, 1, true);
    const FolderRefPtr a = Stored(QStringLiteral("A"), chapter->id, 1);
    const FolderRefPtr b = Stored(QStringLiteral("B"), chapter->id, 0);
    chapter->SetValue(a->id, a);
    chapter->SetValue(b->id, b);
    // A stray page file: the copies must not take its id.
    Touch(100000);
    const qint64 rowsBefore = RowCount();

    const FolderRefPtr copy = target->AddChild(context, chapter, book.get());
    ASSERT_NE(copy, nullptr);
    // One new row for the chapter and one for each of its two pages.
    EXPECT_EQ(RowCount(), rowsBefore + 3);
    // The copy carries the id of its source, which lets the caller match each new node to the page
    // it came from.
    EXPECT_EQ(copy->temp.toInt(), chapter->id);
    EXPECT_EQ(copy->parent, target->id);
    EXPECT_EQ(target->Value(copy->id), copy);
    EXPECT_GE(copy->id, 100001);

    ASSERT_EQ(copy->Count(), 2);
    QList<qint32> sources;
    // Unlike Clone, AddChild makes new objects for the children too. Each must be filed under its
    // own new id, name the copied chapter as its parent and keep clear of the stray file's id.
    for (const auto& [key, child] : *copy) {
        EXPECT_EQ(key, child->id);
        EXPECT_NE(child, a);
        EXPECT_NE(child, b);
        EXPECT_GE(child->id, 100001);
        EXPECT_EQ(child->parent, copy->id);
        sources.append(child->temp.toInt());
    }
    // Sorted on both sides, because the test asks which sources were copied and not in what order.
    std::sort(sources.begin(), sources.end());
    QList<qint32> expected = { a->id, b->id };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sources, expected);
    // The sources keep their place in their own chapter.
    EXPECT_EQ(chapter->Value(a->id), a);
    EXPECT_EQ(chapter->Count(), 2);
}

TEST_F(FolderRefDB, AddChildOfOwnChildReplacesIt)
{
    const FolderRefPtr index = Stored(QStringLiteral("Index"), 0, 0, true);
    const FolderRefPtr page = Stored(QStringLiteral("Page"), index->id, 0);
    index->SetValue(page->id, page);
    const FolderRefPtr copy = index->AddChild(context, page, book.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(index->HasKey(page->id));
    // The copy enters and the original leaves, so the parent still has one child and not two.
    EXPECT_EQ(index->Count(), 1);
    EXPECT_EQ(index->Value(copy->id), copy);
}

} // namespace
