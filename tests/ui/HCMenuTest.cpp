/*
 * Tests how a list of items becomes a Qt menu and how the action chosen there is turned back into
 * a menu and an item index. Most tests replace the tracking step with a function that looks at the
 * built menu and returns an action, so no popup has to be operated; the others open a real popup
 * and send it keys or accessible presses from timers while Open() blocks. Open() returns the menu
 * that holds the choice, with its SelectedItem set, or null. The built QMenu exists only while
 * Open() runs, so it has to be examined from inside the tracker or a timer.
 */
#include "ui/controls/HCMenu.h"
#include "ui/FontFamilies.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

ConItemPtr Item(const QString& text) { return std::make_shared<ConItem>(text); }

// Replaces the tracking of menus for one test: the function picks the action.
class ScriptedTracking {
public:
    // SetTracker() hands back the function it replaces, which is kept for the destructor.
    explicit ScriptedTracking(HCMenu::Tracker tracker)
        : pPrevious(HCMenu::SetTracker(std::move(tracker)))
    {
    }
    // Runs on a failed ASSERT too, which leaves the test early, so a scripted choice cannot leak
    // into the next test.
    ~ScriptedTracking() { HCMenu::SetTracker(pPrevious); }

private:
    HCMenu::Tracker pPrevious;
};

// Picks the shown action at that place of the menu, or of its submenu through the action there.
HCMenu::Tracker Choose(int place, int subPlace = -1)
{
    // The numbers are captured by value, since the tracker is called after Choose() has returned.
    return [place, subPlace](QMenu& menu, const QPoint&, QAction*) -> QAction* {
        // value() gives null for a place outside the list, so a number that is too high acts as a
        // dismissed menu.
        QAction* action = menu.actions().value(place);
        if (action != nullptr && subPlace >= 0)
            return action->menu() != nullptr ? action->menu()->actions().value(subPlace) : nullptr;
        return action;
    };
}

// Places in the shown menu and indexes in Items differ once an item is left out: with B gone,
// place 1 shows C, which must come back as index 2. A null entry is to be skipped just like an
// invisible item.
TEST(HCMenu, HiddenAndMissingItemsAreLeftOutAndTheChoiceMapsBackToItems)
{
    for (const bool missing : { false, true }) {
        SCOPED_TRACE(missing);
        HCMenu menu;
        menu.Items = { Item(QStringLiteral("A")), Item(QStringLiteral("B")), Item(QStringLiteral("C")) };
        if (missing)
            menu.Items[1] = nullptr;
        else
            menu.Items[1]->Visible = false;
        QStringList shown;
        ScriptedTracking tracking([&](QMenu& m, const QPoint& at, QAction* under) {
            for (QAction* a : m.actions())
                shown.append(a->text());
            return Choose(1)(m, at, under);
        });
        HCMenu* chosen = menu.Open(10, 10);
        EXPECT_EQ(chosen, &menu);
        EXPECT_EQ(menu.SelectedItem, 2);
        EXPECT_EQ(shown, QStringList({ QStringLiteral("A"), QStringLiteral("C") }));
    }
}

TEST(HCMenu, AnAmpersandInAnItemIsShownAndMarksNoShortcut)
{
    HCMenu menu;
    menu.Items = { Item(QStringLiteral("Note & Tip")), Item(QStringLiteral("Q&A")) };
    QStringList texts;
    QStringList shown;
    ScriptedTracking tracking([&](QMenu& m, const QPoint& at, QAction* under) {
        // text() holds the string with its shortcut markup, iconText() the string without it. The
        // first must carry no shortcut and the second must read as the item was written.
        for (const QAction* action : m.actions()) {
            texts.append(action->text());
            shown.append(action->iconText());
        }
        return Choose(1)(m, at, under);
    });
    EXPECT_EQ(menu.Open(10, 10), &menu);
    EXPECT_EQ(menu.SelectedItem, 1);
    EXPECT_EQ(shown, QStringList({ QStringLiteral("Note & Tip"), QStringLiteral("Q&A") }));
    for (const QString& text : texts)
        EXPECT_TRUE(QKeySequence::mnemonic(text).isEmpty()) << qPrintable(text);
}

