/*
 * Keeps a book's page tree: each node is a dictionary of its child nodes keyed by id and also
 * mirrors one row of the FolderRefs table. Rows are range-checked before they fill a node, and a
 * snapshot of the row then lets a save skip nodes that did not change. Tree walks go through
 * SortedKeys, which gives children by sortOrder and leaves out null entries. Copying a subtree
 * works top down: Clone shares the source's children with the copy, and AddChild then replaces
 * them one by one with copies of their own.
 */
#include "model/FolderRef.h"

#include "foundation/TextHelpers.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/ModelContext.h"
#include "model/PageIds.h"
#include "model/PageMarkup.h"
#include "model/ThreadDatabase.h"
#include "platform/Database.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

QString PageFileIn(const QString& folder, qint32 id)
{
    return QDir(folder).filePath(QString::number(id) + QStringLiteral(".xml"));
}

} // namespace

FolderRef::FolderRef(qint32 nodeID, const QString& nodeName, qint32 parentID)
    : id(nodeID)
    , name(nodeName)
    , parent(parentID)
{
}

FolderRef::FolderRef(const RecordSet* record)
{
    // A null record, one at its end or one with ids out of range leaves the node with its default
    // fields, so callers must check the id.
    if (record != nullptr && !record->AtEnd() && RowFits(*record))
        Fill(*record);
}

bool FolderRef::RowFits(const RecordSet& record)
{
    // Both ids are read as 64-bit values so that the range check comes before Fill narrows them to
    // 32 bits. A parent of 0 is accepted, an id of 0 is not.
    const qint64 rowID = record.IntegerField(QStringLiteral("id"));
    const qint64 parentID = record.IntegerField(QStringLiteral("ParentID"));
    return rowID >= 1 && rowID <= kMaxID && parentID >= 0 && parentID <= kMaxID;
}

QString FolderRef::RowSkippedMessage(const RecordSet& record)
{
    return QStringLiteral("The page tree row with id ") + QString::number(record.IntegerField(QStringLiteral("id")))
        + QStringLiteral(" and parent id ") + QString::number(record.IntegerField(QStringLiteral("ParentID")))
        + QStringLiteral(" (\"") + record.TextField(QStringLiteral("name"))
        + QStringLiteral("\") was skipped: page ids must lie between 1 and ") + QString::number(kMaxID) + u'.';
}

QString FolderRef::NoParentMessage(const RecordSet& record)
{
    return QStringLiteral("The page tree row with id ") + QString::number(record.IntegerField(QStringLiteral("id")))
        + QStringLiteral(" (\"") + record.TextField(QStringLiteral("name"))
        + QStringLiteral("\") was skipped: it has no parent id.");
}

FolderRef::FolderRef(const ModelContext& context, qint32 rowID)
{
    Database* db = GetDB(context);
    if (db == nullptr)
        return;
    const auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM FolderRefs WHERE id = ?"), { rowID });
    if (rs && !rs->AtEnd() && RowFits(*rs))
        Fill(*rs);
}

void FolderRef::Fill(const RecordSet& record)
{
    id = qint32(record.IntegerField(QStringLiteral("id")));
    parent = qint32(record.IntegerField(QStringLiteral("ParentID")));
    name = record.TextField(QStringLiteral("name"));
    sortOrder = qint32(record.IntegerField(QStringLiteral("SortOrder")));
    checked = record.IntegerField(QStringLiteral("checked")) != 0;
    dontIndex = record.IntegerField(QStringLiteral("dontIndex")) != 0;
    isIndex = record.IntegerField(QStringLiteral("isIndex")) != 0;
    directory = record.IntegerField(QStringLiteral("directory")) != 0;
    // Taken last, once all the fields are set, so that RowStored sees a freshly read node as
    // unchanged.
    pStored = CurrentRow();
}

// --- The node in memory ---

QList<qint32> FolderRef::SortedKeys() const
{
    // Children with (key, sortOrder) of (7, 2), (3, 1), (9, 1) in dictionary order give the keys
    // 3, 9, 7. Null children are dropped here, which is why the tree walks can dereference
    // Value(key) unchecked.
    std::vector<std::pair<qint32, qint32>> children; // (sortOrder, key)
    for (const auto& [key, child] : *this) {
        if (child)
            children.emplace_back(child->sortOrder, key);
    }
    // Stable, so that children with equal sortOrder keep the dictionary's order.
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<qint32> keys;
    keys.reserve(qsizetype(children.size()));
    for (const auto& child : children)
        keys.append(child.second);
    return keys;
}

