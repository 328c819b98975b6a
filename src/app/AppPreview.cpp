// The application's side of the HTML preview and of find: the preview files of the project
// window's book, the one preview window, the find dialog and the page editors' find commands.

#include "app/App.h"
#include "export/PreviewFiles.h"
#include "export/PreviewRenderQueue.h"
#include "foundation/TextHelpers.h"
#include "model/BookSettings.h"
#include "model/HierList.h"
#include "model/ModelContext.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/PageEditorWindow.h"
#include "windows/find/FindWin.h"
#include "windows/preview/HTMLPreviewWin.h"
#include "windows/preview/TidyPreviewWin.h"
#include "windows/project/FilesListContainer.h"
#include "windows/project/winMain.h"

#include <QDir>
#include <QPlainTextEdit>

// Returns true, after telling the writer, only when no preview window exists and the web viewer
// cannot run. An existing window settles the question without asking WebViewerCanRun() again.
bool App::PreviewRefused()
{
    // Made here, the viewer would take every window and unsaved page down with it.
    if (PreviewWindow != nullptr || WebViewerCanRun())
        return false;
    pPrompts.myAlert(
        QStringLiteral("Your system does not have the necessary resources to display HTML previews."), true);
    return true;
}

// Makes the one preview window on first need and returns null only when PreviewRefused() has said
// no. The window deletes itself when closed, so call this each time instead of keeping the
// pointer.
HTMLPreviewWin* App::PreviewWin()
{
    if (PreviewWindow == nullptr) {
        if (PreviewRefused())
            return nullptr;
        PreviewWindow = new HTMLPreviewWin(*this, pPrompts, this, this, this);
        PreviewWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    return PreviewWindow;
}

// Pages asked for by ShowHTMLPreview and by RenderForLoad go through this one queue, so a
// Supersede() in the first also reaches requests made by the second. The queue belongs to the
// application object.
PreviewRenderQueue& App::PreviewRenders()
{
    if (pPreviewRenders == nullptr)
        pPreviewRenders = new PreviewRenderQueue(PreviewRender::Render, this);
    return *pPreviewRenders;
}

// Takes one of three paths: a current preview file is shown at once; a stale or forced one is
// snapshotted here, rendered by the queue and shown from the callback; and when no snapshot can be
// made, only the tidy messages are kept and no page is shown.
void App::ShowHTMLPreview(const FolderRefPtr& node, bool force)
{
    if (MainWin == nullptr || !node) {
        pPrompts.Beep();
        return;
    }
    // Asked before anything else because the PreviewWin() results below are used without a null
    // check.
    if (PreviewRefused())
        return;
    ModelContext& model = MainWin->Context();
    PreviewFiles files(model, pLibrary.get(), pPrompts);
    files.openSettings = [this](BookSettings& book) { EditBookSettings(book.File(), 0); };
    const QString title = node->DisplayName(model);
    const bool rebuild = force || files.NeedPreviewFile(node.get());
    if (!rebuild) {
        // Shown as it is: a rendering still under way for an earlier request must not replace it.
        PreviewRenders().Supersede();
        PreviewWin()->SetPageID(node->id, title);
        ShowPreviewFile(node, title);
        return;
    }
    // A forced preview gives the window its page id and title before the rendering is done,
    // opening the window if need be. Without force, the window is left alone until
    // ShowPreviewFile.
    if (force)
        PreviewWin()->SetPageID(node->id, title);
    std::optional<PreviewSnapshot> snapshot = files.SnapshotFor(node);
    if (!snapshot) {
        // The newest request wins even when it fails: an earlier page still being rendered must
        // not appear in its place.
        PreviewRenders().Supersede();
        KeepTidyErrors(files);
        return;
    }
    // Held weakly so that a waiting rendering does not keep a closed book alive. The callback
    // needs both of its tests: comparing with CurrentBook catches a switch to another book, while
    // expired() catches the case where the old book is gone and none is open, when both sides
    // would be null and compare equal.
    const std::weak_ptr<BookSettings> book = model.CurrentBook;
    PreviewRenders().Request(std::move(*snapshot), [this, node, title, book](const PreviewRendering& result) {
        // The writer moved to another book meanwhile: its preview is not this page's.
        if (MainWin == nullptr || book.expired() || MainWin->Context().CurrentBook != book.lock())
            return;
        // The PreviewFiles above is a local of the requesting call, so the callback builds its own
        // to write the result. The node is captured as a shared pointer and stays valid until
        // then.
        PreviewFiles done(MainWin->Context(), pLibrary.get(), pPrompts);
        const bool written = done.Take(result, node);
        KeepTidyErrors(done);
        if (written)
            ShowPreviewFile(node, title);
    });
}

// Expects MainWin to be set; both calls in ShowHTMLPreview come after that check. It shows the
// preview file as it stands and renders nothing.
void App::ShowPreviewFile(const FolderRefPtr& node, const QString& title)
{
    ModelContext& model = MainWin->Context();
    if (node->SourceFile(model).isEmpty()) {
        pPrompts.myAlert(QStringLiteral("Can't find the source file for this page."), true);
        return;
    }
    if (!model.CurrentBook)
        return;
    HTMLPreviewWin* window = PreviewWin();
    if (window == nullptr)
        return;
    PreviewFiles files(model, pLibrary.get(), pPrompts);
    // Remembers which row of the books list the page came from; EditPreviewedPage compares it with
    // the row selected later.
    pPreviewBookListing = SelectedFileListing();
    // The window shows itself once its page has loaded.
    window->init(files.GetPreviewFile(*node, *model.CurrentBook), title, node->id);
    if (Preferences::BooleanValue(PreferenceKeys::kTidyPreviewErrors, false))
        ShowTidyErrors(PreviewTidyKey(*model.CurrentBook, node->id), title);
}

// Page ids are unique only within a book, so the book's file is part of the key: page 12 of
// /b/Guide gives "/b/Guide", a line break, then "12".
QString App::PreviewTidyKey(const BookSettings& book, qint32 id) { return book.File() + u'\n' + QString::number(id); }

// Stores the messages under the rendered page's key, replacing those of its previous rendering,
// even with an empty list. When nothing was rendered, the older messages stay.
void App::KeepTidyErrors(const PreviewFiles& files)
{
    const FolderRef* page = files.RenderedPage();
    if (page == nullptr || MainWin == nullptr || !MainWin->Context().CurrentBook)
        return;
    pPreviewTidyErrors.insert(PreviewTidyKey(*MainWin->Context().CurrentBook, page->id), files.TidyErrors());
}

void App::ShowTidyErrors(const QString& key, const QString& title)
{
    // The messages of the page's last rendering in this run; a current file shows those.
    const QStringList errors = pPreviewTidyErrors.value(key);
    TidyPreviewWin* window = TidyPreviewWin::Current();
    // Without messages an open window is emptied, so it does not go on showing another page's
    // errors, but no window is opened just to be blank.
    if (errors.isEmpty()) {
        if (window != nullptr)
            window->fld()->clear();
        return;
    }
    if (window == nullptr)
        window = new TidyPreviewWin;
    window->DisplayContentsWithTitle(errors, QStringLiteral("Preview Tidy Errors: ") + title);
}

std::optional<PreviewHost::Page> App::PrepareHTMLPreview(const QUrl& url)
{
    if (MainWin == nullptr)
        return std::nullopt;
    PreviewFiles files(MainWin->Context(), pLibrary.get(), pPrompts);
    files.openSettings = [this](BookSettings& book) { EditBookSettings(book.File(), 0); };
    // A stale page, or the contents, was written by RenderForLoad before this load went on.
    const auto page = files.PrepareHTMLPreview(url, false);
    // Kept before the page is tested, so messages are stored even when no page is returned.
    KeepTidyErrors(files);
    if (!page)
        return std::nullopt;
    return PreviewHost::Page { page->id, page->title };
}

// Returns false when the address needs no rendering or none can be made; ready is then not called.
// True means a rendering was requested and ready follows once its result is taken, unless the
// project window has gone or the book has changed by then.
bool App::RenderForLoad(const QUrl& url, std::function<void()> ready)
{
    if (MainWin == nullptr || !MainWin->Context().CurrentBook)
        return false;
    ModelContext& model = MainWin->Context();
    PreviewFiles files(model, pLibrary.get(), pPrompts);
    const std::weak_ptr<BookSettings> book = model.CurrentBook;
    if (PreviewFiles::IsContentsAddress(url)) {
        // The contents page is written every time it is linked, off the GUI thread as a page is.
        std::optional<PreviewSnapshot> snapshot = files.ContentsSnapshot();
        if (!snapshot)
            return false;
        PreviewRenders().Request(
            std::move(*snapshot), [this, book, ready = std::move(ready)](const PreviewRendering& result) {
                if (MainWin == nullptr || book.expired() || MainWin->Context().CurrentBook != book.lock())
                    return;
                PreviewFiles done(MainWin->Context(), pLibrary.get(), pPrompts);
                // The contents belong to no single page, so none is passed and no tidy messages
                // are kept.
                done.Take(result, nullptr);
                ready();
            });
        return true;
    }
    const FolderRefPtr page = files.PageOfAddress(url);
    if (!page || !files.NeedNewPreviewFile(page.get(), *model.CurrentBook))
        return false;
    std::optional<PreviewSnapshot> snapshot = files.SnapshotFor(page);
    if (!snapshot)
        return false;
    PreviewRenders().Request(
        std::move(*snapshot), [this, page, book, ready = std::move(ready)](const PreviewRendering& result) {
            if (MainWin == nullptr || book.expired() || MainWin->Context().CurrentBook != book.lock())
                return;
            PreviewFiles done(MainWin->Context(), pLibrary.get(), pPrompts);
            done.Take(result, page);
            KeepTidyErrors(done);
            // The viewer loads the address whether or not the page could be written, as it
            // loads one whose rendering failed.
            ready();
        });
    return true;
}

// Id 0 stands for the contents page, toc.html in the preview folder; other ids are looked up in
// the project window. index is cleared first, so each early return leaves it false. An empty
// result means there is no file to name.
QString App::PreviewFileFor(qint32 id, bool& index)
{
    index = false;
    if (MainWin == nullptr)
        return {};
    ModelContext& model = MainWin->Context();
    PreviewFiles files(model, pLibrary.get(), pPrompts);
    const QString folder = files.CurrentPreviewFolder();
    if (folder.isEmpty())
        return {};
    if (id == 0)
        return QDir(folder).filePath(QStringLiteral("toc.html"));
    const FolderRefPtr node = MainWin->GetRefFromID(id);
    if (!node)
        return {};
    index = node->isIndex;
    return files.GetPreviewFile(*node, *model.CurrentBook);
}

// True means the request was dealt with, which includes the alert about the wrong book; false
// means no editor could be brought up for the page.
bool App::EditPreviewedPage(qint32 id)
{
    if (MainWin == nullptr)
        return false;
    // The ids are the previewed book's: another book's page of that id is not this page.
    const FilesListContainer* books = MainWin->filesCont();
    // No listing has been recorded yet; with a single book in the list, the page is taken to be
    // that book's.
    if (pPreviewBookListing.isEmpty() && books->RowCount() == 1)
        pPreviewBookListing = books->RowText(0);
    if (!Text::Equals(SelectedFileListing(), pPreviewBookListing)) {
        pPrompts.myAlert(QStringLiteral("You are not currently displaying the Help book for the page being displayed "
                                        "in the Preview window."),
            true);
        return true;
    }
    const FolderRefPtr node = MainWin->GetRefFromID(id);
    if (!node)
        return false;
    PageEditorWindow* editor = MainWin->EditText(node);
    if (editor == nullptr || editor->EditorWidget() == nullptr)
        return false;
    editor->EditorWidget()->show();
    editor->EditorWidget()->raise();
    editor->EditorWidget()->activateWindow();
    return true;
}

QString App::SelectedFileListing() const
{
    if (MainWin == nullptr)
        return {};
    const FilesListContainer* books = MainWin->filesCont();
    return books->RowText(books->ListIndex());
}

ModelContext* App::FindModel() { return MainWin != nullptr ? &MainWin->Context() : nullptr; }

FindEditor* App::FrontFindEditor()
{
    PageEditorWindow* editor = FrontEditor();
    return editor != nullptr ? editor->Find() : nullptr;
}

// Shows the page's editor without raising or activating it, unlike EditPreviewedPage. Null when
// the page cannot be opened in an editor.
FindEditor* App::OpenFindEditor(const FolderRefPtr& page)
{
    if (MainWin == nullptr || !page)
        return nullptr;
    PageEditorWindow* editor = MainWin->EditText(page);
    if (editor == nullptr || editor->EditorWidget() == nullptr)
        return nullptr;
    editor->EditorWidget()->show();
    return editor->Find();
}

// Gives an empty list unless a project window, a book reference and a page list are all present.
QList<FolderRefPtr> App::ChapterRefs()
{
    if (MainWin == nullptr || !MainWin->Context().BookRef || MainWin->Context().PageList == nullptr)
        return {};
    return MainWin->Context().PageList->ChapterRefs(MainWin->Context().CurrentBook.get());
}

// Reuses an open find window; init() runs for a new and a reused one alike.
bool App::_EditFind_Action()
{
    FindWin* find = FindWin::Open();
    if (find == nullptr)
        find = new FindWin(*this, pPrompts, this, GetHelpID(QStringLiteral("Finding text")));
    find->init();
    return true;
}
