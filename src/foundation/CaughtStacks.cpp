/*
 * Keeps a short, mutex-guarded list that pairs exceptions with the stacks Record took for them,
 * for Of to search later. A RuntimeException bypasses the list both ways.
 */
#include "foundation/CaughtStacks.h"

#include "foundation/RuntimeException.h"

#include <mutex>
#include <utility>
#include <vector>

namespace CaughtStacks {

namespace {

// Only the last few are kept: a report is made at once, on the thread the exception reaches.
constexpr size_t kKept = 8;

std::mutex gMutex;
std::vector<std::pair<std::exception_ptr, QStringList>> gStacks;

const RuntimeException* AsRuntimeException(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const RuntimeException& error) {
        return &error;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void Record(const std::exception_ptr& exception)
{
    if (!exception || AsRuntimeException(exception) != nullptr)
        return;
    // Taken before the lock, so other threads do not wait for it.
    QStringList stack = RuntimeException::CurrentStack();
    std::lock_guard lock(gMutex);
    if (gStacks.size() >= kKept)
        gStacks.erase(gStacks.begin());
    gStacks.emplace_back(exception, std::move(stack));
}

QStringList Of(const std::exception_ptr& exception)
{
    if (!exception)
        return {};
    if (const RuntimeException* own = AsRuntimeException(exception))
        return own->Stack();
    std::lock_guard lock(gMutex);
    for (auto it = gStacks.crbegin(); it != gStacks.crend(); ++it) {
        // Equal pointers mean the same exception object, not the same type or text; the list's own
        // reference keeps that object alive, so its address cannot be reused.
        if (it->first == exception)
            return it->second;
    }
    return {};
}

} // namespace CaughtStacks
