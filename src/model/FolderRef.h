#pragma once

// One node of a book's page tree: the index page, a chapter or a page. A node is also the
// dictionary from each child's id to the child node, so a chapter holds its whole subtree.
//
// Nodes are shared: make them with std::make_shared, since the walks that list a node itself
// (HierarchyRefs, FindChildByID) hand out shared references to it.

#include "foundation/OrderedDict.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class BookSettings;
class Database;
class RecordSet;
struct ModelContext;

class FolderRef;
using FolderRefPtr = std::shared_ptr<FolderRef>;

class FolderRef : public OrderedDict<qint32, FolderRefPtr>, public std::enable_shared_from_this<FolderRef> {
public:
    FolderRef() = default;
    FolderRef(qint32 nodeID, const QString& nodeName, qint32 parentID);
    // Filled from the record set's current row; a null record set, or a row that does not fit
    // (RowFits), leaves an empty node.
    explicit FolderRef(const RecordSet* record);
    // The row of that id in the project window's book database; an empty node without one.
    FolderRef(const ModelContext& context, qint32 rowID);
    virtual ~FolderRef() = default;

    // The largest id a node holds. The database's ids are 64-bit; a node's are 32-bit.
    static constexpr qint64 kMaxID = 2147483647;
    // Whether the row's id lies in 1 to kMaxID and its parent id in 0 to kMaxID, so that a node
    // holds both as they are. A row that does not is skipped, never wrapped to another id.
    static bool RowFits(const RecordSet& record);
    // The line that reports a row RowFits refuses.
    static QString RowSkippedMessage(const RecordSet& record);
    // The same for a row without a parent id (NULL), which no tree can hold.
    static QString NoParentMessage(const RecordSet& record);

    bool checked = false;
    bool directory = false;
    bool dontIndex = false;
    qint32 id = 0;
    bool isIndex = false;
    QString name;
    qint32 parent = 0;
    qint32 sortOrder = 0;
    QVariant temp;

    // --- The node in memory ---

    // Child ids ordered by the child's sortOrder; children with equal sortOrder keep their
    // dictionary order. Entries without a node are left out.
    virtual QList<qint32> SortedKeys() const;
    // The sortOrder of each child in the dictionary's own key order.
    virtual QList<qint32> GetSortArray() const;
    // The sortOrder for a new child so that it sorts after the last one; 0 without children.
    virtual qint32 MaxSort() const;
    // The child at a 0-based position in sortOrder order; null for a page or a position outside.
    virtual FolderRefPtr NthItem(qint32 n) const;
    // NthItem of every position from 0 to Count() - 1, the children sorted once: walks over a
    // chapter take this, so that a wide chapter costs no more than its sort.
    QList<FolderRefPtr> ItemsInOrder() const;
    // The first node of the subtree (this one included) in hierarchy order with that id.
    virtual FolderRefPtr FindChildByID(qint32 childId);
    // Appends this node and then each child's subtree, children in sortOrder order.
    virtual void HierarchyRefs(QList<FolderRefPtr>& refs);
    virtual void HierarchyIDStrings(QStringList& ids) const;
    // start plus the number of nodes below this one; only chapters are descended into.
    virtual qint32 TotalCount(qint32 start) const;
    // The name with its placeholders expanded while a book is current in the project window.
    virtual QString DisplayName(const ModelContext& context) const;
    // "<id>.xml" in the current book's source folder; empty when there is no such folder.
    virtual QString SourceFile(const ModelContext& context) const;

    // --- The node's row in FolderRefs ---

    // Writes the node's row (update, or insert when id is 0). With a wanted id of 0 or more the
    // node is renumbered to it, raised past every "<id>.xml" already in the source folder.
    // The node's id, or -1 when there is no database or a write failed.
    // A node whose row already holds all it has (RowStored) is not written again.
    virtual qint32 Save(BookSettings* book, qint32 wantedId);
    // Whether the node's row, as it was last read or written, holds what the node holds now.
    bool RowStored() const;
    // Whether the record's row still holds what the node's row held when it was last read or
    // written (what the node holds now, when that is not known): another program did not change it.
    bool RowUnchangedIn(const RecordSet& record) const;
    // Makes the next Save write the row: after a rollback took back what it wrote, or when the
    // row was changed elsewhere.
    void ForgetStoredRow() { pStored.reset(); }
    // Takes what another node read of the same row as what this node's row holds.
    void TakeStoredRow(const FolderRef& read) { pStored = read.pStored; }
    virtual void SaveUpdateTime(BookSettings* book);
    // Deletes the rows of a direct child and its subtree, then drops the child from this node.
    virtual void DeleteItem(const ModelContext& context, qint32 childId);
    // A copy of this node sharing its children, stored as a new row; null on failure.
    virtual FolderRefPtr Clone(const ModelContext& context, BookSettings* book, const QString& newName, qint32 newId);
    // Copies the source and its subtree under new ids below this node; null on failure.
    virtual FolderRefPtr AddChild(const ModelContext& context, const FolderRefPtr& source, BookSettings* book);
    // Detached snapshots of rows: they hold no children.
    virtual FolderRefPtr ParentRef(const ModelContext& context) const;
    virtual FolderRefPtr NextPage(const ModelContext& context) const;
    virtual FolderRefPtr PreviousPage(const ModelContext& context) const;

private:
    // The columns of the node's row that Save writes.
    struct Row {
        qint32 parent = 0;
        qint32 sortOrder = 0;
        QString name;
        bool checked = false;
        bool dontIndex = false;
        bool isIndex = false;
        bool directory = false;
        bool operator==(const Row&) const = default;
    };
    Row CurrentRow() const { return { parent, sortOrder, name, checked, dontIndex, isIndex, directory }; }
    // What the row held when it was last read or written; none when not known.
    std::optional<Row> pStored;

    void Fill(const RecordSet& record);
    bool DBInsert(Database& db);
    bool DBUpdate(Database& db);
    static Database* GetDB(const ModelContext& context);
    FolderRefPtr SiblingQuery(const ModelContext& context, bool next) const;
};
