// The Qt Test checks, as the test sources see them, fail the GoogleTest test.
#include <QString>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Set only after a check has passed. It stays false when the macro returned from the function
// early, which is how the tests see that nothing after the check ran.
bool g_reachedPastWait = false;
// Kept at namespace scope because the statement inside EXPECT_FATAL_FAILURE cannot use local
// variables of the test.
bool g_flag = false;

void WaitForFlag(int timeoutMs)
{
    g_reachedPastWait = false;
    QTRY_VERIFY_WITH_TIMEOUT(g_flag, timeoutMs);
    g_reachedPastWait = true;
}

void WaitForTitle()
{
    g_reachedPastWait = false;
    const QString title = QStringLiteral("Untitled");
    QTRY_COMPARE_WITH_TIMEOUT(title, QStringLiteral("Chapter 1"), 30);
    g_reachedPastWait = true;
}

void WaitForCountWithDefaultTimeout()
{
    int count = 0;
    // Fires during the wait, while count still exists; the wait has to run the event loop for this
    // to happen.
    QTimer::singleShot(20, [&count] { count = 3; });
    QTRY_COMPARE(count, 3);
}

void CheckPlainly()
{
    g_reachedPastWait = false;
    QVERIFY(g_flag);
    g_reachedPastWait = true;
}

} // namespace

TEST(QtWaits, TimedOutVerifyFailsTheTestNamingTheExpressionAndReturns)
{
    g_flag = false;
    EXPECT_FATAL_FAILURE(WaitForFlag(30), "Still false after waiting 30 ms: g_flag");
    EXPECT_FALSE(g_reachedPastWait);
}

TEST(QtWaits, TimedOutCompareGivesBothValues)
{
    EXPECT_FATAL_FAILURE(WaitForTitle(), "title is \"Untitled\"");
    // One call matches a single substring, so the wait is run again to check the other half of the
    // message.
    EXPECT_FATAL_FAILURE(WaitForTitle(), "QStringLiteral(\"Chapter 1\") is \"Chapter 1\"");
    EXPECT_FALSE(g_reachedPastWait);
}

TEST(QtWaits, ValueThatArrivesWhileWaitingPasses)
{
    EXPECT_NO_FATAL_FAILURE(WaitForCountWithDefaultTimeout());
    g_flag = false;
    QTimer::singleShot(10, [] { g_flag = true; });
    // The 5000 ms are an upper limit: the wait ends soon after the timer sets the flag at about 10
    // ms.
    EXPECT_NO_FATAL_FAILURE(WaitForFlag(5000));
    EXPECT_TRUE(g_reachedPastWait);
}

TEST(QtWaits, PlainVerifyFailsWithoutWaiting)
{
    g_flag = false;
    QTimer::singleShot(0, [] { g_flag = true; });
    EXPECT_FATAL_FAILURE(CheckPlainly(), "False: g_flag");
    EXPECT_FALSE(g_reachedPastWait);
    // The queued call above is still pending: a plain check runs no events.
    EXPECT_FALSE(g_flag);
}
