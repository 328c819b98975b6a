/*
 * Copies what a rendering reads out of the model and the library, then renders from the copies
 * alone. Take copies the tree first and indexes it by id, so that the page and the book's index
 * page can be found as nodes of that same tree. Render builds a ModelContext of its own from the
 * snapshot, opens its own database connection and writes either the contents page or one page's
 * file. WriteContents takes any ModelContext, so PreviewFiles can also call it on the live one.
 * Failures come back as messages in the result, since nothing here prompts.
 */
#include "export/PreviewSnapshot.h"

#include "export/ContentsList.h"
#include "export/ContentsStyles.h"
#include "export/HomePage.h"
#include "export/PagePreview.h"
#include "export/ReadableSettings.h"
#include "foundation/TextHelpers.h"
#include "html/HTMLUtils.h"
#include "html/PageRendering.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"
#include "model/ModelContext.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/Database.h"
#include "platform/SafeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

std::shared_ptr<StyleDef> CopyStyle(const std::shared_ptr<StyleDef>& style)
{
    if (!style)
        return nullptr;
    // The copy constructor copies the looks only; the name goes with them here.
    auto copy = std::make_shared<StyleDef>(*style);
    copy->StyleName = style->StyleName;
    return copy;
}

LibraryStore::EntryDict CopyEntries(const LibraryStore::EntryDict& entries)
{
    LibraryStore::EntryDict copy;
    for (int i = 0; i < entries.Count(); ++i) {
        const std::shared_ptr<GlossaryEntry> entry = entries.ValueAt(i);
        if (!entry) {
            // An empty entry keeps its key, so the copy has the same keys in the same order as the
            // library.
            copy.SetValue(entries.Key(i), nullptr);
            continue;
        }
        auto item = std::make_shared<GlossaryEntry>(*entry);
        // Replaced by a copy of its own, so the new entry does not share a style object with the
        // library, where it may be edited during the rendering.
        item->Style = CopyStyle(entry->Style);
        copy.SetValue(entries.Key(i), item);
    }
    return copy;
}

// The book's settings without its connection, its database file named for the rendering's own.
std::shared_ptr<BookSettings> CopyBook(const BookSettings& book, const OrderedDict<qint32, FolderRefPtr>& refs)
{
    auto copy = std::make_shared<BookSettings>(book.File());
    copy->CopySettingsToSave(book);
    copy->DBFileName = book.DBFileName;
    copy->IndexFileID = book.IndexFileID;
    copy->IndexFileName = book.IndexFileName;
    // The index page is taken from refs when its id is there, so the book and the copied tree mean
    // the same node. Otherwise it gets a copy that stands apart from the tree.
    if (book.IndexRef)
        copy->IndexRef = refs.HasKey(book.IndexRef->id) ? refs.Value(book.IndexRef->id)
                                                        : PreviewSnapshot::CopyTree(*book.IndexRef);
    const Database* db = book.DB();
    if (db != nullptr && db->IsConnected())
        copy->DBFile(db->ConnectedFile());
    return copy;
}

// Enters the node and everything below it under their ids. The entries are the tree's own nodes,
// not further copies; node itself must not be null.
void IndexTree(const FolderRefPtr& node, OrderedDict<qint32, FolderRefPtr>& refs)
{
    refs.SetValue(node->id, node);
    for (int i = 0; i < node->Count(); ++i) {
        if (const FolderRefPtr child = node->ValueAt(i))
            IndexTree(child, refs);
    }
}

} // namespace

FolderRefPtr PreviewSnapshot::CopyTree(const FolderRef& node)
{
    auto copy = std::make_shared<FolderRef>(node.id, node.name, node.parent);
    copy->checked = node.checked;
    copy->directory = node.directory;
    copy->dontIndex = node.dontIndex;
    copy->isIndex = node.isIndex;
    copy->sortOrder = node.sortOrder;
    for (int i = 0; i < node.Count(); ++i) {
        const FolderRefPtr child = node.ValueAt(i);
        // A null child is carried over under its key, so that the count and the positions of the
        // children match the original.
        copy->SetValue(node.Key(i), child ? CopyTree(*child) : nullptr);
    }
    return copy;
}

