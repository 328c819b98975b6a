// The project core's part in cut and paste of tree rows, with the list of recent cuts and pastes.

#include "windows/project/ProjectCore.h"

#include "model/HierList.h"
#include "platform/FilesAndFolders.h"
#include "windows/project/ProjectCorePrompts.h"

namespace {

// The cut list keeps the last sixteen cuts and pastes.
constexpr int kMaxUndos = 16;

} // namespace

void ProjectCore::AppendUndo(const FolderRefPtr& node, const QString& type)
{
    const std::shared_ptr<BookSettings> book = CurrentBook();
    Undos.append({ node, type, book ? book->File() : QString() });
    while (Undos.size() > kMaxUndos)
        Undos.removeFirst();
}

void ProjectCore::CutSelected()
{
    if (TreeLocked() || pList.ListIndex() < 0)
        return;
    if (const FolderRefPtr node = SelectedNode())
        HandleCut(node);
    else
        pPrompts->Beep();
}

void ProjectCore::HandleCut(const FolderRefPtr& node)
{
    const int row = pList.ListIndex();
    if (!node || row < 0 || TreeLocked())
        return;
    AppendUndo(node, QStringLiteral("Cut\t") + QString::number(row));
    pList.SetExpanded(row, false);
    pList.RemoveRow(row);
    pView.ShowSelection();
    pView.PutCut(node->id);
}

void ProjectCore::HandlePaste()
{
    if (pList.ListIndex() < 0) {
        pPrompts->myAlert(QStringLiteral("Select a location to paste to."), true);
        return;
    }
    if (TreeLocked())
        return;
    const std::optional<qint32> id = pView.CutOnClipboard();
    if (!id)
        return;
    // Only a cut of the book shown: another book's page of that id is another page.
    const std::shared_ptr<BookSettings> book = CurrentBook();
    const QString shown = book ? book->File() : QString();
    FolderRefPtr cut;
    for (const UndoEntry& entry : std::as_const(Undos)) {
        if (entry.node && entry.node->id == *id && !shown.isEmpty() && Globals::Equals(entry.book, shown)) {
            cut = entry.node;
            break;
        }
    }
    if (!cut)
        return;
    // The tree may have been read again since the cut: the node that counts is the tree's own.
    const FolderRefPtr root = BookRef();
    FolderRefPtr node = root ? root->FindChildByID(cut->id) : nullptr;
    if (!node)
        node = cut;
    const std::optional<FolderRefPtr> parent = PageTreeRules::PasteParent(root, SelectedNode(), node);
    if (!parent || !PageTreeRules::PlaceUnder(root, *parent, node)) {
        pPrompts->Beep();
        return;
    }
    if (!pList.SaveList()) {
        pPrompts->myAlert(QStringLiteral("There was a problem saving the tree."), true);
        ReloadTree();
        return;
    }
    ReloadTree();
    AppendUndo(node, QStringLiteral("Paste"));
    const int row = pList.FindRowByID(node->id);
    if (row >= 0)
        SelectRow(row);
}
