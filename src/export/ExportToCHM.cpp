/*
 * Turns one book into the files a help compiler reads, by running a CHMBuild from the first check
 * to the closing message and handing back its result. The steps share the members of that object:
 * pRun gathers the error log and Tidy messages, pOmitted the pages left out, and pCtx points at
 * both for the page converter. Each step relies on what earlier ones set, so their order matters.
 * A step ends the build through Stop or StopWithAlert, or notes a failure through Fail and lets it
 * go on.
 */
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

using CHMStatus = ExportToCHMResult::Status;

const QString kCHMNoProjectWindow
    = QStringLiteral("Quillory cannot proceed with this operation while the project window is hidden.");

bool IsCHMFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// The base is private so that callers reach only Run and KeepBuildRecord. The base and this class
// keep references to the parameters, the book and the locale table, so these must outlive the
// build.
class CHMBuild : private ExportRun {
public:
    using ExportRun::KeepBuildRecord;

    CHMBuild(const ExportToCHMParams& params, const MSLocaleTable& locales)
        : ExportRun(params)
        , pBook(*params.book)
        , pLocales(locales)
    {
        // The order must match the one in Run, because PartlyWrittenMessage lists what is missing
        // from the current step on. A cancel during kStepContents names all four entries; so does
        // one right after the emptying, a step that is not in this list.
        WritingSteps({ { kStepContents, u"the pages and the contents" },
            { ExportToHTML::kStepStyles, u"the style sheet" }, { kStepDefaultPage, u"the default page" },
            { kStepKeywordIndex, u"the keyword index and the project file" } });
    }

    ExportToCHMResult Run();

private:
    bool Check();
    bool PrepareOutput();
    void Finish();

    BookSettings& pBook;
    const MSLocaleTable& pLocales;

    HTMLUtils::RunState pRun;
    ConvertContext pCtx;
    OmittedPages pOmitted;
    QString pOutput;
    QString pPageFolder;
};

// Runs before anything in the destination is touched. Run later dereferences pParams.model without
// asking again, so the null check must stay ahead of it.
bool CHMBuild::Check()
{
    Step(ExportToHTML::kStepCheck);
    if (pParams.model == nullptr) {
        StopWithAlert(kCHMNoProjectWindow);
        return false;
    }
    if (!IsCHMFolder(pBook.SrcFolder())) {
        StopWithAlert(QStringLiteral("There is a problem accessing the Help System folder."));
        return false;
    }
    if (!IsCHMFolder(pDest)) {
        StopWithAlert(QStringLiteral("You did not select a valid destination folder."));
        return false;
    }
    return true;
}

// Sets pOutput and, only when it returns true, pPageFolder. On false the result already holds its
// status and reason, so the caller just returns it.
bool CHMBuild::PrepareOutput()
{
    Step(ExportToHTML::kStepOutput);
    pOutput = pDest;
    if (pBook.exportForLocalization) {
        pOutput = ExportFolders::CreateTargetSubFolder(pBook.baselanguage, pOutput, pUI, pProgress);
        if (pOutput.isEmpty()) {
            StopWithAlert(QStringLiteral("There was a problem creating a \"") + pBook.baselanguage
                + QStringLiteral("\" sub-folder."));
            return false;
        }
    }
    // Covers the sub-folder as well as the plain destination. Stop shows no alert here, so the
    // reason reaches the caller through the result alone.
    if (!IsCHMFolder(pOutput)) {
        pProgress.EndProgress();
        Stop(QStringLiteral("The output folder ") + pOutput + QStringLiteral(" does not exist."));
        return false;
    }
    pResult.outputRoot = pOutput;

    Step(ExportToHTML::kStepEmpty);
    // An earlier build's files that the cleaning leaves, the compiled help file among them.
    QStringList earlierFiles;
    // The list has to be made before the emptying, which takes it as an argument. A name for which
    // SafeChildPath gives no path is passed over, as is one with no file behind it.
    for (const QString& name :
        { QString::fromUtf16(CHMContents::kContentsFile), QString::fromUtf16(CHMIndex::kIndexFile),
            CHMProject::ProjectFileName(pBook), CHMProject::CompiledFileName(pBook) }) {
        const QString file = SafeFiles::SafeChildPath(pOutput, name);
        if (!file.isEmpty() && QFileInfo(file).isFile())
            earlierFiles.append(file);
    }
    // False has two meanings: the user said No, told by pUI.declined, or the emptying failed. In
    // the second case Stop has no text of its own and takes the last alert as the reason.
    if (!EmptyOutput(pBook, pOutput, earlierFiles)) {
        if (pUI.declined) {
            pResult.status = CHMStatus::Declined;
            pResult.reason = QStringLiteral("The destination folder was not emptied, so nothing was built.");
        } else {
            Stop();
        }
        return false;
    }
    ExportFolders::RemoveWriteTemporaries(pOutput, pOutput);

    const QString html = SafeFiles::SafeChildPath(pOutput, QStringLiteral("html"));
    if (!html.isEmpty())
        Globals::GetAssuredFolder(html);
    // Also catches an empty path, for which no folder was asked.
    if (!IsCHMFolder(html)) {
        StopWithAlert(QStringLiteral("There was a problem creating an HTML folder"));
        return false;
    }
    pPageFolder = html;
    return true;
}

