// The project window's page tree decisions that need no window: drag and clipboard data, the
// deletion set, paste placement, menu states and the editor cascade.

#include "windows/project/PageTreeRules.h"
#include "PageTreeNodes.h"
#include "windows/project/PageDragData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace PageTreeRules;

// index 1: chapter A (page a1, chapter B (page b1)), page C.
struct Tree {
    // Members are built in declaration order, so a parent must stand above its children here: Node
    // reads the parent's id and its next sort value. Each Tree is built afresh, so a test may move
    // nodes without disturbing another.
    FolderRefPtr root = Node(1, "index", true);
    FolderRefPtr a = Node(100000, "A", true, root);
    FolderRefPtr a1 = Node(100001, "a1", false, a);
    FolderRefPtr b = Node(100002, "B", true, a);
    FolderRefPtr b1 = Node(100003, "b1", false, b);
    FolderRefPtr c = Node(100004, "C", false, root);
};

TEST(PageDragData, ALinkIsTheIdAColonABlankAndTheName)
{
    EXPECT_EQ(PageDragData::LinkData(57, QStringLiteral("Setup")), QByteArray("57: Setup"));
    const auto link = PageDragData::ParseLinkData("57: Setup");
    // ASSERT, not EXPECT, because the next lines dereference the optional.
    ASSERT_TRUE(link);
    EXPECT_EQ(link->id, 57);
    EXPECT_EQ(link->name, QStringLiteral("Setup"));
    // The accented letter is two bytes in UTF-8 and must come back as one character.
    EXPECT_EQ(
        PageDragData::ParseLinkData(QStringLiteral("100000: Caf\u00e9").toUtf8())->name, QStringLiteral("Caf\u00e9"));
}

TEST(PageDragData, AnythingButDigitsColonTextIsRefused)
{
    // The id must be positive and fit a qint32: 99999999999 is above 2147483647. "57:Setup" lacks
    // the blank, "57: " has no name after it, and a blank in front of the digits is refused too.
    for (const char* bad : { "", "57", "57:", "57: ", ": Setup", "x7: Setup", "-5: Setup", "0: Setup",
             "99999999999: Setup", "57:Setup", " 57: Setup" })
        EXPECT_FALSE(PageDragData::ParseLinkData(bad)) << bad;
}

TEST(PageDragData, CutDataIsTheIdAloneAndReadsUpToTheFirstTab)
{
    EXPECT_EQ(PageDragData::CutData(100000), QByteArray("100000"));
    EXPECT_EQ(PageDragData::ParseCutData("100000"), 100000);
    EXPECT_EQ(PageDragData::ParseCutData("100000\tmore\tfields"), 100000);
    // "\t100000" fails because its first field is empty; a later field is not tried instead.
    // 4294967296 is 2 to the power 32, which would wrap to 0 if it were cut to 32 bits.
    for (const char* bad : { "", "\t100000", "abc", "12x", "-3", "0", "4294967296" })
        EXPECT_FALSE(PageDragData::ParseCutData(bad)) << bad;
}

TEST(PageTreeRules, ADeletionTakesTheNodeAndEverythingBelowInOrder)
{
    Tree t;
    const DeletionSet set = CollectDeletion(t.a);
    // The order is the node first, then each child followed by its own subtree: A, a1, B, b1. The
    // parent and the sibling page C stay out.
    EXPECT_EQ(set.ids,
        QStringList({ QStringLiteral("100000"), QStringLiteral("100001"), QStringLiteral("100002"),
            QStringLiteral("100003") }));
    // The wording depends on the size of the set: four nodes ask about "files" and "pages", the
    // single page below about one "file" and "page".
    EXPECT_TRUE(TrashQuestion(set).startsWith(
        QStringLiteral("Would you like to move the source files for the deleted pages to the trash?\n\n")));
    const DeletionSet page = CollectDeletion(t.c);
    EXPECT_EQ(page.ids, QStringList({ QStringLiteral("100004") }));
    EXPECT_TRUE(TrashQuestion(page).startsWith(
        QStringLiteral("Would you like to move the source file for the deleted page to")));
    // No node gives an empty set, so a caller can pass on a failed lookup.
    EXPECT_TRUE(CollectDeletion(nullptr).nodes.isEmpty());
}

