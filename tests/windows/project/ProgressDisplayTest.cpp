/*
 * Checks on a real, shown widget how progress calls become the bar's range and value, the text
 * beside it and the Stop button. The message decides whether the bar shows, and a maximum of 0
 * stands for work without a measure. That state lasts between calls, so the order of SetMaximum
 * and ShowProgress matters in these tests. Painting is watched through an event filter, to tell
 * steps drawn inside the call from those left to the event loop.
 */
#include "windows/project/ProgressDisplay.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Counts the paints a widget gets at once, without the event loop running.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The base class filter returns false, so the event still reaches the widget and is drawn.
        return QObject::eventFilter(watched, event);
    }
};

class ProgressDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        display.resize(400, 30);
        display.show();
        // A window that is not yet exposed does not paint, which would spoil the paint counts. A
        // fatal failure here also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
    }
    QProgressBar& bar() { return *display.bar(); }
    ProgressDisplay display;
};

TEST_F(ProgressDisplayTest, AnEmptyMessageHidesTheDisplayWhateverTheValue)
{
    display.SetMaximum(20);
    display.ShowProgress(3, QStringLiteral("Exporting..."));
    EXPECT_TRUE(bar().isVisible());
    EXPECT_EQ(bar().value(), 3);
    EXPECT_EQ(display.info()->text(), QStringLiteral("Exporting..."));
    // The value rises from 3 to 5, yet the empty text alone hides the bar.
    display.ShowProgress(5, QString());
    EXPECT_FALSE(bar().isVisible());
    EXPECT_TRUE(display.info()->text().isEmpty());
}

TEST_F(ProgressDisplayTest, ANegativeValueRunsWithoutMeasureUntilTheMaximumIsSetAgain)
{
    display.ShowProgress(-1, QStringLiteral("Running Help Indexer"));
    EXPECT_TRUE(bar().isVisible());
    // Qt shows a bar whose minimum and maximum are both 0 as busy, without a percentage.
    EXPECT_EQ(bar().maximum(), 0);
    EXPECT_EQ(display.info()->text(), QStringLiteral("Running Help Indexer"));
    display.ShowProgress(3, QStringLiteral("Exporting..."));
    // A normal value does not bring the old measure back; only the SetMaximum call below ends the
    // busy state.
    EXPECT_EQ(bar().maximum(), 0);
    display.SetMaximum(10);
    display.ShowProgress(3, QStringLiteral("Exporting..."));
    EXPECT_EQ(bar().maximum(), 10);
    EXPECT_EQ(bar().value(), 3);
}

TEST_F(ProgressDisplayTest, EveryTenthStepIsDrawnAtOnceAndTheOthersWait)
{
    display.SetMaximum(100);
    PaintCounter counter;
    bar().installEventFilter(&counter);
    struct Case {
        double value;
        bool drawnAtOnce;
    };
    // The cases share one display and run in this order. 0, 10 and 20 are multiples of ten and are
    // drawn at once, 7 and 11 are not, and -1 is drawn although it is no multiple.
    for (const Case& c : { Case { 0, true }, Case { 7, false }, Case { 10, true }, Case { 11, false },
             Case { 20, true }, Case { -1, true } }) {
        // No event loop runs between this reset and the check, so just the paints made inside
        // ShowProgress are counted.
        counter.paints = 0;
        display.ShowProgress(c.value, QStringLiteral("Checking..."));
        EXPECT_EQ(counter.paints > 0, c.drawnAtOnce) << c.value;
    }
}

TEST_F(ProgressDisplayTest, UnknownProgressEndsWithKill)
{
    display.ShowUnknownProgress(QStringLiteral("Copying language files and folders for de"));
    EXPECT_TRUE(bar().isVisible());
    EXPECT_EQ(bar().maximum(), 0);
    display.KillProgress();
    EXPECT_FALSE(bar().isVisible());
    EXPECT_TRUE(display.info()->text().isEmpty());
}

TEST_F(ProgressDisplayTest, TheCoresReportsSetTheMeasureTheTextAndTheEnd)
{
    display.ShowProgress(QStringLiteral("Exporting..."), 4, 12, QStringLiteral("Page 4"));
    EXPECT_EQ(bar().maximum(), 12);
    EXPECT_EQ(bar().value(), 4);
    // The detail follows the message after one blank; an empty detail, as in the next report, adds
    // no blank.
    EXPECT_EQ(display.info()->text(), QStringLiteral("Exporting... Page 4"));
    // No measure.
    display.ShowProgress(QStringLiteral("Running Help Indexer"), 0, 0, QString());
    EXPECT_EQ(bar().maximum(), 0);
    EXPECT_EQ(display.info()->text(), QStringLiteral("Running Help Indexer"));
    // A count past what the bar holds is scaled to it, and a step past the end stays at the end.
    const qint64 huge = qint64(std::numeric_limits<int>::max()) * 3;
    // The total is 6442450941 and even its half is above the int limit, so the test compares the
    // ratio and not the numbers.
    display.ShowProgress(QStringLiteral("Saving..."), huge / 2, huge, QString());
    EXPECT_GT(bar().maximum(), 0);
    EXPECT_NEAR(double(bar().value()) / bar().maximum(), 0.5, 0.01);
    // QProgressBar ignores a value outside its range, so 30 of 20 has to be limited to 20 before
    // it is set.
    display.ShowProgress(QStringLiteral("Saving..."), 30, 20, QString());
    EXPECT_EQ(bar().value(), 20);
    display.ShowProgress(QString(), 0, 0, QString());
    EXPECT_FALSE(bar().isVisible());
    EXPECT_TRUE(display.info()->text().isEmpty());
}

TEST_F(ProgressDisplayTest, StopShowsOnlyWhileAJobCanBeStopped)
{
    EXPECT_FALSE(display.stopButton()->isVisible());
    display.SetStoppable(true);
    // The click below needs a visible button, so the test stops here without one.
    ASSERT_TRUE(display.stopButton()->isVisible());
    // The spy records only signals sent after it is made, so it must come before the click.
    QSignalSpy stop(&display, &ProgressDisplay::StopClicked);
    QTest::mouseClick(display.stopButton(), Qt::LeftButton);
    EXPECT_EQ(stop.size(), 1);
    display.SetStoppable(false);
    EXPECT_FALSE(display.stopButton()->isVisible());
}

} // namespace
