#include "export/ExportToHTML.h"

#include "export/AppleHelpBundle.h"
#include "export/ContentsList.h"
#include "export/ContentsStyles.h"
#include "export/ExportImages.h"
#include "export/ExportRun.h"
#include "export/FramesSite.h"
#include "export/HomePage.h"
#include "export/IndexPage.h"
#include "export/PagePool.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/HTMLUtils.h"
#include "html/PageRendering.h"
#include "model/BookFolders.h"
#include "model/BookSettings.h"
#include "model/ImageRef.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "model/ProjectLoading.h"
#include "model/ThreadDatabase.h"
#include "platform/Database.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <future>
#include <system_error>

namespace ExportToHTML {

namespace {

using Status = ExportToHTMLResult::Status;

const QString kNoProjectWindow
    = QStringLiteral("Quillory cannot proceed with this operation while the project window is hidden.");
const QString kNoContentIndex
    = QStringLiteral("There is a problem accessing the internal content index, and this operation cannot proceed.");

// The images the converter registered that the build's list does not hold yet, looked for from
// the from'th registered on; gives the number registered. The run's list only grows, so the
// page loop looks only at what was registered since it last looked.
int MergeRunImages(const HTMLUtils::RunState& run, ExportImageDict& images, int from = 0)
{
    if (!run.HTMLImageDict)
        return 0;
    for (int i = from; i < run.HTMLImageDict->Count(); ++i) {
        const std::shared_ptr<ImageRef>& image = run.HTMLImageDict->ValueAt(i);
        if (image && !image->ImageName.isEmpty() && !images.HasKey(image->BuildKey()))
            images.SetValue(image->BuildKey(), *image);
    }
    return run.HTMLImageDict->Count();
}

// Looking at the page files gains nothing from more threads than this.
constexpr int kMaxLookThreads = 8;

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
        const bool bundle = ExportFolders::IsAppleBundleBuild(pBook);
        WritingSteps({ { kStepOutput, bundle ? u"the help book's bundle files" : nullptr },
            { kStepPages, u"the pages" }, { kStepFrames, pBook.UseFrames ? u"the frames files" : nullptr },
            { kStepHome, u"the home page and the contents" }, { kStepStyles, u"the style sheet" },
            { kStepImages, u"the pictures" }, { kStepExtras, u"the extras" }, { kStepPermissions, nullptr },
            { kStepIndexer, nullptr } });
    }

    ExportToHTMLResult Run();

private:
    struct Page;

    bool Check();
    bool PrepareOutput();
    bool ConvertPages();
    // The page loop over the nodes; false when it was stopped.
    bool ConvertPass(const QList<FolderRefPtr>& nodes);
    // Puts the pool's pages in place in the list's order; false when the build was stopped.
    bool TakePages(PageBuild::PagePool<Page>& pool, const QList<FolderRefPtr>& nodes, PageBuild::BuildRun& buildRun);
    // Puts one page taken from the pool in place: its run into the build's, its file, the
    // progress; true when its file is written.
    bool PutInPlace(Page& page, const FolderRefPtr& node, qsizetype i, qsizetype count, PageBuild::BuildRun& buildRun);
    // What a worker does for a page: reads its file, then renders it in a run of its own.
    void ReadPage(const FolderRefPtr& node, Page& page) const;
    // From the pool (fromPool) the page is rendered again when the registry moved on meanwhile,
    // and then written where it can be.
    void RenderPage(const FolderRefPtr& node, Page& page, const PageBuild::BuildRun& buildRun, bool fromPool) const;
    void ConvertPageRun(const FolderRefPtr& node, Page& page, const PageBuild::BuildRun& buildRun) const;
    // A page of the pool rendered again by a worker, its classes wrong: fresh in place of stale,
    // whose file goes.
    void RenderAgain(const FolderRefPtr& node, Page& stale, Page& fresh, const PageBuild::BuildRun& buildRun) const;
    QString PageFileName(const FolderRef& node) const;
    // Makes the html folder before the loop, so that the workers write every page there; its
    // failure is told when the first page would have been written.
    void MakeHtmlFolder();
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
    // How many of the run's images the page loop has merged into pImages.
    int pMergedImages = 0;

