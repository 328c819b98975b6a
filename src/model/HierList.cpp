#include "model/HierList.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/HierListReader.h"
#include "model/ModelContext.h"
#include "platform/Database.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

// ---------------------------------------------------------------------------------------------
// ListBoxModel

void ListBoxModel::SetColumnCount(int count) { pColumnCount = std::max(1, count); }

ListBoxModel::CellType ListBoxModel::ColumnType(int column) const
{
    return column >= 0 && column < pColumnTypes.size() ? pColumnTypes.at(column) : CellType::Default;
}

void ListBoxModel::SetColumnType(int column, CellType type)
{
    if (column < 0)
        return;
    while (pColumnTypes.size() <= column)
        pColumnTypes.append(CellType::Default);
    pColumnTypes[column] = type;
}

void ListBoxModel::AddRow(const QString& text) { Add(false, text); }

void ListBoxModel::AddFolder(const QString& text) { Add(true, text); }

void ListBoxModel::InsertRow(int row, const QString& text, int indent) { Insert(row, false, text, indent); }

void ListBoxModel::InsertFolder(int row, const QString& text, int indent) { Insert(row, true, text, indent); }

void ListBoxModel::Add(bool folder, const QString& text)
{
    if (pExpandInsertAt < 0) {
        Insert(ListCount(), folder, text, 0);
        return;
    }
    const int at = pExpandInsertAt;
    Insert(at, folder, text, pExpandIndent);
    pExpandInsertAt = at + 1;
}

void ListBoxModel::Insert(int row, bool folder, const QString& text, int indent)
{
    row = std::clamp(row, 0, ListCount());
    Row made;
    made.folder = folder;
    made.indent = std::max(0, indent);
    made.cells.push_back(text);
    pRows.insert(pRows.begin() + row, std::move(made));
    pLastIndex = row;
    if (pListIndex >= row)
        ++pListIndex;
    if (pExpandInsertAt > row)
        ++pExpandInsertAt;
}

int ListBoxModel::SubtreeEnd(int row) const
{
    const int indent = pRows[std::size_t(row)].indent;
    int end = row + 1;
    while (end < ListCount() && pRows[std::size_t(end)].indent > indent)
        ++end;
    return end;
}

void ListBoxModel::RemoveRange(int first, int end)
{
    if (first >= end)
        return;
    pRows.erase(pRows.begin() + first, pRows.begin() + end);
    const int removed = end - first;
    if (pListIndex >= end)
        pListIndex -= removed;
    else if (pListIndex >= first)
        pListIndex = -1;
    if (pExpandInsertAt >= end)
        pExpandInsertAt -= removed;
    else if (pExpandInsertAt > first)
        pExpandInsertAt = first;
    pScrollPosition = std::clamp(pScrollPosition, 0, std::max(0, ListCount() - 1));
    if (pLastIndex >= ListCount())
        pLastIndex = ListCount() - 1;
}

void ListBoxModel::RemoveRow(int row)
{
    if (ValidRow(row))
        RemoveRange(row, SubtreeEnd(row));
}

void ListBoxModel::DeleteAllRows()
{
    pRows.clear();
    pLastIndex = -1;
    pListIndex = -1;
    pScrollPosition = 0;
}

QString ListBoxModel::Cell(int row, int column) const
{
    if (!ValidRow(row) || column < 0)
        return {};
    const auto& cells = pRows[std::size_t(row)].cells;
    return std::size_t(column) < cells.size() ? cells[std::size_t(column)] : QString();
}

void ListBoxModel::SetCell(int row, int column, const QString& text)
{
    if (!ValidRow(row) || column < 0)
        return;
    auto& cells = pRows[std::size_t(row)].cells;
    if (cells.size() <= std::size_t(column))
        cells.resize(std::size_t(column) + 1);
    cells[std::size_t(column)] = text;
}

FolderRefPtr ListBoxModel::RowTag(int row) const { return ValidRow(row) ? pRows[std::size_t(row)].tag : nullptr; }

void ListBoxModel::SetRowTag(int row, const FolderRefPtr& tag)
{
    if (ValidRow(row))
        pRows[std::size_t(row)].tag = tag;
}

QVariant ListBoxModel::CellTag(int row, int column) const
{
    if (!ValidRow(row) || column < 0)
        return {};
    const auto& tags = pRows[std::size_t(row)].cellTags;
    return std::size_t(column) < tags.size() ? tags[std::size_t(column)] : QVariant();
}

