#include "export/ExportToHTML.h"

#include "export/AppleHelpBundle.h"
#include "export/ContentsList.h"
#include "export/ContentsStyles.h"
#include "export/ExportImages.h"
#include "export/ExportRun.h"
#include "export/FramesSite.h"
#include "export/HomePage.h"
#include "export/IndexPage.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/HTMLUtils.h"
#include "html/PageRendering.h"
#include "model/BookFolders.h"
#include "model/BookSettings.h"
#include "model/ImageRef.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "model/PageFiles.h"
#include "model/PageStore.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace ExportToHTML {

namespace {

using Status = ExportToHTMLResult::Status;

const QString kNoProjectWindow
    = QStringLiteral("Quillory cannot proceed with this operation while the winMain window is hidden.");
const QString kNoContentIndex
    = QStringLiteral("There is a problem accessing the internal content index, and this operation cannot proceed.");

// The images the converter registered that the build's list does not hold yet.
void MergeRunImages(const HTMLUtils::RunState& run, ExportImageDict& images)
{
    if (!run.HTMLImageDict)
        return;
    for (int i = 0; i < run.HTMLImageDict->Count(); ++i) {
        const std::shared_ptr<ImageRef>& image = run.HTMLImageDict->ValueAt(i);
        if (image && !image->ImageName.isEmpty() && !images.HasKey(image->ImageName))
            images.SetValue(image->ImageName, *image);
    }
}

// The converter writes an image whose file is missing without its name, so the build could not
// tell afterwards which one it was: the page's own image records say.
// parsedRTF is the text of the parsed document, decoded once for the conversion.
// lookedUp holds the files the converter looked up for this page, by tag text; a tag it did not
// look up is looked up here.
QStringList MissingImages(const ModelContext& model, const FolderRef& page, const BookFolderState& folders,
    const ParsedPageFile& parsed, const QString& parsedRTF, const PageImageFiles& lookedUp)
{
    const auto doc = parsed.For(model, &page);
    if (!doc)
        return {};
    const QSet<qint32> used
        = PageStore::ImageTagIds(doc == parsed.doc ? parsedRTF : PageFiles::PageRTFFromDoc(doc.get()));
    if (used.isEmpty())
        return {};
    const std::optional<ImageDict> records = PageDocument::LoadImages(doc->first_child(), &used);
    QStringList missing;
    for (int i = 0; records && i < records->Count(); ++i) {
        const ImageRef& image = records->ValueAt(i);
        const QString tag = image.TextWinRef();
        if (const PageImageFiles::Lookup* lookup = lookedUp.Find(tag)) {
            if (lookup->file.isEmpty() || !lookup->info.isFile())
                missing.append(image.ImageName);
            continue;
        }
        const QString file = ImageRef::GetImageFile(tag, folders);
        if (file.isEmpty() || !QFileInfo(file).isFile())
            missing.append(image.ImageName);
    }
    return missing;
}

QString Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + u' ' + locale.toString(now.time(), QLocale::LongFormat);
}

class Build : private ExportRun {
public:
    using ExportRun::KeepBuildRecord;

    explicit Build(const ExportToHTMLParams& params)
        : ExportRun(params)
        , pBook(*params.book)
    {
    }

    ExportToHTMLResult Run();

private:
    bool Check();
    bool PrepareOutput();
    bool ConvertPages();
    QString ConvertPage(const FolderRefPtr& page)
    {
        return pParams.convert ? pParams.convert(page, pBook, pCtx)
                               : PageRendering::ConvertToHTML(page, pBook, true, pCtx);
    }
    QString HomePageText()
    {
        IndexPage::IndexPageRun in;
        in.model = pParams.model;
        in.run = &pRun;
        in.images = &pImages;
        in.convert = [this](const FolderRefPtr& page, BookSettings&) { return ConvertPage(page); };
        return IndexPage::IndexFileToHTML(in, pBook);
    }
    void Finish();

    BookSettings& pBook;

    HTMLUtils::RunState pRun;
    ConvertContext pCtx;
    OmittedPages pOmitted;
    ExportImageDict pImages;