    FolderRefPtr pTree;
    QString pBundleLanguage;
    QString pSiteRoot;
    QString pRoot;
    QString pImagesRoot;
    // Where a bundle's icon goes, its Resources folder, also when the pages of a frames site
    // keep their images beside them: Info.plist names it there.
    QString pIconRoot;
    bool pStringsFailed = false;
    bool pHasNavLinks = false;
    bool pHasCaptions = false;
    // The html folder (empty until it is made); whether this build made it, and whether a page
    // came to be put in place (its failure is told then).
    QString pHtmlFolder;
    bool pHtmlFolderMade = false;
    bool pHtmlFolderUsed = false;
    // A page file could not be written: the build goes no further.
    bool pWriteFailed = false;
    // The html folder as it was made before the loop, where the workers write.
    QString pWorkerFolder;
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
    pImagesRoot = pIconRoot = folders->imagesRoot;
    pResult.outputRoot = pRoot;
    ExportFolders::RemoveWriteTemporaries(pRoot, pImagesRoot);
    return true;
}

// What a worker made of one page of the list.
struct Build::Page {
    // Whether the page is one the build converts (a node of the tree with a page file).
    bool reached = false;
    // Said of the page file before it is converted (its repair).
    QString readLine;
    // Whether the page was converted: its file was read, or is at least a file.
    bool converted = false;
    ParsedPageFile pageFile;
    QString rtf;
    std::unique_ptr<PageBuild::PageRun> run;
    PageImageFiles imageFiles;
    // Empty once the page is written in place.
    QString html;
    // What the build looks for in the page: the contents marker, navigation links and captions.
    bool showsContents = false;
    bool hasNavLinks = false;
    bool hasCaptions = false;
    // The page in the book's encoding, and the temporary file it was written to; both empty when
    // the build's thread writes it (the html folder was not made yet, or the page waits for its
    // contents list).
    QByteArray bytes;
    QString temporary;
    // The page's file, when the worker wrote it in place (WriteNewChild): only a page of the
    // first pass, which makes every file new.
    QString placed;
    QStringList missingImages;
    QStringList imageNames;
};

void Build::ReadPage(const FolderRefPtr& node, Page& page) const
{
    // The index page becomes the home page, never a file of its own.
    if (!node || node->isIndex || pRun.UnreadablePages.contains(node->id))
        return;
    const QString source = node->SourceFile(*pParams.model);
    if (source.isEmpty())
        return;
    page.reached = true;
    // Parsed once for the conversion and the image check after it. The reader refuses what is
    // not a plain file, so only a page it could not read is asked whether it is one.
    page.pageFile = ParsedPageFile::Read(source);
    if (page.pageFile.repaired)
        page.readLine = PageFiles::RepairMessage(*node);
    if (!page.pageFile.doc && !QFileInfo(source).isFile())
        return;
    page.converted = true;
    // Its text is decoded once too; the converter reads it through pageRTF. A file that did not
    // parse is left to the converter, which reads it again.
    page.rtf = PageFiles::PageRTFToConvert(page.pageFile.doc.get());
}

void Build::ConvertPageRun(const FolderRefPtr& node, Page& page, const PageBuild::BuildRun& buildRun) const
{
    page.run = buildRun.Start();
    page.imageFiles = {};
    page.bytes.clear();
    page.temporary.clear();
    page.placed.clear();
    page.missingImages.clear();
    page.imageNames.clear();
    ConvertContext ctx = pCtx;
    ctx.run = &page.run->run;
    ctx.omitArr = &page.run->omitted;
    ctx.pageFile = page.pageFile;
    const QString rtf = page.rtf;
    if (page.pageFile.doc)
        ctx.pageRTF = [rtf](const FolderRef&) { return rtf; };
    ctx.imageFiles = &page.imageFiles;
    page.html
        = pParams.convert ? pParams.convert(node, pBook, ctx) : PageRendering::ConvertToHTML(node, pBook, true, ctx);
}

