/*
 * Checks small controls that finish setting themselves up when their window is first shown. Most
 * tests create a control, connect to its signals, show the window and then look at what the
 * control kept from the host and what it replaced. The order matters: values set before the window
 * is shown, or in an Open handler, may be overwritten by the control. Other tests drive it
 * afterwards by code, mouse or keyboard and record what a handler sees at the moment of the
 * signal.
 */
#include "QuietAppHost.h"
#include "ui/controls/LockingDisclosureArrow.h"
#include "ui/controls/MenuBevelButton.h"
#include "ui/controls/SelfAdjustingCheckBox.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/controls/TextAlignPop.h"
#include "ui/controls/cMinusButton.h"
#include "ui/controls/cPlusButton.h"

#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The application as far as the help button reaches it: the help calls are recorded.
class HelpHost final : public QuietAppHost {
public:
    // One entry for each help call, in the order they came.
    QStringList calls;

    // The help button has no business with menu state, so a call here stops the test program at
    // once.
    MenuState& StateOf(const MenuBarDesc&) override { std::abort(); }
    void ShowAppHelp(const QString& pageID, const QString& anchor, const QString& third) override
    {
        // The separators keep empty arguments visible: a page "0" with nothing else is recorded as
        // "0||".
        calls.append(pageID + u'|' + anchor + u'|' + third);
    }
};

struct HostScope {
    HelpHost host;
};

TEST(ShowHelpBtn, OpensWithItsOwnLookAndPassesTheTopicToTheApplication)
{
    HostScope scope;
    QWidget window;
    auto* button = new ShowHelpBtn(&scope.host, &window);
    button->setGeometry(10, 10, 24, 24);
    button->setText(QStringLiteral("Designed"));
    // The handler sets topic, caption and size. The topic has to survive, while the caption and
    // size are replaced, because the button applies its own look after Open.
    QObject::connect(button, &ShowHelpBtn::Open, button, [button] {
        button->HelpID = QStringLiteral("preferences");
        button->WinHelp = QStringLiteral("preferences");
        button->setText(QStringLiteral("Host"));
        button->resize(40, 30);
    });
    window.show();
    // Neither the 24 x 24 set before opening nor the 40 x 30 set by the handler is left.
    EXPECT_EQ(button->size(), QSize(22, 22));
    EXPECT_EQ(button->text(), QStringLiteral("?"));
    EXPECT_TRUE(button->font().bold());
    EXPECT_EQ(button->HelpID, QStringLiteral("preferences"));

    QTest::mouseClick(button, Qt::LeftButton);
    // A topic of "0" is no special case for the button: it is passed on as it stands, with the
    // other two arguments empty.
    button->HelpID = QStringLiteral("0");
    button->WinHelp.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(scope.host.calls, QStringList({ QStringLiteral("preferences||preferences"), QStringLiteral("0||") }));
}

TEST(MenuBevelButton, TagsAreKeptOnceOpenAndMoveOnlyThroughRemoveItem)
{
    QWidget window;
    auto* button = new MenuBevelButton(&window);
    // A tag set before the button is open is not kept, whereas items added before then do count.
    button->SetRowTag(2, QStringLiteral("lost"));
    EXPECT_FALSE(button->RowTag(2).isValid());
    button->AddItem(QStringLiteral("a"));
    button->AddItem(QStringLiteral("b"));
    button->AddItem(QStringLiteral("c"));
    window.show();
    EXPECT_FALSE(button->RowTag(2).isValid());
    EXPECT_EQ(button->ListCount(), 3);
    button->SetRowTag(0, QStringLiteral("A"));
    button->SetRowTag(1, QStringLiteral("B"));
    button->SetRowTag(2, QStringLiteral("C"));

    // Takes out "b" with its tag. Row 2 becomes row 1 and brings its tag "C" along, so nothing is
    // left at 2.
    EXPECT_TRUE(button->RemoveItem(1));
    EXPECT_EQ(button->ListCount(), 2);
    // RowCount tells the rows the menu really has, ListCount the button's own tally; they agree
    // here because each row came through AddItem.
    EXPECT_EQ(button->RowCount(), 2);
    EXPECT_EQ(button->RowText(1), QStringLiteral("c"));
    EXPECT_EQ(button->RowTag(0).toString(), QStringLiteral("A"));
    EXPECT_EQ(button->RowTag(1).toString(), QStringLiteral("C"));
    EXPECT_FALSE(button->RowTag(2).isValid());

    // A row the menu does not have: nothing changes.
    EXPECT_FALSE(button->RemoveItem(5));
    // A refused removal must touch neither the tally nor the tags.
    EXPECT_EQ(button->ListCount(), 2);
    EXPECT_EQ(button->RowTag(1).toString(), QStringLiteral("C"));

    // Clearing keeps the tags; the count is bookkeeping of its own and may go below 0.
    button->ClearAll();
    EXPECT_EQ(button->ListCount(), 0);
    EXPECT_EQ(button->RowTag(0).toString(), QStringLiteral("A"));
    // AddRow fills the menu without raising the tally, so removing that row takes the tally from 0
    // to -1.
    button->AddRow(QStringLiteral("own row"));
    EXPECT_TRUE(button->RemoveItem(0));
    EXPECT_EQ(button->ListCount(), -1);
}

