#include "update/ZVS_StackCleaner.h"

#include "foundation/CaughtStacks.h"
#include "foundation/RuntimeException.h"

#include <QRegularExpression>

#include <cstdlib>
#include <cxxabi.h>

namespace ZVS_StackCleaner {

namespace {

// The routines that start the program and run its event loop, below every handler.
bool IsStartupFrame(const QString& routine)
{
    static const QStringList exact = { QStringLiteral("_start"), QStringLiteral("main"),
        QStringLiteral("__libc_start_main"), QStringLiteral("__libc_start_call_main") };
    static const QStringList prefixes
        = { QStringLiteral("QCoreApplication::exec("), QStringLiteral("QGuiApplication::exec("),
              QStringLiteral("QApplication::exec("), QStringLiteral("QEventLoop::exec(") };
    if (exact.contains(routine))
        return true;
    for (const QString& prefix : prefixes) {
        if (routine.startsWith(prefix))
            return true;
    }
    return false;
}

// The frames of the exception's own making.
// The frames that record a stack, which say nothing of where the exception came from.
bool IsRecordingFrame(const QString& routine)
{
    return routine.startsWith(u"RuntimeException::RuntimeException(") || routine.startsWith(u"CaughtStacks::Record(")
        || routine.startsWith(u"UnhandledExceptions::Forward(");
}

QString Demangle(const QString& symbol)
{
    const QByteArray mangled = symbol.toLatin1();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
    const QString name = status == 0 && readable != nullptr ? QString::fromLatin1(readable) : symbol;
    std::free(readable);
    return name;
}

} // namespace

QString CleanMangledFunction(const QString& frame)
{
    // module(symbol+offset) [address], where symbol and offset may be missing.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([^(\s]*)\(([^+)]*)(?:\+(0x[0-9a-fA-F]+))?\))"));
    const QRegularExpressionMatch match = pattern.match(frame);
    if (!match.hasMatch())
        return {};
    const QString symbol = match.captured(2);
    if (symbol.isEmpty()) {
        // Only the file and the place in it: the file's name, without the folders it lies in.
        const QString module = match.captured(1).section(u'/', -1);
        const QString offset = match.captured(3);
        return module.isEmpty() ? QString() : offset.isEmpty() ? module : module + u'+' + offset;
    }
    const QString routine = Demangle(symbol);
    if (IsStartupFrame(routine) || IsRecordingFrame(routine))
        return {};
    return routine;
}

namespace {

QStringList CleanFrames(const QStringList& frames)
{
    QStringList lines;
    for (const QString& frame : frames) {
        const QString line = CleanMangledFunction(frame);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

} // namespace

QStringList CleanStack(const RuntimeException& exception) { return CleanFrames(exception.Stack()); }

QStringList CleanStack(const std::exception_ptr& exception) { return CleanFrames(CaughtStacks::Of(exception)); }

} // namespace ZVS_StackCleaner
