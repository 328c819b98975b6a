#include "update/ZVS_StackCleaner.h"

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
bool IsRecordingFrame(const QString& routine) { return routine.startsWith(u"RuntimeException::RuntimeException("); }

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

QStringList CleanStack(const RuntimeException& exception)
{
    QStringList lines;
    for (const QString& frame : exception.Stack()) {
        const QString line = CleanMangledFunction(frame);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QStringList CleanStack(const std::exception_ptr& exception)
{
    if (!exception)
        return {};
    try {
        std::rethrow_exception(exception);
    } catch (const RuntimeException& error) {
        return CleanStack(error);
    } catch (...) {
        return {};
    }
}

} // namespace ZVS_StackCleaner
