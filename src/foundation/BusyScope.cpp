/*
 * One atomic flag says whether a job runs in the process, and a thread-local pointer leads Yield
 * to the scope its own thread entered. A scope must therefore be destroyed on the thread that
 * opened it.
 */
#include "foundation/BusyScope.h"

#include <QElapsedTimer>

#include <atomic>

namespace {

std::atomic<bool> gBusy { false };
thread_local BusyScope* tEntered = nullptr;

} // namespace

BusyScope::BusyScope(std::function<void()> yieldHook)
    : pYieldHook(std::move(yieldHook))
{
    bool expected = false;
    // Test and set are one step, so two threads cannot both enter.
    pEntered = gBusy.compare_exchange_strong(expected, true);
    if (pEntered)
        tEntered = this;
}

BusyScope::~BusyScope()
{
    if (!pEntered)
        return;
    tEntered = nullptr;
    gBusy.store(false);
}

void BusyScope::Yield()
{
    BusyScope* scope = tEntered;
    if (scope == nullptr || !scope->pYieldHook || scope->pYielding)
        return;
    // Cleared however the hook ends.
    struct Yielding {
        bool& flag;
        ~Yielding() { flag = false; }
    };
    scope->pYielding = true;
    const Yielding yielding { scope->pYielding };
    scope->pYieldHook();
}

bool BusyScope::Busy() { return gBusy.load(); }

std::function<void()> BusyScope::AtMostEvery(int milliseconds, std::function<void()> hook)
{
    QElapsedTimer since;
    since.start();
    // The clock restarts after the hook returns, so a slow hook's own time does not count.
    return [milliseconds, since, hook = std::move(hook)]() mutable {
        if (since.hasExpired(milliseconds)) {
            hook();
            since.restart();
        }
    };
}
