// The Yes/No dialogs and the save-changes dialog, answered by keys and by their timer.

#include "DialogTestSupport.h"

#include "platform/Preferences.h"
#include "ui/AlertAskConfirmMethods.h"
#include "ui/controls/SelfAdjustingCheckBox.h"
#include "ui/dialogs/ConfirmDlg.h"
#include "ui/dialogs/ConfirmDlgSheet.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/dialogs/SaveCancelCC.h"
#include "ui/dialogs/SaveConfirm.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using DialogTestSupport::KeyTarget;
using DialogTestSupport::WhenShown;

namespace {

// One key press to send to a fresh dialog. The modifiers are kept apart from the key because
// QTest::keyClick takes them as separate arguments.
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Shared by the ConfirmDlg and SaveConfirm tests, so a row added here must hold for both dialogs.
// D is tried bare, with Shift and with Alt, and N bare, with Control and with Meta: each modifier
// appears once, on one of the two letters.
const KeyCase kNegativeKeys[] = {
    { Qt::Key_D, Qt::NoModifier },
    { Qt::Key_N, Qt::NoModifier },
    { Qt::Key_D, Qt::ShiftModifier },
    { Qt::Key_N, Qt::ControlModifier },
    { Qt::Key_D, Qt::AltModifier },
    { Qt::Key_N, Qt::MetaModifier },
};

// The handler is armed before init, because init returns only once the dialog has been answered.
// Each key gets its own dialog, so no answer or focus carries over from the case before.
TEST(ConfirmDlg, DAndNWithAnyModifierAnswerNo)
{
    for (const KeyCase& c : kNegativeKeys) {
        // Names the key in a failure message, since every round runs the same lines.
        SCOPED_TRACE(QTest::toString(QKeySequence(c.key | c.modifiers)));
        ConfirmDlg dialog;
        WhenShown<ConfirmDlg>([c](ConfirmDlg* shown) { QTest::keyClick(KeyTarget(shown), c.key, c.modifiers); });
        EXPECT_EQ(dialog.init(QStringLiteral("Delete the page?"), true), ConfirmDlg::kNo);
    }
}

TEST(ConfirmDlg, ReturnAnswersYesAndOtherLettersNothing)
{
    ConfirmDlg dialog;
    // Starts false, so the check at the end also fails if the handler never ran.
    bool stillOpenAfterY = false;
    WhenShown<ConfirmDlg>([&](ConfirmDlg* shown) {
        DialogTestSupport::SavePicture(shown, QStringLiteral("ConfirmDlg"));
        EXPECT_EQ(shown->btns()->OKBtn()->text(), QStringLiteral("Yes"));
        EXPECT_EQ(shown->btns()->CancelBtn()->text(), QStringLiteral("No"));
        // Y must do nothing, although the button reads "Yes". Visibility is read between the two
        // keys: had Y answered, the dialog would be hidden by then, and the final kYes alone could
        // not tell which key gave it.
        QTest::keyClick(KeyTarget(shown), Qt::Key_Y);
        stillOpenAfterY = shown->isVisible();
        QTest::keyClick(KeyTarget(shown), Qt::Key_Return);
    });
    EXPECT_EQ(
        dialog.init(QStringLiteral("Remove the unused pictures from the book's folder?"), true), ConfirmDlg::kYes);
    EXPECT_TRUE(stillOpenAfterY);
}

// Return follows the default button, which realinit makes No, while Escape answers No even after a
// plain init, where Return would answer Yes.
TEST(ConfirmDlg, RealinitMakesReturnAnswerNoAndEscapeAnswersNo)
{
    ConfirmDlg first;
    WhenShown<ConfirmDlg>([](ConfirmDlg* shown) { QTest::keyClick(KeyTarget(shown), Qt::Key_Return); });
    EXPECT_EQ(first.realinit(QStringLiteral("Really?")), ConfirmDlg::kNo);

    ConfirmDlg second;
    WhenShown<ConfirmDlg>([](ConfirmDlg* shown) { QTest::keyClick(KeyTarget(shown), Qt::Key_Escape); });
    EXPECT_EQ(second.init(QStringLiteral("Really?")), ConfirmDlg::kNo);
}

TEST(ConfirmDlg, ALongQuestionGrowsTheLabelAndTheWindow)
{
    // The question is 150 letters without a space, so there is no word boundary to wrap at. The
    // expected height belongs to exactly this text, and changing the length means measuring again.
    ConfirmDlg dialog;
    int labelHeight = 0;
    bool stripClear = false;
    WhenShown<ConfirmDlg>([&](ConfirmDlg* shown) {
        labelHeight = shown->prompt()->height();
        // QRect's bottom() is the last row inside the rectangle, so a strict "less than" means
        // that the label and the button strip share no row of pixels.
        stripClear = shown->prompt()->geometry().bottom() < shown->btns()->geometry().top();
        shown->btns()->OKBtn()->click();
    });
    dialog.init(QString(150, u'x'), true);
    EXPECT_EQ(labelHeight, 96);
    EXPECT_TRUE(stripClear);
}

// The box is the caller's to read: checked or not, the answer is the button's and no preference
// is written under the key.
TEST(ConfirmDlg, DontRemindInitShowsTheBoxOnlyWithACaption)
{
    const QString key = QStringLiteral("DontRemindDeleteUnused");
    // An empty caption stands for "no box" and goes with an empty key. Only rows with a caption
    // may set check, since the click needs a visible box to land on.
    struct Case {
        const char* caption;
        bool check;
        bool yes;
    };
    // The box is checked once with Yes and once with No, and left alone once with No, which shows
    // that its state and the answer do not influence each other.
    const Case cases[] = {
        { "", false, true },
        { "Don't ask me again", true, true },
        { "Don't ask me again", true, false },
        { "Don't ask me again", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + (c.check ? " checked" : "") + (c.yes ? " Yes" : " No"));
        ConfirmDlg dialog;
        bool boxShown = false;
        bool boxClear = false;
        // Starts true, the opposite of what is expected, so a handler that never ran cannot pass
        // for a hidden button.
        bool extraCancelShown = true;
        QString boxText;
        WhenShown<ConfirmDlg>([&](ConfirmDlg* shown) {
            DialogTestSupport::SavePicture(shown, QStringLiteral("ConfirmDlgDontRemind"));
            boxShown = shown->cb()->isVisible();
            boxText = shown->cb()->text();
            // From top to bottom, the question, the box and the button strip must not overlap,
            // even with a question of 120 letters. The width check makes sure the caption is not
            // cut off.
            boxClear = shown->prompt()->geometry().bottom() < shown->cb()->geometry().top()
                && shown->cb()->geometry().bottom() < shown->btns()->geometry().top()
                && shown->cb()->width() >= shown->cb()->sizeHint().width();
            // This is the dialog's own CancelBtn, not the one in the btns() strip that carries
            // "No". It must stay hidden in each case.
            extraCancelShown = shown->CancelBtn()->isVisible();
            if (c.check)
                QTest::mouseClick(shown->cb(), Qt::LeftButton);
            // The answer comes from the keyboard after the click on the box, so Return and N must
            // still work once the box has been used.
            QTest::keyClick(KeyTarget(shown), c.yes ? Qt::Key_Return : Qt::Key_N);
        });
        const int answer = dialog.DontRemindInit(
            QString(120, u'x'), QString::fromUtf8(c.caption), c.caption[0] != 0 ? key : QString());
        EXPECT_EQ(answer, c.yes ? ConfirmDlg::kYes : ConfirmDlg::kNo);
        EXPECT_FALSE(extraCancelShown);
        const bool hasCaption = c.caption[0] != 0;
        EXPECT_EQ(boxShown, hasCaption);
        // The dialog hands back the key it was given, so that the caller can store the choice
        // itself.
        EXPECT_EQ(dialog.DontRemindKey(), hasCaption ? key : QString());
        // Read after the dialog has closed, as a caller would: the check state has to outlast the
        // answer.
        EXPECT_EQ(dialog.cb()->isChecked(), c.check);
        if (hasCaption) {
            EXPECT_EQ(boxText, QString::fromUtf8(c.caption));
            EXPECT_TRUE(boxClear);
        }
        // Holds even for a checked box answered with Yes. The check needs a key that nothing else
        // in the same run has stored.
        EXPECT_FALSE(Preferences::HasKey(key));
    }
}

// With a parent the sheet is window modal, and with true as the second argument its timer answers
// No. D and N would give that same No, so only stillOpenAfterD, read right after the two keys,
// shows that they were ignored.
TEST(ConfirmDlgSheet, AnswersNoByItselfAndIgnoresDAndN)
{
    QMainWindow parent;
    parent.show();
    ConfirmDlgSheet sheet(&parent);
    // Set before init, which starts the timer, so that the test waits 300 ms rather than the
    // sheet's usual interval.
    sheet.Timer1()->setInterval(300);
    bool stillOpenAfterD = false;
    Qt::WindowModality modality = Qt::NonModal;
    WhenShown<ConfirmDlgSheet>([&](ConfirmDlgSheet* shown) {
        modality = shown->windowModality();
        QTest::keyClick(KeyTarget(shown), Qt::Key_D);
        QTest::keyClick(KeyTarget(shown), Qt::Key_N);
        stillOpenAfterD = shown->isVisible();
    });
    EXPECT_EQ(sheet.init(QStringLiteral("Stop the build?"), true), ConfirmDlgSheet::kNo);
    EXPECT_TRUE(stillOpenAfterD);
    EXPECT_EQ(modality, Qt::WindowModal);
    // The timer went with the answer.
    EXPECT_FALSE(sheet.Timer1()->isActive());
}

// The second argument false keeps the timer from answering. Without a parent the sheet is
// application modal instead of window modal.
TEST(ConfirmDlgSheet, WithoutTheTimerItWaitsForTheUser)
{
    ConfirmDlgSheet sheet;
    sheet.Timer1()->setInterval(50);
    Qt::WindowModality modality = Qt::NonModal;
    WhenShown<ConfirmDlgSheet>([&](ConfirmDlgSheet* shown) {
        modality = shown->windowModality();
        DialogTestSupport::SavePicture(shown, QStringLiteral("ConfirmDlgSheet"));
        // The sheet's caption has a mnemonic, unlike the plain "No" of ConfirmDlg, so the two must
        // be compared with different strings.
        EXPECT_EQ(shown->btns()->CancelBtn()->text(), QStringLiteral("&No"));
        // Yes is pressed after 200 ms, four times the timer's 50 ms. A running timer would have
        // answered No long before, and init would not return kYes. The sheet is the context
        // object, so the call is dropped if the sheet is destroyed first.
        QTimer::singleShot(200, shown, [shown] { shown->btns()->OKBtn()->click(); });
    });
    EXPECT_EQ(sheet.init(QStringLiteral("Stop the build?"), false), ConfirmDlgSheet::kYes);
    EXPECT_EQ(modality, Qt::ApplicationModal);
}

TEST(ConfirmDlgSheet, ALongQuestionSetsTheSheetHeight)
{
    ConfirmDlgSheet sheet;
    int height = 0;
    WhenShown<ConfirmDlgSheet>([&](ConfirmDlgSheet* shown) {
        height = shown->height();
        shown->btns()->CancelBtn()->click();
    });
    // Ten letters parted by nine carriage returns. The expected height of 222 goes with this text
    // and has to be measured again if the text changes.
    EXPECT_EQ(sheet.init(QStringLiteral("a\rb\rc\rd\re\rf\rg\rh\ri\rj"), false), ConfirmDlgSheet::kNo);
    EXPECT_EQ(height, 222);
}

// The custom form puts the kit's sheet over the parent, not a message box.
TEST(AlertAskConfirmMethods, CustomConfirmOverAWindowIsTheSheet)
{
    QMainWindow parent;
    parent.show();
    QString shownText;
    WhenShown<ConfirmDlgSheet>([&](ConfirmDlgSheet* shown) {
        shownText = shown->prompt()->text();
        shown->btns()->OKBtn()->click();
    });
    // The handler waits for a ConfirmDlgSheet, so the text it copies is proof that this class was
    // shown. Yes comes back as true.
    EXPECT_TRUE(AlertAskConfirmMethods::MyConfirm(QStringLiteral("Go on?"), false, &parent, true));
    EXPECT_EQ(shownText, QStringLiteral("Go on?"));

    // Without a parent the same call shows a ConfirmDlg instead, and N, which the sheet ignores,
    // answers it with false.
    WhenShown<ConfirmDlg>([](ConfirmDlg* shown) { QTest::keyClick(KeyTarget(shown), Qt::Key_N); });
    EXPECT_FALSE(AlertAskConfirmMethods::MyConfirm(QStringLiteral("Go on?"), false, nullptr, true));
}

// Same keys as for ConfirmDlg, but here they mean "don't save" and must not be taken for Cancel.
TEST(SaveConfirm, DAndNWithAnyModifierAnswerDontSave)
{
    for (const KeyCase& c : kNegativeKeys) {
        SCOPED_TRACE(QTest::toString(QKeySequence(c.key | c.modifiers)));
        SaveConfirm dialog;
        WhenShown<SaveConfirm>([c](SaveConfirm* shown) { QTest::keyClick(KeyTarget(shown), c.key, c.modifiers); });
        EXPECT_EQ(dialog.init(QStringLiteral("Save changes to \"Intro\"?")), SaveConfirm::kDontSave);
    }
}

TEST(SaveConfirm, KeysTypedInTheStripAnswerAlike)
{
    SaveConfirm dialog;
    WhenShown<SaveConfirm>([](SaveConfirm* shown) {
        // The key is sent straight to the focused Cancel button, not through KeyTarget. A letter
        // typed inside the strip must still reach the dialog's own key handling.
        shown->btns()->CancelBtn()->setFocus();
        QTest::keyClick(shown->btns()->CancelBtn(), Qt::Key_N);
    });
    EXPECT_EQ(dialog.init(QStringLiteral("Save?")), SaveConfirm::kDontSave);
}

TEST(SaveConfirm, ReturnSavesEscapeAndCloseCancel)
{
    // Each row drives the dialog in its own way, so the action is a function and one loop can run
    // them all.
    struct Case {
        const char* name;
        std::function<void(SaveConfirm*)> act;
        int answer;
    };
    const Case cases[] = {
        { "Return", [](SaveConfirm* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Return); }, SaveConfirm::kSave },
        { "Escape", [](SaveConfirm* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Escape); }, SaveConfirm::kCancel },
        { "close box", [](SaveConfirm* d) { d->close(); }, SaveConfirm::kCancel },
        { "Cancel", [](SaveConfirm* d) { d->btns()->CancelBtn()->click(); }, SaveConfirm::kCancel },
        { "S",
            [](SaveConfirm* d) {
                // None of S, C and Y may answer. If S saved, the dialog would be gone and init
                // would return kSave; only when all three are ignored does the click on Don't Save
                // give the expected kDontSave.
                QTest::keyClick(KeyTarget(d), Qt::Key_S);
                QTest::keyClick(KeyTarget(d), Qt::Key_C);
                QTest::keyClick(KeyTarget(d), Qt::Key_Y);
                if (d->isVisible())
                    d->btns()->DontSaveBtn()->click();
            },
            SaveConfirm::kDontSave },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveConfirm dialog;
        const auto act = c.act;
        WhenShown<SaveConfirm>([act](SaveConfirm* shown) {
            DialogTestSupport::SavePicture(shown, QStringLiteral("SaveConfirm"));
            act(shown);
        });
        EXPECT_EQ(dialog.init(QStringLiteral("Do you want to save the changes you made to the page \"Getting "
                                             "started\" before closing it?")),
            c.answer);
        // The dialog's stored result must agree with what init returned, whichever way it was
        // closed.
        EXPECT_EQ(dialog.result(), c.answer);
    }
}

} // namespace