QList<qint32> FolderRef::GetSortArray() const
{
    // The values come in dictionary order, unsorted and with duplicates kept.
    QList<qint32> orders;
    for (const auto& entry : *this) {
        if (entry.second)
            orders.append(entry.second->sortOrder);
    }
    return orders;
}

qint32 FolderRef::MaxSort() const
{
    // One past the largest sortOrder, kept on purpose instead of the larger of the count and the
    // largest: children numbered from 1 (the page list numbers them by their rows) have a count
    // equal to the last one's sortOrder, and a new child given it would tie with that child.
    bool any = false;
    qint32 largest = 0;
    for (const auto& entry : *this) {
        if (!entry.second)
            continue;
        // The first child sets the value outright, so orders that are all negative are not hidden
        // by the initial 0: a lone child at -5 gives -4. Orders 1, 2, 3 give 4, and no children
        // give 0.
        largest = any ? std::max(largest, entry.second->sortOrder) : entry.second->sortOrder;
        any = true;
    }
    return any ? largest + 1 : 0;
}

FolderRefPtr FolderRef::NthItem(qint32 n) const
{
    if (!directory)
        return nullptr;
    // The index counts non-null children in sortOrder, not dictionary positions.
    const QList<qint32> keys = SortedKeys();
    if (n < 0 || n >= keys.size())
        return nullptr;
    return Value(keys.at(n));
}

QList<FolderRefPtr> FolderRef::ItemsInOrder() const
{
    QList<FolderRefPtr> items;
    const qint32 count = Count();
    items.reserve(count);
    if (directory) {
        for (const qint32 key : SortedKeys())
            items.append(Value(key));
    }
    // Pads the list with nulls so that its size equals Count(). Three entries of which one is null
    // give two children and then a null; a node that is not a directory gives nulls only.
    while (items.size() < count)
        items.append(nullptr);
    return items;
}

FolderRefPtr FolderRef::FindChildByID(qint32 childId)
{
    // The search is depth first and starts with the node itself. shared_from_this needs the node
    // to be owned by a shared pointer already, so this must not be called on a node on the stack.
    if (id == childId)
        return shared_from_this();
    for (const qint32 key : SortedKeys()) {
        if (FolderRefPtr found = Value(key)->FindChildByID(childId))
            return found;
    }
    return nullptr;
}

void FolderRef::HierarchyRefs(QList<FolderRefPtr>& refs)
{
    // Parents come before their children, and siblings follow sortOrder.
    refs.append(shared_from_this());
    for (const qint32 key : SortedKeys())
        Value(key)->HierarchyRefs(refs);
}

void FolderRef::HierarchyIDStrings(QStringList& ids) const
{
    ids.append(QString::number(id));
    for (const qint32 key : SortedKeys())
        Value(key)->HierarchyIDStrings(ids);
}

qint32 FolderRef::TotalCount(qint32 start) const
{
    // The running total is handed down through start. A node with two children, one of them a
    // directory holding three, counts 2 and then passes 2 down to get 5. The node itself is not
    // counted, nor is anything below a child that is not a directory.
    qint32 total = start + Count();
    for (const auto& entry : *this) {
        if (entry.second && entry.second->directory)
            total = entry.second->TotalCount(total);
    }
    return total;
}

QString FolderRef::DisplayName(const ModelContext& context) const
{
    if (context.CurrentBook && context.expandPlaceholders && Text::Contains(name, PageMarkup::kPlaceholderStart))
        return context.expandPlaceholders(name, *context.CurrentBook);
    return name;
}

QString FolderRef::SourceFile(const ModelContext& context) const
{
    if (!context.CurrentBook || context.CurrentBook->SrcFolder().isEmpty())
        return {};
    return PageFileIn(context.CurrentBook->SrcFolder(), id);
}

// --- The node's row ---

Database* FolderRef::GetDB(const ModelContext& context)
{
    if (!context.CurrentBook)
        return nullptr;
    // A database that belongs to the calling thread goes first; the book's own connection is used
    // only when there is none, and only while it is connected.
    if (Database* own = ThreadDatabase::For(*context.CurrentBook))
        return own;
    Database* db = context.CurrentBook->DB();
    return db != nullptr && db->IsConnected() ? db : nullptr;
}

