// The page panel over a tree in memory: the rows the headless list shows after expanding,
// collapsing and dragging, and what the panel tells its host.

#include "windows/project/PageListContainer.h"
#include "PageTreeNodes.h"
#include "model/BookSettings.h"
#include "model/HierList.h"
#include "ui/ContextMenuKey.h"
#include "ui/MenuDescription.h"
#include "ui/controls/HCMenu.h"
#include "ui/controls/LockingDisclosureArrow.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

namespace {

constexpr auto Above = PageListView::DropPlace::Above;
constexpr auto Into = PageListView::DropPlace::Into;
constexpr auto Below = PageListView::DropPlace::Below;

QStringList Names(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QString::fromUtf8(name));
    return list;
}

class PageListContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = Node(1, "index", true);
        a = Node(100000, "A", true, root);
        Node(100001, "a1", false, a);
        b = Node(100002, "B", true, a);
        Node(100003, "b1", false, b);
        Node(100004, "C", false, root);
        d = Node(100005, "D", true, root);
        // A book without a database: the tree moves in memory, its saves fail quietly.
        book.IndexRef = root;
        list.SetBook(&book);
        list.ShowHierarchy(root);
    }

    QStringList Rows() const
    {
        QStringList names;
        for (int row = 0; row < list.ListCount(); ++row)
            names.append(list.Cell(row, 0));
        return names;
    }

    BookSettings book;
    HierList list;
    PageListContainer cont { list };
    FolderRefPtr root, a, b, d;
};

TEST_F(PageListContainerTest, RowsFollowExpandingAndCollapsingWithoutAReset)
{
    QAbstractItemModel* model = cont.view()->model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    EXPECT_EQ(Rows(), Names({ "index", "A", "C", "D" }));
    list.SetExpanded(1, true);
    EXPECT_EQ(Rows(), Names({ "index", "A", "a1", "B", "C", "D" }));
    list.SetExpanded(3, true);
    EXPECT_EQ(Rows(), Names({ "index", "A", "a1", "B", "b1", "C", "D" }));
    EXPECT_EQ(list.RowIndent(4), 3);
    EXPECT_EQ(model->rowCount(), 7);
    // Collapsing A takes B's rows with it; expanding A again shows B collapsed.
    list.SetExpanded(1, false);
    EXPECT_EQ(Rows(), Names({ "index", "A", "C", "D" }));
    list.SetExpanded(1, true);
    EXPECT_EQ(Rows(), Names({ "index", "A", "a1", "B", "C", "D" }));
    EXPECT_EQ(model->rowCount(), 6);
    EXPECT_TRUE(resets.isEmpty());
}

TEST_F(PageListContainerTest, SelectingInCodeRaisesChangeOnceAndFollowsItsNode)
{
    QSignalSpy changes(&cont, &PageListContainer::Change);
    cont.SetListIndex(2);
    cont.SetListIndex(2);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(cont.RowTag()->name, QStringLiteral("C"));
    // Rows coming in above shift the selection with its node: no new selection.
    list.SetExpanded(1, true);
    cont.SyncSelection();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(cont.ListIndex(), 4);
    EXPECT_EQ(cont.view()->selectionModel()->selectedRows().constFirst().row(), 4);
    // Removing the selected row is a change to no selection.
    list.RemoveRow(4);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(cont.ListIndex(), -1);
}

TEST_F(PageListContainerTest, RowTagWithoutASelectionSelectsTheFirstRow)
{
    QSignalSpy changes(&cont, &PageListContainer::Change);
    EXPECT_EQ(cont.RowTag(), root);
    EXPECT_EQ(cont.ListIndex(), 0);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(cont.RowTag(cont.ListCount()), nullptr);
    HierList empty;
    PageListContainer none(empty);
    EXPECT_EQ(none.RowTag(), nullptr);
}

TEST_F(PageListContainerTest, TheArrowHoldsBackRowExpansionsButNotCollapses)
{
    QSignalSpy arrow(&cont, &PageListContainer::ExpandButtonChange);
    QSignalSpy expanded(&cont, &PageListContainer::ExpandRow);
    QSignalSpy collapsed(&cont, &PageListContainer::CollapseRow);
    QObject::connect(&cont, &PageListContainer::ExpandButtonChange, &cont, [this](bool open) {
        for (int row = 0; row < list.ListCount(); ++row)
            list.SetExpanded(row, open);
        list.SetExpanded(1, false);
    });
    cont.LockAndSet(true);
    EXPECT_TRUE(arrow.isEmpty());
    cont.LockAndSet(false);
    cont.ExpandBtn()->setEnabled(true);
    cont.ExpandBtn()->click();
    EXPECT_EQ(arrow.size(), 1);
    EXPECT_TRUE(expanded.isEmpty());
    EXPECT_EQ(collapsed.size(), 1);
    EXPECT_FALSE(cont.InExpandBtnChange());
    list.SetExpanded(1, true);
    EXPECT_EQ(expanded.size(), 1);
}