namespace {

// Return presses the button that has the focus; the default button answers it only while no
// other button has the focus. Each key goes to the focused widget, as a keyboard's would.
void TabsThenReturn(QWidget* dialog, int tabs)
{
    // KeyTarget is asked again for each key, because each Tab moves the focus. With 0 tabs only
    // Return is sent.
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(KeyTarget(dialog), Qt::Key_Tab);
    QTest::keyClick(KeyTarget(dialog), Qt::Key_Return);
}

// Three tabs go once round the buttons and back to Save, so the last row expects what the first
// one does.
TEST(SaveConfirm, ReturnPressesTheButtonThatHasTheFocus)
{
    struct Case {
        int tabs;
        const char* focused;
        int answer;
    };
    // The tab order: Save, Cancel, Don't Save.
    const Case cases[] = {
        { 0, "Save", SaveConfirm::kSave },
        { 1, "Cancel", SaveConfirm::kCancel },
        { 2, "&Don't Save", SaveConfirm::kDontSave },
        { 3, "Save", SaveConfirm::kSave },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        SaveConfirm dialog;
        QString focused;
        WhenShown<SaveConfirm>([&](SaveConfirm* shown) {
            // Written out instead of calling TabsThenReturn, because the focused caption has to be
            // read after the last Tab and before Return closes the dialog.
            for (int i = 0; i < c.tabs; ++i)
                QTest::keyClick(KeyTarget(shown), Qt::Key_Tab);
            // If the focus is on something other than a push button, the text stays empty and the
            // comparison below fails.
            if (auto* button = qobject_cast<QPushButton*>(shown->focusWidget()))
                focused = button->text();
            QTest::keyClick(KeyTarget(shown), Qt::Key_Return);
        });
        EXPECT_EQ(dialog.init(QStringLiteral("Save changes to \"Intro\"?")), c.answer);
        EXPECT_EQ(focused, QString::fromUtf8(c.focused));
    }
}

// One Tab moves from the default button to the other one, and Return must then press that one and
// not the default.
TEST(ConfirmDialogs, ReturnOnTheNoButtonAnswersNo)
{
    {
        ConfirmDlg dialog;
        WhenShown<ConfirmDlg>([](ConfirmDlg* shown) { TabsThenReturn(shown, 1); });
        EXPECT_EQ(dialog.init(QStringLiteral("Delete the page?"), true), ConfirmDlg::kNo);
    }
    {
        // After realinit No is the default; Tab to Yes and Return answers Yes.
        ConfirmDlg dialog;
        WhenShown<ConfirmDlg>([](ConfirmDlg* shown) { TabsThenReturn(shown, 1); });
        EXPECT_EQ(dialog.realinit(QStringLiteral("Delete the page?")), ConfirmDlg::kYes);
    }
    {
        ConfirmDlgSheet sheet;
        WhenShown<ConfirmDlgSheet>([](ConfirmDlgSheet* shown) { TabsThenReturn(shown, 1); });
        // Runs with false, so that the No can only come from the key and not from the sheet's
        // timer.
        EXPECT_EQ(sheet.init(QStringLiteral("Stop the build?"), false), ConfirmDlgSheet::kNo);
    }
    {
        WhenShown<QMessageBox>([](QMessageBox* shown) { TabsThenReturn(shown, 1); });
        // The form with a second text shows a message box, and one Tab from its opening focus
        // reaches No as well.
        EXPECT_FALSE(AlertAskConfirmMethods::MyConfirm(QStringLiteral("Go on?"), QStringLiteral("Really."), false));
    }
}

} // namespace