bool FolderRef::DBInsert(Database& db)
{
    const bool ok
        = db.SQLExecute(QStringLiteral("INSERT INTO FolderRefs(name, ParentID, sortOrder, checked, dontIndex, "
                                       "isIndex, directory, lastsave) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
            { name, parent, sortOrder, int(checked), int(dontIndex), int(isIndex), int(directory),
                DBManager::SQLDateTimeNow() });
    if (!ok)
        return false;
    // The database assigns the id, so it is known only after the insert has succeeded.
    id = qint32(db.LastRowID());
    pStored = CurrentRow();
    return true;
}

bool FolderRef::DBUpdate(Database& db)
{
    if (!db.SQLExecute(QStringLiteral("UPDATE FolderRefs SET ParentID = ?, sortOrder = ?, name = ?, checked = ?, "
                                      "dontIndex = ?, isIndex = ?, directory = ? WHERE id = ?"),
            { parent, sortOrder, name, int(checked), int(dontIndex), int(isIndex), int(directory), id }))
        return false;
    // Refreshed only after success; after a failed update the old snapshot stays and the next save
    // tries again.
    pStored = CurrentRow();
    return true;
}

bool FolderRef::RowStored() const { return id != 0 && pStored && *pStored == CurrentRow(); }

bool FolderRef::RowUnchangedIn(const RecordSet& record) const
{
    FolderRef read;
    read.Fill(record);
    // Compares the record with the row as last read or written, so unsaved edits in memory do not
    // count as a change in the database. Without a snapshot the present fields are used.
    return read.id == id && *read.pStored == pStored.value_or(CurrentRow());
}

qint32 FolderRef::Save(BookSettings* book, qint32 wantedId)
{
    if (book == nullptr || book->DB() == nullptr || !book->DB()->IsConnected())
        return -1;
    Database& db = *book->DB();
    // A tree save goes over every node; rewriting the rows that did not change would make a
    // move in a large book write the whole table.
    const bool stored = wantedId < 0 && RowStored();
    // An id of 0 marks a node without a row, which is inserted; others are updated. A wantedId of
    // 0 or more always writes the row first, because the renumbering below needs one to act on.
    if (!stored && !(id != 0 ? DBUpdate(db) : DBInsert(db)))
        return -1;
    if (wantedId < 0)
        return id;

    // A new node must never take over a stray page file.
    qint32 candidate = wantedId;
    const QString folder = book->SrcFolder();
    if (!folder.isEmpty()) {
        // With 12 wanted and 12.xml and 13.xml present in the source folder, the node gets 14.
        while (QFileInfo::exists(PageFileIn(folder, candidate)))
            ++candidate;
    }
    if (!db.SQLExecute(QStringLiteral("UPDATE FolderRefs SET id = ? WHERE id = ?"), { candidate, id }))
        return -1;
    id = candidate;
    return id;
}

void FolderRef::SaveUpdateTime(BookSettings* book)
{
    if (id == 0 || book == nullptr || book->DB() == nullptr || !book->DB()->IsConnected())
        return;
    book->DB()->SQLExecute(
        QStringLiteral("UPDATE FolderRefs SET lastsave = ? WHERE id = ?"), { DBManager::SQLDateTimeNow(), id });
}

void FolderRef::DeleteItem(const ModelContext& context, qint32 childId)
{
    const FolderRefPtr child = Value(childId);
    Database* db = GetDB(context);
    if (!child || db == nullptr)
        return;
    QStringList ids;
    // The list starts with the child's own id, so the IN list is never empty. Child 5 with
    // children 6 and 7 gives three marks, and one statement deletes the whole subtree.
    child->HierarchyIDStrings(ids);
    QVariantList values;
    QStringList marks;
    for (const QString& one : ids) {
        values.append(one.toInt());
        marks.append(QStringLiteral("?"));
    }
    // The child leaves the dictionary only once its rows are gone, so a failed delete keeps memory
    // and table in step.
    if (db->SQLExecute(QStringLiteral("DELETE FROM FolderRefs WHERE id IN (") + marks.join(u',') + u')', values))
        Remove(childId);
}

FolderRefPtr FolderRef::Clone(const ModelContext& context, BookSettings* book, const QString& newName, qint32 newId)
{
    Database* db = GetDB(context);
    if (db == nullptr)
        return nullptr;
    auto copy = std::make_shared<FolderRef>();
    copy->name = name;
    copy->dontIndex = dontIndex;
    copy->checked = checked;
    copy->directory = directory;
    copy->isIndex = isIndex;
    copy->parent = parent;
    copy->sortOrder = sortOrder;
    copy->temp = temp;
    // The children are shared, not copied: AddChild replaces them one by one.
    for (const auto& [key, child] : *this)
        copy->SetValue(key, child);

    // The copy still has no id here, so Save inserts a new row. A newId below 1 keeps the id from
    // that insert, and an empty newName keeps the name.
    if (copy->Save(book, -1) < 1)
        return nullptr;
    if (newId >= 1) {
        if (!db->SQLExecute(QStringLiteral("UPDATE FolderRefs SET id = ? WHERE id = ?"), { newId, copy->id }))
            return nullptr;
        copy->id = newId;
    }
    if (!newName.isEmpty()) {
        if (!db->SQLExecute(QStringLiteral("UPDATE FolderRefs SET name = ? WHERE id = ?"), { newName, copy->id }))
            return nullptr;
        copy->name = newName;
    }
    return copy;
}

FolderRefPtr FolderRef::AddChild(const ModelContext& context, const FolderRefPtr& source, BookSettings* book)
{
    if (!source || GetDB(context) == nullptr)
        return nullptr;
    // Clone copies temp, so the new node carries the id of the node it was made from.
    source->temp = source->id;
    const qint32 newId = PageIds::GetMaxRefID(context, book, false);
    FolderRefPtr copy = source->Clone(context, book, source->name, newId);
    if (!copy)
        return nullptr;
    copy->parent = id;
    SetValue(copy->id, copy);
    // Drops the shared original once its copy is in place. The pointer comparison matters when
    // both have the same id: SetValue has then already replaced the original, and removing by id
    // would lose the copy.
    if (Value(source->id) == source)
        Remove(source->id);
    if (Save(book, -1) < 1)
        return nullptr;

    if (copy->directory) {
        // Snapshot first: each AddChild below replaces one shared child in the copy.
        QList<FolderRefPtr> children;
        for (const qint32 key : copy->SortedKeys())
            children.append(copy->Value(key));
        // A child left uncopied would stay in the copy under its id in the other book.
        for (const FolderRefPtr& child : children) {
            // A failure at any depth stops the copying and reaches the outermost caller as null.
            if (!copy->AddChild(context, child, book))
                return nullptr;
        }
    }
    return copy;
}

FolderRefPtr FolderRef::ParentRef(const ModelContext& context) const
{
    // Gives a new node read from the parent's row, not the one in the tree: it has no children,
    // and changes to it do not show there. It is never null; without a fitting row it has default
    // fields.
    return std::make_shared<FolderRef>(context, parent);
}

FolderRefPtr FolderRef::SiblingQuery(const ModelContext& context, bool next) const
{
    Database* db = GetDB(context);
    if (db == nullptr)
        return nullptr;
    // The comparison is strict, so siblings that share this node's sortOrder are passed over. With
    // orders 1, 2, 2, 4, either node at 2 has 4 as next and 1 as previous. Among tied neighbours
    // the lowest id wins in both directions.
    const QString sql = next
        ? QStringLiteral("SELECT * FROM FolderRefs WHERE ParentID = ? AND sortOrder > ? ORDER BY sortOrder ASC, id ASC")
        : QStringLiteral(
            "SELECT * FROM FolderRefs WHERE ParentID = ? AND sortOrder < ? ORDER BY sortOrder DESC, id ASC");
    const auto rs = db->SQLSelect(sql, { parent, sortOrder });
    if (!rs)
        return nullptr;
    // A row whose ids do not fit a node is no neighbour.
    while (!rs->AtEnd() && !RowFits(*rs))
        rs->MoveNext();
    if (rs->AtEnd())
        return nullptr;
    return std::make_shared<FolderRef>(rs.get());
}

FolderRefPtr FolderRef::NextPage(const ModelContext& context) const { return SiblingQuery(context, true); }

FolderRefPtr FolderRef::PreviousPage(const ModelContext& context) const
{
    // Order 0 is taken as the first place, so no query is made.
    if (sortOrder == 0)
        return nullptr;
    return SiblingQuery(context, false);
}