    FolderRefPtr pTree;
    QString pBundleLanguage;
    QString pSiteRoot;
    QString pRoot;
    QString pImagesRoot;
    bool pStringsFailed = false;
    bool pHasNavLinks = false;
    bool pHasCaptions = false;
};

bool Build::Check()
{
    Step(kStepCheck);
    if (pParams.model == nullptr) {
        StopWithAlert(kNoProjectWindow);
        return false;
    }
    BookFolderState folders;
    folders.hasCurrentBook = true;
    folders.sourceFolder = pParams.model->SourceFolder;
    pTree = pParams.model->BookRef;
    if (!Globals::HasMainSrcFolder(folders) || !pTree) {
        StopWithAlert(kNoContentIndex);
        return false;
    }
    if (!ExportFolders::CheckExportFolders(pBook, pDest, pUI)) {
        Stop();
        return false;
    }
    if (const QString alert = HomePage::ReservedNameAlert(pBook); !alert.isEmpty()) {
        StopWithAlert(alert);
        return false;
    }
    return true;
}

bool Build::PrepareOutput()
{
    Step(kStepOutput);
    if (ExportFolders::IsAppleBundleBuild(pBook)) {
        const QString contents = AppleHelpBundle::GetBundleContentsFolder(pBook, pDest);
        if (contents.isEmpty())
            Fail(QStringLiteral("Couldn't create the help book bundle in ") + pDest + u'.', false);
        else if (!AppleHelpBundle::SaveBundleInfoPlistFile(pBook, contents))
            Fail(QStringLiteral("Couldn't write the file Info.plist in ") + contents + u'.', false);
        pBundleLanguage = AppleHelpBundle::GetBundleBaseLanguageFolder(pBook, pDest);
        if (!pBundleLanguage.isEmpty())
            pStringsFailed = !AppleHelpBundle::SaveBundleStringsFile(pBook, pBundleLanguage);
        else if (!pBook.baselanguage.isEmpty())
            Fail(QStringLiteral("Couldn't create the language folder ") + pBook.baselanguage
                    + QStringLiteral(".lproj of the help book bundle; the book was built into the destination folder."),
                false);
    }
    const std::optional<ExportOutputFolders> folders
        = ExportFolders::ChooseOutputRoot(pBook, pDest, pUI, pProgress, pBundleLanguage);
    if (!folders) {
        Stop();
        return false;
    }
    pRoot = pSiteRoot = folders->root;
    pImagesRoot = folders->imagesRoot;
    pResult.outputRoot = pRoot;
    ExportFolders::RemoveWriteTemporaries(pRoot, pImagesRoot);
    return true;
}