TEST(MenuBevelButton, RemovingAnItemShiftsTheLaterTags)
{
    using Tags = QHash<qint32, QVariant>;
    const QVariant a(QStringLiteral("A"));
    const QVariant b(QStringLiteral("B"));
    const QVariant c(QStringLiteral("C"));
    struct Case {
        Tags before;
        qint32 removed;
        Tags after;
    };
    // The tag of the removed row goes, those above it move down by one and those below stay. Rows
    // without a tag still count: with tags at 0 and 2, removing row 1 moves the second tag to 1
    // though row 1 had none.
    const Case cases[] = {
        { Tags { { 0, a }, { 1, b }, { 2, c } }, 1, Tags { { 0, a }, { 1, c } } },
        { Tags { { 0, a }, { 1, b } }, 1, Tags { { 0, a } } },
        { Tags { { 0, a }, { 2, c } }, 1, Tags { { 0, a }, { 1, c } } },
        { Tags { { 0, a }, { 2, c } }, 0, Tags { { 1, c } } },
    };
    for (const Case& cs : cases)
        EXPECT_EQ(MenuBevelButton::ShiftedTags(cs.before, cs.removed), cs.after) << cs.removed;
}

TEST(PlusMinusButtons, FixCaptionAndFontButKeepTheirSize)
{
    QWidget window;
    auto* plus = new cPlusButton(&window);
    auto* minus = new cMinusButton(&window);
    plus->setGeometry(0, 0, 30, 20);
    minus->setGeometry(40, 0, 30, 20);
    // Set before opening, so that the check below shows the caption is replaced and not merely
    // filled in when empty.
    plus->setText(QStringLiteral("Add"));
    window.show();
    EXPECT_EQ(plus->text(), QStringLiteral("+"));
    EXPECT_EQ(minus->text(), QStringLiteral("-"));
    // The casts give both pointers one type, without which the braced list could not be looped
    // over.
    for (QToolButton* b : { static_cast<QToolButton*>(plus), static_cast<QToolButton*>(minus) }) {
        EXPECT_EQ(b->font().pointSize(), 14);
        EXPECT_TRUE(b->font().bold());
        EXPECT_EQ(b->size(), QSize(30, 20));
    }
}

TEST(TextAlignPop, OffersItsRowsWhenOpenAndKeepsThePreviousChoiceDuringAChange)
{
    for (const bool showDefault : { false, true }) {
        SCOPED_TRACE(showDefault);
        QWidget window;
        auto* pop = new TextAlignPop(&window);
        // ShowDefault is set in the Open handler, so the control has to read it after Open and
        // before it fills its rows.
        QObject::connect(pop, &TextAlignPop::Open, pop, [pop, showDefault] { pop->ShowDefault = showDefault; });
        QList<QPair<int, int>> changes;
        QObject::connect(pop, &TextAlignPop::Change, pop, [&changes, pop] {
            // Each pair holds the new row and LastValue as the handler sees them, which shows that
            // LastValue still has the previous choice at that moment.
            changes.append({ pop->ListIndex(), pop->LastValue });
        });
        window.show();
        // Only the selection of "Default" is a change; filling the rows is none.
        const QList<QPair<int, int>> expected
            = showDefault ? QList<QPair<int, int>> { { 3, 0 } } : QList<QPair<int, int>> {};
        EXPECT_EQ(changes, expected);
        ASSERT_EQ(pop->count(), showDefault ? 4 : 3);
        EXPECT_EQ(pop->itemText(0), QStringLiteral("Left"));
        EXPECT_EQ(pop->itemText(2), QStringLiteral("Right"));
        EXPECT_EQ(pop->ListIndex(), showDefault ? 3 : 0);
        // Once the handlers have run, LastValue has caught up with the selection.
        EXPECT_EQ(pop->LastValue, pop->ListIndex());
        if (showDefault) {
            EXPECT_EQ(pop->itemText(3), QStringLiteral("Default"));
        }
    }

    QWidget window;
    auto* pop = new TextAlignPop(&window);
    window.show();
    QList<QPair<int, int>> seen;
    QObject::connect(pop, &TextAlignPop::Change, pop, [&] { seen.append({ pop->ListIndex(), pop->LastValue }); });
    pop->Init(2);
    // Init counts as a change from row 0 to row 2. The extra parentheses keep the macro from
    // splitting its arguments at the commas inside the braces.
    EXPECT_EQ(seen, (QList<QPair<int, int>> { { 2, 0 } }));
    EXPECT_EQ(pop->LastValue, 2);
    // The user picks "Center" from the keyboard.
    pop->setFocus();
    // Up moves from "Right" in row 2 to row 1, so the handler sees the pair 1 and 2.
    QTest::keyClick(pop, Qt::Key_Up);
    EXPECT_EQ(seen.last(), qMakePair(1, 2));
    EXPECT_EQ(pop->LastValue, 1);
}

