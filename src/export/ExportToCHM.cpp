#include "export/ExportToCHM.h"

#include "export/CHMContents.h"
#include "export/CHMIndex.h"
#include "export/CHMProject.h"
#include "export/ContentsStyles.h"
#include "export/ExportRun.h"
#include "export/IndexPage.h"
#include "export/MSLocaleTable.h"
#include "foundation/TextHelpers.h"
#include "html/HTMLUtils.h"
#include "html/PageRendering.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "platform/FilesAndFolders.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ExportToCHM {

namespace {

using Status = ExportToCHMResult::Status;

const QString kNoProjectWindow
    = QStringLiteral("Quillory cannot proceed with this operation while the winMain window is hidden.");

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// The child of folder whose name equals name ignoring case; empty when there is none.
QString ChildIgnoringCase(const QString& folder, const QString& name)
{
    const QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& child : names) {
        if (Text::Equals(child, name))
            return QDir(folder).filePath(child);
    }
    return {};
}

class Build : private ExportRun {
public:
    Build(const ExportToCHMParams& params, const MSLocaleTable& locales)
        : ExportRun(params)
        , book(*params.book)
        , locales(locales)
    {
    }

    ExportToCHMResult Run();

private:
    bool Check();
    bool PrepareOutput();
    void Finish();

    BookSettings& book;
    const MSLocaleTable& locales;

    HTMLUtils::RunState run;
    ConvertContext ctx;
    QList<qint32> omitted;
    QString output;
    QString pageFolder;
};

bool Build::Check()
{
    Step(ExportToHTML::kStepCheck);
    if (p.model == nullptr) {
        StopWithAlert(kNoProjectWindow);
        return false;
    }
    if (!IsFolder(book.SrcFolder())) {
        StopWithAlert(QStringLiteral("There is a problem accessing the Help System folder."));
        return false;
    }
    if (!IsFolder(book.DestFolder())) {
        StopWithAlert(QStringLiteral("You did not select a valid destination folder."));
        return false;
    }
    return true;
}

bool Build::PrepareOutput()
{
    Step(ExportToHTML::kStepOutput);
    output = book.DestFolder();
    if (book.exportForLocalization) {
        output = ExportFolders::CreateTargetSubFolder(book.baselanguage, output, ui);
        if (output.isEmpty()) {
            StopWithAlert(QStringLiteral("There was a problem creating a \"") + book.baselanguage
                + QStringLiteral("\" sub-folder."));
            return false;
        }
    }
    if (!IsFolder(output)) {
        ui.ShowProgress(0, QString());
        Stop(QStringLiteral("The output folder ") + output + QStringLiteral(" does not exist."));
        return false;
    }
    result.outputRoot = output;

    Step(ExportToHTML::kStepEmpty);
    if (!ExportFolders::DeleteDestFolderCheck(output, book.SrcFolder(), book.File(), book.ImageFolder, ui)) {
        Stop();
        return false;
    }
    if (!ui.MyConfirm(QStringLiteral("Quillory needs to delete files and folders in the destination folder. Do you "
                                     "want to proceed?"),
            false)) {
        result.status = Status::Declined;
        result.reason = QStringLiteral("The destination folder was not emptied, so nothing was built.");
        return false;
    }
    // Only now that the writer agreed: the translation run's folder is theirs until then.
    const QString leftover
        = ChildIgnoringCase(book.DestFolder(), QString::fromUtf16(ExportFolders::kTranslationBaseFolder));
    if (!leftover.isEmpty())
        ExportFolders::DeleteFolder(leftover, true, [this] { ui.Yield(); });
    ExportFolders::CleanFolderContents(output, false);

    const QString html = SafeFiles::SafeChildPath(output, QStringLiteral("html"));
    if (!html.isEmpty())
        Globals::GetAssuredFolder(html);
    if (!IsFolder(html)) {
        StopWithAlert(QStringLiteral("There was a problem creating an HTML folder"));
        return false;
    }
    pageFolder = html;
    // An earlier build's files that the cleaning leaves, the compiled help file among them.
    for (const QString& name :
        { QString::fromUtf16(CHMContents::kContentsFile), QString::fromUtf16(CHMIndex::kIndexFile),
            CHMProject::ProjectFileName(book), CHMProject::CompiledFileName(book) }) {
        const QString file = SafeFiles::SafeChildPath(output, name);
        if (!file.isEmpty() && QFileInfo(file).isFile())
            QFile::remove(file);
    }
    return true;
}

