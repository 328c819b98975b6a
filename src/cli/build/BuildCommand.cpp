#include "BuildCommand.h"

#include "export/ExportToCHM.h"
#include "export/ExportToHTML.h"
#include "foundation/TextHelpers.h"
#include "html/ConvertContext.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/HierList.h"
#include "model/ModelContext.h"
#include "model/ProjectLoading.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/FilesAndFolders.h"
#include "platform/Preferences.h"
#include "rtf/SaveRTFThread.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace BuildCommand {

namespace {

const QString kProgram = QStringLiteral("quillory-build");

const QString kWebTarget = QStringLiteral("Web Browser");
const QString kAppleTarget = QStringLiteral("Apple Help Viewer");
const QString kCHMTarget = QStringLiteral("CHM (Windows HTML Viewer)");

// Alerts of the model (opening the book) go to stderr; there is no one to choose a database.
class ConsoleModelUI : public ModelUI {
public:
    explicit ConsoleModelUI(QTextStream& err)
        : err(err)
    {
    }
    void myAlert(const QString& message, bool) override { err << kProgram << ": " << message << Qt::endl; }
    QString DataIndexSearchInit(const QStringList&) override { return {}; }

private:
    QTextStream& err;
};

// The build's questions are answered by --yes; without it the first question stops the build.
class ConsoleExportUI : public ExportUI {
public:
    ConsoleExportUI(QTextStream& err, bool yes)
        : err(err)
        , yes(yes)
    {
    }
    void myAlert(const QString& message, bool) override
    {
        err << kProgram << ": " << message << Qt::endl;
        lastAlert = message;
    }
    bool MyConfirm(const QString& message, bool) override { return Answer(message); }
    bool MyConfirmExplained(const QString& message, const QString& explanation, bool) override
    {
        return Answer(message + u' ' + explanation);
    }
    void ShowProgress(double, const QString& message) override
    {
        // One line per kind of progress, not one per page.
        if (message.isEmpty() || message == lastProgress)
            return;
        lastProgress = message;
        err << "  " << message << Qt::endl;
    }

    QString refusedQuestion;
    QString lastAlert;

private:
    bool Answer(const QString& question)
    {
        if (yes) {
            err << "  " << question << " Yes (--yes)" << Qt::endl;
            return true;
        }
        if (refusedQuestion.isEmpty())
            refusedQuestion = question;
        return false;
    }

    QTextStream& err;
    bool yes;
    QString lastProgress;
};

// The application's libraries, read the way the application reads them at start-up; a library
// that was never saved is simply empty.
struct Libraries {
    Placeholders::Dict placeholders;
    CSSDefinitionDict css;
    OrderedDict<QString, std::shared_ptr<StyleDef>> quickStyles;

    void Read(const QString& libraryFolder, QTextStream& err)
    {
        const QString folder = libraryFolder.isEmpty() ? LibraryFolder() : libraryFolder;
        if (folder.isEmpty())
            return;
        for (const auto& item :
            ReadItems(folder, QStringLiteral("ZOV Placeholders.xml"), DictionaryItemXMLDoc::kPlaceholder, err)) {
            if (auto entry = std::dynamic_pointer_cast<GlossaryEntry>(item))
                placeholders.SetValue(entry->KeyName(), entry);
        }
        for (const auto& item :
            ReadItems(folder, QStringLiteral("ZOV CSS Definitions.xml"), DictionaryItemXMLDoc::kCSSDefinitions, err)) {
            if (auto definition = std::dynamic_pointer_cast<UserDefCSS>(item))
                css.SetValue(definition->KeyName(), definition);
        }
        QString styles = QStringLiteral("ZOV QuickStyles.xml");
        if (!QFileInfo::exists(QDir(folder).filePath(styles)))
            styles = QStringLiteral("ZOV Named Styles.xml");
        for (const auto& item : ReadItems(folder, styles, DictionaryItemXMLDoc::kQuickStyle, err)) {
            if (auto style = std::dynamic_pointer_cast<StyleDef>(item))
                quickStyles.SetValue(style->KeyName(), style);
        }
        // The built-in quick style is never stored; the application makes it from the defaults.
        auto standard
            = std::make_shared<StyleDef>(Preferences::StringValue(QStringLiteral("defaultTextFont"), QString()),
                Preferences::IntegerValue(QStringLiteral("defaultTextSize"), 0));
        standard->StyleName = QStringLiteral("Default style");
        standard->UseBaseFont = true;
        standard->UseBaseSize = true;
        if (!quickStyles.HasKey(standard->StyleName))
            quickStyles.SetValue(standard->StyleName, standard);
    }

    // The support folder's "Library Files", without making it: a command-line build leaves the
    // user's folders as they are.
    static QString LibraryFolder()
    {
        const QString folder = Utilities::UserAppSupportFolder() + u'/'
            + QString::fromUtf16(Preferences::kBundleIdentifier) + QStringLiteral("/Library Files");
        return QFileInfo(folder).isDir() ? folder : QString();
    }

