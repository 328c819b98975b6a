#include "export/CHMContents.h"

#include "export/CHMIndex.h"
#include "export/CHMProject.h"
#include "export/ExportFolders.h"
#include "export/ExportImages.h"
#include "export/HomePage.h"
#include "export/PagePool.h"
#include "export/Windows1252.h"
#include "foundation/BusyScope.h"
#include "foundation/Progress.h"
#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "html/ConvertContext.h"
#include "html/HTMLUtils.h"
#include "html/PageNavigation.h"
#include "html/PageRendering.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "model/ThreadDatabase.h"
#include "platform/HtmlEntities.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>

namespace CHMContents {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");

QString LocalParam(const QString& folder, qint32 id, const QString& suffix)
{
    return QStringLiteral("<param name=\"Local\" value=\"") + folder + Utilities::FormatAsInteger(id) + suffix
        + QStringLiteral("\">");
}

QString NameParam(const QString& value)
{
    return QStringLiteral("<param name=\"Name\" value=\"") + value + QStringLiteral("\">");
}

// Control characters would break the file's lines; a blank keeps the words apart.
QString WithoutControls(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return result;
}

bool IsOmitted(const CHMRun& in, qint32 id) { return in.ctx.omitArr != nullptr && in.ctx.omitArr->contains(id); }

// The images the converter registered (a raw-HTML section's files among them) join the list.
void MergeCHMRunImages(CHMRun& in)
{
    const HTMLUtils::RunState& run = *in.ctx.run;
    if (!run.HTMLImageDict)
        return;
    for (int i = 0; i < run.HTMLImageDict->Count(); ++i) {
        const std::shared_ptr<ImageRef>& image = run.HTMLImageDict->ValueAt(i);
        if (image && !image->ImageName.isEmpty() && !in.images.HasKey(image->ImageName))
            in.images.SetValue(image->ImageName, *image);
    }
}

// What ExportInfo::FileCount grows by in the walk below node, counted as the walk counts.
qint64 ProgressSteps(const FolderRef& node)
{
    qint64 steps = 1;
    for (const FolderRefPtr& child : node.ItemsInOrder()) {
        if (child)
            steps += 1 + (child->directory ? ProgressSteps(*child) : 0);
    }
    return steps;
}

} // namespace

QString ContentsHeader()
{
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">") + kCrLf + QStringLiteral("<HTML>") + kCrLf
        + QStringLiteral("<HEAD>") + kCrLf
        + QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">") + kCrLf
        + QStringLiteral("<!-- Sitemap 1.0 -->") + kCrLf + QStringLiteral("</HEAD><BODY>") + kCrLf
        + QStringLiteral("<OBJECT type=\"text/site properties\">") + kCrLf
        + QStringLiteral("\t<param name=\"ImageType\" value=\"Folder\">") + kCrLf + QStringLiteral("</OBJECT>") + kCrLf;
}

