#pragma once

// A long job (a build, a whole-book export) runs inside one busy scope. The scope holds the hook
// that lets the event loop run inside the job's long loops (a no-op in tests and quillory-build,
// events without user input in the application), and it refuses a second job while one runs, so
// that nothing the event loop delivers can start a build inside a running build.
//
// The guard is process-wide: one job at a time, whichever thread opens it, and a scope opened
// inside a running one (from a yield, or by a nested call) does not enter. The yield hook
// belongs to the thread that opened the scope: Yield() on any other thread does nothing, so a
// worker never runs the event loop of the thread that started it. While the hook runs, Yield()
// does nothing, so the event loop is never entered twice from one job.

#include <QtGlobal>

#include <functional>

class BusyScope {
public:
    explicit BusyScope(std::function<void()> yieldHook = {});
    ~BusyScope();
    Q_DISABLE_COPY_MOVE(BusyScope)

    // False when another scope was already entered: the caller must not start its job.
    bool Entered() const { return pEntered; }

    // Runs the yield hook of the scope entered on the calling thread; nothing when there is none.
    static void Yield();
    // Whether a scope is entered anywhere in the process.
    static bool Busy();
    // A hook that runs the given one only when at least the interval has passed since it last
    // ran (or since this was made): a loop that yields at every step, as find does at every hit,
    // then pays for the event loop's turns only as often as a window needs them.
    static std::function<void()> AtMostEvery(int milliseconds, std::function<void()> hook);

private:
    std::function<void()> pYieldHook;
    bool pEntered = false;
    bool pYielding = false;
};
