/*
 * Shows a book's page tree as rows of an expandable list and writes changed nodes back to
 * FolderRefs. LoadHierarchy reads the tree and hangs its root on the book, ShowHierarchy makes the
 * top row, and ExpandRowEvent adds the children's rows. Row tags are the shared nodes themselves,
 * so a drag changes rows and tree together; ResetOrder then turns row order into sortOrder before
 * SaveHierarchy writes. Both tree saves first ask MayWriteTree, which compares the database's
 * version with the one noted at loading. It leaves its verdict in pSaveStop, while SaveError
 * carries failures.
 */
#include "model/HierList.h"

#include "foundation/BusyScope.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/HierListReader.h"
#include "model/ModelContext.h"
#include "platform/Database.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Cells carry tags beside their text: the name cell's tells whether the shown name differs from
// the stored one, the count cell's is the row's depth, 0 for the top row.
constexpr int kNameColumn = 0;
constexpr int kCountColumn = 1;
constexpr int kCheckColumn = 2;

// The root of the subtree holds the node itself or has it somewhere below.
bool Holds(const FolderRef& subtree, const FolderRef* node)
{
    // Compared by address, not by id, so a different node object with an equal id does not count
    // as held.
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
    : pContext(context)
{
}

HierList::~HierList()
{
    // The context may by now point to another list, which must stay registered.
    if (pContext != nullptr && pContext->PageList == this)
        pContext->PageList = nullptr;
}

void HierList::SetBook(BookSettings* value) { book = value; }

FolderRefPtr HierList::BookRef()
{
    if (book == nullptr || !book->IndexRef)
        return nullptr;
    book->IndexRef->isIndex = true;
    return book->IndexRef;
}

// Null stands for no book, no database and a closed connection alike, so callers need a single
// test.
Database* HierList::getDB() const
{
    if (book == nullptr)
        return nullptr;
    Database* db = book->DB();
    return db != nullptr && db->IsConnected() ? db : nullptr;
}

QString HierList::DisplayName(const FolderRef& node) const
{
    return pContext != nullptr ? node.DisplayName(*pContext) : node.name;
}

QString HierList::ItemCount(const FolderRef& node)
{
    // Counts direct children only; what lies inside subchapters is not added.
    return Utilities::FormatAsInteger(node.Count()) + QStringLiteral(" items");
}

void HierList::Beep() const
{
    if (pContext != nullptr)
        pContext->Beep();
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
    if (pContext != nullptr)
        pContext->TreeTooDeep = reader.TooDeep();
    // Leaving here keeps the book's IndexRef, topNode and the pRead values as they were, so a
    // refused tree replaces nothing.
    if (pContext != nullptr && reader.TooDeep()) {
        pContext->TreeProblems = reader.Problems();
        pContext->Alert(reader.Problems().constLast() + QStringLiteral(" The book was not opened."), true);
        return;
    }
    if (pContext != nullptr) {
        // Pages that hang outside the tree go to the build's error log, not into an alert at
        // every opening of the book.
        pContext->TreeProblems = reader.Problems() + reader.LeftOut();
        pContext->TreeIndexFound = root && reader.IndexRowFound();
        if (!reader.Problems().isEmpty())
            pContext->Alert(
                QStringLiteral("Some rows of the page tree were left out:\n") + reader.Problems().join(u'\n'), true);
    }
    if (!root) {
        // The file and the database's own words, so that the writer knows what to mend.
        if (pContext != nullptr) {
            pContext->TreeReadProblem = QStringLiteral("The index database \"")
                + QDir::toNativeSeparators(which->DB()->ConnectedFile()) + QStringLiteral("\" could not be read: ")
                + which->DB()->ErrorMessage() + u'.';
            pContext->Alert(
                QStringLiteral("There was a problem reading the folder hierarchy.\n\n") + pContext->TreeReadProblem,
                true);
        }
        return;
    }
    if (pContext != nullptr)
        pContext->TreeReadProblem.clear();
    // A book whose index row is lost would otherwise open without a single page and no word.
    if (!reader.IndexRowFound() && root->IsEmpty() && pContext != nullptr) {
        pContext->Alert(QStringLiteral("The index page of this Help book was not found in its data index, so its "
                                       "chapters and pages cannot be shown. Please check the index page in the "
                                       "book's settings."),
            true);
    }
    // Drops, SaveNode and the chapter walks go by this flag, so the root must count as a chapter
    // whatever its row says.
    root->directory = true;
    // The database, its opening and its version together identify what was read. ChangedElsewhere
    // compares all three before a save.
    pReadFrom = which->DB();
    pReadOpening = which->DB()->Openings();
    pReadVersion = which->DB()->DataVersion();
    // The list's own book takes the tree when one is set, even if the rows were read through
    // another BookSettings.
    BookSettings* target = book != nullptr ? book : which;
    target->IndexRef = root;
    topNode = BookRef();
    if (!topNode)
        topNode = root;
    topNode->isIndex = true;
    ShareTopNode();
    if (onHierarchyLoaded)
        onHierarchyLoaded();
}

void HierList::ShareTopNode()
{
    // The project window's root is its page list's; other lists (a chooser's) keep theirs.
    if (pContext != nullptr && pContext->PageList == this)
        pContext->BookRef = topNode;
}

// A null argument shows the book's present root; a given node becomes the book's root. Just the
// top row is made here, the rest follows as rows open.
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
    // The node has to be on the row before it opens: ExpandRowEvent adds nothing for a row without
    // one.
    SetRowTag(LastIndex(), ref);
    if (ListCount() > 0)
        SetExpanded(0, true);
}