QString ParamValue(const QString& name)
{
    QString result;
    result.reserve(name.size());
    for (const QChar c : WithoutControls(name)) {
        switch (c.unicode()) {
        case u'&':
            result += QStringLiteral("&amp;");
            break;
        case u'<':
            result += QStringLiteral("&lt;");
            break;
        case u'>':
            result += QStringLiteral("&gt;");
            break;
        case u'"':
            result += QStringLiteral("&quot;");
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString ChapterEntry(const QString& name, qint32 id, bool hasPage)
{
    QString text = kCrLf + kTab + QStringLiteral("<LI> <OBJECT type=\"text/sitemap\">") + kCrLf;
    text += kTab + kTab + NameParam(WithoutControls(Globals::EncodeForHTML(name))) + kCrLf;
    // A chapter whose page was not written stays as a heading over its pages.
    if (hasPage)
        text += kTab + kTab + LocalParam(QStringLiteral("HTML/"), id, QStringLiteral(".htm")) + kCrLf;
    text += kTab + kTab + QStringLiteral("</OBJECT>") + kCrLf;
    text += kTab + QStringLiteral("<UL>") + kCrLf;
    return text;
}

QString PageEntry(const QString& name, qint32 id, const QString& suffix)
{
    const QString indent = kTab + kTab;
    return indent + QStringLiteral("<LI> <OBJECT type=\"text/sitemap\">") + kCrLf + indent + kTab
        + NameParam(ParamValue(name)) + kCrLf + indent + kTab + LocalParam(QStringLiteral("html/"), id, suffix) + kCrLf
        + indent + kTab + QStringLiteral("</OBJECT>") + kCrLf;
}

QString ChapterClosing() { return kTab + QStringLiteral("</UL>"); }

QString ContentsFileHead() { return ContentsHeader() + QStringLiteral("<UL>"); }

QString ContentsFileTail() { return QStringLiteral("</ul>") + kCrLf + QStringLiteral("</BODY></HTML>"); }

QByteArray ContentsFileBytes(const QString& text) { return Windows1252::WithReferences(text); }

// What a page worker made of one chapter or page of the walk.
struct CHMPage {
    // Whether the node had a page file, which was converted.
    bool converted = false;
    std::unique_ptr<PageBuild::PageRun> run;
    // Whether the conversion gave a page, and whether it has a caption.
    bool hasHTML = false;
    bool hasCaption = false;
    QStringList imageNames;
    // The image files its conversion looked up, and those of them that are missing.
    PageImageFiles imageFiles;
    QStringList missingImages;
    // The finished page in the book's encoding, and the file it was written to (the bytes are
    // then dropped): in place when the file was new, else a temporary file beside it; both are
    // empty when it could not be written, or when the build's thread renders the page.
    QByteArray bytes;
    QString placed;
    QString temporary;
};

// The chapters and pages of the walk that SaveCHMFile converts, in the walk's order, as the
// page workers render them.
struct CHMPages {
    CHMPages(CHMRun& run, const QString& folder, BookSettings& pagesBook, QList<FolderRefPtr> walk);

    // Renders a node in a page run of its own; any thread. From the pool (fromPool) the page is
    // rendered again when the registry moved on meanwhile, and then written.
    void Render(const FolderRefPtr& node, CHMPage& page, bool fromPool) const;
    // Converts the node's page in a run of its own, giving its text.
    QString Convert(const FolderRefPtr& node, CHMPage& page) const;

    CHMRun& in;
    const QString pageFolder;
    BookSettings& book;
    const QList<FolderRefPtr> nodes;
    qsizetype next = 0;
    PageBuild::BuildRun buildRun;
    std::unique_ptr<PageBuild::PagePool<CHMPage>> pool;
};

namespace {

// The nodes the walk below converts, in its order: a chapter that is not the index page and
// not left out, and a page with a page file. Nothing converted on the way changes this: a
// page only ever leaves itself out.
void WalkOrder(const CHMRun& in, const FolderRefPtr& node, QList<FolderRefPtr>& nodes)
{
    if (!node)
        return;
    if (!node->isIndex && !IsOmitted(in, node->id))
        nodes.append(node);
    for (const FolderRefPtr& child : node->ItemsInOrder()) {
        if (!child)
            continue;
        if (child->directory) {
            WalkOrder(in, child, nodes);
        } else {
            const QString source = child->SourceFile(*in.ctx.model);
            if (!source.isEmpty() && QFileInfo(source).isFile())
                nodes.append(child);
        }
    }
}

QString PageName(const FolderRef& node) { return Utilities::FormatAsInteger(node.id) + QStringLiteral(".htm"); }

} // namespace

CHMPages::CHMPages(CHMRun& run, const QString& folder, BookSettings& pagesBook, QList<FolderRefPtr> walk)
    : in(run)
    , pageFolder(folder)
    , book(pagesBook)
    , nodes(std::move(walk))
    , buildRun(*run.ctx.run)
{
    const auto render = [this](qsizetype index, CHMPage& page) {
        ThreadDatabase::LetWritersInOnThisThread();
        Render(nodes.at(index), page, true);
    };
    BookSettings* shared = &book;
    const auto setup = [shared]() -> std::shared_ptr<void> { return std::make_shared<ThreadDatabase>(*shared); };
    // A page the build did not take is not left behind.
    const auto discard = [](CHMPage& page) {
        SafeFiles::DiscardTemporary(page.temporary);
        SafeFiles::DiscardTemporary(page.placed);
    };
    // A page whose classes are no longer right is made again by a worker; its file goes.
    PageBuild::PagePool<CHMPage>::Rework rework;
    rework.stillRight = [this](CHMPage& page) { return !page.run || buildRun.Recheck(*page.run); };
    rework.renderAgain = [this, discard](qsizetype index, CHMPage& stale, CHMPage& fresh) {
        ThreadDatabase::LetWritersInOnThisThread();
        discard(stale);
        Render(nodes.at(index), fresh, true);
    };
    pool = std::make_unique<PageBuild::PagePool<CHMPage>>(
        PageBuild::WorkersFor(in.jobs), nodes.size(), render, setup, discard, rework);
}

QString CHMPages::Convert(const FolderRefPtr& node, CHMPage& page) const
{
    page.run = buildRun.Start();
    page.imageFiles = {};
    ConvertContext ctx = in.ctx;
    ctx.run = &page.run->run;
    ctx.omitArr = &page.run->omitted;
    ctx.imageFiles = &page.imageFiles;
    // The converter reads the page with its line ends made safe; the book's source stays as it is.
    return in.convert ? in.convert(node, book, ctx) : PageRendering::ConvertToHTML(node, book, true, ctx);
}

void CHMPages::Render(const FolderRefPtr& node, CHMPage& page, bool fromPool) const
{
    page = CHMPage();
    const QString source = node->SourceFile(*in.ctx.model);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;
    page.converted = true;
    QString html = Convert(node, page);
    // Pages taken meanwhile changed the classes it uses: made again from the registry as it
    // stands now, before its file is written.
    if (fromPool && !buildRun.Recheck(*page.run))
        html = Convert(node, page);
    page.hasHTML = !html.isEmpty();
    if (html.isEmpty())
        return;
    page.hasCaption = Text::Contains(html, QStringLiteral("class=\"zov-caption\""));
    page.imageNames = ExportImages::FindImageNames(html);
    // Only a page whose conversion looked up an image file can miss one.
    if (!page.imageFiles.lookups.isEmpty())
        page.missingImages = ExportImages::MissingImages(*in.ctx.model, *node, in.ctx.folders, {}, {}, page.imageFiles);

    QString subIndex;
    if (node->directory && book.ChapterSubIndex())
        subIndex = PageNavigation::SavePageLinksHTML(page.run->run, *in.ctx.model, node.get());
    const QString marker = QString::fromUtf16(kSubIndexPlaceholder);
    if (Text::Contains(html, marker))
        html = Text::ReplaceFirst(html, marker, subIndex);
    page.bytes = HTMLUtils::PageBytes(html, book);
    if (!fromPool)
        return;
    // Every page's file is new, so a worker puts its page in place itself; if the build's thread
    // makes the page again, it writes it over.
    page.placed = SafeFiles::WriteNewChild(pageFolder, PageName(*node), page.bytes);
    if (page.placed.isEmpty())
        page.temporary = SafeFiles::WriteTemporaryChild(pageFolder, PageName(*node), page.bytes);
    if (!page.placed.isEmpty() || !page.temporary.isEmpty())
        page.bytes.clear();
}

namespace {

bool PutCHMFileInPlace(CHMRun& in, CHMPages& pages, CHMPage& page, const FolderRefPtr& node, ExportInfo& info);

// SaveCHMFile with the page the workers rendered: its run goes into the build's in its place.
bool TakeCHMFile(CHMRun& in, CHMPages& pages, const FolderRefPtr& node, ExportInfo& info)
{
    CHMPage* page = nullptr;
    std::unique_ptr<CHMPage> own;
    qsizetype at = pages.next;
    while (at < pages.nodes.size() && pages.nodes.at(at) != node)
        ++at;
    if (at < pages.nodes.size()) {
        // The walk passed over the nodes before this one (their page files went meanwhile): what
        // the workers made of them goes, as the walk never converted them.
        while (pages.next < at) {
            const CHMPage* passed = pages.pool->Take(pages.next++);
            SafeFiles::DiscardTemporary(passed->temporary);
            SafeFiles::DiscardTemporary(passed->placed);
        }
        page = pages.pool->Take(pages.next++);
    } else {
        own = std::make_unique<CHMPage>();
        page = own.get();
        pages.Render(node, *page, false);
    }
    if (!page->converted)
        return false;
    // Rendered ahead of pages that changed the classes it uses: made again here, in its place.
    // The file a worker put in place is written over, or removed when the page is not written
    // now.
    QString stale;
    const quint64 version = pages.buildRun.Version();
    if (!pages.buildRun.TakeClasses(*page->run)) {
        SafeFiles::DiscardTemporary(page->temporary);
        stale = page->placed;
        own = std::make_unique<CHMPage>();
        page = own.get();
        pages.Render(node, *page, false);
        if (!page->converted) {
            SafeFiles::DiscardTemporary(stale);
            return false;
        }
        pages.buildRun.TakeClasses(*page->run);
    }
    // The pages rendered ahead that the registry now answers differently go back to the workers.
    if (pages.buildRun.Version() != version)
        pages.pool->Revise();
    const bool written = PutCHMFileInPlace(in, pages, *page, node, info);
    if (!written && !stale.isEmpty())
        SafeFiles::DiscardTemporary(stale);
    return written;
}

bool PutCHMFileInPlace(CHMRun& in, CHMPages& pages, CHMPage& page, const FolderRefPtr& node, ExportInfo& info)
{
    pages.buildRun.TakeRest(*page.run, in.ctx.omitArr);
    if (!page.hasHTML) {
        // A page left out of this target is no failure.
        if (!IsOmitted(in, node->id))
            ++info.Fail;
        return false;
    }
    if (page.hasCaption)
        ++info.CaptionCount;
    ExportImages::AddImageNames(page.imageNames, in.images);

    const QString name = PageName(*node);
    bool written = !page.placed.isEmpty();
    if (!written && !page.temporary.isEmpty()) {
        written = SafeFiles::CommitTemporary(page.temporary, pages.pageFolder, name);
    } else if (!written) {
        const QString file = SafeFiles::SafeChildPath(pages.pageFolder, name);
        written = !file.isEmpty() && SafeFiles::AtomicWrite(file, page.bytes, SafeFiles::Sync::Deferred);
    }
    if (!written) {
        in.ctx.run->HTMLErrorLogStr.append(
            QStringLiteral("Couldn't create file for ") + name + QStringLiteral(": ") + SafeFiles::LastWriteError());
        ++info.Fail;
        return false;
    }
    for (const QString& image : page.missingImages)
        in.ctx.run->HTMLErrorLogStr.append(ExportImages::MissingImageLine(image, name));
    return true;
}

} // namespace

bool SaveCHMFile(CHMRun& in, const QString& pageFolder, const FolderRefPtr& node, ExportInfo& info)
{
    if (in.ctx.model == nullptr || in.ctx.run == nullptr || !node || !info.bk)
        return false;
    if (in.pages != nullptr)
        return TakeCHMFile(in, *in.pages, node, info);
    BookSettings& book = *info.bk;

    const QString source = node->SourceFile(*in.ctx.model);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return false;
    // The converter reads the page with its line ends made safe; the book's source stays as it is.
    PageImageFiles imageFiles;
    ConvertContext ctx = in.ctx;
    ctx.imageFiles = &imageFiles;
    QString html = in.convert ? in.convert(node, book, ctx) : PageRendering::ConvertToHTML(node, book, true, ctx);
    if (html.isEmpty()) {
        // A page left out of this target is no failure.
        if (!IsOmitted(in, node->id))
            ++info.Fail;
        return false;
    }
    if (Text::Contains(html, QStringLiteral("class=\"zov-caption\"")))
        ++info.CaptionCount;
    ExportImages::GetExportFileImages(html, in.images);

    QString subIndex;
    if (node->directory && book.ChapterSubIndex())
        subIndex = PageNavigation::SavePageLinksHTML(*in.ctx.run, *in.ctx.model, node.get());
    const QString marker = QString::fromUtf16(kSubIndexPlaceholder);
    if (Text::Contains(html, marker))
        html = Text::ReplaceFirst(html, marker, subIndex);

    const QString name = Utilities::FormatAsInteger(node->id) + QStringLiteral(".htm");
    const QString file = SafeFiles::SafeChildPath(pageFolder, name);
    if (file.isEmpty() || !SafeFiles::AtomicWrite(file, HTMLUtils::PageBytes(html, book), SafeFiles::Sync::Deferred)) {
        in.ctx.run->HTMLErrorLogStr.append(
            QStringLiteral("Couldn't create file for ") + name + QStringLiteral(": ") + SafeFiles::LastWriteError());
        ++info.Fail;
        return false;
    }
    if (!imageFiles.lookups.isEmpty()) {
        for (const QString& image :
            ExportImages::MissingImages(*in.ctx.model, *node, in.ctx.folders, {}, {}, imageFiles))
            in.ctx.run->HTMLErrorLogStr.append(ExportImages::MissingImageLine(image, name));
    }
    return true;
}

void SaveCHMContentsChapters(CHMRun& in, const FolderRefPtr& node, QStringList& files, const QString& pageFolder,
    ExportInfo& info, QByteArray& contents)
{
    ++info.FileCount;
    if (!node)
        return;
    if (!node->isIndex) {
        bool written = false;
        if (!IsOmitted(in, node->id)) {
            written = SaveCHMFile(in, pageFolder, node, info);
            if (written)
                files.append(Utilities::FormatAsInteger(node->id) + QStringLiteral(".htm"));
        }
        contents += ContentsFileBytes(ChapterEntry(node->DisplayName(*in.ctx.model), node->id, written));
    }
    for (const FolderRefPtr& child : node->ItemsInOrder()) {
        if (in.Cancelled())
            break;
        in.progress.ShowProgress(QStringLiteral("Exporting..."), info.FileCount, in.progressTotal, QString());
        if (!child) {
            BusyScope::Yield();
            continue;
        }
        ++info.FileCount;
        if (child->directory) {
            SaveCHMContentsChapters(in, child, files, pageFolder, info, contents);
            contents += ContentsFileBytes(ChapterClosing());
        } else {
            const QString source = child->SourceFile(*in.ctx.model);
            if (!source.isEmpty() && QFileInfo(source).isFile()) {
                // The contents only name files that exist: a page not written (failed, or left
                // out of this target) has no entry.
                if (SaveCHMFile(in, pageFolder, child, info)) {
                    files.append(Utilities::FormatAsInteger(child->id) + QStringLiteral(".htm"));
                    if (!child->dontIndex && !IsOmitted(in, child->id))
                        contents += ContentsFileBytes(
                            PageEntry(child->DisplayName(*in.ctx.model), child->id, in.ctx.run->HTMLSuffix));
                }
            }
        }
        BusyScope::Yield();
    }
}

bool SaveCHMContents(CHMRun& in, const QString& pageFolder, BookSettings& book, bool& hasCaption, QStringList* written)
{
    if (in.ctx.model == nullptr || in.ctx.run == nullptr)
        return false;
    const ModelContext& model = *in.ctx.model;
    const QString indexFile = HomePage::IndexFile(model);
    if (indexFile.isEmpty() || !QFileInfo(indexFile).isFile())
        return false;
    if (model.SourceFolder.isEmpty() || !QFileInfo(model.SourceFolder).isDir() || !model.BookRef)
        return false;

    QStringList files;
    ExportInfo info;
    // The record only lives for this call, so it borrows the book instead of sharing it.
    info.bk = std::shared_ptr<BookSettings>(std::shared_ptr<BookSettings>(), &book);
    info.FileCount = 1;
    in.progressTotal = info.FileCount + ProgressSteps(*model.BookRef);

    // Encoded entry by entry: no entry begins or ends inside a surrogate pair, so the bytes are
    // those of the whole text, without the whole text held (for a large book, megabytes).
    QByteArray contents = ContentsFileBytes(ContentsFileHead());
    {
        QList<FolderRefPtr> nodes;
        WalkOrder(in, model.BookRef, nodes);
        CHMPages pages(in, pageFolder, book, std::move(nodes));
        in.pages = &pages;
        SaveCHMContentsChapters(in, model.BookRef, files, pageFolder, info, contents);
        in.pages = nullptr;
        // The workers have ended before the book is written.
        pages.pool.reset();
        pages.buildRun.NameContentsLink(book);
    }
    contents += ContentsFileBytes(ContentsFileTail());
    hasCaption = info.CaptionCount > 0;
    if (written != nullptr)
        *written = files;
    if (in.Cancelled())
        return false;

    const QString outputFolder = QFileInfo(QDir::cleanPath(pageFolder)).absolutePath();
    const QString contentsFile = SafeFiles::SafeChildPath(outputFolder, QString::fromUtf16(kContentsFile));
    if (contentsFile.isEmpty() || !SafeFiles::AtomicWrite(contentsFile, contents, SafeFiles::Sync::Deferred))
        return false;

    MergeCHMRunImages(in);
    if (ExportImages::CopyExportImageFiles(
            book, outputFolder, in.images, in.ctx.run->HTMLErrorLogStr, PageBuild::WorkersFor(in.jobs))
        != 0)
        in.ui.myAlert(QStringLiteral("There was a problem copying your \"images\" folder."), true);
    // Pages address the extras beside the images, as "../extras/".
    if (ExportImages::CopyExtrasFolder(book.SrcFolder(), outputFolder) != 0)
        in.ui.myAlert(QStringLiteral("There was a problem copying your \"extras\" folder."), true);

    // The default page is written after the walk, and compilers only take what the project
    // lists: without its line the help file would open on a missing page.
    QStringList projectFiles = files;
    projectFiles.append(QString::fromUtf16(CHMIndex::kDefaultFile));
    if (!CHMProject::SaveCHMProjectFile(pageFolder, projectFiles, book, in.locales, &in.ctx.run->HTMLErrorLogStr,
            ExportImages::ExtrasFiles(outputFolder))) {
        in.ui.myAlert(QStringLiteral("There was a problem creating the contents file for this help folder."), true);
        return false;
    }
    return true;
}

qint32 CopyFurtherImages(CHMRun& in, const BookSettings& book, const QString& outputFolder, const ExportImageDict& more)
{
    ExportImageDict added;
    const auto add = [&in, &added](const ImageRef& image) {
        if (image.ImageName.isEmpty() || in.images.HasKey(image.ImageName))
            return;
        in.images.SetValue(image.ImageName, image);
        added.SetValue(image.ImageName, image);
    };
    for (int i = 0; i < more.Count(); ++i)
        add(more.ValueAt(i));
    if (in.ctx.run != nullptr && in.ctx.run->HTMLImageDict) {
        for (int i = 0; i < in.ctx.run->HTMLImageDict->Count(); ++i) {
            if (const std::shared_ptr<ImageRef>& image = in.ctx.run->HTMLImageDict->ValueAt(i))
                add(*image);
        }
    }
    if (added.Count() == 0 || in.ctx.run == nullptr)
        return 0;
    return ExportImages::CopyExportImageFiles(
        book, outputFolder, added, in.ctx.run->HTMLErrorLogStr, PageBuild::WorkersFor(in.jobs));
}

} // namespace CHMContents