void ListBoxModel::SetCellTag(int row, int column, const QVariant& tag)
{
    if (!ValidRow(row) || column < 0)
        return;
    auto& tags = pRows[std::size_t(row)].cellTags;
    if (tags.size() <= std::size_t(column))
        tags.resize(std::size_t(column) + 1);
    tags[std::size_t(column)] = tag;
}

bool ListBoxModel::CellCheck(int row, int column) const
{
    if (!ValidRow(row) || column < 0)
        return false;
    const auto& checks = pRows[std::size_t(row)].checks;
    return std::size_t(column) < checks.size() && checks[std::size_t(column)];
}

void ListBoxModel::SetCellCheck(int row, int column, bool checked)
{
    if (!ValidRow(row) || column < 0)
        return;
    auto& checks = pRows[std::size_t(row)].checks;
    if (checks.size() <= std::size_t(column))
        checks.resize(std::size_t(column) + 1, false);
    checks[std::size_t(column)] = checked;
}

bool ListBoxModel::RowIsFolder(int row) const { return ValidRow(row) && pRows[std::size_t(row)].folder; }

int ListBoxModel::RowIndent(int row) const { return ValidRow(row) ? pRows[std::size_t(row)].indent : 0; }

bool ListBoxModel::Expanded(int row) const { return ValidRow(row) && pRows[std::size_t(row)].expanded; }

void ListBoxModel::SetExpanded(int row, bool expanded)
{
    if (!ValidRow(row) || !pRows[std::size_t(row)].folder || pRows[std::size_t(row)].expanded == expanded)
        return;
    pRows[std::size_t(row)].expanded = expanded;
    if (!expanded) {
        RemoveRange(row + 1, SubtreeEnd(row));
        CollapseRowEvent(row);
        return;
    }
    // An expansion started inside another one puts its rows below its own row; the outer
    // expansion then goes on below them.
    const int outerAt = pExpandInsertAt;
    const int outerIndent = pExpandIndent;
    const int before = ListCount();
    pExpandInsertAt = row + 1;
    pExpandIndent = pRows[std::size_t(row)].indent + 1;
    ExpandRowEvent(row);
    pExpandInsertAt = outerAt;
    pExpandIndent = outerIndent;
    if (outerAt > row)
        pExpandInsertAt += ListCount() - before;
}

void ListBoxModel::SetListIndex(int row) { pListIndex = ValidRow(row) ? row : -1; }

void ListBoxModel::SetScrollPosition(int position)
{
    pScrollPosition = std::clamp(position, 0, std::max(0, ListCount() - 1));
}

void ListBoxModel::Open() { OpenEvent(); }

bool ListBoxModel::DragReorderRows(int newPosition, int parentRow)
{
    return DragReorderRowsEvent(newPosition, parentRow);
}

// ---------------------------------------------------------------------------------------------
// HierList

namespace {

constexpr int kNameColumn = 0;
constexpr int kCountColumn = 1;
constexpr int kCheckColumn = 2;

// The root of the subtree holds the node itself or has it somewhere below.
bool Holds(const FolderRef& subtree, const FolderRef* node)
{
    if (&subtree == node)
        return true;
    for (const auto& entry : subtree) {
        if (entry.second && Holds(*entry.second, node))
            return true;
    }
    return false;
}

} // namespace

HierList::HierList(ModelContext* context)
    : context(context)
{
}

void HierList::SetBook(BookSettings* value) { book = value; }

FolderRefPtr HierList::BookRef()
{
    if (book == nullptr || !book->IndexRef)
        return nullptr;
    book->IndexRef->isIndex = true;
    return book->IndexRef;
}

Database* HierList::getDB() const
{
    if (book == nullptr)
        return nullptr;
    Database* db = book->DB();
    return db != nullptr && db->IsConnected() ? db : nullptr;
}

QString HierList::DisplayName(const FolderRef& node) const
{
    return context != nullptr ? node.DisplayName(*context) : node.name;
}

QString HierList::ItemCount(const FolderRef& node) const
{
    return Utilities::FormatAsInteger(node.Count()) + QStringLiteral(" items");
}

void HierList::Beep() const
{
    if (context != nullptr)
        context->Beep();
}

void HierList::Yield() const
{
    if (context != nullptr)
        context->Yield();
}

void HierList::NewRef(const FolderRefPtr& node)
{
    if (onNewFolderRef)
        onNewFolderRef(node);
}

// --- Loading and showing ---

