// The project core's commands that change the page tree: new pages and chapters, rename, convert,
// delete, and the check column.

#include "windows/project/ProjectCore.h"

#include "model/BookIndexRecords.h"
#include "model/HierList.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "model/PageIds.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"
#include "platform/FilesAndFolders.h"
#include "ui/EditorsHost.h"
#include "ui/PageEditorWindow.h"
#include "windows/project/ProjectCorePrompts.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kCheckColumn = 2;
constexpr int kCountColumn = 1;
constexpr int kTreeNameColumn = 0;

} // namespace

// --- New pages and chapters ---

QString ProjectCore::AskPageName(const QString& kind)
{
    return pPrompts->GlossaryAsk(kind + QStringLiteral(" name?"), QString(), QStringLiteral("\"/:"), 0);
}

FolderRefPtr ProjectCore::MakeRefForNewItem(const QString& name, const FolderRefPtr& parent, bool isChapter)
{
    if (!parent || name.isEmpty())
        return nullptr;
    const std::shared_ptr<BookSettings> book = CurrentBook();
    auto node = std::make_shared<FolderRef>(0, name, parent->id);
    node->sortOrder = parent->MaxSort();
    node->directory = isChapter;
    const qint32 wanted = PageIds::GetMaxRefID(pContext, book.get(), false);
    if (wanted < 1 || node->Save(book.get(), wanted) < 1) {
        pPrompts->myAlert(isChapter ? QStringLiteral("There was a problem saving the new chapter")
                                    : QStringLiteral("There was a problem saving the new page"),
            !isChapter);
        return nullptr;
    }
    if (!PageDocument::MakeFileForRef(pContext, node.get())) {
        // An item without its page file would be a page that cannot open: it goes again.
        if (Database* db = book->DB())
            BookIndexRecords::DeleteFolderRef(*db, node->id);
        pPrompts->myAlert(QStringLiteral("There was a problem saving the source file for this page."), true);
        return nullptr;
    }
    parent->SetValue(node->id, node);
    // A reload reads the database: a tree that was not saved keeps its changes in memory instead.
    if (!SaveFolder())
        return node;
    ReloadTree();
    // The reload made every node anew: the editor of the new item works on the tree's own, or
    // what it sets on its page (Omit from Contents) would never reach the database.
    const FolderRefPtr shown = GetRefFromID(node->id);
    return shown ? shown : node;
}

void ProjectCore::MakeNewPage()
{
    if (TreeLocked() || !HasBook())
        return;
    if (pList.ListIndex() < 0)
        SelectRow(0);
    const QString name = AskPageName(QStringLiteral("Page"));
    if (name.isEmpty())
        return;
    const FolderRefPtr chosen = SelectedNode();
    if (!chosen) {
        pPrompts->myAlert(QStringLiteral("There is a problem with the list hierarchy."), true);
        return;
    }
    FolderRefPtr parent;
    if (pList.ListIndex() == 0) {
        parent = BookRef();
    } else if (chosen->directory) {
        parent = chosen;
    } else {
        parent = pList.RowTag(pList.FindParentRow(chosen->id));
    }
    if (!parent)
        return;
    const int parentRow = pList.FindRowByID(parent->id);
    if (parentRow >= 0)
        pList.SetExpanded(parentRow, true);
    const FolderRefPtr node = MakeRefForNewItem(name, parent, false);
    if (!node)
        return;
    // The reload put the rows back as they were; the new row sits among its parent's children.
    const int made = pList.FindRowByID(node->id);
    if (made >= 0)
        SelectRow(made);
    ShowNewItem(parent, NewTextWin(node, true));
}

void ProjectCore::MakeNewChapter()
{
    if (TreeLocked() || !HasBook())
        return;
    const QString name = AskPageName(QStringLiteral("Chapter"));
    if (name.isEmpty())
        return;
    const int row = std::max(0, pList.ListIndex());
    const FolderRefPtr chosen = pList.RowTag(row);
    if (!chosen)
        return;
    const FolderRefPtr parent = row == 0 ? BookRef() : pList.RowTag(pList.FindParentRow(chosen->id));
    if (!parent) {
        pPrompts->myAlert(QStringLiteral("There is a problem with the list hierarchy."), true);
        return;
    }
    const FolderRefPtr node = MakeRefForNewItem(name, parent, true);
    if (!node)
        return;
    PageEditorWindow* editor = NewTextWin(node, true);
    const int made = pList.FindRowByID(node->id);
    if (made >= 0)
        SelectRow(made);
    ShowNewItem(parent, editor);
}

void ProjectCore::ShowNewItem(const FolderRefPtr& parent, PageEditorWindow* editor)
{
    CheckExpandBtn();
    const int shownParent = pList.FindRowByID(parent->id);
    // The parent was taken before the tree was read again: its row holds the tree's own node.
    const FolderRefPtr shown = shownParent >= 0 ? pList.RowTag(shownParent) : nullptr;
    if (shown && pList.RowIsFolder(shownParent))
        pList.SetCell(shownParent, kCountColumn, HierList::ItemCount(*shown));
    ShowItemInfo();
    if (editor != nullptr)
        pView.ShowEditor(editor);
    SetDirtyFile(true);
}

