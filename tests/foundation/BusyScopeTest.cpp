#include "foundation/BusyScope.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

TEST(BusyScope, WithoutAScopeYieldDoesNothing)
{
    EXPECT_FALSE(BusyScope::Busy());
    BusyScope::Yield();
}

TEST(BusyScope, YieldRunsTheHookOnlyWhileTheScopeIsOpen)
{
    int yields = 0;
    {
        const BusyScope busy([&yields] { ++yields; });
        ASSERT_TRUE(busy.Entered());
        EXPECT_TRUE(BusyScope::Busy());
        BusyScope::Yield();
        BusyScope::Yield();
        EXPECT_EQ(yields, 2);
    }
    EXPECT_FALSE(BusyScope::Busy());
    BusyScope::Yield();
    EXPECT_EQ(yields, 2);
}

// A loop that yields at every step runs the event loop only once per interval.
TEST(BusyScope, AtMostEveryRunsTheHookOncePerInterval)
{
    int runs = 0;
    const BusyScope busy(BusyScope::AtMostEvery(50, [&runs] { ++runs; }));
    BusyScope::Yield();
    BusyScope::Yield();
    EXPECT_EQ(runs, 0) << "not before the interval has passed";
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    BusyScope::Yield();
    BusyScope::Yield();
    EXPECT_EQ(runs, 1) << "once, and the interval starts again";
}

TEST(BusyScope, AScopeWithoutAHookEntersAndYieldsNothing)
{
    const BusyScope busy;
    EXPECT_TRUE(busy.Entered());
    BusyScope::Yield();
}

// A build started from inside a running one (from its yield, or by a nested call) is refused;
// the running build keeps its hook, and a new build may start once it has ended.
TEST(BusyScope, ASecondScopeOnTheSameThreadIsRefused)
{
    int outerYields = 0;
    int innerYields = 0;
    {
        const BusyScope outer([&outerYields] { ++outerYields; });
        ASSERT_TRUE(outer.Entered());
        {
            const BusyScope inner([&innerYields] { ++innerYields; });
            EXPECT_FALSE(inner.Entered());
            BusyScope::Yield();
        }
        EXPECT_TRUE(BusyScope::Busy()) << "a refused scope does not end the running one";
        BusyScope::Yield();
    }
    EXPECT_EQ(outerYields, 2);
    EXPECT_EQ(innerYields, 0);

    const BusyScope later;
    EXPECT_TRUE(later.Entered());
}

TEST(BusyScope, TheHookCannotStartABuildOrYieldAgain)
{
    int yields = 0;
    std::optional<bool> nestedEntered;
    const BusyScope busy([&] {
        ++yields;
        const BusyScope nested;
        nestedEntered = nested.Entered();
        BusyScope::Yield();
    });
    BusyScope::Yield();
    EXPECT_EQ(yields, 1);
    ASSERT_TRUE(nestedEntered.has_value());
    EXPECT_FALSE(*nestedEntered);

    // The guard against yielding again is lifted once the hook has returned.
    BusyScope::Yield();
    EXPECT_EQ(yields, 2);
}

TEST(BusyScope, OtherThreadsAreRefusedAndNeverRunTheHook)
{
    int yields = 0;
    const BusyScope busy([&yields] { ++yields; });
    ASSERT_TRUE(busy.Entered());
    bool workerEntered = true;
    std::thread worker([&workerEntered] {
        BusyScope::Yield();
        const BusyScope second;
        workerEntered = second.Entered();
        BusyScope::Yield();
    });
    worker.join();
    EXPECT_FALSE(workerEntered);
    EXPECT_EQ(yields, 0);
}

TEST(BusyScope, AScopeOpenedOnAWorkerYieldsThere)
{
    int yields = 0;
    bool entered = false;
    std::thread worker([&] {
        const BusyScope busy([&yields] { ++yields; });
        entered = busy.Entered();
        BusyScope::Yield();
    });
    worker.join();
    EXPECT_TRUE(entered);
    EXPECT_EQ(yields, 1);
    EXPECT_FALSE(BusyScope::Busy());
}

} // namespace
