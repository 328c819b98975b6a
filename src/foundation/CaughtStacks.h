#pragma once

// The stack of an exception that records none itself (a std::bad_alloc, a std::out_of_range):
// the routines active where it was caught, recorded by the catch block that hands it on, so that
// a bug report of it still shows where it happened.

#include <QStringList>

#include <exception>

namespace CaughtStacks {

// Call from the catch block: records the current stack for the exception, unless it is a
// RuntimeException, which carries the stack of its making. Safe from any thread.
void Record(const std::exception_ptr& exception);
// The exception's stack, innermost first, as the C library names the frames: a
// RuntimeException's own, else the one recorded when it was caught; empty when none was.
QStringList Of(const std::exception_ptr& exception);

} // namespace CaughtStacks