bool Build::ConvertPages()
{
    Step(kStepPages);
    QList<FolderRefPtr> nodes;
    pTree->HierarchyRefs(nodes);
    const ContentsRun contentsRun { *pParams.model, pRun, pOmitted, pDest };
    const QString contentsMarker = PageRendering::kContentsPlaceholder;
    QString htmlFolder;
    bool htmlFolderFailed = false;
    // Every page reads its links and neighbours; one snapshot spares each query the file locking.
    std::optional<Database::ReadTransaction> snapshot;
    if (Database* db = ProjectLoading::GetDB(*pParams.model))
        snapshot.emplace(*db);

    const auto convertOne = [&](qsizetype i, bool again) {
        if (snapshot)
            snapshot->LetWritersIn();
        const FolderRefPtr& node = nodes.at(i);
        // The index page becomes the home page, never a file of its own.
        if (!node || node->isIndex || pRun.UnreadablePages.contains(node->id))
            return;
        const QString source = node->SourceFile(*pParams.model);
        if (source.isEmpty())
            return;
        // Parsed once for the conversion and the image check after it. The reader refuses what
        // is not a plain file, so only a page it could not read is asked whether it is one.
        pCtx.pageFile = ParsedPageFile::Read(source);
        if (!pCtx.pageFile.repairBackup.isEmpty()) {
            pRun.HTMLErrorLogStr.append(QStringLiteral("The page file of \"") + node->name + QStringLiteral("\" (")
                + Utilities::FormatAsInteger(node->id)
                + QStringLiteral(") held bytes that XML forbids; they were removed from it, and the original was kept "
                                 "as ")
                + pCtx.pageFile.repairBackup + u'.');
        }
        if (!pCtx.pageFile.doc && !QFileInfo(source).isFile())
            return;
        // Its text is decoded once too; the converter reads it through pageRTF. A file that did
        // not parse is left to the converter, which reads it again.
        const QString rtf = PageFiles::PageRTFToConvert(pCtx.pageFile.doc.get());
        if (pCtx.pageFile.doc)
            pCtx.pageRTF = [&rtf](const FolderRef&) { return rtf; };
        PageImageFiles imageFiles;
        pCtx.imageFiles = &imageFiles;
        // A page made again keeps the log as the first pass left it.
        const QStringList log = pRun.HTMLErrorLogStr;
        const QStringList tidy = pRun.TidyErrors;
        QString html = ConvertPage(node);
        if (again) {
            pRun.HTMLErrorLogStr = log;
            pRun.TidyErrors = tidy;
        }
        pCtx.pageRTF = nullptr;
        pCtx.imageFiles = nullptr;
        MergeRunImages(pRun, pImages);
        if (html.isEmpty())
            return;
        if (pBook.DesignatedContentsPage && Text::Contains(html, contentsMarker)) {
            html = Text::ReplaceFirst(html, contentsMarker,
                ContentsList::SaveHTMLGetContentsText(contentsRun, &pBook, pTree.get(), pBook.CollapsedIndex, true));
        }
        if (!again)
            pProgress.ShowProgress(QStringLiteral("Exporting..."), i, nodes.size(), QString());

        if (htmlFolder.isEmpty() && !htmlFolderFailed) {
            const QString folder = SafeFiles::SafeChildPath(pRoot, QStringLiteral("html"));
            Globals::GetAssuredFolder(folder);
            if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
                htmlFolderFailed = true;
                Fail(QStringLiteral("Couldn't create the folder \"html\" in ") + pRoot
                        + QStringLiteral("; no page was written."),
                    false);
            } else {
                htmlFolder = folder;
            }
        }
        // Collected from every converted page, also one that could not be written: the style
        // sheet is for the whole site.
        pHasNavLinks = pHasNavLinks || Text::Contains(html, QStringLiteral("class=\"navlinks\""));
        pHasCaptions = pHasCaptions || Text::Contains(html, QStringLiteral("class=\"zov-caption\""));
        if (htmlFolder.isEmpty())
            return;

        const QString name = Utilities::FormatAsInteger(node->id) + pRun.HTMLSuffix;
        if (SafeFiles::AtomicWriteChild(
                htmlFolder, name, HTMLUtils::PageBytes(html, pBook), SafeFiles::Sync::Deferred)) {
            ExportImages::GetExportFileImages(html, pImages);
            if (again)
                return;
            ++pResult.pagesWritten;
            for (const QString& image :
                MissingImages(*pParams.model, *node, pCtx.folders, pCtx.pageFile, rtf, imageFiles)) {
                pRun.HTMLErrorLogStr.append(QStringLiteral("The image \"") + image + QStringLiteral("\" of page ")
                    + name + QStringLiteral(" is missing from the book's images folder."));
            }
        } else {
            const QString line = QStringLiteral("Couldn't create file for ") + name;
            pRun.HTMLErrorLogStr.append(line);
            pResult.failures.append(line);
        }
    };

    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (Cancelled())
            return false;
        convertOne(i, false);
    }
    // A page converted before its neighbour turned out to be left out links it as next or
    // previous; it is made again, passing over the pages left out.
    if (!pOmitted.isEmpty()) {
        pRun.LeftOut = pOmitted;
        const auto leftOut = [this](const FolderRefPtr& node) { return node && pRun.LeftOut.contains(node->id); };
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            if (Cancelled())
                return false;
            const FolderRefPtr& node = nodes.at(i);
            if (!node || node->isIndex || leftOut(node))
                continue;
            if (leftOut(node->NextPage(*pParams.model)) || leftOut(node->PreviousPage(*pParams.model)))
                convertOne(i, true);
        }
    }
    pCtx.pageFile = {};
    return true;
}