// The order is a menu, then the submenus of its first item down to the deepest, then those of the
// next item: top, s1, s1a, s2.
TEST(HCMenu, SubmenusAreNumberedDepthFirstWhileBuiltAndResetAfterwards)
{
    HCMenu top;
    auto s1 = std::make_shared<HCMenu>();
    auto s1a = std::make_shared<HCMenu>();
    auto s2 = std::make_shared<HCMenu>();
    s1a->Items = { Item(QStringLiteral("deep")) };
    s1->Items = { Item(QStringLiteral("opens S1a")) };
    s1->Items[0]->Hierarchical = true;
    s1->Items[0]->HierMenu = s1a;
    s2->Items = { Item(QStringLiteral("x")), Item(QStringLiteral("y")) };
    top.Items = { Item(QStringLiteral("opens S1")), Item(QStringLiteral("opens S2")), Item(QStringLiteral("plain")) };
    top.Items[0]->Hierarchical = true;
    top.Items[0]->HierMenu = s1;
    top.Items[1]->Hierarchical = true;
    top.Items[1]->HierMenu = s2;
    // A hierarchical item without a submenu is an ordinary item.
    top.Items[2]->Hierarchical = true;

    // The second round must give the same numbers, which works only if the first one has put
    // everything back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<qint32> ids;
        std::vector<HCMenu*> order;
        bool handles = true;
        ScriptedTracking tracking([&](QMenu&, const QPoint&, QAction*) -> QAction* {
            // Copied while the menu is tracked, because Open() empties HArray again before it
            // returns.
            order = top.HArray;
            for (HCMenu* m : top.HArray) {
                ids.push_back(m->LastMenu);
                handles = handles && m->MenuNum != 0 && m->BuiltMenu() != nullptr;
            }
            return nullptr;
        });
        EXPECT_EQ(top.Open(0, 0), nullptr);
        // The numbers rise in building order but need not be consecutive: 1003 is left out between
        // s1a and s2. The plain third item adds no entry.
        EXPECT_EQ(ids, (std::vector<qint32> { 1000, 1001, 1002, 1004 }));
        EXPECT_EQ(order, (std::vector<HCMenu*> { &top, s1.get(), s1a.get(), s2.get() }));
        EXPECT_TRUE(handles);
        // After a dismissed menu too, each menu of the tree must have lost its number and its
        // built menu, and be back at the starting value 1000.
        for (HCMenu* m : { &top, s1.get(), s1a.get(), s2.get() }) {
            EXPECT_EQ(m->LastMenu, 1000);
            EXPECT_EQ(m->MenuNum, 0);
            EXPECT_EQ(m->BuiltMenu(), nullptr);
            EXPECT_TRUE(m->HArray.empty());
        }
    }
}

TEST(HCMenu, AChoiceInASubmenuReturnsTheSubmenu)
{
    HCMenu top;
    top.SelectedItem = 0;
    auto sub = std::make_shared<HCMenu>();
    sub->Items = { Item(QStringLiteral("hidden")), Item(QStringLiteral("one")), Item(QStringLiteral("two")) };
    sub->Items[0]->Visible = false;
    sub->Items[2]->UserData = QStringLiteral("Placeholder");
    top.Items = { Item(QStringLiteral("Cut")), Item(QStringLiteral("Placeholders")) };
    top.Items[1]->Hierarchical = true;
    top.Items[1]->HierMenu = sub;
    // Place 1 of the top menu opens the submenu. There "hidden" is left out, so place 1 is "two",
    // index 2.
    ScriptedTracking tracking(Choose(1, 1));
    HCMenu* chosen = top.Open(0, 0);
    ASSERT_EQ(chosen, sub.get());
    EXPECT_EQ(sub->SelectedItem, 2);
    // This is how a caller gets at the chosen item: SelectedItem indexes the Items of the returned
    // menu, not those of the menu that was opened.
    EXPECT_EQ(chosen->Items[std::size_t(chosen->SelectedItem)]->UserData.toString(), QStringLiteral("Placeholder"));
    // The top menu's own selection is untouched by a choice in its submenu.
    EXPECT_EQ(top.SelectedItem, 0);
}