void ProjectCore::RenameItem()
{
    if (pList.ListIndex() < 0 || TreeLocked())
        return;
    if (!SelectedNode()) {
        pPrompts->myAlert(QStringLiteral("There is a problem reading the folder index."), true);
        return;
    }
    // The name offered is the one the book holds now: another program's rename is taken in first.
    const qint32 id = SelectedNode()->id;
    if (!TakeInChangesElsewhere())
        return;
    // The node of the row, the index page's too, as the tree now holds it.
    const auto shownNode = [this](qint32 of) {
        const int row = pList.FindRowByID(of);
        return row >= 0 ? pList.RowTag(row) : nullptr;
    };
    FolderRefPtr node = shownNode(id);
    if (!node)
        return;
    const QString answer = pPrompts->GlossaryAsk(QStringLiteral("Item name?"), node->name, QStringLiteral(":/."), 0);
    if (answer.isEmpty())
        return;
    const std::shared_ptr<BookSettings> book = CurrentBook();
    const QString oldName = node->name;
    node->name = answer;
    // Renamed elsewhere while the name was asked: the row was changed both here and there, and
    // is asked about. Taken in without a question, the new name went in with the rest.
    if (!pList.MayWriteTree()) {
        const HierList::SaveStop stop = pList.LastSaveStop();
        if (stop == HierList::SaveStop::None) {
            node->name = oldName;
            pPrompts->myAlert(QStringLiteral("There was a problem saving changes."), true);
            return;
        }
        if (stop == HierList::SaveStop::Cancelled) {
            // Don't Save: the new name stays here, unsaved, and the book shows it changed.
            ShowRenamed(*node, false);
            return;
        }
        pDirtyFile = false;
        pView.ShowModified(false);
        node = shownNode(id);
        // Read again from a file that replaced the database, or at the writer's Reload: the new
        // name goes in only where the row still holds the name that was offered.
        if (!node || (stop == HierList::SaveStop::Reloaded && node->name != oldName))
            return;
    }
    if (node->name != answer && node->name == oldName)
        node->name = answer;
    if (!node->RowStored() && node->Save(book.get(), -1) < 1) {
        node->name = oldName;
        pPrompts->myAlert(QStringLiteral("There was a problem saving changes."), true);
        return;
    }
    if (node->isIndex && book != nullptr) {
        book->IndexFileName = node->name;
        if (!book->Write(pContext))
            pPrompts->myAlert(QStringLiteral("Couldn't save changes to Settings file"), true);
    }
    ShowRenamed(*node, true);
}

void ProjectCore::ShowRenamed(const FolderRef& node, bool saveTree)
{
    if (PageEditorWindow* editor = GetOpenTextWin(node.id))
        editor->SetTitle(node);
    const int row = pList.FindRowByID(node.id);
    if (row >= 0) {
        const QString shown = node.DisplayName(pContext);
        pList.SetCell(row, kTreeNameColumn, shown);
        pList.SetCellTag(row, kTreeNameColumn, shown.compare(node.name, Qt::CaseInsensitive) != 0);
    }
    if (saveTree) {
        SetDirtyFile(true);
        return;
    }
    pDirtyFile = true;
    pView.ShowModified(true);
}

void ProjectCore::ReloadTree()
{
    const TreePlace place = KeptTreePlace();
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (book == nullptr || ProjectLoading::ReadIndex(pContext, book.get()) != ProjectLoading::kReadIndexDone) {
        pPrompts->myAlert(QStringLiteral("There was a problem reloading the list."), true);
        pView.ShowSelection();
        return;
    }
    RestoreTreePlace(place);
}

ProjectCore::TreePlace ProjectCore::KeptTreePlace() const
{
    // Rows are numbered afresh by the read: what was open and selected is found again by node,
    // not by row number, since a moved, new or deleted row shifts every row below it.
    TreePlace place;
    for (int row = 0; row < pList.ListCount(); ++row) {
        const FolderRefPtr node = pList.RowTag(row);
        if (node && pList.Expanded(row))
            place.expanded.append(node->id);
    }
    place.selectedRow = pList.ListIndex();
    const FolderRefPtr selected = place.selectedRow >= 0 ? pList.RowTag(place.selectedRow) : nullptr;
    place.selectedId = selected ? selected->id : -1;
    place.scroll = pList.ScrollPosition();
    return place;
}

void ProjectCore::RestoreTreePlace(const TreePlace& place)
{
    // Top down: a chapter's row exists once the chapter above it is open again.
    HoldArrowCheck();
    for (const qint32 id : std::as_const(place.expanded)) {
        const int row = pList.FindRowByID(id);
        if (row >= 0)
            pList.SetExpanded(row, true);
    }
    if (place.selectedRow >= 0) {
        const int row = pList.FindRowByID(place.selectedId);
        pList.SetListIndex(row >= 0 ? row : std::min(place.selectedRow, pList.ListCount() - 1));
    }
    pList.SetScrollPosition(place.scroll);
    pView.ShowSelection();
    ReleaseArrowCheck(true);
}

