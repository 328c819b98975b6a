// Times the library files on a large placeholder library: a file of 1,200,000 placeholders (about
// 63 MB, under the library's bound) read at the start as the application reads its library folder,
// the same file read again as a book's default set, and the library written back as the quit
// writes it. Prints each step's time and the process's peak memory against the file's size.
// Usage: quillory-library-files-bench [entries]. Not part of the test run.

#include "model/BookSettings.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// A size of the process from /proc/self/status, in MB: VmHWM (the peak so far) or VmRSS (now).
double StatusMB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

double PeakMB() { return StatusMB("VmHWM:"); }
double NowMB() { return StatusMB("VmRSS:"); }

double Millis(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The placeholders "P0000000" ... with short texts, 55 bytes an entry.
bool WritePlaceholders(const QString& file, int entries)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk = "<?xml version=\"1.0\"?>\n<root kind=\"Placeholder\">\n";
    for (int i = 0; i < entries; ++i) {
        const QByteArray number = QByteArray::number(i).rightJustified(7, '0');
        chunk += "<glossaryentry abbrev=\"P" + number + "\" fullText=\"T" + number + "\"/>\n";
        if (chunk.size() > (1 << 20)) {
            out.write(chunk);
            chunk.clear();
        }
    }
    chunk += "</root>\n";
    return out.write(chunk) == chunk.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 1200000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString folder = dir.filePath(QStringLiteral("Library Files"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(LibraryStore::kPlaceholdersFile);
    if (!WritePlaceholders(file, entries))
        return 1;
    const QString set
        = LibrarySets::SetFilePath(LibrarySets::GetSetFolder(folder, LibrarySets::kPlaceholder), QStringLiteral("Big"));
    QFile::copy(file, set);
    const double fileMB = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
    const double baseMB = PeakMB();
    std::printf("%d placeholders, %.1f MB; %.0f MB in use before reading\n", entries, fileMB, baseMB);

    LibraryStore library;
    QElapsedTimer clock;
    clock.start();
    library.ReadLibraryFolder(folder);
    const double read = Millis(clock);
    const double readPeak = PeakMB();
    std::printf("start-up reading: %.0f ms, peak %.0f MB (%.1f times the file), %.0f MB held after\n", read, readPeak,
        (readPeak - baseMB) / fileMB, NowMB());

    BookSettings book;
    book.PlaceholdersSet = QStringLiteral("Big");
    clock.restart();
    LibrarySets::LoadBookSets(library, folder, book);
    const double loaded = Millis(clock);
    const double setPeak = PeakMB();
    std::printf("book's set: %.0f ms, peak %.0f MB (%.1f times the file), %.0f MB held after\n", loaded, setPeak,
        (setPeak - baseMB) / fileMB, NowMB());

    clock.restart();
    const QList<LibraryStore::WriteProblem> problems = library.WriteLibraryFolder(folder);
    const double written = Millis(clock);
    const double writePeak = PeakMB();
    std::printf("quit writing: %.0f ms, peak %.0f MB (%.1f times the file)\n", written, writePeak,
        (writePeak - baseMB) / fileMB);
    // What the quit could not write, such as a file that would pass the bound in the written form.
    for (const LibraryStore::WriteProblem& problem : problems)
        std::printf("  %s\n", qPrintable(problem.message));
    if (library.PlaceholderDict.Count() < entries) {
        std::printf("FAIL: %d placeholders held\n", library.PlaceholderDict.Count());
        return 1;
    }
    return 0;
}