TEST(HCMenu, TheContextualFormPutsAHelpItemOnTop)
{
    HCMenu menu;
    menu.UseHelp = true;
    menu.HelpString = QStringLiteral("Quillory Help");
    menu.Items = { Item(QStringLiteral("Copy")), Item(QStringLiteral("Paste")) };
    QStringList shown;
    QList<bool> separators;
    // Captured by reference, so setting it later redirects the same tracker for the second Open().
    int place = 0;
    ScriptedTracking tracking([&](QMenu& m, const QPoint&, QAction*) {
        for (QAction* a : m.actions()) {
            shown.append(a->text());
            separators.append(a->isSeparator());
        }
        return m.actions().value(place);
    });
    EXPECT_EQ(menu.Open(0, 0), &menu);
    // The help item is not in Items and is reported as -1 with a non-null menu, so a caller must
    // check the index before using it.
    EXPECT_EQ(menu.SelectedItem, -1);
    // Checked before the second Open(), which appends its texts to the same lists.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown.at(0), QStringLiteral("Quillory Help"));
    EXPECT_EQ(separators, QList<bool>({ false, true, false, false }));
    // Below the help item and its separator the items keep their own indexes.
    place = 3;
    EXPECT_EQ(menu.Open(0, 0), &menu);
    // Place 3 less the help item and the separator is index 1, "Paste".
    EXPECT_EQ(menu.SelectedItem, 1);
}

TEST(HCMenu, NothingUsableChosenGivesNull)
{
    HCMenu menu;
    menu.Items = { Item(QStringLiteral("On")), Item(QStringLiteral("Off")) };
    menu.Items[1]->Enabled = false;
    menu.SelectedItem = 0;
    {
        ScriptedTracking tracking(Choose(1));
        // The tracker returns the disabled item regardless; it is Open() that must turn it down.
        EXPECT_EQ(menu.Open(0, 0), nullptr);
    }
    // Dismissed: the selection stays as it was.
    menu.SelectedItem = 0;
    {
        // There is no place 5, so the tracker returns null as for a menu closed without a choice.
        ScriptedTracking tracking(Choose(5));
        EXPECT_EQ(menu.Open(0, 0), nullptr);
        EXPECT_EQ(menu.SelectedItem, 0);
    }
    HCMenu empty;
    ScriptedTracking tracking(Choose(0));
    // A menu without items must open without trouble and simply give no choice.
    EXPECT_EQ(empty.Open(0, 0), nullptr);
}

TEST(HCMenu, ThePopupFormPutsTheSelectedItemUnderThePoint)
{
    HCMenu menu;
    menu.Items
        = { Item(QStringLiteral("Left")), Item(QString()), Item(QStringLiteral("-")), Item(QStringLiteral("R")) };
    // All four items are shown, so index 3 is also place 3, and its action is what the tracker
    // must be handed.
    menu.SelectedItem = 3;
    QAction* placed = nullptr;
    QStringList texts;
    bool separator = false;
    ScriptedTracking tracking([&](QMenu& m, const QPoint&, QAction* under) -> QAction* {
        placed = under;
        for (QAction* a : m.actions())
            texts.append(a->text());
        separator = m.actions().at(2)->isSeparator();
        return nullptr;
    });
    menu.Open(0, 0);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->text(), QStringLiteral("R"));
    // An empty text shows as one blank; "-" is a separator line.
    EXPECT_EQ(texts.at(1), QStringLiteral(" "));
    EXPECT_TRUE(separator);
}

