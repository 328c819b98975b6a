// The project core's part in page editors and the preview: opening a page, its font check, and
// closing the editors of pages that go.

#include "windows/project/ProjectCore.h"

#include "model/BookFontUpdate.h"
#include "model/HierList.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/EditorsHost.h"
#include "ui/PageEditorWindow.h"
#include "ui/PagePreviewHost.h"
#include "windows/project/ProjectCorePrompts.h"

#include <QFileInfo>
#include <QSet>

void ProjectCore::ShowHTMLPreviewOfListSelection(int row)
{
    if (row < 0)
        return;
    const FolderRefPtr node = row < pList.ListCount() ? pList.RowTag(row) : nullptr;
    const QString file = node ? node->SourceFile(pContext) : QString();
    if (file.isEmpty() || !QFileInfo(file).isFile() || pPreview == nullptr) {
        pPrompts->Beep();
        return;
    }
    PageEditorWindow* editor = GetOpenTextWin(node->id);
    if (editor != nullptr && editor->IsDirty()) {
        const bool save = Preferences::BooleanValue(PreferenceKeys::kAutosaveForPreview, false)
            || pPrompts->MyConfirmExplained(QStringLiteral("Save changes?"),
                QStringLiteral("Changes need to be saved before proceeding. Would you like to save changes now?"),
                false);
        if (!save)
            return;
        // The question runs the event loop: the editor may have closed meanwhile. What the editor
        // told of a failed save is not told again.
        if (pEditors.OpenEditors().contains(editor) && !editor->SaveFile()) {
            if (!editor->SaveFailureTold())
                pPrompts->myAlert(QStringLiteral("There was a problem saving this file."), true);
            return;
        }
    }
    if (!SaveFolder())
        return;
    pPreview->ShowHTMLPreview(node, false);
}

PageEditorWindow* ProjectCore::NewTextWin(const FolderRefPtr& node, bool save)
{
    if (!node)
        return nullptr;
    PageEditorWindow* editor = pEditors.OpenPage(node, CurrentBook());
    if (editor == nullptr || !save || editor->SaveFile())
        return editor;
    // An editor that cannot save its new page is of no use hidden: it goes.
    pEditors.CloseEditor(editor);
    return nullptr;
}

void ProjectCore::OpenSelectedPage()
{
    const FolderRefPtr node = SelectedNode();
    if (!node)
        return;
    if (PageEditorWindow* editor = pEditors.OpenPage(node, CurrentBook())) {
        pView.ShowEditor(editor);
        CheckPageFont(editor);
    }
}

void ProjectCore::CheckPageFont(PageEditorWindow* editor)
{
    if (editor == nullptr || !BookFontUpdate::PageFontDiffers(pContext, editor->SourceRef().get()))
        return;
    const FolderRefPtr root = BookRef();
    // While a job holds the book the update could not start: the check waits for the next opening.
    if (!root || pView.Building())
        return;
    pPrompts->myAlert(QString::fromUtf16(BookFontUpdate::kUpdateNotice), true);
    pEditors.CloseEditor(editor);
    pView.UpdateFontsForAllPages(root);
}

PageEditorWindow* ProjectCore::GetOpenTextWin(qint32 id) const
{
    for (PageEditorWindow* editor : pEditors.OpenEditors()) {
        const FolderRefPtr page = editor->SourceRef();
        if (page && page->id == id && !editor->PageNumberTaken())
            return editor;
    }
    return nullptr;
}

bool ProjectCore::CloseEditorsOf(const QList<FolderRefPtr>& nodes)
{
    QSet<qint32> ids;
    for (const FolderRefPtr& node : nodes)
        ids.insert(node->id);
    for (PageEditorWindow* editor : pEditors.OpenEditors()) {
        if (!pEditors.OpenEditors().contains(editor))
            continue;
        const FolderRefPtr page = editor->SourceRef();
        if (page && ids.contains(page->id) && !editor->PageNumberTaken() && !pEditors.CloseEditor(editor))
            return false;
    }
    return true;
}