void Build::Finish()
{
    result.errorLog = run.HTMLErrorLogStr;
    result.tidyMessages = run.TidyErrors;
    result.omitted = omitted;
}

ExportToCHMResult Build::Run()
{
    if (!Check() || Cancelled())
        return result;
    omitted.clear();
    if (!PrepareOutput() || Cancelled())
        return result;

    run.BeginBuild(true);
    run.HTMLErrorLogStr += p.model->TreeProblems;
    ctx = PageContext(run, omitted, book);
    ui.ShowProgress(0, QStringLiteral("Exporting..."));

    Step(kStepContents);
    CHMRun contents { ctx, ui, locales, p.convert, p.cancel, {} };
    bool hasCaption = false;
    QStringList files;
    const bool contentsWritten = CHMContents::SaveCHMContents(contents, pageFolder, book, hasCaption, &files);
    result.pagesWritten = qint32(files.size());
    if (Cancelled()) {
        Finish();
        return result;
    }
    if (!contentsWritten) {
        StopWithAlert(QStringLiteral("There was a problem saving content files."));
        ui.ShowProgress(0, QString());
        Finish();
        return result;
    }

    Step(ExportToHTML::kStepStyles);
    if (!ContentsStyles::SaveStylesToCSSFile(run, pageFolder, book, hasCaption, false))
        Fail(QStringLiteral("There was a problem saving the CSS file."), true);

    Step(kStepDefaultPage);
    IndexPage::IndexPageRun index;
    index.model = p.model;
    index.run = &run;
    index.convert = [this](const FolderRefPtr& page, BookSettings& pageBook) {
        return p.convert ? p.convert(page, pageBook, ctx) : PageRendering::ConvertToHTML(page, pageBook, true, ctx);
    };
    if (!CHMIndex::SaveCHMDefaultFile(pageFolder, book, IndexPage::GetIndexPageSource(index, book)))
        Fail(QStringLiteral("There was a problem saving the default file."), true);
    else
        result.homePage = QDir(pageFolder).filePath(QString::fromUtf16(CHMIndex::kDefaultFile));

    if (book.HasCHMIndex) {
        Step(kStepKeywordIndex);
        if (!CHMIndex::SaveCHMIndexFile(pageFolder))
            Fail(QStringLiteral("There was a problem saving the help index file."), true);
    }

    result.status = Status::Built;
    Finish();

    const QStringList errorReport = ExportToHTML::ErrorReportLines(run.HTMLErrorLogStr);
    if (!errorReport.isEmpty() && p.showReport)
        p.showReport(errorReport, ExportToHTML::ErrorReportTitle());
    if (!p.quiet) {
        const QStringList tidyReport = ExportToHTML::TidyReportLines(run.TidyErrors);
        if (!tidyReport.isEmpty() && p.showReport)
            p.showReport(tidyReport, ExportToHTML::TidyReportTitle());
        ui.myAlert(DoneMessage(book), false);
    }
    ui.ShowProgress(0, QString());
    return result;
}

} // namespace

QString DoneMessage(const BookSettings& book)
{
    return QStringLiteral("Done saving HTML files. You may now open \"") + CHMProject::FileStem(book.Title())
        + QStringLiteral(" HHP\" File with HTML Help Workshop and create a compressed help file.");
}

ExportToCHMResult ExportToCHM(const ExportToCHMParams& params, const MSLocaleTable* locales)
{
    if (params.book == nullptr || params.ui == nullptr) {
        if (params.ui != nullptr)
            params.ui->Beep();
        ExportToCHMResult result;
        result.reason = QStringLiteral("There is no book to build.");
        return result;
    }
    MSLocaleTable loaded;
    if (locales == nullptr) {
        loaded = MSLocaleTable::Load(Globals::ResourcesFolder());
        locales = &loaded;
    }
    ExportDestinationOverride destination(*params.book, params.destination);
    Build build(params, *locales);
    return build.Run();
}

} // namespace ExportToCHM
