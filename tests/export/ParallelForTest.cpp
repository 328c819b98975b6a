/*
 * Runs PageBuild::ParallelFor with small bodies and checks its contract on threads. The factory
 * passed in makes the IndexWork a thread then calls with its indexes, so what that work captures
 * lives as long as the work does. The tests record starts, ends and index order under one mutex
 * and read them without a lock after the call has returned.
 */
#include "export/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// What a thread's work holds ends on that thread: a thread's own database connection is set and
// unset in that thread's state.
struct Probe {
    std::thread::id made = std::this_thread::get_id();
    std::thread::id* ended;
    explicit Probe(std::thread::id* where)
        : ended(where)
    {
    }
    ~Probe() { *ended = std::this_thread::get_id(); }
};

TEST(ParallelForTest, EveryIndexOnceAndEachThreadsWorkEndsOnItsOwnThread)
{
    constexpr qsizetype kCount = 2000;
    for (const int threads : { 0, 1, 4 }) {
        std::vector<std::atomic_int> done(kCount);
        std::mutex mutex;
        std::vector<std::unique_ptr<std::thread::id>> ends;
        std::vector<std::thread::id> starts;
        std::vector<qsizetype> order;
        PageBuild::ParallelFor(threads, kCount, [&]() -> PageBuild::IndexWork {
            std::lock_guard lock(mutex);
            // Each slot has its own allocation, so the address a Probe keeps stays valid when the
            // vector grows.
            ends.push_back(std::make_unique<std::thread::id>());
            auto probe = std::make_shared<Probe>(ends.back().get());
            starts.push_back(probe->made);
            // The work holds the probe by shared pointer, so copying the work makes no second
            // Probe and only the last copy's end writes the thread id.
            return [&, probe](qsizetype i) {
                ++done[std::size_t(i)];
                std::lock_guard orderLock(mutex);
                order.push_back(i);
            };
        });
        for (qsizetype i = 0; i < kCount; ++i)
            ASSERT_EQ(done[std::size_t(i)].load(), 1) << threads << " threads, index " << i;
        ASSERT_EQ(ends.size(), starts.size());
        for (std::size_t t = 0; t < starts.size(); ++t)
            EXPECT_EQ(*ends[t], starts[t]) << threads << " threads";
        const std::set<std::thread::id> distinct(starts.begin(), starts.end());
        EXPECT_EQ(distinct.size(), starts.size());
        // Zero threads still gets the work done, with one worker: the bound is 1 for 0 and 1, and
        // 4 for 4.
        EXPECT_LE(int(starts.size()), qMax(threads, 1));
        // The calling thread takes a share itself.
        EXPECT_EQ(distinct.count(std::this_thread::get_id()), 1U) << threads << " threads";
        if (threads <= 1) {
            for (qsizetype i = 0; i < kCount; ++i)
                ASSERT_EQ(order[std::size_t(i)], i);
        }
    }
}

TEST(ParallelForTest, NothingToDoStartsNothing)
{
    bool started = false;
    PageBuild::ParallelFor(4, 0, [&]() -> PageBuild::IndexWork {
        started = true;
        return [](qsizetype) {};
    });
    EXPECT_FALSE(started);
}

// Never more threads than indexes.
TEST(ParallelForTest, NoMoreThreadsThanIndexes)
{
    std::atomic_int threads { 0 };
    PageBuild::ParallelFor(8, 3, [&]() -> PageBuild::IndexWork {
        ++threads;
        return [](qsizetype) {};
    });
    EXPECT_LE(threads.load(), 3);
}

} // namespace
