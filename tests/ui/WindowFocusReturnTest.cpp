// The keyboard goes back to the window that held it last once a window or a dialog closes.

#include "DialogTestSupport.h"

#include "ui/AlertAskConfirmMethods.h"
#include "ui/WindowFocusReturn.h"

#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using DialogTestSupport::KeyTarget;
using DialogTestSupport::WhenShown;

namespace {

// The filter goes on the application and not on one widget, so it sees the events of whatever
// windows a test shows. Each test gets its own filter, which starts without windows remembered
// from an earlier test.
class WindowFocusReturnTest : public ::testing::Test {
protected:
    void SetUp() override { qApp->installEventFilter(&pFilter); }
    void TearDown() override { qApp->removeEventFilter(&pFilter); }

    // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on.
    static void ShowActive(QWidget& window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

private:
    WindowFocusReturn pFilter;
};

// Waits up to a second, as a window becomes active through events that arrive after the call that
// closed the other one.
bool ActiveBecomes(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 1000);
}

void AnswerYes(QMessageBox* box) { QTest::keyClick(KeyTarget(box), Qt::Key_Return); }

TEST_F(WindowFocusReturnTest, AnAlertWithOrWithoutAParentGivesTheKeysBack)
{
    QWidget window;
    window.resize(300, 200);
    ShowActive(window);
    for (QWidget* parent : { static_cast<QWidget*>(nullptr), &window }) {
        SCOPED_TRACE(parent == nullptr ? "no parent" : "over the window");
        // The answer is arranged before MyConfirm, which does not return until the box has been
        // answered.
        WhenShown<QMessageBox>(AnswerYes);
        EXPECT_TRUE(AlertAskConfirmMethods::MyConfirm(QStringLiteral("Go on?"), QString(), false, parent));
        EXPECT_TRUE(ActiveBecomes(&window));
    }
}

TEST_F(WindowFocusReturnTest, AnAlertOverADialogGivesTheKeysToTheDialog)
{
    QWidget window;
    window.resize(300, 200);
    ShowActive(window);
    QDialog dialog(&window);
    dialog.setModal(true);
    dialog.resize(200, 100);
    ShowActive(dialog);
    WhenShown<QMessageBox>(AnswerYes);
    EXPECT_TRUE(AlertAskConfirmMethods::MyConfirm(QStringLiteral("Go on?"), QString(), false, &dialog));
    EXPECT_TRUE(ActiveBecomes(&dialog));
    // The second step back: the alert must not have made the filter forget the window under the
    // dialog.
    dialog.reject();
    EXPECT_TRUE(ActiveBecomes(&window));
}

TEST_F(WindowFocusReturnTest, AClosedWindowGivesTheKeysToTheLatestOneStillOpen)
{
    QWidget first;
    QWidget second;
    QWidget third;
    for (QWidget* window : { &first, &second, &third }) {
        window->resize(200, 100);
        ShowActive(*window);
    }
    // The second window closes while the third has the keys: nothing changes.
    second.hide();
    EXPECT_TRUE(ActiveBecomes(&third));
    // The keys were held by first, second, third in turn; second is hidden, so it is passed over
    // and first gets them.
    third.hide();
    EXPECT_TRUE(ActiveBecomes(&first));
}

} // namespace