void Build::Finish()
{
    pResult.errorLog = pRun.HTMLErrorLogStr;
    pResult.tidyMessages = pRun.TidyErrors;
    pResult.omitted = TargetOmitted(pRun, pOmitted);
    pResult.homePage = HTMLUtils::HomePageFile(pSiteRoot, &pBook, pRun.HTMLSuffix);
}

ExportToHTMLResult Build::Run()
{
    if (!Check())
        return pResult;
    if (Cancelled())
        return pResult;

    Step(kStepEmpty);
    if (!EmptyOutput(pBook, pDest)) {
        if (pUI.declined) {
            pResult.status = Status::Declined;
            pResult.reason = QStringLiteral("The destination folder was not emptied, so nothing was built.");
        } else {
            Stop();
        }
        return pResult;
    }
    if (Cancelled() || !PrepareOutput() || Cancelled())
        return pResult;

    pRun.BeginBuild(false);
    pRun.HTMLErrorLogStr += pParams.model->TreeProblems;
    pCtx = PageContext(pRun, pOmitted, pBook);
    LeaveOutUnreadablePages(pRun, pOmitted);
    pProgress.ShowProgress(QStringLiteral("Exporting..."), 0, 0, QString());

    if (!ConvertPages()) {
        Finish();
        return pResult;
    }
    LogLinksToLeftOutPages(pRun, pOmitted);

    const ContentsRun contentsRun { *pParams.model, pRun, pOmitted, pDest };
    const HomePage::IndexPageConverter homePage = [this](const BookSettings&) { return HomePageText(); };
    if (pBook.UseFrames) {
        Step(kStepFrames);
        if (!FramesSite::SaveFrameFiles(contentsRun, pRoot, &pBook, homePage, pUI))
            Fail(QStringLiteral("There was a problem writing the frames files of your site."), false);
        pRun.isContents = false;
        const QString html = ExportFolders::CreateTargetSubFolder(QStringLiteral("html"), pRoot, pUI, pProgress);
        if (html.isEmpty()) {
            Stop();
            Finish();
            return pResult;
        }
        // A frames site's pages address their images and extras beside them, in html/.
        pRoot = pImagesRoot = html;
    }
    if (Cancelled()) {
        Finish();
        return pResult;
    }

    Step(kStepHome);
    if (!HomePage::SaveHTMLIndex(contentsRun, &pBook, pTree.get(), pBook.CollapsedIndex, pRoot, homePage)) {
        StopWithAlert(QStringLiteral("There was a problem exporting the index file."));
        pProgress.EndProgress();
        Finish();
        return pResult;
    }
    pProgress.EndProgress();
    if (!pBook.AppleIcon().isEmpty() && !AppleHelpBundle::IsIconFile(pBook.AppleIcon())) {
        pRun.HTMLErrorLogStr.append(QStringLiteral("The book's icon ") + pBook.AppleIcon()
            + QStringLiteral(" is not an icon or picture file; it was not copied."));
    } else if (!AppleHelpBundle::SaveAppleIconFile(pBook, pRoot, pImagesRoot)) {
        const QString line = QStringLiteral("Couldn't copy the book's icon ") + pBook.AppleIcon() + u'.';
        pRun.HTMLErrorLogStr.append(line);
        pResult.failures.append(line);
    }

    Step(kStepStyles);
    if (const QString css = ContentsStyles::RefusedCustomContentsCSS(pBook); !css.isEmpty()) {
        pRun.HTMLErrorLogStr.append(QStringLiteral("The contents style sheet ") + css
            + QStringLiteral(" is not a .css file of at most ")
            + RegularFiles::SizeText(RegularFiles::kMaxStyleSheetBytes)
            + QStringLiteral("; the built-in contents styles were written instead."));
    }
    if (!ContentsStyles::SaveStylesToCSSFile(pRun, pRoot, pBook, pHasCaptions, pHasNavLinks))
        Fail(QStringLiteral("There was a problem writing the \"styles.css\" file to your Help folder."), true);
    if (pBook.CollapsedIndex
        && !ContentsStyles::SaveUpDownGIFs(SafeFiles::SafeChildPath(pRoot, QStringLiteral("images"))))
        Fail(QStringLiteral("There was a problem saving GIF image files for the index page."), true);
    if (Cancelled()) {
        Finish();
        return pResult;
    }

    Step(kStepImages);
    MergeRunImages(pRun, pImages);
    if (ExportImages::CopyExportImageFiles(pBook, pImagesRoot, pImages, pRun.HTMLErrorLogStr) != 0)
        Fail(QStringLiteral("There was a problem copying your \"images\" folder."), true);

    // Pages address the extras the way they address images, in a sibling folder.
    Step(kStepExtras);
    if (ExportImages::CopyExtrasFolder(pBook.SrcFolder(), pImagesRoot) != 0)
        Fail(QStringLiteral("There was a problem copying your \"extras\" folder."), true);
    pRun.hasExtras = false;

    Step(kStepPermissions);
    if (!ExportFolders::SetExecutePermissions(pDest)) {
        const QString line
            = QStringLiteral("Couldn't make everything in ") + pDest + QStringLiteral(" readable by everyone.");
        pRun.HTMLErrorLogStr.append(line);
        pResult.failures.append(line);
    }
    if (Cancelled()) {
        Finish();
        return pResult;
    }

    if (Text::Equals(pBook.Target(), kAppleTarget) && pBook.IndexingOnExport) {
        Step(kStepIndexer);
        pProgress.ShowProgress(QString::fromUtf16(kStepIndexer), 0, 0, QString());
        const AppleHelpBundle::HelpIndexerResult indexer
            = AppleHelpBundle::RunHelpIndexer(pBook, AppleHelpBundle::HelpIndexLocation(pBook, pDest, pBundleLanguage));
        pProgress.EndProgress();
        pResult.helpIndexMade = indexer.succeeded;
        if (!indexer.output.isEmpty()) {
            pRun.HTMLErrorLogStr.prepend(QString());
            pRun.HTMLErrorLogStr.prepend(indexer.output);
        }
        if (indexer.ran && !indexer.succeeded)
            pResult.failures.append(QStringLiteral("The help indexer did not make the help index."));
    }

    pResult.status = Status::Built;
    Finish();

    const QStringList errorReport = ErrorReportLines(pRun.HTMLErrorLogStr);
    if (!errorReport.isEmpty() && pParams.showReport)
        pParams.showReport(errorReport, ErrorReportTitle());
    if (pStringsFailed)
        Fail(
            QStringLiteral("There was a problem saving the \"InfoPList.strings\" file in the Help book bundle."), true);
    if (!pParams.quiet) {
        const QStringList tidyReport = TidyReportLines(pRun.TidyErrors);
        if (!tidyReport.isEmpty() && pParams.showReport)
            pParams.showReport(tidyReport, TidyReportTitle());
        if (pUI.MyConfirmExplained(QStringLiteral("Export complete"),
                QStringLiteral("Would you like to go to the destination folder?"), true)
            && QFileInfo(pResult.homePage).isFile())
            pResult.revealItem = pResult.homePage;
    }
    pProgress.EndProgress();
    return pResult;
}

} // namespace

ExportToHTMLResult ExportToHTML(const ExportToHTMLParams& params)
{
    if (params.book == nullptr || params.prompts == nullptr || params.progress == nullptr) {
        if (params.prompts != nullptr)
            params.prompts->Beep();
        ExportToHTMLResult result;
        result.reason = QStringLiteral("There is no book to build.");
        return result;
    }
    Build build(params);
    const ExportToHTMLResult result = build.Run();
    build.KeepBuildRecord();
    return result;
}

QStringList ErrorReportLines(const QStringList& errorLog)
{
    if (errorLog.isEmpty())
        return {};
    return QStringList { QStringLiteral("Errors encountered in HTML export."), QString() } + errorLog;
}

QString ErrorReportTitle() { return QStringLiteral("Exporting Errors:") + Now(); }

QStringList TidyReportLines(const QStringList& tidyMessages)
{
    if (tidyMessages.isEmpty() || !Preferences::BooleanValue(PreferenceKeys::kTidyExportErrors, false))
        return {};
    return QStringList { QStringLiteral("Tidy Errors Report."), QString() } + tidyMessages;
}

QString TidyReportTitle() { return QStringLiteral("Tidy Errors: ") + Now(); }

} // namespace ExportToHTML