void HierList::ExpandRowEvent(int row)
{
    const FolderRefPtr node = RowTag(row);
    if (!node)
        return;
    // The depth comes from the opened row's tag, so each level adds one: top row 0, its chapters
    // 1, their pages 2.
    const int depth = CellTag(row, kCountColumn).toInt();
    SetCell(row, kCountColumn, ItemCount(*node));
    for (const qint32 key : node->SortedKeys()) {
        if (key == 0)
            continue;
        const FolderRefPtr child = node->Value(key);
        // A node that names itself as its parent gets no row.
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
        // CellTextPaint returns this tag, which is true when expanding placeholders changed the
        // name.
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

// Reads the tree afresh, so the nodes returned are not those on the rows. The database is the one
// of the list's own book; the argument supplies just the index id.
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

// Each chapter comes before its subchapters, in dictionary order rather than sortOrder order.
// Pages are never listed, as both callers pass chapters only.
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
    // One of the two drag modes is on after each press: reordering with the option key, plain
    // dragging without it.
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

// The search starts below the top row and returns 0 when nothing matches, so 0 is never a found
// row. FindRowByID includes the top row and returns -1 instead.
int HierList::getRefRow(qint32 id) const
{
    for (int row = 1; row < ListCount(); ++row) {
        const FolderRefPtr node = RowTag(row);
        if (node && node->id == id)
            return row;
    }
    return 0;
}

// Matches the node object itself. A null node would match the first row without a tag, so callers
// check for null first.
int HierList::RowOf(const FolderRefPtr& node) const
{
    for (int row = 0; row < ListCount(); ++row) {
        if (RowTag(row) == node)
            return row;
    }
    return -1;
}

// Counts the row itself and the deeper rows directly after it. With depths 1, 2, 3, 2, 1 the first
// row gives 4: the walk stops at the next depth 1.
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

// The first pass looks for a chapter with that very id, the second for a node that has the id
// among its children. A chapter is thus its own answer, and 0 means neither pass found a row.
int HierList::FindParentRow(qint32 id)
{
    for (int row = 0; row < ListCount(); ++row) {
        const FolderRefPtr node = RowTag(row);
        if (node && node->id == id && node->directory)
            return row;
        BusyScope::Yield();
    }
    for (int row = 0; row < ListCount(); ++row) {
        const FolderRefPtr node = RowTag(row);
        if (node && node->HasKey(id))
            return row;
        BusyScope::Yield();
    }
    return 0;
}

// Depth-first search of the tree itself, so it also finds parents that have no row because a
// chapter above them is closed.
FolderRefPtr HierList::FindParentNode(const FolderRefPtr& start, qint32 id)
{
    if (!start)
        return nullptr;
    if (start->HasKey(id))
        return start;
    for (const qint32 key : start->Keys()) {
        BusyScope::Yield();
        if (FolderRefPtr found = FindParentNode(start->Value(key), id))
            return found;
    }
    return nullptr;
}

// --- List state ---

void HierList::SaveListState()
{
    // Rows are remembered by number, in ascending order, which RestoreListState relies on.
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
    // Opening from the top down brings back the rows that later numbers refer to. With 0, 1 and 4
    // saved, row 4 may exist only once 0 and 1 are open.
    for (const qint32 row : std::as_const(pExpandedFolders)) {
        if (row < ListCount())
            SetExpanded(row, true);
    }
    // A saved -1 passes this test too, so having no selection is restored as well.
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
    // The result is true even for a refused drop; the beep is the only sign of the refusal.
    HandleDragReorderRows(newPosition, parentRow);
    return true;
}

void HierList::RefreshItemCount(const FolderRefPtr& node)
{
    if (!node)
        return;
    // A node inside a closed chapter has no row and needs no update: its count is worked out when
    // its row is made.
    const int row = RowOf(node);
    if (row >= 0 && RowIsFolder(row))
        SetCell(row, kCountColumn, ItemCount(*node));
}

void HierList::HandleDragReorderRows(int position, int parentRow)
{
    const int moved = ListIndex();
    // Row 0 is the root of the tree and cannot be moved.
    if (moved < 0 || parentRow == -1 || moved == 0) {
        Beep();
        return;
    }
    const FolderRefPtr movedNode = RowTag(moved);
    // parentRow is taken as counted without the moved row, so numbers from that row on go up by
    // one. With row 3 moved, 5 becomes 6 while 2 stays 2.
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

    // Looked up in the tree rather than from the node's parent field. Within the same chapter the
    // entry stays, and the later SetValue stores it under the same id again.
    const FolderRefPtr oldParent = FindParentNode(BookRef(), movedNode->id);
    if (oldParent && oldParent->id != parentNode->id)
        oldParent->Remove(movedNode->id);

    // Must be counted before the collapse, which takes the child rows away.
    const int occupied = CollapsedRowCount(moved);
    SetExpanded(moved, false);
    // The collapse may have taken rows from above the parent row.
    parentRow = RowOf(parentNode);

    // A closed chapter shows no child rows to insert among, so the node goes to its end without a
    // new row.
    if (!Expanded(parentRow) && parentNode->directory) {
        DropOnCollapsedRow(parentRow, moved);
        RefreshItemCount(oldParent);
        return;
    }

    const int depth = CellTag(parentRow, kCountColumn).toInt() + 1;
    const int indent = RowIndent(parentRow) + 1;
    RemoveRow(moved);
    // The position still includes the child rows that the collapse removed. A chapter at row 2
    // occupying 3 rows, dropped at 7, goes to 7 - 2 = 5.
    if (moved < position)
        position -= occupied - 1;
    // Keep the new row among the parent row's children, whatever position the view reported.
    const int parentNow = RowOf(parentNode);
    // Rows indented at least as far as a direct child belong to the parent's subtree. For a parent
    // at row 4 with such rows 5 to 7, positions 5 to 8 are allowed, 8 being after the last.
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

    // The tree has to match the rows before ResetOrder runs, since that looks up each chapter's
    // children by their rows. Saving comes last because it writes the parent and sortOrder set
    // here.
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
    // Added first, so MaxSort already counts the node's old sortOrder and its result lies past
    // every child. ResetOrder is not needed, as no shown sibling changes place.
    chapter->SetValue(dropped->id, dropped);
    dropped->sortOrder = chapter->MaxSort();
    dropped->parent = chapter->id;
    RemoveRow(movedRow);
    RefreshItemCount(chapter);
    SaveHierarchy();
}

void HierList::ResetOrder()
{
    // getRefRow of every node, from one pass over the rows: the first row below the top one
    // that holds the id, 0 for none.
    QHash<qint32, int> rowOf;
    rowOf.reserve(ListCount());
    for (int row = 1; row < ListCount(); ++row) {
        const FolderRefPtr node = RowTag(row);
        if (node && !rowOf.contains(node->id))
            rowOf.insert(node->id, row);
    }
    // Only the order of siblings is read back, so the children of a shown chapter take their row
    // numbers only when they no longer stand in order: a move rewrites the chapters it changed,
    // not every row of a large book.
    std::vector<std::pair<int, FolderRef*>> children;
    for (int row = 0; row < ListCount(); ++row) {
        const FolderRefPtr node = RowTag(row);
        if (!node)
            continue;
        if (!Expanded(row)) {
            // Children of a closed row have no rows to take numbers from and keep their sortOrder.
            // The top row gets 0, as its id is left out of the lookup.
            if (row == 0)
                node->sortOrder = rowOf.value(node->id);
            continue;
        }
        children.clear();
        for (const auto& entry : *node) {
            if (entry.second)
                children.emplace_back(rowOf.value(entry.second->id), entry.second.get());
        }
        std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Looks for a neighbouring pair that does not strictly rise; equal values count as out of
        // order. 3, 8, 12 is left alone, but 12, 3, 8 after a drag is renumbered.
        const bool inOrder = std::adjacent_find(children.cbegin(), children.cend(), [](const auto& a, const auto& b) {
            return a.second->sortOrder >= b.second->sortOrder;
        }) == children.cend();
        if (inOrder)
            continue;
        // Row numbers may leave gaps where an open chapter's rows lie between siblings, for
        // example 2, 3, 9. Only their order matters.
        for (const auto& [shownRow, child] : children)
            child->sortOrder = shownRow;
    }
}

// --- Saving and deleting ---

void HierList::SaveNode(const FolderRefPtr& node)
{
    if (!node) {
        SaveError = true;
        return;
    }
    // Asked before Save, because a successful Save makes the row count as stored and the answer
    // would be lost.
    const bool written = !node->RowStored();
    // A wanted id of -1 keeps the node's id; only 0 or more renumbers it. Save returns the id, so
    // anything below 1 is a failure.
    if (node->Save(book, -1) < 1)
        SaveError = true;
    else if (written)
        pWritten.append(node);
    if (!node->directory)
        return;
    for (const qint32 key : node->Keys()) {
        const FolderRefPtr child = node->Value(key);
        if (key != 0 && child)
            SaveNode(child);
        BusyScope::Yield();
    }
}

// True means the caller may write. On false, pSaveStop tells why: Merged when everything was
// already written and read again, Reloaded when the tree was replaced, Cancelled when nothing may
// be written. None goes with SaveError after a failed write.
bool HierList::MayWriteTree(bool ask)
{
    pSaveStop = SaveStop::None;
    Database* db = getDB();
    if (db != nullptr && db->FileReplaced()) {
        // Read again from the file now there; what was changed here and not written is not
        // written into the file that was removed.
        const bool usable = pContext != nullptr && pContext->readAgainIfReplaced && pContext->readAgainIfReplaced();
        pSaveStop = usable ? SaveStop::Reloaded : SaveStop::Cancelled;
        return false;
    }
    if (!ChangedElsewhere())
        return true;

    // The rows changed here, and of those the ones the other program changed too. Only those
    // are asked about; the others' rows are never written from here.
    QList<FolderRefPtr> changed;
    if (const FolderRefPtr root = BookRef()) {
        QList<FolderRefPtr> nodes;
        root->HierarchyRefs(nodes);
        for (const FolderRefPtr& node : std::as_const(nodes)) {
            if (node && !node->RowStored())
                changed.append(node);
        }
    }
    QList<FolderRefPtr> conflicting;
    bool rowsRead = false;
    {
        QHash<qint32, FolderRefPtr> byId;
        for (const FolderRefPtr& node : std::as_const(changed)) {
            // A node with id 0 has no row yet, so no other program can have changed it.
            if (node->id != 0)
                byId.insert(node->id, node);
        }
        // Collects the rows that are still as this window last knew them. A row deleted elsewhere
        // is never met in the loop, stays out of the set and so counts as a conflict.
        QSet<qint32> unchanged;
        if (auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM FolderRefs"))) {
            rowsRead = true;
            for (; !rs->AtEnd(); rs->MoveNext()) {
                const FolderRefPtr node = byId.value(qint32(rs->IntegerField(QStringLiteral("id"))));
                if (node && node->RowUnchangedIn(*rs))
                    unchanged.insert(node->id);
            }
        }
        for (const FolderRefPtr& node : std::as_const(changed)) {
            if (node->id != 0 && !unchanged.contains(node->id))
                conflicting.append(node);
        }
    }
    // No row was changed on both sides, so both sets of changes can stand and nobody needs to be
    // asked.
    if (rowsRead && conflicting.isEmpty())
        return TakeInOutsideChange(changed);
    // The conflict cannot be settled without an answer, so the save is given up.
    if (!ask) {
        pSaveStop = SaveStop::Cancelled;
        return false;
    }

    QStringList names;
    for (const FolderRefPtr& node : std::as_const(conflicting))
        names.append(u'"' + DisplayName(*node) + u'"');
    const QString title = book != nullptr ? book->Title() : QString();
    const QString what = names.isEmpty()
        ? QString()
        : QStringLiteral(" Changed both here and there: ") + names.join(QStringLiteral(", ")) + u'.';
    // The answer that loses nothing comes first, so that Return picks it.
    const qint32 answer = pContext == nullptr || pContext->prompts == nullptr
        ? UserPrompts::kActionButton
        : pContext->prompts->Alert(UserPrompts::AlertTypes::Caution,
            QStringLiteral("The contents of the book \"") + title
                + QStringLiteral("\" were changed in its index database by another program since they were read."),
            QStringLiteral("Don't Save keeps this window's changes unsaved and the database as it is.") + what
                + QStringLiteral(" Reload saves the other changes made here, then shows the chapters and pages as "
                                 "the database now holds them, dropping this window's changes of those. Overwrite "
                                 "saves this window's changes over that change; rows changed only by the other "
                                 "program keep its change."),
            QStringLiteral("Don't Save"), QStringLiteral("Reload"), QStringLiteral("Overwrite"));
    // Overwrite. Only the rows changed here are written and the tree is read again, so rows that
    // only the other program changed survive.
    if (answer == UserPrompts::kAlternateButton) {
        if (rowsRead)
            return TakeInOutsideChange(changed);
        // The rows cannot be read back: the write goes ahead as it stands, and its own errors tell.
        pReadVersion = db->DataVersion();
        return true;
    }
    // In this alert kCancelButton is the Reload button; giving up is the action button, which
    // falls through to the end.
    if (answer == UserPrompts::kCancelButton && book != nullptr) {
        QList<FolderRefPtr> kept;
        for (const FolderRefPtr& node : std::as_const(changed)) {
            if (!conflicting.contains(node))
                kept.append(node);
        }
        // Written before the reload, which would otherwise drop these changes along with the
        // conflicting ones. If the write fails, the tree is not read again and keeps them all.
        if (!WriteRows(kept)) {
            pSaveStop = SaveStop::None;
            SaveError = true;
            return false;
        }
        pSaveStop = SaveStop::Reloaded;
        ReadTreeAgain();
        return false;
    }
    pSaveStop = SaveStop::Cancelled;
    return false;
}

bool HierList::ChangedHere()
{
    QList<FolderRefPtr> nodes;
    if (const FolderRefPtr root = BookRef())
        root->HierarchyRefs(nodes);
    // New nodes count as well as edited ones: whatever Save would still have to write.
    return std::any_of(
        nodes.cbegin(), nodes.cend(), [](const FolderRefPtr& node) { return node && !node->RowStored(); });
}

bool HierList::ChangedElsewhere()
{
    // Versions are compared only within the same opening of the same database and when one was
    // noted at all; otherwise the numbers have nothing to do with each other.
    Database* db = getDB();
    return db != nullptr && db == pReadFrom && db->Openings() == pReadOpening && pReadVersion >= 0
        && db->DataVersion() != pReadVersion;
}

// Always false, because the changes are already written and the caller must not write again.
// SaveList turns Merged into success.
bool HierList::TakeInOutsideChange(const QList<FolderRefPtr>& changed)
{
    if (book == nullptr || !WriteRows(changed)) {
        pSaveStop = SaveStop::None;
        SaveError = true;
        return false;
    }
    pSaveStop = SaveStop::Merged;
    ReadTreeAgain();
    return false;
}

// Writes all the nodes or none: one failure keeps the transaction from being committed. Without a
// database, only an empty list succeeds.
bool HierList::WriteRows(const QList<FolderRefPtr>& nodes)
{
    Database* db = getDB();
    if (db == nullptr)
        return nodes.isEmpty();
    Database::Transaction transaction(*db);
    pWritten.clear();
    bool failed = false;
    for (const FolderRefPtr& node : nodes) {
        const bool written = !node->RowStored();
        if (node->Save(book, -1) < 1)
            failed = true;
        else if (written)
            pWritten.append(node);
    }
    if (transaction.Active() && !failed && !transaction.Commit())
        failed = true;
    // EndSave goes by SaveError, so the flag holds this batch's result during the call and then
    // gets its earlier value back.
    const bool earlier = std::exchange(SaveError, failed);
    EndSave(true);
    SaveError = earlier;
    return !failed;
}

void HierList::ReadTreeAgain()
{
    if (book == nullptr)
        return;
    // Taken first, since showing the new tree deletes the rows that the expansion, selection and
    // scroll position are read from.
    SaveListState();
    if (pContext != nullptr && pContext->readIndex) {
        pContext->readIndex(*book);
    } else {
        LoadHierarchy(book);
        ShowHierarchy(nullptr);
    }
    RestoreListState();
}

void HierList::SaveHierarchy()
{
    // Not written: the tree keeps its change and the book stays changed, unless it was reloaded.
    if (!MayWriteTree()) {
        // After a merge or reload the tree matches the database, so only a cancelled save counts
        // as an error here.
        SaveError = SaveError || pSaveStop == SaveStop::Cancelled;
        return;
    }
    // One transaction, so that a failure part-way leaves the previous order whole.
    const bool earlierError = SaveError;
    // Cleared so that an old failure does not keep this save from being committed; the old one is
    // added back at the end.
    SaveError = false;
    Database* db = getDB();
    std::optional<Database::Transaction> transaction;
    if (db != nullptr)
        transaction.emplace(*db);
    pWritten.clear();
    for (int row = 0; row < ListCount(); ++row) {
        // SaveNode covers the whole subtree, so nodes in open chapters are met again at their own
        // rows. Those already stored are not written twice.
        SaveNode(RowTag(row));
        BusyScope::Yield();
    }
    if (transaction && transaction->Active() && !SaveError && !transaction->Commit())
        SaveError = true;
    EndSave(transaction.has_value());
    SaveError = SaveError || earlierError;
}

// Saves from the root, so it needs no rows. Unlike SaveHierarchy it drops earlier errors, and its
// result speaks for this save alone.
bool HierList::SaveList(bool askAboutConflicts)
{
    const FolderRefPtr root = BookRef();
    if (book == nullptr || !root)
        return false;
    // Taken in, the other program's change and this window's are both in the database.
    if (!MayWriteTree(askAboutConflicts))
        return pSaveStop == SaveStop::Merged;
    SaveError = false;
    Database* db = getDB();
    std::optional<Database::Transaction> transaction;
    if (db != nullptr)
        transaction.emplace(*db);
    pWritten.clear();
    SaveNode(root);
    if (transaction && transaction->Active() && !SaveError && !transaction->Commit())
        SaveError = true;
    EndSave(transaction.has_value());
    return !SaveError;
}

void HierList::EndSave(bool rolledBackOnError)
{
    // The rollback took back what the save wrote: those rows are written again next time.
    if (SaveError && rolledBackOnError) {
        // Otherwise these nodes would still claim to be stored, and the next save would skip rows
        // the database no longer has in that state.
        for (const FolderRefPtr& node : std::as_const(pWritten))
            node->ForgetStoredRow();
    }
    pWritten.clear();
}

void HierList::DeleteRow(int row)
{
    const FolderRefPtr node = RowTag(row);
    if (!node)
        return;
    QStringList ids;
    // Holds the node's own id and those of its subtree, so one statement deletes a chapter with
    // all it contains, as in IN (12,13,14).
    node->HierarchyIDStrings(ids);
    Database* db = getDB();
    if (db == nullptr) {
        Beep();
        return;
    }
    const bool done = db->SQLExecute(QStringLiteral("DELETE FROM FolderRefs WHERE id IN (") + ids.join(u',') + u')');
    // The row leaves the list only after the database has let go of it, so a failed delete changes
    // nothing on screen.
    if (!done || db->Error()) {
        if (pContext != nullptr)
            pContext->Alert(QStringLiteral("There was a problem deleting database entries."), false);
        return;
    }
    SetExpanded(row, false);
    RemoveRow(row);
}

void HierList::SaveAndRestore()
{
    // The list state is taken before anything else because ShowHierarchy rebuilds the list from
    // its top row. Saving comes before loading, which replaces the tree in memory.
    SaveListState();
    SaveList();
    LoadHierarchy(book);
    ShowHierarchy(nullptr);
    RestoreListState();
}