void HierList::LoadHierarchy(BookSettings* which)
{
    if (which == nullptr || which->DB() == nullptr || !which->DB()->IsConnected())
        return;
    indexName = which->IndexFileName;
    HierListReader reader(which->DB(), this, which->IndexFileID, indexName);
    const FolderRefPtr root = reader.LoadHierarchy();
    if (context != nullptr) {
        context->TreeProblems = reader.Problems();
        if (!reader.Problems().isEmpty())
            context->Alert(
                QStringLiteral("Some rows of the page tree were left out:\n") + reader.Problems().join(u'\n'), true);
    }
    if (!root) {
        if (context != nullptr)
            context->Alert(QStringLiteral("There was a problem reading the folder hierarchy."), true);
        return;
    }
    // A book whose index row is lost would otherwise open without a single page and no word.
    if (!reader.IndexRowFound() && root->IsEmpty() && context != nullptr) {
        context->Alert(QStringLiteral("The index page of this Help book was not found in its data index, so its "
                                      "chapters and pages cannot be shown. Please check the index page in the "
                                      "book's settings."),
            true);
    }
    root->directory = true;
    BookSettings* target = book != nullptr ? book : which;
    target->IndexRef = root;
    topNode = BookRef();
    if (!topNode)
        topNode = root;
    topNode->isIndex = true;
    ShareTopNode();
}

void HierList::ShareTopNode()
{
    // The project window's root is its page list's; other lists (a chooser's) keep theirs.
    if (context != nullptr && context->PageList == this)
        context->BookRef = topNode;
}

void HierList::ShowHierarchy(const FolderRefPtr& given)
{
    FolderRefPtr ref = given ? given : BookRef();
    if (!ref)
        return;
    if (book != nullptr)
        book->IndexRef = ref;
    topNode = ref;
    ShareTopNode();
    DeleteAllRows();
    AddFolder(DisplayName(*ref));
    SetCell(LastIndex(), kCountColumn, ItemCount(*ref));
    SetRowTag(LastIndex(), ref);
    if (ListCount() > 0)
        SetExpanded(0, true);
}

void HierList::ExpandRowEvent(int row)
{
    const FolderRefPtr node = RowTag(row);
    if (!node)
        return;
    const int depth = CellTag(row, kCountColumn).toInt();
    SetCell(row, kCountColumn, ItemCount(*node));
    for (const qint32 key : node->SortedKeys()) {
        if (key == 0)
            continue;
        const FolderRefPtr child = node->Value(key);
        if (!child || child->parent == child->id)
            continue;
        const QString shown = DisplayName(*child);
        if (child->directory) {
            AddFolder(shown);
            SetCell(LastIndex(), kCountColumn, ItemCount(*child));
        } else {
            AddRow(shown);
        }
        const int made = LastIndex();
        SetRowTag(made, child);
        SetCellTag(made, kNameColumn, !Text::Equals(shown, child->name));
        SetCellTag(made, kCountColumn, depth + 1);
        SetCellCheck(made, kCheckColumn, child->checked);
    }
    if (onExpandRow)
        onExpandRow(row);
}

void HierList::CollapseRowEvent(int row)
{
    if (onCollapseRow)
        onCollapseRow(row);
}

void HierList::OpenEvent()
{
    if (onOpen)
        onOpen();
}

QList<FolderRefPtr> HierList::ChapterRefs(BookSettings* which)
{
    QList<FolderRefPtr> result;
    Database* db = getDB();
    if (db == nullptr)
        return result;
    // A silent read: this copy of the tree must not take the place of the shown tree's nodes
    // in the project window's cache.
    HierListReader reader(db, nullptr, which != nullptr ? which->IndexFileID : 0, QString());
    const FolderRefPtr root = reader.LoadHierarchy();
    if (!root)
        return result;
    result.append(root);
    for (const auto& entry : *root) {
        if (entry.second && entry.second->directory)
            LoadChapterArr(entry.second, result);
    }
    return result;
}

void HierList::LoadChapterArr(const FolderRefPtr& node, QList<FolderRefPtr>& array)
{
    array.append(node);
    if (!node->directory)
        return;
    for (const auto& entry : *node) {
        if (entry.second && entry.second->directory)
            LoadChapterArr(entry.second, array);
    }
}

// --- Drawing and mouse ---

bool HierList::CellTextPaint(int row, int /*column*/) const { return CellTag(row, kNameColumn).toBool(); }