// The arguments are the point, the placement and the menu's width and height. Placement 1 moves
// the menu left by its width (500 - 150 = 350), 2 moves it up by its height (400 - 200 = 200) and
// 3 does both. A number outside these, such as 7, leaves the point as it is, like 0.
TEST(HCMenu, PlacementPutsTheChosenCornerAtThePoint)
{
    struct Case {
        qint32 placement;
        QPoint expected;
    };
    const Case cases[] = {
        { 0, QPoint(500, 400) },
        { 1, QPoint(350, 400) },
        { 2, QPoint(500, 200) },
        { 3, QPoint(350, 200) },
        { 7, QPoint(500, 400) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HCMenu::PlacedPoint(500, 400, c.placement, 150, 200), c.expected) << c.placement;
}

TEST(HCMenu, AContextualClickIsTheRightButtonNeverCtrlClick)
{
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool contextual;
    };
    const Case cases[] = {
        { Qt::RightButton, Qt::NoModifier, true },
        { Qt::RightButton, Qt::ControlModifier, true },
        { Qt::LeftButton, Qt::ControlModifier, false },
        { Qt::LeftButton, Qt::NoModifier, false },
    };
    for (const Case& c : cases) {
        // The button is given twice: as the one that was pressed and as the set of buttons held.
        const QMouseEvent event(
            QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), c.button, c.button, c.modifiers);
        EXPECT_EQ(HCMenu::IsContextualClick(event), c.contextual) << int(c.button) << " " << int(c.modifiers);
    }
}

TEST(HCMenu, ItemsCanBeSetUpAgainOnTheBuiltMenu)
{
    HCMenu menu;
    menu.Items = { Item(QStringLiteral("Undo")), Item(QStringLiteral("hidden")), Item(QStringLiteral("Redo")) };
    menu.Items[1]->Visible = false;
    QStringList texts;
    bool enabled = true;
    ScriptedTracking tracking([&](QMenu& m, const QPoint&, QAction*) -> QAction* {
        menu.Items[0]->Text = QStringLiteral("Undo Typing");
        menu.Items[2]->Enabled = false;
        // Copies the changed items into the actions that already exist, so the open menu changes
        // without being built anew.
        menu.AssertMenuItemProperties(menu);
        for (QAction* a : m.actions())
            texts.append(a->text());
        // The hidden item has no action, so place 1 is "Redo", the item at index 2.
        enabled = m.actions().at(1)->isEnabled();
        return nullptr;
    });
    menu.Open(0, 0);
    EXPECT_EQ(texts, QStringList({ QStringLiteral("Undo Typing"), QStringLiteral("Redo") }));
    EXPECT_FALSE(enabled);
    // The flag must not stay set once the items have been set up again.
    EXPECT_FALSE(menu.Items[0]->InhibitNewItem);
}

TEST(HCMenu, TheFontMenuListsTheFamilies)
{
    HCMenu menu;
    // With false the items only name the families; with true each item also carries its family as
    // its own font.
    menu.MakeFontMenu(false);
    const QStringList families = FontFamilies::Installed();
    ASSERT_EQ(menu.Items.size(), std::size_t(families.size()));
    // Stops the test before the first item and the first family are read from empty lists.
    ASSERT_FALSE(families.isEmpty());
    EXPECT_EQ(menu.Items[0]->Text, families.first());
    EXPECT_TRUE(menu.Items[0]->Font.isEmpty());
    menu.MakeFontMenu(true);
    EXPECT_EQ(menu.Items.back()->Font, families.last());
}

// The words are looked for anywhere in the string, so a blank or a comma may stand between them,
// and their bits add up: bold and italic make 3, underline is 4, outline and shadow make 24. No
// words give 0.
TEST(ConItem, StyleWordsAreFoundIgnoringCase)
{
    EXPECT_EQ(ConItem::StyleBits(QStringLiteral("bold italic")), 3);
    EXPECT_EQ(ConItem::StyleBits(QStringLiteral("UNDERLINE")), 4);
    EXPECT_EQ(ConItem::StyleBits(QString()), 0);
    EXPECT_EQ(ConItem::StyleBits(QStringLiteral("Outline,Shadow")), 24);
    HCMenu styles;
    styles.MakeStyleMenu(true);
    ASSERT_EQ(styles.Items.size(), 6U);
    // The first style item is the plain one, so its style stays empty even when the items are to
    // show their styles.
    EXPECT_EQ(styles.Items[0]->Style, QString());
    EXPECT_EQ(ConItem::StyleBits(styles.Items[5]->Style), 16);
    styles.MakeStyleMenu(false);
    // With false even the second item, which names a real style, is left unstyled.
    EXPECT_EQ(styles.Items[1]->Style, QString());
}