TEST(PageTreeRules, PastePlacesIntoTheSelectedChapterOrBesideTheSelectedPage)
{
    struct Case {
        const char* what;
        // Pointers to members let the table name nodes before a tree exists; the loop applies them
        // to the tree of its own case.
        FolderRefPtr Tree::*selected;
        FolderRefPtr Tree::*cut;
        FolderRefPtr Tree::*parent; // null member: refused
    };
    // A selected chapter takes the cut node itself, while a selected page hands it to its parent:
    // with a1 selected, C goes under A. A chapter is refused anywhere inside its own subtree,
    // since the move would cut that subtree off from the root.
    const Case cases[] = {
        { "page into a chapter", &Tree::b, &Tree::c, &Tree::b },
        { "page beside a page", &Tree::a1, &Tree::c, &Tree::a },
        { "page onto the index page", &Tree::root, &Tree::b1, &Tree::root },
        { "beside a top-level page", &Tree::c, &Tree::b1, &Tree::root },
        { "chapter into a sibling chapter", &Tree::a, &Tree::c, &Tree::a },
        { "chapter into itself", &Tree::a, &Tree::a, nullptr },
        { "chapter into its own child", &Tree::b, &Tree::a, nullptr },
        { "chapter beside its own grandchild", &Tree::b1, &Tree::a, nullptr },
    };
    for (const Case& c : cases) {
        // PlaceUnder changes the tree, so each case starts from a new one.
        Tree t;
        const auto parent = PasteParent(t.root, t.*(c.selected), t.*(c.cut));
        if (c.parent == nullptr) {
            EXPECT_FALSE(parent) << c.what;
            // PlaceUnder gets the selected node directly here and must refuse by itself, without
            // relying on PasteParent having been asked first.
            EXPECT_FALSE(PlaceUnder(t.root, t.*(c.selected), t.*(c.cut))) << c.what;
            continue;
        }
        ASSERT_TRUE(parent) << c.what;
        EXPECT_EQ(*parent, t.*(c.parent)) << c.what;
        const FolderRefPtr cut = t.*(c.cut);
        // Read before the move, because adding the node changes what MaxSort returns.
        const qint32 end = (*parent)->MaxSort();
        ASSERT_TRUE(PlaceUnder(t.root, *parent, cut)) << c.what;
        EXPECT_EQ(cut->parent, (*parent)->id) << c.what;
        // The parent id stored in the node and its real place in the tree are separate data, and
        // both must have changed.
        EXPECT_EQ(ParentOf(t.root, cut->id), *parent) << c.what;
        // The node left its old parent and went to the end of the new one.
        QList<FolderRefPtr> all;
        t.root->HierarchyRefs(all);
        // Zero would mean the node was lost in the move, two that its old parent still holds it.
        EXPECT_EQ(std::count(all.cbegin(), all.cend(), cut), 1) << c.what;
        // A node alone under its parent has no sibling to come after, so its sort value is not
        // compared.
        if ((*parent)->Count() > 1) {
            EXPECT_GE(cut->sortOrder, end) << c.what;
        }
    }
}

