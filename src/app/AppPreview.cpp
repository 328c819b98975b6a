// The application's side of the HTML preview and of find: the preview files of the project
// window's book, the one preview window, the find dialog and the page editors' find commands.

#include "app/App.h"
#include "export/PreviewFiles.h"
#include "model/HierList.h"
#include "model/ModelContext.h"
#include "ui/PageEditorWindow.h"
#include "windows/find/FindWin.h"
#include "windows/preview/HTMLPreviewWin.h"
#include "windows/project/winMain.h"

#include <QDir>

HTMLPreviewWin* App::PreviewWin()
{
    if (PreviewWindow == nullptr) {
        PreviewWindow = new HTMLPreviewWin(*this, pPrompts, this, this);
        PreviewWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    return PreviewWindow;
}

void App::ShowHTMLPreview(const FolderRefPtr& node, bool force)
{
    if (MainWin == nullptr || !node) {
        pPrompts.Beep();
        return;
    }
    ModelContext& model = MainWin->Context();
    PreviewFiles files(model, pLibrary.get(), pPrompts);
    files.openSettings = [this](BookSettings& book) { EditBookSettings(book.File(), 0); };
    const QString title = node->DisplayName(model);
    const bool rebuild = force || files.NeedPreviewFile(node.get());
    if (!rebuild)
        PreviewWin()->SetPageID(node->id, title);
    if (rebuild) {
        if (force)
            PreviewWin()->SetPageID(node->id, title);
        if (!files.CreateHTMLPreviewFile(node))
            return;
    }
    if (node->SourceFile(model).isEmpty()) {
        pPrompts.myAlert(QStringLiteral("Can't find the source file for this page."), true);
        return;
    }
    if (!model.CurrentBook)
        return;
    HTMLPreviewWin* window = PreviewWin();
    window->init(files.GetPreviewFile(*node, *model.CurrentBook), title, node->id);
    window->show();
    window->raise();
    window->activateWindow();
}

std::optional<PreviewHost::Page> App::PrepareHTMLPreview(const QUrl& url)
{
    if (MainWin == nullptr)
        return std::nullopt;
    PreviewFiles files(MainWin->Context(), pLibrary.get(), pPrompts);
    files.openSettings = [this](BookSettings& book) { EditBookSettings(book.File(), 0); };
    const auto page = files.PrepareHTMLPreview(url);
    if (!page)
        return std::nullopt;
    return PreviewHost::Page { page->id, page->title };
}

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

bool App::EditPreviewedPage(qint32 id)
{
    if (MainWin == nullptr)
        return false;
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

ModelContext* App::FindModel() { return MainWin != nullptr ? &MainWin->Context() : nullptr; }

FindEditor* App::FrontFindEditor()
{
    PageEditorWindow* editor = FrontEditor();
    return editor != nullptr ? editor->Find() : nullptr;
}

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

QList<FolderRefPtr> App::ChapterRefs()
{
    if (MainWin == nullptr || !MainWin->Context().BookRef || MainWin->Context().PageList == nullptr)
        return {};
    return MainWin->Context().PageList->ChapterRefs(MainWin->Context().CurrentBook.get());
}

bool App::_EditFind_Action()
{
    FindWin* find = FindWin::Open();
    if (find == nullptr)
        find = new FindWin(*this, pPrompts);
    find->init();
    return true;
}
