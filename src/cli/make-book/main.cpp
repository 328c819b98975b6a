// quillory-make-book DIR --pages N [--chapters C] [--seed S] [--title T]
//
// Writes a complete, realistic help book into DIR for tests, samples and benchmarks.

#include "BookGenerator.h"

#include "platform/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The caller picks the stream: help that was asked for goes to stdout with exit code 0, while a
// wrong command line prints the same text to stderr and ends with 2.
void Usage(QTextStream& err)
{
    err << "usage: quillory-make-book DIR --pages N [--chapters C] [--seed S] [--title T]\n"
           "  Writes a complete help book into DIR, which must be empty or missing: the settings\n"
           "  file and the placeholder library in DIR, the page files, the index database and\n"
           "  the images in DIR/pages. The book builds into DIR-site, beside DIR.\n"
           "  --pages N     pages besides the index page and the chapter pages (at least 1)\n"
           "  --chapters C  chapters holding the pages (default: about the square root of N)\n"
           "  --seed S      the book's seed; the same seed gives the same book (default 1)\n"
           "  --title T     the book's title (default \"Sample Help Book\")\n";
}

// Succeeds only when the whole text is a decimal number inside low..high, both ends included.
// "12x", an empty text and a number too big for qint64 fail in toLongLong. On failure *value keeps
// what it held, so callers must check the answer.
bool ReadNumber(const QString& text, qint64 low, qint64 high, qint64* value)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok || number < low || number > high)
        return false;
    *value = number;
    return true;
}

} // namespace

// Exit codes: 0 for a written book or for help, 1 when the work itself fails, 2 for a wrong
// command line. The arguments are checked in full before any folder is made.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillory-make-book"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    BookOptions options;
    bool pagesGiven = false;
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program's own name; left in, it would be taken for the book
    // folder.
    args.removeFirst();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == u"-h" || arg == u"--help") {
            Usage(out);
            return 0;
        }
        const bool takesValue = arg == u"--pages" || arg == u"--chapters" || arg == u"--seed" || arg == u"--title";
        if (takesValue) {
            if (i + 1 >= args.size()) {
                err << "quillory-make-book: " << arg << " needs a value\n";
                return 2;
            }
            // Stepping i here consumes the value, so it is never looked at as an option: "--title
            // -x" sets the title "-x".
            const QString value = args.at(++i);
            qint64 number = 0;
            if (arg == u"--title") {
                options.title = value;
            } else if (arg == u"--seed") {
                // The bounds are those of quint32, so the cast below loses nothing.
                if (!ReadNumber(value, 0, 0xFFFFFFFFLL, &number)) {
                    err << "quillory-make-book: the seed must be a whole number from 0 to 4294967295\n";
                    return 2;
                }
                options.seed = quint32(number);
            } else {
                // Pages and chapters share one range. The upper bound fits an int, which keeps the
                // casts below exact.
                if (!ReadNumber(value, 1, 1000000, &number)) {
                    err << "quillory-make-book: " << arg << " must be a whole number from 1 to 1000000\n";
                    return 2;
                }
                if (arg == u"--pages") {
                    options.pages = int(number);
                    pagesGiven = true;
                } else {
                    options.chapters = int(number);
                }
            }
        } else if (arg.startsWith(u'-')) {
            // Whatever starts with "-" ends up here unless it was matched above, so a folder with
            // such a name has to be written as "./-name".
            err << "quillory-make-book: unknown option " << arg << "\n";
            Usage(err);
            return 2;
        } else if (options.folder.isEmpty()) {
            options.folder = arg;
        } else {
            err << "quillory-make-book: only one book folder may be given\n";
            return 2;
        }
    }
    // Checked after the loop because the folder and the options may come in any order. The page
    // count has a flag of its own, so that leaving out --pages is noticed whatever options.pages
    // holds at the start.
    if (options.folder.isEmpty() || !pagesGiven) {
        Usage(err);
        return 2;
    }

    // The book model reads its defaults from the preferences and stores the ones it misses; a
    // store of our own keeps the user's preferences untouched.
    QTemporaryDir preferences;
    // The folder is deleted when the object goes out of scope. It is therefore a local of main,
    // alive until after the book is generated and the report printed.
    if (!preferences.isValid()) {
        err << "quillory-make-book: couldn't make a temporary folder\n";
        return 1;
    }
    // Has to come before Generate, which would otherwise run without the private store.
    Preferences::Load(QDir(preferences.path()).filePath(Preferences::FileName()));

    BookReport report;
    QString error;
    if (!BookGenerator::Generate(options, &report, &error)) {
        err << "quillory-make-book: " << error << "\n";
        return 1;
    }
    out << "Wrote " << report.pageFiles << " page files (" << report.links << " links, " << report.anchors
        << " anchors, " << report.images << " pictures)\n"
        << "Settings: " << report.settingsFile << "\n"
        << "Pages: " << report.sourceFolder << "\n"
        << "Database: " << report.databaseFile << "\n";
    // Its pages use the placeholders of the library written beside the settings file, which a
    // build reads only when told to.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quillory-build"));
    // A builder lying next to this program is named by its full path; otherwise the bare name is
    // printed, for the shell to find.
    const QString program = QFileInfo(beside).isExecutable() ? beside : QStringLiteral("quillory-build");
    // The command is only printed, never run. It is given the settings file's path from the
    // report.
    out << "Build it into " << BookGenerator::SiteFolderFor(options.folder) << " with:\n  "
        << BookGenerator::BuildCommand(program, options.folder, report.settingsFile) << "\n";
    return 0;
}
