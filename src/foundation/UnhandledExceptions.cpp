/*
 * Keeps one process-wide handler under a mutex and hands it each exception after CaughtStacks has
 * recorded it.
 */
#include "foundation/UnhandledExceptions.h"

#include "foundation/CaughtStacks.h"
#include "foundation/Logging.h"

#include <mutex>

namespace UnhandledExceptions {

namespace {

std::mutex gMutex;
Handler gHandler;

} // namespace

void SetHandler(Handler handler)
{
    std::lock_guard lock(gMutex);
    gHandler = std::move(handler);
}

void Forward(const std::exception_ptr& exception)
{
    CaughtStacks::Record(exception);
    Handler handler;
    {
        // The copy lets the handler run unlocked, so it may call SetHandler without deadlocking.
        std::lock_guard lock(gMutex);
        handler = gHandler;
    }
    if (handler)
        handler(exception);
    else
        qCCritical(lcFoundation) << "A worker's exception went unhandled";
}

} // namespace UnhandledExceptions
