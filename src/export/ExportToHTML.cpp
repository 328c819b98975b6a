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
#include "platform/Preferences.h"
#include "platform/SafeFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace ExportToHTML {

namespace {

using Status = ExportToHTMLResult::Status;

const QString kAppleTarget = QStringLiteral("Apple Help Viewer");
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
    explicit Build(const ExportToHTMLParams& params)
        : ExportRun(params)
        , book(*params.book)
    {
    }

    ExportToHTMLResult Run();

private:
    bool Check();
    bool PrepareOutput();
    bool ConvertPages();
    QString ConvertPage(const FolderRefPtr& page)
    {
        return p.convert ? p.convert(page, book, ctx) : PageRendering::ConvertToHTML(page, book, true, ctx);
    }
    QString HomePageText()
    {
        IndexPage::IndexPageRun in;
        in.model = p.model;
        in.run = &run;
        in.images = &images;
        in.convert = [this](const FolderRefPtr& page, BookSettings&) { return ConvertPage(page); };
        return IndexPage::IndexFileToHTML(in, book);
    }
    void Finish();

    BookSettings& book;

    HTMLUtils::RunState run;
    ConvertContext ctx;
    QList<qint32> omitted;
    ExportImageDict images;

    FolderRefPtr tree;
    QString bundleLanguage;
    QString siteRoot;
    QString root;
    QString imagesRoot;
    bool stringsFailed = false;
    bool hasNavLinks = false;
    bool hasCaptions = false;
};

bool Build::Check()
{
    Step(kStepCheck);
    if (p.model == nullptr) {
        StopWithAlert(kNoProjectWindow);
        return false;
    }
    BookFolderState folders;
    folders.hasCurrentBook = true;
    folders.sourceFolder = p.model->SourceFolder;
    tree = p.model->BookRef;
    if (!Globals::HasMainSrcFolder(folders) || !tree) {
        StopWithAlert(kNoContentIndex);
        return false;
    }
    if (!ExportFolders::CheckExportFolders(book, ui)) {
        Stop();
        return false;
    }
    return true;
}

bool Build::PrepareOutput()
{
    Step(kStepOutput);
    if (ExportFolders::IsAppleBundleBuild(book)) {
        const QString contents = AppleHelpBundle::GetBundleContentsFolder(book);
        if (contents.isEmpty())
            Fail(QStringLiteral("Couldn't create the help book bundle in ") + book.DestFolder() + u'.', false);
        else if (!AppleHelpBundle::SaveBundleInfoPlistFile(book, contents))
            Fail(QStringLiteral("Couldn't write the file Info.plist in ") + contents + u'.', false);
        bundleLanguage = AppleHelpBundle::GetBundleBaseLanguageFolder(book);
        if (!bundleLanguage.isEmpty())
            stringsFailed = !AppleHelpBundle::SaveBundleStringsFile(book, bundleLanguage);
        else if (!book.baselanguage.isEmpty())
            Fail(QStringLiteral("Couldn't create the language folder ") + book.baselanguage
                    + QStringLiteral(".lproj of the help book bundle; the book was built into the destination folder."),
                false);
    }
    const std::optional<ExportOutputFolders> folders = ExportFolders::ChooseOutputRoot(book, ui, bundleLanguage);
    if (!folders) {
        Stop();
        return false;
    }
    root = siteRoot = folders->root;
    imagesRoot = folders->imagesRoot;
    result.outputRoot = root;
    return true;
}