TEST(ConItem, ItemsTakeTheirStyleAndFontIntoTheMenu)
{
    HCMenu menu;
    menu.FontSize = 11;
    menu.Items = { Item(QStringLiteral("Bold")), Item(QStringLiteral("Plain")) };
    menu.Items[0]->Style = QStringLiteral("bold underline");
    menu.Items[0]->Font = QStringLiteral("Serif");
    // "System" is not taken as a family name: the item keeps the menu's own font, as checked
    // below.
    menu.Items[1]->Font = QStringLiteral("System");
    menu.Items[1]->Checked = true;
    QFont menuFont;
    QFont first;
    QFont second;
    bool checked = false;
    ScriptedTracking tracking([&](QMenu& m, const QPoint&, QAction*) -> QAction* {
        menuFont = m.font();
        // An action's font may set only some attributes; resolving it against the menu's font
        // fills in the rest and gives the font as drawn.
        first = m.actions().at(0)->font().resolve(m.font());
        second = m.actions().at(1)->font().resolve(m.font());
        checked = m.actions().at(1)->isChecked();
        return nullptr;
    });
    menu.Open(0, 0);
    EXPECT_EQ(menuFont.pointSize(), 11);
    EXPECT_TRUE(first.bold());
    EXPECT_TRUE(first.underline());
    EXPECT_FALSE(first.italic());
    EXPECT_EQ(first.families().value(0), QStringLiteral("Serif"));
    EXPECT_EQ(second.families(), menuFont.families());
    EXPECT_FALSE(second.bold());
    EXPECT_TRUE(checked);
}