bool HierList::MouseDown(bool optionKey)
{
    EnableDragReorder = optionKey;
    EnableDrag = !optionKey;
    return false;
}

// --- Lookups ---

int HierList::FindRowByID(qint32 id) const
{
    for (int row = 0; row < ListCount(); ++row) {
        const FolderRefPtr node = RowTag(row);
        if (node && node->id == id)
            return row;
    }
    return -1;
}

int HierList::getRefRow(qint32 id) const
{
    for (int row = 1; row < ListCount(); ++row) {
        const FolderRefPtr node = RowTag(row);
        if (node && node->id == id)
            return row;
    }
    return 0;
}

int HierList::RowOf(const FolderRefPtr& node) const
{
    for (int row = 0; row < ListCount(); ++row) {
        if (RowTag(row) == node)
            return row;
    }
    return -1;
}

int HierList::CollapsedRowCount(int row) const
{
    const FolderRefPtr node = RowTag(row);
    if (node && !node->directory)
        return 1;
    const int depth = CellTag(row, kCountColumn).toInt();
    int count = 1;
    for (int below = row + 1; below < ListCount() && CellTag(below, kCountColumn).toInt() > depth; ++below)
        ++count;
    return count;
}

int HierList::FindParentRow(qint32 id)
{
    for (int row = 0; row < ListCount(); ++row) {
        const FolderRefPtr node = RowTag(row);
        if (node && node->id == id && node->directory)
            return row;
        Yield();
    }
    for (int row = 0; row < ListCount(); ++row) {
        const FolderRefPtr node = RowTag(row);
        if (node && node->HasKey(id))
            return row;
        Yield();
    }
    return 0;
}

FolderRefPtr HierList::FindParentNode(const FolderRefPtr& start, qint32 id)
{
    if (!start)
        return nullptr;
    if (start->HasKey(id))
        return start;
    for (const qint32 key : start->Keys()) {
        Yield();
        if (FolderRefPtr found = FindParentNode(start->Value(key), id))
            return found;
    }
    return nullptr;
}

// --- List state ---

void HierList::SaveListState()
{
    pExpandedFolders.clear();
    pSelectedRow = ListIndex();
    pScrollPosition = ScrollPosition();
    for (int row = 0; row < ListCount(); ++row) {
        if (Expanded(row))
            pExpandedFolders.append(row);
    }
}

void HierList::RestoreListState()
{
    for (const qint32 row : std::as_const(pExpandedFolders)) {
        if (row < ListCount())
            SetExpanded(row, true);
    }
    if (pSelectedRow <= ListCount() - 1)
        SetListIndex(pSelectedRow);
    SetScrollPosition(pScrollPosition);
    ResetListSavedValues();
}

void HierList::ResetListSavedValues()
{
    pExpandedFolders.clear();
    pSelectedRow = -1;
    pScrollPosition = 0;
}

// --- Moving rows ---

bool HierList::DragReorderRowsEvent(int newPosition, int parentRow)
{
    HandleDragReorderRows(newPosition, parentRow);
    return true;
}

void HierList::RefreshItemCount(const FolderRefPtr& node)
{
    if (!node)
        return;
    const int row = RowOf(node);
    if (row >= 0 && RowIsFolder(row))
        SetCell(row, kCountColumn, ItemCount(*node));
}