bool Build::ConvertPages()
{
    Step(kStepPages);
    QList<FolderRefPtr> nodes;
    tree->HierarchyRefs(nodes);
    const ContentsRun contentsRun { *p.model, run, omitted };
    const QString contentsMarker = PageRendering::kContentsPlaceholder;
    QString htmlFolder;
    bool htmlFolderFailed = false;
    // Every page reads its links and neighbours; one snapshot spares each query the file locking.
    std::optional<Database::ReadTransaction> snapshot;
    if (Database* db = ProjectLoading::GetDB(*p.model))
        snapshot.emplace(*db);

    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (Cancelled())
            return false;
        if (snapshot)
            snapshot->LetWritersIn();
        const FolderRefPtr& node = nodes.at(i);
        // The index page becomes the home page, never a file of its own.
        if (!node || node->isIndex)
            continue;
        const QString source = node->SourceFile(*p.model);
        if (source.isEmpty())
            continue;
        // Parsed once for the conversion and the image check after it. The reader refuses what
        // is not a plain file, so only a page it could not read is asked whether it is one.
        ctx.pageFile = ParsedPageFile::Read(source);
        if (!ctx.pageFile.doc && !QFileInfo(source).isFile())
            continue;
        // Its text is decoded once too; the converter reads it through pageRTF. A file that did
        // not parse is left to the converter, which reads it again.
        const QString rtf = PageFiles::PageRTFFromDoc(ctx.pageFile.doc.get());
        if (ctx.pageFile.doc)
            ctx.pageRTF = [&rtf](const FolderRef&) { return rtf; };
        PageImageFiles imageFiles;
        ctx.imageFiles = &imageFiles;
        QString html = ConvertPage(node);
        ctx.pageRTF = nullptr;
        ctx.imageFiles = nullptr;
        MergeRunImages(run, images);
        if (html.isEmpty())
            continue;
        if (book.DesignatedContentsPage && Text::Contains(html, contentsMarker)) {
            html = Text::ReplaceFirst(html, contentsMarker,
                ContentsList::SaveHTMLGetContentsText(contentsRun, &book, tree.get(), book.CollapsedIndex, true));
        }
        ui.ShowProgress(double(i), QStringLiteral("Exporting..."));

        if (htmlFolder.isEmpty() && !htmlFolderFailed) {
            const QString folder = SafeFiles::SafeChildPath(root, QStringLiteral("html"));
            Globals::GetAssuredFolder(folder);
            if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
                htmlFolderFailed = true;
                Fail(QStringLiteral("Couldn't create the folder \"html\" in ") + root
                        + QStringLiteral("; no page was written."),
                    false);
            } else {
                htmlFolder = folder;
            }
        }
        // Collected from every converted page, also one that could not be written: the style
        // sheet is for the whole site.
        hasNavLinks = hasNavLinks || Text::Contains(html, QStringLiteral("class=\"navlinks\""));
        hasCaptions = hasCaptions || Text::Contains(html, QStringLiteral("class=\"zov-caption\""));
        if (htmlFolder.isEmpty())
            continue;

        const QString name = Utilities::FormatAsInteger(node->id) + run.HTMLSuffix;
        if (SafeFiles::AtomicWriteChild(
                htmlFolder, name, HTMLUtils::PageBytes(html, book), SafeFiles::Sync::Deferred)) {
            ++result.pagesWritten;
            ExportImages::GetExportFileImages(html, images, [this] { Yield(); });
            for (const QString& image : MissingImages(*p.model, *node, ctx.folders, ctx.pageFile, rtf, imageFiles)) {
                run.HTMLErrorLogStr.append(QStringLiteral("The image \"") + image + QStringLiteral("\" of page ") + name
                    + QStringLiteral(" is missing from the book's images folder."));
            }
        } else {
            const QString line = QStringLiteral("Couldn't create file for ") + name;
            run.HTMLErrorLogStr.append(line);
            result.failures.append(line);
        }
    }
    ctx.pageFile = {};
    return true;
}

void Build::Finish()
{
    result.errorLog = run.HTMLErrorLogStr;
    result.tidyMessages = run.TidyErrors;
    result.omitted = omitted;
    result.homePage = HTMLUtils::HomePageFile(siteRoot, &book, run.HTMLSuffix);
}

