/*
 * Records the call stack as texts when an exception is built, and keeps the message in two forms
 * so that what() can return plain bytes.
 */
#include "foundation/RuntimeException.h"

#include <cstdlib>
#include <execinfo.h>

namespace {

constexpr int kMaxFrames = 64;

} // namespace

QStringList RuntimeException::CurrentStack()
{
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    char** names = ::backtrace_symbols(frames, count);
    QStringList stack;
    if (names == nullptr)
        return stack;
    // The first frame is this function's.
    for (int i = 1; i < count; ++i)
        stack.append(QString::fromLocal8Bit(names[i]));
    // The array and its texts share one malloc block, so this single free releases them all.
    std::free(names);
    return stack;
}

RuntimeException::RuntimeException(const QString& message)
    : pStack(CurrentStack())
{
    SetMessage(message);
}

void RuntimeException::SetMessage(const QString& message)
{
    pMessage = message;
    pWhat = message.toStdString();
}