void ProjectCore::ConvertSelected(bool toChapter)
{
    const FolderRefPtr node = SelectedNode();
    if (!node || TreeLocked())
        return;
    node->directory = toChapter;
    if (!SaveFolder())
        return;
    ReloadTree();
    if (!toChapter)
        SetDirtyFile(true);
}

// --- Deleting ---

void ProjectCore::DeleteSelected()
{
    if (pList.ListIndex() == 0)
        pPrompts->myAlert(QStringLiteral("The index page cannot be deleted."), true);
    else
        DeletePage(pList.ListIndex());
}

void ProjectCore::DeletePage(int row)
{
    if (row < 0) {
        pPrompts->Beep();
        return;
    }
    if (TreeLocked())
        return;
    FolderRefPtr node = pList.RowTag(row);
    if (!node)
        return;
    if (!pPrompts->MyConfirm(node->directory
                ? QStringLiteral("Are you sure you want to delete this folder and its contents?")
                : QStringLiteral("Are you sure you want to delete this page?"),
            false))
        return;
    PageTreeRules::DeletionSet set = PageTreeRules::CollectDeletion(node);
    // Every editor of a page that goes must close first, or the files it rewrites would come back.
    if (!CloseEditorsOf(set.nodes))
        return;
    // The rows go at once: first a change another program made to the database is taken in or
    // asked about. Reloaded at the writer's word, nothing is deleted; taken in, the chosen item
    // is deleted as the database now holds it.
    if (!pList.MayWriteTree()) {
        const HierList::SaveStop stop = pList.LastSaveStop();
        if (stop == HierList::SaveStop::Reloaded || stop == HierList::SaveStop::Merged) {
            pDirtyFile = false;
            pView.ShowModified(false);
        }
        node = stop == HierList::SaveStop::Merged ? GetRefFromID(node->id) : nullptr;
        row = node ? pList.FindRowByID(node->id) : -1;
        if (row < 0)
            return;
        set = PageTreeRules::CollectDeletion(node);
        if (!CloseEditorsOf(set.nodes))
            return;
    }
    const int rowsBefore = pList.ListCount();
    pList.DeleteRow(row);
    pView.ShowSelection();
    if (pList.ListCount() == rowsBefore) {
        // The rows stayed in the database; the list told why. Nothing else goes.
        return;
    }
    if (const FolderRefPtr parent = GetRefFromID(node->parent); parent && parent->HasKey(node->id))
        parent->Remove(node->id);
    if (const FolderRefPtr holder = PageTreeRules::ParentOf(BookRef(), node->id))
        holder->Remove(node->id);
    if (!pList.SaveList())
        pPrompts->myAlert(QStringLiteral("There was a problem saving the deletion."), true);
    if (Database* db = ProjectLoading::GetDB(pContext)) {
        QList<qint32> ids;
        for (const FolderRefPtr& each : set.nodes)
            ids.append(each->id);
        BookIndexRecords::DeletePageRecords(*db, ids);
    }
    ReloadTree();
    // The deleted pages' anchors went with their rows.
    TellTreeSaved();
    if (pPrompts->MyConfirm(PageTreeRules::TrashQuestion(set), false)) {
        QStringList left;
        for (const FolderRefPtr& each : set.nodes) {
            const QString file = each->SourceFile(pContext);
            if (!file.isEmpty() && QFileInfo::exists(file) && !Globals::MoveToTrash(file))
                left.append(QFileInfo(file).fileName());
            if (!YieldNow())
                return;
        }
        if (!left.isEmpty())
            pPrompts->myAlert(
                QStringLiteral("These page files could not be moved to the Trash:\n") + left.join(u'\n'), true);
    }
    SelectRow(0);
    CheckExpandBtn();
}

// --- Checks ---

bool ProjectCore::HandleCellClicked(int row, int column, bool value)
{
    if (column != kCheckColumn)
        return false;
    if (TreeLocked())
        return true;
    if (const FolderRefPtr node = RowNode(row))
        node->checked = value;
    pList.SetCellCheck(row, kCheckColumn, !pList.CellCheck(row, kCheckColumn));
    SetDirtyFile(true);
    return true;
}

void ProjectCore::ClearAllChecks()
{
    const FolderRefPtr root = BookRef();
    if (!root) {
        pPrompts->Beep();
        return;
    }
    for (int row = 0; row < pList.ListCount(); ++row)
        pList.SetCellCheck(row, kCheckColumn, false);
    QList<FolderRefPtr> nodes;
    root->HierarchyRefs(nodes);
    for (const FolderRefPtr& node : std::as_const(nodes))
        node->checked = false;
    SetDirtyFile(true);
}