ExportToHTMLResult Build::Run()
{
    if (!Check())
        return result;
    if (Cancelled())
        return result;

    Step(kStepEmpty);
    if (!ExportFolders::EmptyDestination(book, ui)) {
        if (ui.declined) {
            result.status = Status::Declined;
            result.reason = QStringLiteral("The destination folder was not emptied, so nothing was built.");
        } else {
            Stop();
        }
        return result;
    }
    if (Cancelled() || !PrepareOutput() || Cancelled())
        return result;

    run.BeginBuild(false);
    run.HTMLErrorLogStr += p.model->TreeProblems;
    ctx = PageContext(run, omitted, book);
    ui.ShowProgress(0, QStringLiteral("Exporting..."));

    if (!ConvertPages()) {
        Finish();
        return result;
    }

    const ContentsRun contentsRun { *p.model, run, omitted };
    const HomePage::IndexPageConverter homePage = [this](const BookSettings&) { return HomePageText(); };
    if (book.UseFrames) {
        Step(kStepFrames);
        if (!FramesSite::SaveFrameFiles(contentsRun, root, &book, homePage, ui))
            Fail(QStringLiteral("There was a problem writing the frames files of your site."), false);
        run.isContents = false;
        const QString html = ExportFolders::CreateTargetSubFolder(QStringLiteral("html"), root, ui);
        if (html.isEmpty()) {
            Stop();
            Finish();
            return result;
        }
        // A frames site's pages address their images and extras beside them, in html/.
        root = imagesRoot = html;
    }
    if (Cancelled()) {
        Finish();
        return result;
    }

    Step(kStepHome);
    if (!HomePage::SaveHTMLIndex(contentsRun, &book, tree.get(), book.CollapsedIndex, root, homePage)) {
        StopWithAlert(QStringLiteral("There was a problem exporting the index file."));
        ui.ShowProgress(0, QString());
        Finish();
        return result;
    }
    ui.ShowProgress(0, QString());
    if (!AppleHelpBundle::SaveAppleIconFile(book, root, imagesRoot)) {
        const QString line = QStringLiteral("Couldn't copy the book's icon ") + book.AppleIcon() + u'.';
        run.HTMLErrorLogStr.append(line);
        result.failures.append(line);
    }

    Step(kStepStyles);
    if (!ContentsStyles::SaveStylesToCSSFile(run, root, book, hasCaptions, hasNavLinks))
        Fail(QStringLiteral("There was a problem writing the \"styles.css\" file to your Help folder."), true);
    if (book.CollapsedIndex
        && !ContentsStyles::SaveUpDownGIFs(SafeFiles::SafeChildPath(root, QStringLiteral("images"))))
        Fail(QStringLiteral("There was a problem saving GIF image files for the index page."), true);
    if (Cancelled()) {
        Finish();
        return result;
    }

    Step(kStepImages);
    MergeRunImages(run, images);
    if (ExportImages::CopyExportImageFiles(book, imagesRoot, images, run.HTMLErrorLogStr, [this] { Yield(); }) != 0)
        Fail(QStringLiteral("There was a problem copying your \"images\" folder."), true);

    // Pages address the extras the way they address images, in a sibling folder.
    Step(kStepExtras);
    if (ExportImages::CopyExtrasFolder(book.SrcFolder(), imagesRoot, [this] { Yield(); }) != 0)
        Fail(QStringLiteral("There was a problem copying your \"extras\" folder."), true);
    run.hasExtras = false;

    Step(kStepPermissions);
    if (!ExportFolders::SetExecutePermissions(book.DestFolder())) {
        const QString line = QStringLiteral("Couldn't make everything in ") + book.DestFolder()
            + QStringLiteral(" readable by everyone.");
        run.HTMLErrorLogStr.append(line);
        result.failures.append(line);
    }
    if (Cancelled()) {
        Finish();
        return result;
    }

    if (Text::Equals(book.Target(), kAppleTarget) && book.IndexingOnExport) {
        Step(kStepIndexer);
        ui.ShowProgress(-1, QString::fromUtf16(kStepIndexer));
        const AppleHelpBundle::HelpIndexerResult indexer
            = AppleHelpBundle::RunHelpIndexer(book, AppleHelpBundle::HelpIndexLocation(book, bundleLanguage));
        ui.ShowProgress(0, QString());
        result.helpIndexMade = indexer.succeeded;
        if (!indexer.output.isEmpty()) {
            run.HTMLErrorLogStr.prepend(QString());
            run.HTMLErrorLogStr.prepend(indexer.output);
        }
        if (indexer.ran && !indexer.succeeded)
            result.failures.append(QStringLiteral("The help indexer did not make the help index."));
    }

    result.status = Status::Built;
    Finish();

    const QStringList errorReport = ErrorReportLines(run.HTMLErrorLogStr);
    if (!errorReport.isEmpty() && p.showReport)
        p.showReport(errorReport, ErrorReportTitle());
    if (stringsFailed)
        Fail(
            QStringLiteral("There was a problem saving the \"InfoPList.strings\" file in the Help book bundle."), true);
    if (!p.quiet) {
        const QStringList tidyReport = TidyReportLines(run.TidyErrors);
        if (!tidyReport.isEmpty() && p.showReport)
            p.showReport(tidyReport, TidyReportTitle());
        if (ui.MyConfirmExplained(QStringLiteral("Export complete"),
                QStringLiteral("Would you like to go to the destination folder?"), true)
            && QFileInfo(result.homePage).isFile())
            result.revealItem = result.homePage;
    }
    ui.ShowProgress(0, QString());
    return result;
}

} // namespace

ExportToHTMLResult ExportToHTML(const ExportToHTMLParams& params)
{
    if (params.book == nullptr || params.ui == nullptr) {
        if (params.ui != nullptr)
            params.ui->Beep();
        ExportToHTMLResult result;
        result.reason = QStringLiteral("There is no book to build.");
        return result;
    }
    ExportDestinationOverride destination(*params.book, params.destination);
    Build build(params);
    return build.Run();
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
    if (tidyMessages.isEmpty() || !Preferences::BooleanValue(QStringLiteral("TidyExportErrors"), false))
        return {};
    return QStringList { QStringLiteral("Tidy Errors Report."), QString() } + tidyMessages;
}

QString TidyReportTitle() { return QStringLiteral("Tidy Errors: ") + Now(); }

} // namespace ExportToHTML