TEST_F(PageListContainerTest, AReorderingDropMovesTheRowUnderItsNewParent)
{
    list.SetExpanded(1, true);
    // index, A, a1, B, C, D: drop C into D.
    cont.SetListIndex(4);
    EXPECT_TRUE(cont.ReorderDrop(5, Into));
    EXPECT_EQ(Rows(), Names({ "index", "A", "a1", "B", "D" }));
    EXPECT_TRUE(d->HasKey(100004));
    EXPECT_FALSE(root->HasKey(100004));
    // A chapter dropped into its own child moves nothing.
    cont.SetListIndex(1);
    cont.ReorderDrop(3, Into);
    EXPECT_EQ(Rows(), Names({ "index", "A", "a1", "B", "D" }));
    EXPECT_TRUE(root->HasKey(100000));
    // a1 dropped just above D goes to the top level, among index's children.
    cont.SetListIndex(2);
    EXPECT_TRUE(cont.ReorderDrop(4, Above));
    EXPECT_TRUE(root->HasKey(100001));
    EXPECT_FALSE(a->HasKey(100001));
    EXPECT_EQ(list.Cell(cont.ListIndex(), 0), QStringLiteral("a1"));
    EXPECT_EQ(list.RowIndent(cont.ListIndex()), list.RowIndent(list.FindRowByID(100005)));
}

// A drop on the lower part of a row goes after that row, among its siblings: so a page can be
// put last in an open chapter. Below an open chapter's own row is its first place.
TEST_F(PageListContainerTest, ADropBelowARowPutsTheRowAfterIt)
{
    list.SetExpanded(1, true);
    // index, A, a1, B, C, D: C below B, the last row of A, becomes A's last child.
    cont.SetListIndex(4);
    EXPECT_TRUE(cont.ReorderDrop(3, Below));
    EXPECT_EQ(Rows(), Names({ "index", "A", "a1", "B", "C", "D" }));
    EXPECT_TRUE(a->HasKey(100004));
    EXPECT_FALSE(root->HasKey(100004));
    EXPECT_EQ(list.RowIndent(4), list.RowIndent(3));
    // a1 below C: after C, still in A.
    cont.SetListIndex(2);
    EXPECT_TRUE(cont.ReorderDrop(4, Below));
    EXPECT_EQ(Rows(), Names({ "index", "A", "B", "C", "a1", "D" }));
    EXPECT_GT(a->Value(100001)->sortOrder, a->Value(100004)->sortOrder);
    // D below the open chapter A: A's first child.
    cont.SetListIndex(5);
    EXPECT_TRUE(cont.ReorderDrop(1, Below));
    EXPECT_EQ(Rows(), Names({ "index", "A", "D", "B", "C", "a1" }));
    EXPECT_TRUE(a->HasKey(100005));
}

// The tree in a window between two fields, as a keyboard user meets it.
class PageListKeyboardTest : public PageListContainerTest {
protected:
    void SetUp() override
    {
        PageListContainerTest::SetUp();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        cont.setParent(&window);
        layout->addWidget(&cont);
        layout->addWidget(after);
        QWidget::setTabOrder(before, cont.view());
        QWidget::setTabOrder(cont.view(), after);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        cont.view()->setFocus();
        ASSERT_TRUE(cont.view()->hasFocus());
    }
    void TearDown() override { cont.setParent(nullptr); }

    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    QLineEdit* after = new QLineEdit(&window);
};

// Where a drop goes is read from the row under the pointer: a page row's upper or lower half, a
// chapter row's upper quarter, middle or lower quarter; below the last row, the end of the list.
TEST_F(PageListKeyboardTest, ThePartOfTheRowUnderThePointerSaysWhereADropGoes)
{
    window.resize(400, 500);
    list.SetExpanded(1, true); // index, A, a1, B, C, D
    PageListView* view = cont.view();
    QTRY_VERIFY(view->visualRect(view->model()->index(5, 0)).bottom() < view->viewport()->height());
    const auto at = [view](int row, double fraction) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        return QPoint(rect.center().x(), rect.top() + int(rect.height() * fraction));
    };
    const struct {
        int row;
        double fraction;
        PageListView::DropPlace place;
    } cases[] = {
        { 2, 0.2, Above },
        { 2, 0.8, Below },
        { 3, 0.1, Above },
        { 3, 0.5, Into },
        { 3, 0.9, Below },
    };
    for (const auto& c : cases) {
        const PageListView::Drop drop = view->DropAt(at(c.row, c.fraction));
        EXPECT_EQ(drop.row, c.row) << c.row << " at " << c.fraction;
        EXPECT_EQ(int(drop.place), int(c.place)) << c.row << " at " << c.fraction;
    }
    const PageListView::Drop end = view->DropAt(at(5, 3.0));
    EXPECT_EQ(end.row, -1);
}