TEST(ConItem, AColouredItemIsDrawnInItsColour)
{
    HCMenu menu;
    menu.Items = { Item(QStringLiteral("WWWW")) };
    menu.Items[0]->FontColor = QColor(255, 0, 0);
    bool red = false;
    ScriptedTracking tracking([&](QMenu& m, const QPoint&, QAction*) -> QAction* {
        // Under the scripted tracker the menu has never popped up, so it needs a size before its
        // picture can be taken.
        m.resize(m.sizeHint());
        const QImage picture = m.grab().toImage();
        for (int x = 0; x < picture.width() && !red; ++x)
            for (int y = 0; y < picture.height() && !red; ++y) {
                const QColor c = picture.pixelColor(x, y);
                // Not an exact match, because smoothed edges of the letters blend the red with the
                // background.
                red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return nullptr;
    });
    menu.Open(0, 0);
    EXPECT_TRUE(red);
}

TEST(ConItem, ADisabledItemsColourStaysInRange)
{
    struct Case {
        QColor colour;
        QColor expected;
    };
    // Each channel is raised by 120 and stops at 255: 134 gives 254, 135 gives exactly 255, and
    // 136 would give 256 and is capped.
    const Case cases[] = {
        { QColor(0, 0, 0), QColor(120, 120, 120) },
        { QColor(135, 136, 200), QColor(255, 255, 255) },
        { QColor(255, 10, 134), QColor(255, 130, 254) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConItem::DisabledColor(c.colour), c.expected) << c.colour.name().toStdString();

    // Drawn disabled, a light item is drawn in white, not in a wrapped-around dark colour.
    QImage picture(120, 20, QImage::Format_RGB32);
    // On black, a white pixel can come only from the item's text.
    picture.fill(Qt::black);
    ConItem item(QStringLiteral("MMMM"));
    // 200 + 120 is 320, which must be held at 255; kept to eight bits it would wrap to 64, a dark
    // grey.
    item.FontColor = QColor(200, 200, 200);
    {
        // The block ends the painter before the pixels are read back.
        QPainter g(&picture);
        item.DrawInto(g, 2, 0, 12, false, false);
    }
    bool white = false;
    for (int x = 0; x < picture.width() && !white; ++x)
        for (int y = 0; y < picture.height() && !white; ++y)
            white = picture.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(white);
}

TEST(HCMenu, ARealMenuReturnsTheItemChosenWithTheKeyboard)
{
    HCMenu menu;
    menu.FontSize = 11;
    menu.Items = { Item(QStringLiteral("One")), Item(QStringLiteral("Two")), Item(QStringLiteral("Three")) };
    menu.Items[1]->Visible = false;
    // Open() blocks until the menu closes, so the keys come from a timer that fires in the menu's
    // own event loop.
    QTimer::singleShot(0, [] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, Qt::Key_Down);
        // The first Down activates "One" and the second goes straight to "Three", since "Two" has
        // no action. The result is still index 2.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    HCMenu* chosen = menu.Open(100, 100);
    ASSERT_EQ(chosen, &menu);
    EXPECT_EQ(menu.SelectedItem, 2);
}

// An item that opens a submenu is chosen by Return only when it is selectable; otherwise Return
// opens its submenu, which Escape closes again.
TEST(HCMenu, ASelectableSubmenuItemIsChosenByReturn)
{
    // Context object for the closing timers: one that is still pending when the test ends is
    // dropped with it.
    QObject guard;
    for (const bool selectable : { true, false }) {
        SCOPED_TRACE(selectable);
        auto sub = std::make_shared<HCMenu>();
        sub->Items = { Item(QStringLiteral("Left")) };
        HCMenu menu;
        menu.Items = { Item(QStringLiteral("Plain")), Item(QStringLiteral("Sides")) };
        menu.Items[1]->Hierarchical = true;
        menu.Items[1]->HierMenu = sub;
        menu.Items[1]->HierSelectable = selectable;
        QTimer::singleShot(0, [] {
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        });
        // For the item that is not selectable, Return has only opened the submenu, so both menus
        // are still up. The loop closes popups until none is left, which lets Open() return null.
        QTimer::singleShot(500, &guard, [] {
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        HCMenu* chosen = menu.Open(100, 100);
        if (selectable) {
            ASSERT_EQ(chosen, &menu);
            EXPECT_EQ(menu.SelectedItem, 1);
        } else {
            EXPECT_EQ(chosen, nullptr);
        }
        // Waits out the 500 ms timer, which would otherwise close the menu of the next round.
        QTest::qWait(600);
    }
}

// Opened from the keyboard on an item with a submenu (the editor's "Placeholders" while the caret
// is in a tag), the top menu keeps getting the keys; once the writer has gone into the submenu
// they act there, so Return chooses the submenu's item.
TEST(HCMenu, KeysReachingTheTopMenuActInTheSubmenuEnteredFromIt)
{
    auto sub = std::make_shared<HCMenu>();
    sub->Items = { Item(QStringLiteral("Delete")), Item(QStringLiteral("Name")) };
    HCMenu menu;
    menu.Items = { Item(QStringLiteral("Placeholders")), Item(QStringLiteral("Other")) };
    menu.Items[0]->Hierarchical = true;
    menu.Items[0]->HierMenu = sub;
    QObject guard;
    QTimer::singleShot(300, &guard, [] {
        QMenu* top = nullptr;
        // Finds the top menu by its first item, because the active popup may already be the
        // submenu, and the keys have to go to the top one.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<QMenu*>(widget);
            if (shown != nullptr && shown->isVisible() && !shown->actions().isEmpty()
                && shown->actions().first()->text() == QStringLiteral("Placeholders"))
                top = shown;
        }
        ASSERT_NE(top, nullptr);
        // The first item is active, as when the menu key opened the menu.
        if (top->activeAction() == nullptr)
            QTest::keyClick(top, Qt::Key_Down);
        ASSERT_EQ(top->activeAction(), top->actions().first());
        // All three keys are sent to the top menu. Right enters the submenu at "Delete", Down
        // moves on to "Name" and Return chooses it, which is index 1 of the submenu.
        for (const Qt::Key key : { Qt::Key_Right, Qt::Key_Down, Qt::Key_Return })
            QTest::keyClick(top, key);
    });
    // Closes whatever is still open after a second, so that Open() returns even if the keys had no
    // effect.
    QTimer::singleShot(1000, &guard, [] {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    HCMenu* chosen = menu.Open(100, 100);
    ASSERT_EQ(chosen, sub.get());
    EXPECT_EQ(sub->SelectedItem, 1);
}

// A checked item shows the default mark, a mark of its own, or none in a menu without a mark column.
TEST(ConItem, TheMarkOfACheckedItemFollowsTheMarkAndTheMarkColumn)
{
    struct Case {
        const char* what;
        bool spaceForMark;
        QString mark;
        bool checkable;
        bool markPicture;
    };
    // The default mark uses the action's own check mark. Another mark is drawn as a picture and
    // set as the icon, with the action still checked for Qt. Without a mark column the item gets
    // neither, although it is checked.
    const Case cases[] = {
        { "the default mark", true, ConItem::DefaultMark(), true, false },
        { "a mark of its own", true, QStringLiteral("\u2022"), true, true },
        { "no mark column", false, QStringLiteral("\u2022"), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HCMenu menu;
        menu.SpaceForMark = c.spaceForMark;
        menu.Items = { Item(QStringLiteral("Marked")) };
        menu.Items[0]->Checked = true;
        menu.Items[0]->Mark = c.mark;
        bool checkable = false;
        bool picture = false;
        ScriptedTracking tracking([&](QMenu& m, const QPoint&, QAction*) -> QAction* {
            // Read while the menu is tracked, as the actions are gone after Open().
            checkable = m.actions().at(0)->isCheckable() && m.actions().at(0)->isChecked();
            picture = !m.actions().at(0)->icon().isNull();
            return nullptr;
        });
        menu.Open(0, 0);
        EXPECT_EQ(checkable, c.checkable);
        EXPECT_EQ(picture, c.markPicture);
    }
}

// A screen reader presses an item through its accessible action: the menu closes and the item is
// the choice, in the top menu as in a submenu. The timers close a menu that stays, so that a fault
// fails the test rather than hanging it.
TEST(HCMenu, AnItemPressedByAScreenReaderIsTheChoice)
{
    // Finds the item by its accessible name and presses it through the accessible interface,
    // without any mouse or key event.
    const auto press = [](QWidget* popup, const QString& name) {
        ASSERT_NE(popup, nullptr);
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(popup);
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface* item = menu->child(i);
            if (item != nullptr && item->text(QAccessible::Name) == name) {
                ASSERT_NE(item->actionInterface(), nullptr);
                item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                // Leaves at once: the press closes the menu, so its children must not be visited
                // any further.
                return;
            }
        }
        FAIL() << "no item " << name.toStdString();
    };
    QObject guard;
    const auto closeStaying = [&guard] {
        // Tied to the guard, so a timer that is still waiting when the test ends does not reach
        // into a later one.
        QTimer::singleShot(2000, &guard, [] {
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
    };

    HCMenu menu;
    menu.UseHelp = true;
    menu.Items = { Item(QStringLiteral("New Page")), Item(QStringLiteral("Rename item")),
        Item(QStringLiteral("Show HTML preview")) };
    QTimer::singleShot(0, [&] { press(QApplication::activePopupWidget(), QStringLiteral("Rename item")); });
    closeStaying();
    ASSERT_EQ(menu.Open(100, 100), &menu);
    // The help item and its separator stand above, yet the index still counts from the first entry
    // of Items.
    EXPECT_EQ(menu.SelectedItem, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    auto sub = std::make_shared<HCMenu>();
    sub->Items = { Item(QStringLiteral("Left")), Item(QStringLiteral("Right")) };
    menu.Items[0]->Hierarchical = true;
    menu.Items[0]->HierMenu = sub;
    // BuiltMenu() is asked only when the timer fires, since it is null until Open() has built the
    // menus. The submenu need not be visible for the press, and the choice in it must close the
    // top menu as well.
    QTimer::singleShot(0, [&] { press(sub->BuiltMenu(), QStringLiteral("Right")); });
    closeStaying();
    HCMenu* chosen = menu.Open(100, 100);
    ASSERT_EQ(chosen, sub.get());
    EXPECT_EQ(sub->SelectedItem, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