TEST(LockingDisclosureArrow, TheHostTellsTheProgramsChangeFromAClick)
{
    QWidget window;
    auto* arrow = new LockingDisclosureArrow(&window);
    arrow->resize(16, 16);
    window.show();
    QList<bool> lockedSeen;
    // Records the lock as it stands during each Action, since it has been released again by the
    // time the call returns.
    QObject::connect(arrow, &LockingDisclosureArrow::Action, arrow, [&] { lockedSeen.append(arrow->locked); });
    arrow->LockAndSet(true);
    EXPECT_TRUE(arrow->Value());
    EXPECT_FALSE(arrow->locked);
    EXPECT_EQ(arrow->arrowType(), Qt::DownArrow);
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_FALSE(arrow->Value());
    EXPECT_EQ(arrow->arrowType(), Qt::RightArrow);
    // The first entry comes from LockAndSet, the second from the click; a host can ignore its own
    // change by testing the flag.
    EXPECT_EQ(lockedSeen, QList<bool>({ true, false }));
    // Setting the state it already has reaches no handler.
    arrow->LockAndSet(false);
    EXPECT_EQ(lockedSeen.size(), 2);
}

TEST(SelfAdjustingCheckBox, TheWidthFollowsTheCaptionSoThatItIsNeverCut)
{
    // Text width, indicator and spacing are added and rounded up: 40.2 + 13 + 4 = 57.2 gives 58,
    // while 40.0 gives exactly 57. An empty caption leaves 13 + 4 = 17.
    EXPECT_EQ(SelfAdjustingCheckBox::FittedWidth(0, 13, 4), 17);
    EXPECT_EQ(SelfAdjustingCheckBox::FittedWidth(40.2, 13, 4), 58);
    EXPECT_EQ(SelfAdjustingCheckBox::FittedWidth(40.0, 13, 4), 57);

    QWidget window;
    window.resize(200, 100);
    auto* box = new SelfAdjustingCheckBox(&window);
    box->setGeometry(10, 20, 50, 24);
    window.show();
    // The two measures depend on the style in use, so they are asked for with the box's own option
    // instead of being written as numbers.
    QStyleOptionButton option;
    option.initFrom(box);
    const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box);
    const int spacing = box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);

    box->SetCaption(QString());
    EXPECT_EQ(box->width(), indicator + spacing);

    box->SetCaption(QStringLiteral("Hide default CSS styles"));
    const int longWidth = box->width();
    EXPECT_GE(longWidth, box->sizeHint().width());
    EXPECT_GE(longWidth, indicator + spacing + box->fontMetrics().horizontalAdvance(box->text()));
    // Only the width is fitted; position and height stay as they were set.
    EXPECT_EQ(box->geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(box->height(), 24);

    box->SetCaption(QStringLiteral("Hide"));
    EXPECT_LT(box->width(), longWidth);
    // Even past the window's edge.
    box->SetCaption(QString(60, u'W'));
    // The window is 200 wide and does not limit the box.
    EXPECT_GT(box->width(), window.width());

    // Set directly, the caption changes no width; giving it again refits.
    box->SetCaption(QStringLiteral("Hide"));
    const int shortWidth = box->width();
    box->setText(QStringLiteral("Hide default CSS styles"));
    EXPECT_EQ(box->width(), shortWidth);
    box->SetCaption(box->text());
    // The same caption gives the same width again, whatever the width was before.
    EXPECT_EQ(box->width(), longWidth);

    // Bold text is measured bold.
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    // The caption is given again after the font change, so that the fit is worked out with the new
    // font.
    box->SetCaption(box->text());
    EXPECT_GT(box->width(), longWidth);
}

} // namespace
