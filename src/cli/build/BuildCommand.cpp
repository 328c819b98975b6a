#include "BuildCommand.h"

#include "export/BookBuild.h"
#include "export/ExportFolders.h"
#include "export/PagePool.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/HierList.h"
#include "model/HierListReader.h"
#include "model/LibraryStore.h"
#include "model/ModelContext.h"
#include "platform/Database.h"
#include "platform/Preferences.h"
#include "platform/Tidy.h"
#include "rtf/SaveRTFThread.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <future>
#include <memory>
#include <system_error>

namespace BuildCommand {

namespace {

const QString kProgram = QStringLiteral("quillory-build");
// More workers than this only cost memory and threads.
constexpr int kMaxJobs = 256;

// The console's answers: alerts go to stderr, the questions are answered by --yes (without it
// the first question stops the build), and there is no one to choose from a list, a file or a
// database, to type a text or to press a button of an alert. Each new progress step is printed
// once.
class ConsoleAnswers final : public UserPrompts, public Progress {
public:
    ConsoleAnswers(QTextStream& err, bool yes)
        : pErr(err)
        , pYes(yes)
    {
    }
    void myAlert(const QString& message, bool) override
    {
        pErr << kProgram << ": " << message << Qt::endl;
        lastAlert = message;
    }
    bool MyConfirm(const QString& message, bool) override { return Answer(message); }
    bool MyConfirmExplained(const QString& message, const QString& explanation, bool) override
    {
        return Answer(message + u' ' + explanation);
    }
    // Which button means yes is not known here, so --yes does not answer it.
    qint32 Alert(AlertTypes, const QString& message, const QString& explanation, const QString&, const QString&,
        const QString&) override
    {
        if (refusedQuestion.isEmpty())
            refusedQuestion = explanation.isEmpty() ? message : message + u' ' + explanation;
        return kNoButton;
    }
    QString ask(const QString&, const QString&, const QString&, qint32) override { return {}; }
    QString GlossaryAsk(const QString&, const QString&, const QString&, qint32) override { return {}; }
    // Nothing is closed away unsaved.
    SaveChoice AskSaveChanges(const QString&) override { return SaveChoice::Cancel; }
    qint32 ChooseFromList(const QString&, const QStringList&) override { return -1; }
    QString ChooseSaveFile(const QString&, const QString&) override { return {}; }
    QString DataIndexSearchInit(const QStringList&) override { return {}; }
    void Beep() override { }
    void ShowProgress(const QString& step, qint64, qint64, const QString&) override
    {
        // One line per kind of progress, not one per page.
        if (step.isEmpty() || step == pLastProgress)
            return;
        pLastProgress = step;
        pErr << "  " << step << Qt::endl;
    }

    QString refusedQuestion;
    QString lastAlert;

private:
    bool Answer(const QString& question)
    {
        if (pYes) {
            pErr << "  " << question << " Yes (--yes)" << Qt::endl;
            return true;
        }
        if (refusedQuestion.isEmpty())
            refusedQuestion = question;
        return false;
    }