// Called on each way out of Run after the pages were converted, once the log has its last lines.
// Unreadable pages are taken out of the omitted list: with 4, 9 and 12 omitted and 9 unreadable,
// the result names 4 and 12.
void CHMBuild::Finish()
{
    pResult.errorLog = pRun.HTMLErrorLogStr;
    pResult.tidyMessages = pRun.TidyErrors;
    pResult.omitted = TargetOmitted(pRun, pOmitted);
}

ExportToCHMResult CHMBuild::Run()
{
    // Cancelled is not asked after a failed check, so the status and reason of the stop are not
    // overwritten.
    if (!Check() || Cancelled())
        return pResult;
    pOmitted.clear();
    if (!PrepareOutput() || Cancelled())
        return pResult;

    pRun.BeginBuild(true);
    pRun.HTMLErrorLogStr += pParams.notes;
    pRun.HTMLErrorLogStr += pParams.model->TreeProblems;
    if (HTMLUtils::PagesLeaveUTF16(pBook))
        pRun.HTMLErrorLogStr.append(HTMLUtils::kPagesLeaveUTF16Note);
    pCtx = PageContext(pRun, pOmitted, pBook);
    // Must come before the page loop, so that the contents and links made there already know the
    // left-out pages. pCtx sees the additions because it holds the address of pOmitted.
    LeaveOutPages(pRun, pOmitted, pBook, pCtx);
    WaitForTidyCopies();
    pProgress.ShowProgress(QStringLiteral("Exporting..."), 0, 0, QString());

    Step(kStepContents);
    ReadLinksBesideThePages();
    CHMRun contents { pCtx, pUI, pProgress, pLocales, pParams.convert, pParams.cancel, {} };
    contents.jobs = pParams.jobs;
    bool hasCaption = false;
    QStringList files;
    const bool contentsWritten = CHMContents::SaveCHMContents(contents, pPageFolder, pBook, hasCaption, &files);
    UnloadTidyCopiesBeside();
    // Set before Cancelled is asked, because the message for a partly written destination quotes
    // this number.
    pResult.pagesWritten = qint32(files.size());
    // Asked before contentsWritten is looked at, so a save cut short by a cancel is reported as
    // cancelled and not as a failed save. Run does not ask again after this.
    if (Cancelled()) {
        Finish();
        return pResult;
    }
    // Comes before the failure check so that the log of a stopped build has these lines too.
    LogLinksToLeftOutPages(pRun, pOmitted);
    if (!contentsWritten) {
        StopWithAlert(QStringLiteral("There was a problem saving content files."));
        pProgress.EndProgress();
        Finish();
        return pResult;
    }

    Step(ExportToHTML::kStepStyles);
    if (!ContentsStyles::SaveStylesToCSSFile(pRun, pPageFolder, pBook, hasCaption, false))
        Fail(QStringLiteral("There was a problem saving the CSS file."), true);

    Step(kStepDefaultPage);
    IndexPage::IndexPageRun index;
    index.model = pParams.model;
    index.run = &pRun;
    ExportImageDict homeImages;
    index.images = &homeImages;
    // Uses the same pCtx as the other pages, so problems met here land in the same log. A
    // converter given by the caller takes precedence.
    index.convert = [this](const FolderRefPtr& page, BookSettings& pageBook) {
        return pParams.convert ? pParams.convert(page, pageBook, pCtx)
                               : PageRendering::ConvertToHTML(page, pageBook, true, pCtx);
    };
    if (!CHMIndex::SaveCHMDefaultFile(pPageFolder, pBook, IndexPage::GetIndexPageSource(index, pBook)))
        Fail(QStringLiteral("There was a problem saving the default file."), true);
    else
        pResult.homePage = QDir(pPageFolder).filePath(QString::fromUtf16(CHMIndex::kDefaultFile));
    // Needs homeImages, which is handed to the default page's source above, so it must follow that
    // step.
    if (CHMContents::CopyFurtherImages(contents, pBook, pOutput, homeImages) != 0)
        Fail(QStringLiteral("There was a problem copying your \"images\" folder."), true);
    if (pParams.closeStatus)
        pParams.closeStatus();

    if (pBook.HasCHMIndex) {
        Step(kStepKeywordIndex);
        if (!CHMIndex::SaveCHMIndexFile(pPageFolder))
            Fail(QStringLiteral("There was a problem saving the help index file."), true);
    }

    // Steps that failed through Fail do not change this status; a caller has to look at the
    // result's failures as well.
    pResult.status = CHMStatus::Built;
    Finish();

    const QStringList errorReport = ExportToHTML::ErrorReportLines(pRun.HTMLErrorLogStr);
    if (!errorReport.isEmpty() && pParams.showReport)
        pParams.showReport(errorReport, ExportToHTML::ErrorReportTitle());
    if (!pParams.quiet) {
        const QStringList tidyReport = ExportToHTML::TidyReportLines(pRun.TidyErrors);
        if (!tidyReport.isEmpty() && pParams.showReport)
            pParams.showReport(tidyReport, ExportToHTML::TidyReportTitle());
        // One closing alert is shown, not both: a non-empty answer from changedOnDisk replaces the
        // done message.
        const QString changed = pParams.changedOnDisk ? pParams.changedOnDisk() : QString();
        if (!changed.isEmpty())
            pUI.myAlert(ExportToHTML::ChangedWhileBuiltMessage(pBook, changed), true);
        else
            pUI.myAlert(DoneMessage(pBook), false);
    }
    pProgress.EndProgress();
    return pResult;
}

} // namespace

QString DoneMessage(const BookSettings& book)
{
    return QStringLiteral("Done saving HTML files. You may now open \"") + CHMProject::ProjectFileName(book)
        + QStringLiteral("\" with HTML Help Workshop and create a compressed help file.");
}

ExportToCHMResult ExportToCHM(const ExportToCHMParams& params, const MSLocaleTable* locales)
{
    // Checked before CHMBuild is constructed, since its constructor dereferences all three
    // pointers.
    if (params.book == nullptr || params.prompts == nullptr || params.progress == nullptr) {
        if (params.prompts != nullptr)
            params.prompts->Beep();
        ExportToCHMResult result;
        result.reason = QStringLiteral("There is no book to build.");
        return result;
    }
    // Declared outside the branch because the build keeps a reference to the table.
    MSLocaleTable loaded;
    if (locales == nullptr) {
        loaded = MSLocaleTable::Load(Globals::ResourcesFolder());
        locales = &loaded;
    }
    CHMBuild build(params, *locales);
    const ExportToCHMResult result = build.Run();
    // Writes a record only if the destination was emptied, so a build stopped by its first check
    // leaves the old one alone.
    build.KeepBuildRecord();
    return result;
}

} // namespace ExportToCHM