std::shared_ptr<const LibraryStore> PreviewSnapshot::CopyLibrary(const LibraryStore& library)
{
    auto copy = std::make_shared<LibraryStore>();
    copy->GlossaryDict = CopyEntries(library.GlossaryDict);
    copy->PlaceholderDict = CopyEntries(library.PlaceholderDict);
    copy->HTMLEntriesDict = CopyEntries(library.HTMLEntriesDict);
    for (int i = 0; i < library.CSSDict.Count(); ++i) {
        const std::shared_ptr<UserDefCSS> css = library.CSSDict.ValueAt(i);
        copy->CSSDict.SetValue(library.CSSDict.Key(i), css ? std::make_shared<UserDefCSS>(*css) : nullptr);
    }
    // The reset comes before the loop, so the library's quick styles are set on top of whatever it
    // leaves.
    copy->ResetNamedStyleDict();
    for (qint32 i = 0; i < library.QuickStyleCount(); ++i) {
        const QString name = library.QuickStyleKey(i);
        copy->SetQuickStyle(name, CopyStyle(library.GetQuickStyle(name)));
    }
    copy->LastStyleSave = library.LastStyleSave;
    return copy;
}

PreviewSnapshot PreviewSnapshot::Take(const ModelContext& model, const LibraryStore* library, const FolderRefPtr& page,
    const QString& previewFolder, const QString& fileName)
{
    PreviewSnapshot snapshot;
    // Read before anything is copied. A save made while the copying or rendering goes on then
    // cannot be older than the time Render gives the file.
    snapshot.takenAt = QDateTime::currentSecsSinceEpoch();
    if (model.BookRef) {
        snapshot.root = CopyTree(*model.BookRef);
        IndexTree(snapshot.root, snapshot.refs);
    }
    // The project window's cache may hold nodes its tree no longer shows; the rendering looks
    // pages up there.
    for (int i = 0; i < model.RefDict.Count(); ++i) {
        const FolderRefPtr node = model.RefDict.ValueAt(i);
        // A node already indexed from the tree wins over the cached one with the same id, so a
        // lookup by id leads into the copied tree.
        if (node && !snapshot.refs.HasKey(model.RefDict.Key(i)))
            snapshot.refs.SetValue(model.RefDict.Key(i), CopyTree(*node));
    }
    // A page found under a nonzero id is the tree's or cache's copied node. One with id 0, or with
    // an id not in refs, is copied by itself.
    if (page)
        snapshot.page
            = snapshot.refs.HasKey(page->id) && page->id != 0 ? snapshot.refs.Value(page->id) : CopyTree(*page);
    // Comes after refs is filled, because CopyBook looks up the index page there.
    if (model.CurrentBook) {
        snapshot.book = CopyBook(*model.CurrentBook, snapshot.refs);
        // The preview's own copy: a size or font the book leaves empty would hide the text.
        ReadableSettings::Fill(*snapshot.book);
    }
    if (library != nullptr)
        snapshot.library = CopyLibrary(*library);
    snapshot.baseFont = model.baseFont;
    snapshot.documentFonts = model.DocumentFonts;
    snapshot.sourceFolder = model.SourceFolder;
    // Only whether the model has an expander is recorded, not the function, which may reach live
    // objects. Render makes one of its own over the copied library.
    snapshot.expandNamePlaceholders = bool(model.expandPlaceholders);
    snapshot.previewFolder = previewFolder;
    snapshot.fileName = fileName;
    return snapshot;
}

