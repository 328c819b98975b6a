#pragma once

// quillory-build: builds a help book without a window, the way the project window's Export
// command does, or writes the whole book as one RTF file.
//
//   quillory-build [--target web|apple|chm] [--dest DIR] [--jobs N] [--yes] BOOK.zo5i
//   quillory-build --rtf FILE BOOK.zo5i
//
// Exit codes: 0 built without problems; 1 the book could not be opened or built (the reason on
// stderr); 2 the command line was not understood; 3 built, with problems in the error log.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace BuildCommand {

inline constexpr int kExitOK = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitProblems = 3;

struct Options {
    // "web", "apple", "chm", or empty for the book's own target.
    QString target;
    QString destination;
    QString rtfFile;
    // The folder of the library files; empty for the application's own "Library Files".
    QString libraryFolder;
    // Cores the pages are converted on; 0: one per core.
    int jobs = 0;
    bool yes = false;
    bool help = false;
    QString bookFile;
};

QString Usage();

// The options of the arguments (without the program name); nothing, with the reason in
// error, when they are not understood.
std::optional<Options> ParseArguments(const QStringList& arguments, QString& error);

// Runs the command: the summary, the error log and the Tidy messages go to out; steps,
// alerts, progress and the reason of a failure go to err. Returns the exit code.
int Run(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace BuildCommand
