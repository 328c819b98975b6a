#pragma once

// Turns the stack an exception recorded into lines a person can read: each frame's routine,
// demangled, without the frames of the program's start-up and without the folders of the files
// it ran from.

#include <QString>
#include <QStringList>

#include <exception>

class RuntimeException;

namespace ZVS_StackCleaner {

// The cleaned lines of the exception's stack, innermost first; empty when it recorded none.
QStringList CleanStack(const RuntimeException& exception);
QStringList CleanStack(const std::exception_ptr& exception);
// One frame text (as backtrace_symbols writes it) to one line; the empty text for a start-up
// frame or a text that is no frame.
QString CleanMangledFunction(const QString& frame);

} // namespace ZVS_StackCleaner