namespace PreviewRender {

// Writes the contents page into previewFolder, using a fresh run for each call. An empty list
// means success; the first failure ends the work with one message.
QList<PreviewRendering::Message> WriteContents(
    const ModelContext& model, const LibraryStore* library, const QString& previewFolder)
{
    const std::shared_ptr<BookSettings> book = model.CurrentBook;
    if (!book || !model.BookRef)
        return { { QStringLiteral("There was a problem creating the contents page preview."), true } };
    HTMLUtils::RunState run;
    run.BeginPreview(QStringLiteral(".html"));
    const ConvertContext ctx = PagePreview::PageContext(run, model, library);
    const PageRendering::PreviewContents contents = PagePreview::Contents(model, run);
    const FolderRefPtr root = model.BookRef;
    // Captures the locals by reference and so may only be called while this function runs, as it
    // is by SaveHTMLIndex below. It converts the book held here and ignores the settings it is
    // handed.
    const HomePage::IndexPageConverter homePage = [&](const BookSettings&) {
        return PageRendering::GetPreviewOrSingleSaveHTML(*book, root, true, ctx, contents);
    };
    const bool isCHM = Text::Equals(book->Target(), QStringLiteral("CHM (Windows HTML Viewer)"));
    const OmittedPages none;
    const ContentsRun in { model, run, none, previewFolder };
    // HTML Help shows its contents collapsible, whatever the book's own setting.
    if (!HomePage::SaveHTMLIndex(in, book.get(), root.get(), isCHM, previewFolder, homePage))
        return { { QStringLiteral("There was a problem creating the contents page preview."), true } };
    // The marker pictures are needed only where the contents can collapse. For a CHM target they
    // are saved even with CollapsedIndex off, matching the isCHM passed to SaveHTMLIndex above.
    if ((isCHM || book->CollapsedIndex)
        && !ContentsStyles::SaveUpDownGIFs(QDir(previewFolder).filePath(QStringLiteral("images"))))
        return { { QStringLiteral("There was a problem saving GIF image files for the index page."), true } };
    return {};
}

// Reads only the snapshot, so it can run on a worker. It does open a database connection in the
// snapshot's book, though, so one snapshot must not be rendered on two threads at once.
PreviewRendering Render(const PreviewSnapshot& snapshot)
{
    PreviewRendering result;
    // 0 stands for the contents, as it does in PreviewFiles::Page.
    result.pageId = snapshot.page ? snapshot.page->id : 0;
    const QString failed = QStringLiteral("There is a problem rendering HTML for the preview.");
    if (!snapshot.book || (!snapshot.page && !snapshot.contents)) {
        result.messages.append({ failed, true });
        return result;
    }
    BookSettings& book = *snapshot.book;
    // The rendering's own connection: the book's is the GUI thread's.
    if (!book.DBFile().isEmpty() && !DBManager::OpenReadOnly(book.DB(), book.DBFile()))
        book.DBFile(QString());

    ModelContext model;
    model.CurrentBook = snapshot.book;
    model.BookRef = snapshot.root;
    model.RefDict = snapshot.refs;
    model.baseFont = snapshot.baseFont;
    model.DocumentFonts = snapshot.documentFonts;
    model.SourceFolder = snapshot.sourceFolder;
    if (snapshot.expandNamePlaceholders) {
        // Holds the library by shared pointer, so the placeholders live as long as the expander.
        // Without a library it passes a null dictionary.
        model.expandPlaceholders = [library = snapshot.library](const QString& text, const BookSettings&) {
            return Placeholders::ExpandNamePlaceholders(text, library ? &library->PlaceholderDict : nullptr);
        };
    }

    // Tested before the page, so a snapshot with both set writes the contents. The file is named
    // in the result only when there were no messages.
    if (snapshot.contents) {
        result.messages = WriteContents(model, snapshot.library.get(), snapshot.previewFolder);
        if (result.messages.isEmpty())
            result.file = QDir(snapshot.previewFolder).filePath(snapshot.fileName);
        return result;
    }

    HTMLUtils::RunState run;
    run.BeginPreview(QStringLiteral(".html"));
    const ConvertContext ctx = PagePreview::PageContext(run, model, snapshot.library.get());
    const QString html
        = PageRendering::GetPreviewOrSingleSaveHTML(book, snapshot.page, true, ctx, PagePreview::Contents(model, run));
    // Taken before the early returns below, so Tidy's messages reach the writer even when no HTML
    // came out or the file could not be written. Errors logged by the run do not stop the writing
    // either, as long as there is HTML.
    result.tidyErrors = run.TidyErrors;
    // Without prompts the renderer keeps its errors in the run; they are told as it tells them.
    if (!run.HTMLErrorLogStr.isEmpty())
        result.messages.append({ QStringLiteral("There was an error converting this page to HTML:") + u'\n'
                + run.HTMLErrorLogStr.join(u'\n'),
            true });
    if (html.isEmpty()) {
        result.messages.append({ failed, true });
        return result;
    }
    if (!SafeFiles::AtomicWriteChild(
            snapshot.previewFolder, snapshot.fileName, HTMLUtils::PageBytes(html, book), SafeFiles::Sync::Deferred)) {
        result.messages.append({ QStringLiteral("There is a problem previewing this file."), false });
        return result;
    }
    result.file = QDir(snapshot.previewFolder).filePath(snapshot.fileName);
    // The file shows the book as it was when the copy was made; a later save must find it stale.
    QFile written(result.file);
    // setFileTime needs an open file, and ReadWrite keeps the content where WriteOnly would empty
    // it. Say the copy was made in second 100, the page was saved in 103 and the file was written
    // in 105: stamped 100, it is older than 103 and gets rendered again, while 105 would pass as
    // current.
    if (written.open(QIODevice::ReadWrite))
        written.setFileTime(QDateTime::fromSecsSinceEpoch(snapshot.takenAt), QFileDevice::FileModificationTime);
    return result;
}

} // namespace PreviewRender