void Build::RenderPage(const FolderRefPtr& node, Page& page, const PageBuild::BuildRun& buildRun, bool fromPool) const
{
    ConvertPageRun(node, page, buildRun);
    // Pages taken meanwhile changed the classes it uses: made again from the registry as it
    // stands now, before its file is written.
    if (fromPool && !buildRun.Recheck(*page.run))
        ConvertPageRun(node, page, buildRun);
    if (page.html.isEmpty())
        return;
    page.hasNavLinks = Text::Contains(page.html, QStringLiteral("class=\"navlinks\""));
    page.hasCaptions = Text::Contains(page.html, QStringLiteral("class=\"zov-caption\""));
    // A page that shows the contents list gets it when it takes its place: the list leaves out
    // the pages left out so far.
    page.showsContents = pBook.DesignatedContentsPage && Text::Contains(page.html, PageRendering::kContentsPlaceholder);
    if (page.showsContents)
        return;
    page.imageNames = ExportImages::FindImageNames(page.html);
    page.missingImages
        = ExportImages::MissingImages(*pParams.model, *node, pCtx.folders, page.pageFile, page.rtf, page.imageFiles);
    // The parsed file is the biggest part of a page waiting to be put in place; a page with the
    // contents list keeps it for the image check made then.
    page.pageFile = {};
    page.rtf.clear();
    page.bytes = HTMLUtils::PageBytes(page.html, pBook);
    if (!fromPool || pWorkerFolder.isEmpty())
        return;
    // Every page's file is new, so a worker can put its page in place itself; if the build's
    // thread makes the page again, it writes it over.
    page.placed = SafeFiles::WriteNewChild(pWorkerFolder, PageFileName(*node), page.bytes);
    if (!page.placed.isEmpty())
        page.html.clear();
    else
        page.temporary = SafeFiles::WriteTemporaryChild(pWorkerFolder, PageFileName(*node), page.bytes);
    if (!page.placed.isEmpty() || !page.temporary.isEmpty())
        page.bytes.clear();
}

void Build::RenderAgain(const FolderRefPtr& node, Page& stale, Page& fresh, const PageBuild::BuildRun& buildRun) const
{
    SafeFiles::DiscardTemporary(stale.temporary);
    SafeFiles::DiscardTemporary(stale.placed);
    // Its file is read again; the first read's repair is told with the page.
    ReadPage(node, fresh);
    fresh.readLine = stale.readLine;
    if (fresh.converted)
        RenderPage(node, fresh, buildRun, true);
}

void Build::MakeHtmlFolder()
{
    const QString folder = SafeFiles::SafeChildPath(pRoot, QStringLiteral("html"));
    const bool existed = folder.isEmpty() || QFileInfo::exists(folder);
    Globals::GetAssuredFolder(folder);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        pHtmlFolder = folder;
        pHtmlFolderMade = !existed;
    }
}

QString Build::PageFileName(const FolderRef& node) const
{
    return Utilities::FormatAsInteger(node.id) + pRun.HTMLSuffix;
}