TEST_F(PageListKeyboardTest, TabAndShiftTabLeaveTheTree)
{
    cont.SetListIndex(1);
    QTest::keyClick(cont.view(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    cont.view()->setFocus();
    QTest::keyClick(cont.view(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
    EXPECT_EQ(cont.ListIndex(), 1) << "leaving moves no row";
}

TEST_F(PageListKeyboardTest, ArrowsHomeAndEndMoveAmongTheRows)
{
    // index, A, C, D
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    };
    const Step steps[] = {
        { Qt::Key_Down, Qt::NoModifier, 2 },
        { Qt::Key_End, Qt::NoModifier, 3 },
        { Qt::Key_Up, Qt::NoModifier, 2 },
        { Qt::Key_Home, Qt::NoModifier, 0 },
        { Qt::Key_End, Qt::ControlModifier, 3 },
        { Qt::Key_Home, Qt::ControlModifier, 0 },
    };
    cont.SetListIndex(1);
    QSignalSpy changes(&cont, &PageListContainer::Change);
    for (const Step& step : steps) {
        QTest::keyClick(cont.view(), step.key, step.modifiers);
        EXPECT_EQ(cont.ListIndex(), step.row) << QKeySequence(step.key | step.modifiers).toString().toStdString();
    }
    EXPECT_EQ(changes.size(), 6) << "each move is a new selection, as a click is";
}

TEST_F(PageListKeyboardTest, ShiftF10OpensTheContextualMenu)
{
    ContextMenuKey key;
    qApp->installEventFilter(&key);
    int menus = 0;
    cont.ShowContextualMenu = [&menus](HCMenu&) {
        ++menus;
        return false;
    };
    cont.SetListIndex(2);
    QTest::keyClick(cont.view(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(menus, 1);
    QTest::keyClick(cont.view(), Qt::Key_F10);
    EXPECT_EQ(menus, 1) << "F10 alone is no menu key";
    qApp->removeEventFilter(&key);
}

// A key that reaches the panel past one of its buttons is the host's to take, as a key in the
// tree is; one the host declines goes on to the window.
TEST_F(PageListKeyboardTest, KeysReachingThePanelGoToTheHost)
{
    struct KeyCounter final : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            presses += event->type() == QEvent::KeyPress;
            return false;
        }
    } windowKeys;
    window.installEventFilter(&windowKeys);
    QStringList keys;
    bool take = true;
    cont.KeyDownInList = [&keys, &take](const QString& key) {
        keys.append(key);
        return take;
    };
    QSignalSpy actions(&cont, &PageListContainer::TextBtnAction);
    cont.SetListIndex(1);
    cont.EnableNewPageBtn(true);
    cont.NewPgBtn()->setFocus();
    QTest::keyClick(cont.NewPgBtn(), Qt::Key_Return);
    QTest::keyClick(cont.NewPgBtn(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(keys, QStringList({ QStringLiteral("\r"), QString(QChar(3)) }));
    EXPECT_EQ(windowKeys.presses, 0) << "a key the host took goes no further";
    EXPECT_TRUE(actions.isEmpty()) << "Return does not press a button that is not the default one";

    take = false;
    QTest::keyClick(cont.NewPgBtn(), Qt::Key_X);
    EXPECT_EQ(keys.size(), 3);
    EXPECT_EQ(keys.constLast(), QStringLiteral("x"));
    EXPECT_EQ(windowKeys.presses, 1) << "a declined key goes on to the window";

    // A key in the tree is offered once, also when the tree itself leaves it alone.
    keys.clear();
    cont.view()->setFocus();
    QTest::keyClick(cont.view(), Qt::Key_Escape);
    EXPECT_EQ(keys.size(), 1);
    window.removeEventFilter(&windowKeys);
}

// Alt and a letter opens a menu of the project window's bar: the panel's buttons use other letters,
// and no two of them share one.
TEST_F(PageListContainerTest, ButtonsTakeNoAccessKeyOfTheMenuBarNorOfEachOther)
{
    std::set<QString> taken;
    for (const MenuItemDesc& menu : MenuDescription::AppMenu().menus)
        taken.insert(QKeySequence::mnemonic(menu.text).toString());
    for (QPushButton* button :
        { cont.NewChapterBtn(), cont.NewPgBtn(), cont.EditBtn(), cont.DeleteBtn(), cont.RenameBtn() }) {
        const QString key = QKeySequence::mnemonic(button->text()).toString();
        if (key.isEmpty())
            continue;
        EXPECT_TRUE(taken.insert(key).second) << button->text().toStdString() << " takes " << key.toStdString();
    }
}

// What a screen reader reads of the tree: items that nest as the chapters do, so that a row's
// level is its depth; a chapter expands and says whether it is expanded; the Mark box is a check
// box with its state; and the actions do what the clicks do.
class PageTreeReadingTest : public PageListContainerTest {
protected:
    static QAccessibleInterface* Named(QAccessibleInterface* parent, const char* name)
    {
        for (int i = 0; parent != nullptr && i < parent->childCount(); ++i) {
            QAccessibleInterface* child = parent->child(i);
            if (child != nullptr && child->role() == QAccessible::TreeItem
                && child->text(QAccessible::Name) == QString::fromUtf8(name))
                return child;
        }
        return nullptr;
    }
    static int Level(QAccessibleInterface* item)
    {
        int level = 0;
        for (; item != nullptr && item->role() == QAccessible::TreeItem; item = item->parent())
            ++level;
        return level;
    }
    static QAccessibleInterface* Mark(QAccessibleInterface* item)
    {
        for (int i = 0; item != nullptr && i < item->childCount(); ++i)
            if (QAccessibleInterface* child = item->child(i);
                child != nullptr && child->role() == QAccessible::CheckBox)
                return child;
        return nullptr;
    }
};

TEST_F(PageTreeReadingTest, RowsNestWithTheirLevelsStatesAndMarks)
{
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(cont.view());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->role(), QAccessible::Tree);
    EXPECT_EQ(tree->text(QAccessible::Name), QStringLiteral("Pages"));
    list.SetExpanded(1, true);
    list.SetExpanded(3, true);
    // index, A, a1, B, b1, C, D
    QAccessibleInterface* index = Named(tree, "index");
    QAccessibleInterface* chapterA = Named(index, "A");
    QAccessibleInterface* chapterB = Named(chapterA, "B");
    QAccessibleInterface* pageB1 = Named(chapterB, "b1");
    QAccessibleInterface* chapterD = Named(index, "D");
    ASSERT_TRUE(index && chapterA && chapterB && pageB1 && chapterD);
    EXPECT_EQ(tree->childCount(), 1);
    const struct {
        QAccessibleInterface* item;
        const char* name;
        int level;
        bool expandable;
        bool expanded;
    } rows[] = {
        { index, "index", 1, true, true },
        { chapterA, "A", 2, true, true },
        { Named(chapterA, "a1"), "a1", 3, false, false },
        { chapterB, "B", 3, true, true },
        { pageB1, "b1", 4, false, false },
        { Named(index, "C"), "C", 2, false, false },
        { chapterD, "D", 2, true, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.item, nullptr);
        EXPECT_EQ(Level(row.item), row.level);
        const QAccessible::State state = row.item->state();
        EXPECT_EQ(bool(state.expandable), row.expandable);
        EXPECT_EQ(bool(state.expanded), row.expanded);
        EXPECT_EQ(bool(state.collapsed), row.expandable && !row.expanded);
        EXPECT_EQ(row.item->parent()->indexOfChild(row.item) >= 0, true);
    }
    EXPECT_EQ(chapterA->text(QAccessible::Description), list.Cell(1, 1));

    // The table of shown rows: row 4 is b1, and choosing a row is a click on it.
    ASSERT_NE(tree->tableInterface(), nullptr);
    EXPECT_EQ(tree->tableInterface()->rowCount(), 7);
    EXPECT_EQ(tree->tableInterface()->cellAt(4, 0), pageB1);
    QSignalSpy changes(&cont, &PageListContainer::Change);
    EXPECT_TRUE(tree->tableInterface()->selectRow(4));
    EXPECT_EQ(cont.ListIndex(), 4);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(pageB1->state().selected);

    // The Mark box reads as a check box; toggling it is a click on it.
    QAccessibleInterface* mark = Mark(pageB1);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text(QAccessible::Name), QStringLiteral("Mark"));
    EXPECT_TRUE(mark->state().checkable);
    EXPECT_FALSE(mark->state().checked);
    cont.CellClicked = [this](int row, int column, bool value) {
        list.SetCellCheck(row, column, value);
        return true;
    };
    ASSERT_NE(mark->actionInterface(), nullptr);
    mark->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(list.CellCheck(4, 2));
    EXPECT_TRUE(mark->state().checked);

    // Collapsing A from the reader: A reads collapsed, B and b1 are gone, D moves up and stays.
    ASSERT_NE(chapterA->actionInterface(), nullptr);
    EXPECT_TRUE(chapterA->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    chapterA->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(Rows(), Names({ "index", "A", "C", "D" }));
    EXPECT_TRUE(chapterA->state().collapsed);
    EXPECT_EQ(Named(chapterA, "B"), nullptr);
    EXPECT_FALSE(pageB1->isValid());
    EXPECT_EQ(tree->tableInterface()->cellAt(3, 0), chapterD);
    EXPECT_EQ(Level(chapterD), 2);
}

} // namespace