void HierList::HandleDragReorderRows(int position, int parentRow)
{
    const int moved = ListIndex();
    if (moved < 0 || parentRow == -1 || moved == 0) {
        Beep();
        return;
    }
    const FolderRefPtr movedNode = RowTag(moved);
    if (parentRow >= moved)
        ++parentRow;
    const FolderRefPtr parentNode = RowTag(parentRow);
    if (!movedNode || !parentNode || !parentNode->directory) {
        Beep();
        return;
    }
    // A chapter dropped into itself or below itself would become its own ancestor and leave the
    // tree.
    if (Holds(*movedNode, parentNode.get())) {
        Beep();
        return;
    }

    const FolderRefPtr oldParent = FindParentNode(BookRef(), movedNode->id);
    if (oldParent && oldParent->id != parentNode->id)
        oldParent->Remove(movedNode->id);

    const int occupied = CollapsedRowCount(moved);
    SetExpanded(moved, false);
    // The collapse may have taken rows from above the parent row.
    parentRow = RowOf(parentNode);

    if (!Expanded(parentRow) && parentNode->directory) {
        DropOnCollapsedRow(parentRow, moved);
        RefreshItemCount(oldParent);
        return;
    }

    const int depth = CellTag(parentRow, kCountColumn).toInt() + 1;
    const int indent = RowIndent(parentRow) + 1;
    RemoveRow(moved);
    if (moved < position)
        position -= occupied - 1;
    // Keep the new row among the parent row's children, whatever position the view reported.
    const int parentNow = RowOf(parentNode);
    int childrenEnd = parentNow + 1;
    while (childrenEnd < ListCount() && RowIndent(childrenEnd) >= indent)
        ++childrenEnd;
    position = std::clamp(position, parentNow + 1, childrenEnd);

    if (movedNode->directory) {
        InsertFolder(position, movedNode->name, indent);
        SetCell(LastIndex(), kCountColumn, ItemCount(*movedNode));
    } else {
        InsertRow(position, movedNode->name, indent);
    }
    const int made = LastIndex();
    SetRowTag(made, movedNode);
    SetCellTag(made, kCountColumn, depth);
    SetListIndex(made);

    parentNode->SetValue(movedNode->id, movedNode);
    movedNode->parent = parentNode->id;
    RefreshItemCount(oldParent);
    RefreshItemCount(parentNode);
    ResetOrder();
    SaveHierarchy();
}

void HierList::DropOnCollapsedRow(int chapterRow, int movedRow)
{
    const FolderRefPtr chapter = RowTag(chapterRow);
    const FolderRefPtr dropped = RowTag(movedRow);
    if (!chapter || !dropped)
        return;
    chapter->SetValue(dropped->id, dropped);
    dropped->sortOrder = chapter->MaxSort();
    dropped->parent = chapter->id;
    RemoveRow(movedRow);
    RefreshItemCount(chapter);
    SaveHierarchy();
}

void HierList::ResetOrder()
{
    for (int row = 0; row < ListCount(); ++row) {
        const FolderRefPtr node = RowTag(row);
        if (!node)
            continue;
        if (Expanded(row)) {
            for (const auto& entry : *node) {
                if (entry.second)
                    entry.second->sortOrder = getRefRow(entry.second->id);
            }
        } else {
            node->sortOrder = getRefRow(node->id);
        }
    }
}

// --- Saving and deleting ---

void HierList::SaveNode(const FolderRefPtr& node)
{
    if (!node) {
        SaveError = true;
        return;
    }
    if (node->Save(book, -1) < 1)
        SaveError = true;
    if (!node->directory)
        return;
    for (const qint32 key : node->Keys()) {
        const FolderRefPtr child = node->Value(key);
        if (key != 0 && child)
            SaveNode(child);
        Yield();
    }
}

void HierList::SaveHierarchy()
{
    // One transaction, so that a failure part-way leaves the previous order whole.
    const bool earlierError = SaveError;
    SaveError = false;
    Database* db = getDB();
    std::optional<Database::Transaction> transaction;
    if (db != nullptr)
        transaction.emplace(*db);
    for (int row = 0; row < ListCount(); ++row) {
        SaveNode(RowTag(row));
        Yield();
    }
    if (transaction && transaction->Active() && !SaveError && !transaction->Commit())
        SaveError = true;
    SaveError = SaveError || earlierError;
}

bool HierList::SaveList()
{
    const FolderRefPtr root = BookRef();
    if (book == nullptr || !root)
        return false;
    SaveError = false;
    Database* db = getDB();
    std::optional<Database::Transaction> transaction;
    if (db != nullptr)
        transaction.emplace(*db);
    SaveNode(root);
    if (transaction && transaction->Active() && !SaveError && !transaction->Commit())
        SaveError = true;
    return !SaveError;
}

void HierList::DeleteRow(int row)
{
    const FolderRefPtr node = RowTag(row);
    if (!node)
        return;
    QStringList ids;
    node->HierarchyIDStrings(ids);
    Database* db = getDB();
    if (db == nullptr) {
        Beep();
        return;
    }
    const bool done = db->SQLExecute(QStringLiteral("DELETE FROM FolderRefs WHERE id IN (") + ids.join(u',') + u')');
    if (!done || db->Error()) {
        if (context != nullptr)
            context->Alert(QStringLiteral("There was a problem deleting database entries."), false);
        return;
    }
    SetExpanded(row, false);
    RemoveRow(row);
}

void HierList::SaveAndRestore()
{
    SaveListState();
    SaveList();
    LoadHierarchy(book);
    ShowHierarchy(nullptr);
    RestoreListState();
}