bool Build::ConvertPass(const QList<FolderRefPtr>& nodes)
{
    PageBuild::BuildRun buildRun(pRun);
    const int workers = PageBuild::WorkersFor(pParams.jobs);
    BookSettings& book = pBook;
    const auto render = [&](qsizetype k, Page& page) {
        const FolderRefPtr& node = nodes.at(k);
        ThreadDatabase::LetWritersInOnThisThread();
        ReadPage(node, page);
        if (page.converted)
            RenderPage(node, page, buildRun, true);
    };
    const auto setup = [&book]() -> std::shared_ptr<void> { return std::make_shared<ThreadDatabase>(book); };
    // A page the build did not take is not left behind, whether it waited in a temporary file or
    // was put in place.
    const auto discard = [](Page& page) {
        SafeFiles::DiscardTemporary(page.temporary);
        SafeFiles::DiscardTemporary(page.placed);
    };
    PageBuild::PagePool<Page>::Rework rework;
    rework.stillRight = [&buildRun](Page& page) { return !page.run || buildRun.Recheck(*page.run); };
    rework.renderAgain = [&](qsizetype k, Page& stale, Page& fresh) {
        ThreadDatabase::LetWritersInOnThisThread();
        RenderAgain(nodes.at(k), stale, fresh, buildRun);
    };
    if (workers > 0) {
        MakeHtmlFolder();
        pWorkerFolder = pHtmlFolder;
    }
    bool finished = true;
    {
        PageBuild::PagePool<Page> pool(workers, nodes.size(), render, setup, discard, rework);
        finished = TakePages(pool, nodes, buildRun);
    }
    // Named in the book once no worker reads the book any more.
    buildRun.NameContentsLink(pBook);
    // Made for the workers, but no page took its place (the build stopped first, or there was
    // none): a build on one thread would not have made it.
    if (pHtmlFolderMade && !pHtmlFolderUsed)
        QDir().rmdir(pHtmlFolder);
    return finished;
}

bool Build::TakePages(PageBuild::PagePool<Page>& pool, const QList<FolderRefPtr>& nodes, PageBuild::BuildRun& buildRun)
{
    // On this thread the pages read through the book's own connection, in one snapshot.
    std::optional<Database::ReadTransaction> snapshot;
    if (Database* db = ProjectLoading::GetDB(*pParams.model); db != nullptr && !pool.HasWorkers())
        snapshot.emplace(*db);

    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (Cancelled())
            return false;
        if (snapshot)
            snapshot->LetWritersIn();
        const FolderRefPtr& node = nodes.at(i);
        Page* page = pool.Take(i);
        if (!page->reached)
            continue;
        if (!page->readLine.isEmpty())
            pRun.HTMLErrorLogStr.append(page->readLine);
        if (!page->converted)
            continue;
        // Rendered ahead of pages that changed the classes it uses: made again here, in its place,
        // from its file read again (the first read's repair is told already). The file a worker
        // put in place is written over, or removed when the page is not written now.
        std::unique_ptr<Page> remade;
        QString stale;
        const quint64 version = buildRun.Version();
        if (!buildRun.TakeClasses(*page->run)) {
            SafeFiles::DiscardTemporary(page->temporary);
            stale = page->placed;
            remade = std::make_unique<Page>();
            page = remade.get();
            ReadPage(node, *page);
            page->readLine.clear();
            if (page->converted) {
                RenderPage(node, *page, buildRun, false);
                buildRun.TakeClasses(*page->run);
            }
        }
        // The pages rendered ahead that the registry now answers differently go back to the
        // workers.
        if (buildRun.Version() != version)
            pool.Revise();
        const bool written = page->converted && PutInPlace(*page, node, i, nodes.size(), buildRun);
        if (!written && !stale.isEmpty())
            SafeFiles::DiscardTemporary(stale);
        if (pWriteFailed)
            return false;
    }
    return true;
}