TEST(PageTreeRules, MenuStatesFollowTheSelectionAndStopDuringABuild)
{
    // An unknown item name is reported as a failure; returning just false would let an
    // EXPECT_FALSE pass on a misspelt name.
    const auto state = [](const MenuInputs& in, const char* name) {
        for (const auto& [item, enabled] : MenuStates(in)) {
            if (item == QLatin1String(name))
                return enabled;
        }
        ADD_FAILURE() << name;
        return false;
    };
    MenuInputs in;
    in.bookRowSelected = true;
    in.pageRowCount = 5;
    in.hasBook = true;
    // Row 0 is the index page: a new page can be made from it, but it can be neither cut nor
    // deleted.
    in.pageListIndex = 0;
    EXPECT_FALSE(state(in, "EditDelete"));
    EXPECT_FALSE(state(in, "EditCut"));
    EXPECT_TRUE(state(in, "NewNewPageItem"));
    EXPECT_FALSE(state(in, "FileClose"));
    in.pageListIndex = 2;
    in.booksListHasFocus = true;
    EXPECT_TRUE(state(in, "EditDelete"));
    EXPECT_TRUE(state(in, "EditPaste"));
    EXPECT_TRUE(state(in, "FileClose"));
    // The other inputs stay as they were, so the build alone turns off the items just seen
    // enabled.
    in.building = true;
    for (const char* name : { "EditDelete", "EditCut", "EditPaste", "NewNewPageItem", "NewNewChapterItem", "FileExport",
             "FileClose", "ViewExpandAll", "ViewCollapseAll" })
        EXPECT_FALSE(state(in, name)) << name;
    EXPECT_TRUE(state(in, "FileOpenHelpBook"));
    // Once quitting has begun the list is empty rather than filled with disabled items, so the
    // size is checked instead of calling state.
    in.quitInited = true;
    EXPECT_TRUE(MenuStates(in).isEmpty());
}

TEST(PageTreeRules, CopyInfoPlistNeedsACompleteAppleHelpBook)
{
    MenuInputs in;
    in.appleHelpTarget = true;
    in.hasTitle = true;
    in.hasDestFolder = true;
    // A missing item and a disabled one both give false here, so the refusals below accept either.
    const auto copyInfo = [](const MenuInputs& inputs) {
        for (const auto& [item, enabled] : MenuStates(inputs)) {
            if (item == QStringLiteral("EditCopyInfoplistKeys"))
                return enabled;
        }
        return false;
    };
    EXPECT_TRUE(copyInfo(in));
    // One input changes at a time and is put back before the next, so each refusal has a single
    // cause.
    in.appleBundle = true;
    EXPECT_FALSE(copyInfo(in));
    in.appleBundle = false;
    in.hasTitle = false;
    EXPECT_FALSE(copyInfo(in));
}

TEST(PageTreeRules, EditorsCascadeWithinTheScreensEdges)
{
    struct Case {
        const char* what;
        QRect previous;
        QSize size;
        QRect available;
        QPoint expected;
    };
    // The step is 20 right and 20 down. Too wide: 390 + 20 + 400 = 810 passes 800, so x returns to
    // 0. Too high: 500 + 20 + 300 = 820 passes the bottom edge at 25 + 780 = 805, so y returns to
    // 25 and is then raised to 40. On the second screen 1520 + 400 = 1920 is still short of 1280 +
    // 1280 = 2560.
    const Case cases[] = {
        { "fits", QRect(100, 100, 400, 300), QSize(400, 300), QRect(0, 0, 1280, 800), QPoint(120, 120) },
        { "too wide: back to the left edge", QRect(390, 100, 400, 300), QSize(400, 300), QRect(0, 0, 800, 800),
            QPoint(0, 120) },
        { "too high: back to the top, not above 40", QRect(100, 500, 400, 300), QSize(400, 300),
            QRect(0, 25, 1280, 780), QPoint(120, 40) },
        // A second screen to the right: its far edge counts, not its width.
        { "screen not at the origin", QRect(1500, 100, 400, 300), QSize(400, 300), QRect(1280, 0, 1280, 800),
            QPoint(1520, 120) },
        { "top below 40 is raised", QRect(100, 0, 400, 300), QSize(400, 300), QRect(0, 0, 1280, 800), QPoint(120, 40) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CascadePosition(c.previous, c.size, c.available), c.expected) << c.what;
    // Without a previous editor there is nothing to cascade from, and no position is returned.
    EXPECT_FALSE(CascadePosition(std::nullopt, QSize(400, 300), QRect(0, 0, 800, 600)));
}

} // namespace
