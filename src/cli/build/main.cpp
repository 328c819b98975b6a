// quillory-build: builds a help book without a window. See BuildCommand.h.

#include "BuildCommand.h"
#include "platform/Allocator.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

// Hands BuildCommand::Run the arguments after the program name and returns its exit code. The
// database and allocator calls come before QCoreApplication, and both buffered streams are flushed
// before that code is returned.
int main(int argc, char** argv)
{
    Database::LeaveOutMemoryStatistics();
    Allocator::KeepSpareHeap();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const int code = BuildCommand::Run(arguments, out, err);
    out.flush();
    err.flush();
    return code;
}