bool Build::PutInPlace(
    Page& page, const FolderRefPtr& node, qsizetype i, qsizetype count, PageBuild::BuildRun& buildRun)
{
    buildRun.TakeRest(*page.run, &pOmitted);
    pMergedImages = MergeRunImages(pRun, pImages, pMergedImages);
    if (page.html.isEmpty() && page.placed.isEmpty())
        return false;
    QString html = page.html;
    if (page.showsContents) {
        const ContentsRun contentsRun { *pParams.model, pRun, pOmitted, pDest };
        html = HTMLUtils::RetidyPage(pRun,
            Text::ReplaceFirst(html, PageRendering::kContentsPlaceholder,
                ContentsList::SaveHTMLGetContentsText(contentsRun, &pBook, pTree.get(), pBook.CollapsedIndex, true)),
            pBook);
    }
    pProgress.ShowProgress(QStringLiteral("Exporting..."), i, count, QString());

    if (!pHtmlFolderUsed) {
        pHtmlFolderUsed = true;
        if (pHtmlFolder.isEmpty())
            MakeHtmlFolder();
        if (pHtmlFolder.isEmpty()) {
            Fail(QStringLiteral("Couldn't create the folder \"html\" in ") + pRoot
                    + QStringLiteral("; no page was written."),
                false);
        }
    }
    // Collected from every converted page, also one that could not be written: the style
    // sheet is for the whole site.
    if (page.showsContents) {
        pHasNavLinks = pHasNavLinks || Text::Contains(html, QStringLiteral("class=\"navlinks\""));
        pHasCaptions = pHasCaptions || Text::Contains(html, QStringLiteral("class=\"zov-caption\""));
    } else {
        pHasNavLinks = pHasNavLinks || page.hasNavLinks;
        pHasCaptions = pHasCaptions || page.hasCaptions;
    }
    if (pHtmlFolder.isEmpty()) {
        SafeFiles::DiscardTemporary(page.temporary);
        return false;
    }

    const QString name = PageFileName(*node);
    bool written = !page.placed.isEmpty();
    if (!written) {
        written = !page.temporary.isEmpty()
            ? SafeFiles::CommitTemporary(page.temporary, pHtmlFolder, name)
            : SafeFiles::AtomicWriteChild(pHtmlFolder, name,
                page.showsContents || page.bytes.isEmpty() ? HTMLUtils::PageBytes(html, pBook) : page.bytes,
                SafeFiles::Sync::Deferred);
    }
    if (written) {
        if (page.showsContents)
            ExportImages::GetExportFileImages(html, pImages);
        else
            ExportImages::AddImageNames(page.imageNames, pImages);
        ++pResult.pagesWritten;
        const QStringList missing = page.showsContents
            ? ExportImages::MissingImages(*pParams.model, *node, pCtx.folders, page.pageFile, page.rtf, page.imageFiles)
            : page.missingImages;
        for (const QString& image : missing)
            pRun.HTMLErrorLogStr.append(ExportImages::MissingImageLine(image, name));
    } else {
        const QString reason = SafeFiles::LastWriteError();
        const QString line = QStringLiteral("Couldn't create file for ") + name + QStringLiteral(": ") + reason;
        pRun.HTMLErrorLogStr.append(line);
        pResult.failures.append(line);
        // A destination that refuses one file (a full disk, a folder that cannot be written)
        // refuses the rest: the build stops at the first and says so.
        pWriteFailed = true;
        StopWithAlert(QStringLiteral("The build stopped: the file \"")
            + QDir::toNativeSeparators(QDir(pHtmlFolder).filePath(name)) + QStringLiteral("\" could not be written: ")
            + reason + QStringLiteral(". The pages after it and the rest of the site were not written."));
    }
    return written;
}