    QTextStream& pErr;
    bool pYes;
    QString pLastProgress;
};

// Where the source folder was looked for: the folder the book holds, or the absolute and the
// relative form of the folder its settings file names when that was not found.
QStringList SourceLookedFor(const BookSettings& book)
{
    if (!book.SrcFolder().isEmpty())
        return { book.SrcFolder() };
    const BookSettings::FolderTried tried = book.Tried(BookSettings::Folder::Source);
    QStringList places;
    for (const QString& place : { tried.absolute, tried.relative }) {
        if (!place.isEmpty() && !places.contains(place))
            places.append(place);
    }
    return places;
}

int Fail(QTextStream& err, const QString& reason)
{
    err << kProgram << ": " << reason << Qt::endl;
    return kExitFailed;
}

// Lines of Tidy's messages, without the page id that heads each page's entry.
qint32 TidyMessageCount(const QStringList& entries)
{
    qint32 count = 0;
    for (const QString& entry : entries) {
        const QStringList lines = entry.split(u'\n', Qt::SkipEmptyParts);
        count += qMax(0, qint32(lines.size()) - 1);
    }
    return count;
}

int WriteRTF(const Options& options, ModelContext& context, const LibraryStore& library, ConsoleAnswers& console,
    QTextStream& out, QTextStream& err)
{
    const QString file = QFileInfo(options.rtfFile).absoluteFilePath();
    SaveRTFThread job(file,
        RTFExportSnapshot::Take(
            context, PlaceholderTableOf(library.PlaceholderDict), RTFExportOptions::FromPreferences()));
    job.SetProgress(&console);
    const SaveRTFResult result = job.Run();
    if (!result.ok)
        return Fail(err, result.message.isEmpty() ? QStringLiteral("The RTF file was not written.") : result.message);
    if (!result.problems.isEmpty()) {
        out << "Problems in the RTF file:" << Qt::endl;
        for (const QString& line : result.problems)
            out << "  " << line << Qt::endl;
    }
    out << "Wrote " << file << " (" << result.pagesWritten << " pages)" << Qt::endl;
    if (!result.problems.isEmpty()) {
        err << kProgram << ": the RTF file was written with " << result.problems.size()
            << " problem(s); see \"Problems in the RTF file\" above." << Qt::endl;
        return kExitProblems;
    }
    return kExitOK;
}

} // namespace

QString Usage()
{
    return QStringLiteral(
        "Usage: quillory-build [--target web|apple|chm] [--dest DIR] [--library DIR] [--jobs N] [--yes]\n"
        "                      BOOK.zo5i\n"
        "       quillory-build --rtf FILE BOOK.zo5i\n"
        "\n"
        "Builds the help book whose settings file is BOOK.zo5i, as the Export command does.\n"
        "\n"
        "  --target web|apple|chm  build for a Web browser, Apple Help Viewer or HTML Help\n"
        "                          instead of the book's own target\n"
        "  --dest DIR              build into DIR (made when missing) instead of the book's\n"
        "                          destination folder\n"
        "  --yes                   answer Yes to the build's questions (such as emptying the\n"
        "                          destination folder); without it a question stops the build\n"
        "  --library DIR           read the library files (placeholders, CSS definitions,\n"
        "                          quick styles) from DIR instead of the application's own\n"
        "  --jobs N                convert the pages on N cores (default: every core; 1 converts\n"
        "                          them one after another); the output is the same\n"
        "  --rtf FILE              write the whole book as one RTF file instead of building it\n"
        "  --help                  show this text\n"
        "\n"
        "Exit status: 0 built without problems, 1 the book could not be opened or built,\n"
        "2 bad arguments, 3 built with problems (listed under \"Errors encountered\", or for\n"
        "--rtf under \"Problems in the RTF file\").\n");
}

std::optional<Options> ParseArguments(const QStringList& arguments, QString& error)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const auto value = [&](QString& into) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                error = argument + QStringLiteral(" needs a value.");
                return false;
            }
            into = arguments.at(++i);
            return true;
        };
        if (argument == u"--help" || argument == u"-h") {
            options.help = true;
        } else if (argument == u"--yes" || argument == u"-y") {
            options.yes = true;
        } else if (argument == u"--target") {
            if (!value(options.target))
                return std::nullopt;
            options.target = options.target.toLower();
            if (options.target != u"web" && options.target != u"apple" && options.target != u"chm") {
                error = QStringLiteral("--target must be web, apple or chm.");
                return std::nullopt;
            }
        } else if (argument == u"--dest") {
            if (!value(options.destination))
                return std::nullopt;
        } else if (argument == u"--library") {
            if (!value(options.libraryFolder))
                return std::nullopt;
            if (!QFileInfo(options.libraryFolder).isDir()) {
                error = QStringLiteral("the library folder ") + options.libraryFolder
                    + QStringLiteral(" does not exist.");
                return std::nullopt;
            }
        } else if (argument == u"--jobs" || argument == u"-j") {
            QString count;
            if (!value(count))
                return std::nullopt;
            bool ok = false;
            options.jobs = count.toInt(&ok);
            if (!ok || options.jobs < 1 || options.jobs > kMaxJobs) {
                error = QStringLiteral("--jobs must be a whole number from 1 to ") + QString::number(kMaxJobs) + u'.';
                return std::nullopt;
            }
        } else if (argument == u"--rtf") {
            if (!value(options.rtfFile))
                return std::nullopt;
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            error = QStringLiteral("unknown option ") + argument + u'.';
            return std::nullopt;
        } else if (options.bookFile.isEmpty()) {
            options.bookFile = argument;
        } else {
            error = QStringLiteral("only one book can be built at a time.");
            return std::nullopt;
        }
    }
    if (options.help)
        return options;
    if (options.bookFile.isEmpty()) {
        error = QStringLiteral("no book settings file given.");
        return std::nullopt;
    }
    if (!options.rtfFile.isEmpty() && (!options.target.isEmpty() || !options.destination.isEmpty())) {
        error = QStringLiteral("--rtf writes an RTF file and takes neither --target nor --dest.");
        return std::nullopt;
    }
    return options;
}