    static QList<DictionaryItemXMLDoc::ItemPtr> ReadItems(
        const QString& folder, const QString& name, const QString& kind, QTextStream& err)
    {
        DictionaryItemXMLDoc doc(QDir(folder).filePath(name), kind);
        doc.Read();
        if (!doc.isValid && doc.Status() != DictionaryItemXMLDoc::ReadStatus::Missing && !doc.Problem().isEmpty())
            err << kProgram << ": the library file " << name << " was not read: " << doc.Problem() << Qt::endl;
        return doc.items;
    }
};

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

int WriteRTF(
    const Options& options, ModelContext& context, const Libraries& libraries, QTextStream& out, QTextStream& err)
{
    RTFPlaceholderTable placeholders;
    for (int i = 0; i < libraries.placeholders.Count(); ++i) {
        if (const auto& entry = libraries.placeholders.ValueAt(i))
            placeholders.SetValue(entry->KeyName(), PlaceholderTextOf(*entry));
    }
    const QString file = QFileInfo(options.rtfFile).absoluteFilePath();
    SaveRTFThread job(file, RTFExportSnapshot::Take(context, placeholders, RTFExportOptions::FromPreferences()));
    QString lastStep;
    job.SetProgress([&err, &lastStep](const QString& step, qint64, qint64) {
        if (!step.isEmpty() && step != lastStep)
            err << "  " << step << Qt::endl;
        lastStep = step;
    });
    const SaveRTFResult result = job.Run();
    if (!result.ok)
        return Fail(err, result.message.isEmpty() ? QStringLiteral("The RTF file was not written.") : result.message);
    out << "Wrote " << file << " (" << result.pagesWritten << " pages)" << Qt::endl;
    return kExitOK;
}

} // namespace

QString Usage()
{
    return QStringLiteral(
        "Usage: quillory-build [--target web|apple|chm] [--dest DIR] [--library DIR] [--yes] BOOK.zo5i\n"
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
        "  --rtf FILE              write the whole book as one RTF file instead of building it\n"
        "  --help                  show this text\n"
        "\n"
        "Exit status: 0 built, 1 the book could not be opened or built, 2 bad arguments.\n");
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

    const QFileInfo bookInfo(options.bookFile);
    if (!bookInfo.isFile())
        return Fail(
            err, QStringLiteral("the book settings file ") + options.bookFile + QStringLiteral(" does not exist."));

    ConsoleModelUI modelUI(err);
    ModelContext context;
    context.ui = &modelUI;
    auto book = std::make_shared<BookSettings>(bookInfo.absoluteFilePath());
    if (!book->Read(context))
        return Fail(
            err, QStringLiteral("the book settings file ") + options.bookFile + QStringLiteral(" could not be read."));

    if (options.target == u"web")
        book->Target(kWebTarget);
    else if (options.target == u"apple")
        book->Target(kAppleTarget);
    else if (options.target == u"chm")
        book->Target(kCHMTarget);

    // Checked here, before the database is opened: opening would make a database file in it.
    if (book->SrcFolder().isEmpty() || !QFileInfo(book->SrcFolder()).isDir())
        return Fail(
            err, QStringLiteral("the book's source folder ") + book->SrcFolder() + QStringLiteral(" does not exist."));
    if (book->DBFile().isEmpty() || !QFileInfo(book->DBFile()).isFile())
        return Fail(
            err, QStringLiteral("the book's index database ") + book->DBFile() + QStringLiteral(" does not exist."));

    context.CurrentBook = book;
    context.SourceFolder = book->SrcFolder();
    HierList pageList(&context);
    ProjectLoading::ConnectPageList(context, pageList);
    if (ProjectLoading::ReadIndex(context, book.get()) != ProjectLoading::kReadIndexDone || !context.BookRef)
        return Fail(err, QStringLiteral("the book's page tree could not be read from ") + book->DBFile() + u'.');
    // The window's cache holds what its list has shown; a build without a list knows every node.
    QList<FolderRefPtr> nodes;
    context.BookRef->HierarchyRefs(nodes);
    context.RefDict.Clear();
    for (const FolderRefPtr& node : nodes)
        context.RefDict.SetValue(node->id, node);

    Libraries libraries;
    libraries.Read(options.libraryFolder, err);
    // Chapter and page names may hold placeholders; the contents show them expanded.
    context.expandPlaceholders = [&libraries](const QString& text, const BookSettings&) {
        return Placeholders::ExpandNamePlaceholders(text, &libraries.placeholders);
    };

    if (!options.rtfFile.isEmpty())
        return WriteRTF(options, context, libraries, out, err);

    QString destination;
    if (!options.destination.isEmpty()) {
        destination = QFileInfo(options.destination).absoluteFilePath();
        if (!QFileInfo(destination).isDir() && !QDir().mkpath(destination))
            return Fail(
                err, QStringLiteral("the destination folder ") + destination + QStringLiteral(" could not be made."));
    }

    ConsoleExportUI ui(err, options.yes);
    ExportToHTMLParams params;
    params.book = book.get();
    params.model = &context;
    params.ui = &ui;
    params.destination = destination;
    params.placeholders = &libraries.placeholders;
    params.cssDict = &libraries.css;
    params.quickStyle = [&libraries](const QString& name) { return libraries.quickStyles.Lookup(name, nullptr); };
    params.quiet = true;
    params.onStep = [&err](const QString& step) { err << step << Qt::endl; };

    const bool chm = Text::Contains(book->Target(), QStringLiteral("chm"));
    err << "Building \"" << book->Title() << "\" for " << book->Target() << Qt::endl;
    const ExportToHTMLResult result = chm ? ExportToCHM::ExportToCHM(params) : ExportToHTML::ExportToHTML(params);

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
            QStringLiteral("the build needs an answer to \"") + ui.refusedQuestion
                + QStringLiteral("\"; run again with --yes to answer Yes."));
    }
    if (result.status != Status::Built) {
        // An alert that stopped the build has been printed already; it is the reason.
        if (!result.reason.isEmpty() && result.reason == ui.lastAlert)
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
    return kExitOK;
}

} // namespace BuildCommand