bool Build::ConvertPages()
{
    Step(kStepPages);
    QList<FolderRefPtr> nodes;
    pTree->HierarchyRefs(nodes);
    const bool converted = ConvertPass(nodes);
    pCtx.pageFile = {};
    return converted;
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
    pRun.HTMLErrorLogStr += pParams.notes;
    pRun.HTMLErrorLogStr += pParams.model->TreeProblems;
    pCtx = PageContext(pRun, pOmitted, pBook);
    LeaveOutPages(pRun, pOmitted, pBook, pCtx);
    WaitForTidyCopies();
    pProgress.ShowProgress(QStringLiteral("Exporting..."), 0, 0, QString());

    ReadLinksBesideThePages();
    // On several jobs the page files the contents lists look for are looked at on a thread of
    // their own while the pages are converted, or else on several threads after them.
    const int workers = PageBuild::WorkersFor(pParams.jobs);
    std::future<PageFilesLook> pageFilesBeside;
    if (workers > 0) {
        try {
            pageFilesBeside
                = std::async(std::launch::async, [this] { return PageFilesLook(*pParams.model, *pTree, 1); });
        } catch (const std::system_error&) {
        }
    }
    const bool converted = ConvertPages();
    UnloadTidyCopiesBeside();
    if (!converted) {
        Finish();
        return pResult;
    }
    LogLinksToLeftOutPages(pRun, pOmitted);

    std::optional<PageFilesLook> pageFiles;
    if (pageFilesBeside.valid())
        pageFiles.emplace(pageFilesBeside.get());
    else if (workers > 0)
        pageFiles.emplace(*pParams.model, *pTree, qMin(workers, kMaxLookThreads));
    const ContentsRun contentsRun { *pParams.model, pRun, pOmitted, pDest, pageFiles ? &*pageFiles : nullptr };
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
        // The file and the system's reason, which the log holds last, come with the alert.
        const QString written = pRun.HTMLErrorLogStr.isEmpty() ? QString() : pRun.HTMLErrorLogStr.last();
        StopWithAlert(QStringLiteral("There was a problem exporting the index file.")
            + (written.startsWith(QStringLiteral("Could not write the file ")) ? QStringLiteral("\n\n") + written
                                                                               : QString()));
        pProgress.EndProgress();
        Finish();
        return pResult;
    }
    pProgress.EndProgress();
    if (!pBook.AppleIcon().isEmpty() && !AppleHelpBundle::IsIconFile(pBook.AppleIcon())) {
        pRun.HTMLErrorLogStr.append(QStringLiteral("The book's icon ") + pBook.AppleIcon()
            + QStringLiteral(" is not an icon or picture file; it was not copied."));
    } else if (!AppleHelpBundle::SaveAppleIconFile(pBook, pRoot, pIconRoot)) {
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
    if (ExportImages::CopyExportImageFiles(
            pBook, pImagesRoot, pImages, pRun.HTMLErrorLogStr, PageBuild::WorkersFor(pParams.jobs))
        != 0)
        Fail(QStringLiteral("There was a problem copying your \"images\" folder."), true);

    // Pages address the extras the way they address images, in a sibling folder.
    Step(kStepExtras);
    if (ExportImages::CopyExtrasFolder(pBook.SrcFolder(), pImagesRoot) != 0)
        Fail(QStringLiteral("There was a problem copying your \"extras\" folder."), true);
    pRun.hasExtras = false;

    Step(kStepPermissions);
    // The help indexer writes into the destination after the permissions are set.
    const bool indexing = Text::Equals(pBook.Target(), kAppleTarget) && pBook.IndexingOnExport;
    if (!SetOutputPermissions(!indexing)) {
        const QString line
            = QStringLiteral("Couldn't make everything in ") + pDest + QStringLiteral(" readable by everyone.");
        pRun.HTMLErrorLogStr.append(line);
        pResult.failures.append(line);
    }
    if (Cancelled()) {
        Finish();
        return pResult;
    }

    if (indexing) {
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
        const QString changed = pParams.changedOnDisk ? pParams.changedOnDisk() : QString();
        if (!changed.isEmpty())
            pUI.myAlert(ChangedWhileBuiltMessage(pBook, changed), true);
        else if (pUI.MyConfirmExplained(QStringLiteral("Export complete"),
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

QString ChangedWhileBuiltMessage(const BookSettings& book, const QString& what)
{
    return QStringLiteral("The book \"") + book.Title()
        + QStringLiteral("\" was changed on disk by another program while it was being exported: ") + what
        + QStringLiteral(". What was built is the book as it was when the export began; export it again to build "
                         "it as its files now hold it.");
}

QString TidyReportTitle() { return QStringLiteral("Tidy Errors: ") + Now(); }

} // namespace ExportToHTML