int Run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QString error;
    const std::optional<Options> parsed = ParseArguments(arguments, error);
    if (!parsed) {
        err << kProgram << ": " << error << Qt::endl << Qt::endl << Usage();
        err.flush();
        return kExitUsage;
    }
    const Options& options = *parsed;
    if (options.help) {
        out << Usage();
        return kExitOK;
    }
    if (const QString problem = Preferences::LoadProblem(); !problem.isEmpty())
        err << kProgram << ": " << problem << Qt::endl;

    const QFileInfo bookInfo(options.bookFile);
    if (!bookInfo.isFile())
        return Fail(
            err, QStringLiteral("the book settings file ") + options.bookFile + QStringLiteral(" does not exist."));

    // The page workers' copies of libtidy are begun before the book is read, so that most are made
    // before the look at the page files starts its threads: loading a library rewrites pages of
    // this process, which interrupts every core running one of its threads.
    std::future<void> tidyCopies;
    const int jobs = options.jobs > 0 ? options.jobs : PageBuild::DefaultJobs();
    if (const int workers = PageBuild::WorkersFor(jobs); workers > 0 && options.rtfFile.isEmpty()) {
        try {
            tidyCopies = std::async(std::launch::async, [workers] { Tidy::PrepareCopies(workers); });
        } catch (const std::system_error&) {
        }
    }

    ConsoleAnswers console(err, options.yes);
    ModelContext context;
    context.prompts = &console;
    auto book = std::make_shared<BookSettings>(bookInfo.absoluteFilePath());
    if (!book->Read(context))
        return Fail(
            err, QStringLiteral("the book settings file ") + options.bookFile + QStringLiteral(" could not be read."));

    if (options.target == u"web")
        book->TargetForBuild(kWebTarget);
    else if (options.target == u"apple")
        book->TargetForBuild(kAppleTarget);
    else if (options.target == u"chm")
        book->TargetForBuild(kCHMTarget);

    // Checked here, before the database is opened: opening would make a database file in it.
    if (book->SrcFolder().isEmpty() || !QFileInfo(book->SrcFolder()).isDir()) {
        const QStringList places = SourceLookedFor(*book);
        const QString stored = book->Tried(BookSettings::Folder::Source).stored;
        if (places.isEmpty() && !stored.isEmpty())
            return Fail(err,
                QStringLiteral("the book's settings file holds \"") + stored
                    + QStringLiteral("\" as its source folder, which names no folder."));
        if (places.isEmpty())
            return Fail(err, QStringLiteral("the book's settings file names no source folder."));
        return Fail(err,
            QStringLiteral("the book's source folder does not exist; it was looked for at ")
                + places.join(QStringLiteral(" and at ")) + u'.');
    }
    if (book->DBFile().isEmpty() || !QFileInfo(book->DBFile()).isFile())
        return Fail(
            err, QStringLiteral("the book's index database ") + book->DBFile() + QStringLiteral(" does not exist."));
    // A build only reads the book: a database it cannot read is named and left as it is.
    if (const QString problem = DBManager::ReadProblem(book->DBFile()); !problem.isEmpty())
        return Fail(err,
            QStringLiteral("the book's index database ") + book->DBFile() + u' ' + problem
                + QStringLiteral("; it was left as it is, and nothing was built."));

    // A database this version has not yet written lacks the indexes every page's rows are read
    // through (a build of 10,000 pages then takes eight times as long, and one of 100,000
    // chapters hours); making them would change the book, so the build reads a copy that has
    // them. The messages still name the book's own file. Not for an RTF file, whose target is
    // checked against the book's own database.
    const QString bookDatabase = book->DBFile();
    QTemporaryDir scratch;
    if (options.rtfFile.isEmpty()) {
        Database probe;
        if (probe.ConnectReadOnly(bookDatabase) && !DBManager::HasIndexes(&probe)) {
            probe.Close();
            const QString copy = scratch.isValid() ? scratch.filePath(QStringLiteral("book.zodb")) : QString();
            if (!copy.isEmpty() && DBManager::CopyWithIndexes(bookDatabase, copy))
                book->DBFile(copy);
        }
    }
    // The book's own file is opened for reading only; a copy is the build's own.
    context.readOnlyBook = book->DBFile() == bookDatabase;

    HierList pageList(&context);
    if (!BookBuild::LoadPageTree(context, pageList, book)) {
        if (context.TreeTooDeep)
            return Fail(err,
                QStringLiteral("the book's page tree is nested deeper than ") + QString::number(kMaxTreeDepth)
                    + QStringLiteral(" levels; nothing was built."));
        if (!context.TreeIndexFound)
            return Fail(err,
                QStringLiteral("the index page \"") + book->IndexFileName
                    + QStringLiteral("\" was not found in the book's database ") + bookDatabase
                    + QStringLiteral("; nothing was built."));
        return Fail(err, QStringLiteral("the book's page tree could not be read from ") + bookDatabase + u'.');
    }

    auto library = std::make_shared<LibraryStore>();
    library->ReadLibraryFolder(
        options.libraryFolder.isEmpty() ? LibraryStore::ExistingLibraryFolder() : options.libraryFolder);
    for (const LibraryStore::ReadProblem& problem : library->Problems())
        err << kProgram << ": the library file " << problem.fileName << " was not read: " << problem.reason << Qt::endl;
    // Chapter and page names may hold placeholders; the contents show them expanded.
    BookBuild::UseLibraryPlaceholders(context, library);

    if (!options.rtfFile.isEmpty())
        return WriteRTF(options, context, *library, console, out, err);

    QString destination;
    if (!options.destination.isEmpty()) {
        destination = QFileInfo(options.destination).absoluteFilePath();
        // Refused before it is made: making it would already write where the build may not.
        if (const QString refusal = ExportFolders::RefusedDestination(destination); !refusal.isEmpty())
            return Fail(err, refusal);
        if (!QFileInfo(destination).isDir() && !QDir().mkpath(destination))
            return Fail(
                err, QStringLiteral("the destination folder ") + destination + QStringLiteral(" could not be made."));
    } else {
        // The book's own destination, as the window's Export does: found again, or made.
        ExportFolders::PrepareDestination(*book);
    }

    BuildBookParams params;
    params.book = book.get();
    params.model = &context;
    params.prompts = &console;
    params.progress = &console;
    params.library = library.get();
    params.destination = destination;
    params.quiet = true;
    params.jobs = jobs;
    params.onStep = [&err](const QString& step) { err << step << Qt::endl; };

    err << "Building \"" << book->Title() << "\" for " << book->Target() << Qt::endl;
    const ExportToHTMLResult result = BookBuild::BuildBook(params);

    if (!result.errorLog.isEmpty()) {
        out << "Errors encountered in HTML export." << Qt::endl;
        for (const QString& line : result.errorLog)
            out << "  " << line << Qt::endl;
    }
    if (!result.tidyMessages.isEmpty()) {
        out << "Tidy messages:" << Qt::endl;
        for (const QString& entry : result.tidyMessages) {
            for (const QString& line : entry.split(u'\n'))
                out << "  " << line << Qt::endl;
        }
    }

    using Status = ExportToHTMLResult::Status;
    if (result.status == Status::Declined) {
        return Fail(err,
            QStringLiteral("the build needs an answer to \"") + console.refusedQuestion
                + QStringLiteral("\"; run again with --yes to answer Yes."));
    }
    if (result.status != Status::Built) {
        // An alert that stopped the build has been printed already; it is the reason.
        if (!result.reason.isEmpty() && result.reason == console.lastAlert)
            return kExitFailed;
        return Fail(err, result.reason.isEmpty() ? QStringLiteral("the build stopped.") : result.reason);
    }

    out << "Built " << result.outputRoot << Qt::endl;
    out << "  pages written: " << result.pagesWritten << Qt::endl;
    if (!result.omitted.isEmpty())
        out << "  pages left out for this target: " << result.omitted.size() << Qt::endl;
    out << "  home page: " << result.homePage << Qt::endl;
    out << "  error log lines: " << result.errorLog.size() << Qt::endl;
    out << "  Tidy messages: " << TidyMessageCount(result.tidyMessages) << Qt::endl;
    if (!result.failures.isEmpty()) {
        for (const QString& failure : result.failures)
            err << kProgram << ": " << failure << Qt::endl;
        return Fail(err,
            QStringLiteral("the build finished with ") + QString::number(result.failures.size())
                + QStringLiteral(" problem(s)."));
    }
    if (!result.errorLog.isEmpty()) {
        err << kProgram << ": the book was built with " << result.errorLog.size()
            << " line(s) in the error log; see \"Errors encountered\" above." << Qt::endl;
        return kExitProblems;
    }
    return kExitOK;
}

} // namespace BuildCommand
