#include "model/HierListReader.h"

#include "model/HierList.h"
#include "platform/Database.h"

#include <QHash>

#include <algorithm>

#include <utility>
#include <vector>

namespace {

// Whether hanging the node under the holder would close a loop of parents. The walk goes up the
// holder's parent ids and stops at the root, at a parent that was not loaded, or after as many
// steps as there are nodes (the chain is then a loop of its own).
bool WouldCycle(qint32 nodeId, qint32 holderId, qint32 rootId, const QHash<qint32, FolderRefPtr>& table)
{
    qint32 current = holderId;
    for (qsizetype steps = 0; steps <= table.size(); ++steps) {
        if (current == nodeId)
            return true;
        if (current == rootId)
            return false;
        const FolderRefPtr up = table.value(current);
        if (!up)
            return false;
        current = up->parent;
    }
    return true;
}

} // namespace

HierListReader::HierListReader(Database* database, HierList* target, qint32 id, const QString& name)
    : db(database)
    , list(target)
    , indexID(id)
    , indexName(name)
{
}

FolderRefPtr HierListReader::LoadHierarchy()
{
    pIndexRowFound = false;
    pRowsRead = 0;
    pProblems.clear();
    if (db == nullptr)
        return nullptr;

    std::unique_ptr<RecordSet> rs;
    if (indexID < 1) {
        rs = db->SQLSelect(QStringLiteral("SELECT * FROM FolderRefs WHERE isIndex = 1 AND name = ?"), { indexName });
    } else {
        rs = db->SQLSelect(
            QStringLiteral("SELECT * FROM FolderRefs WHERE isIndex = 1 AND id = ") + QString::number(indexID));
    }
    if (!rs)
        return nullptr;
    qint32 indexRowID = 0;
    QString indexRowName;
    if (!rs->AtEnd() && !FolderRef::RowFits(*rs)) {
        pProblems.append(FolderRef::RowSkippedMessage(*rs));
    } else if (!rs->AtEnd()) {
        indexRowID = qint32(rs->IntegerField(QStringLiteral("id")));
        indexRowName = rs->TextField(QStringLiteral("name"));
    }
    rs.reset();

    FolderRefPtr root;
    if (indexRowID != 0) {
        pIndexRowFound = true;
        root = std::make_shared<FolderRef>(indexRowID, indexRowName, 0);
    } else {
        root = std::make_shared<FolderRef>(indexID, indexName, 0);
    }
    root->directory = true;
    root->isIndex = true;
    // Without an index row the top level still hangs under the book's own index id, so that
    // a lost index row does not hide every page.
    const qint32 rootLinkID = indexRowID != 0 ? indexRowID : indexID;

    if (list != nullptr)
        list->NewRef(root);

    rs = db->SQLSelect(QStringLiteral("SELECT * FROM FolderRefs WHERE  ParentID IN (SELECT DISTINCT ParentID FROM "
                                      "FolderRefs ORDER BY ParentID, sortOrder)  AND ParentID IS NOT NULL AND "
                                      "ParentID <> 0"));
    if (!rs)
        return nullptr;

    // Every row is read before any is linked, so the tree does not depend on the row order.
    QHash<qint32, FolderRefPtr> table;
    std::vector<std::pair<qint32, qint32>> links; // (parent id, id)
    for (; !rs->AtEnd(); rs->MoveNext()) {
        if (!FolderRef::RowFits(*rs)) {
            pProblems.append(FolderRef::RowSkippedMessage(*rs));
            continue;
        }
        auto node = std::make_shared<FolderRef>(rs.get());
        table.insert(node->id, node);
        links.emplace_back(node->parent, node->id);
        ++pRowsRead;
    }
    rs.reset();
    // Siblings keep the order the rows were written in (their ids), whichever index the query
    // ran through.
    std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    for (const auto& [parentID, id] : links) {
        const FolderRefPtr node = table.value(id);
        if (!node)
            continue;
        if (list != nullptr)
            list->NewRef(node);
        FolderRefPtr holder;
        if (parentID == rootLinkID)
            holder = root;
        else if (!WouldCycle(id, parentID, rootLinkID, table))
            holder = table.value(parentID);
        // A node without a holder (its parent was not loaded, or its parents form a loop) is
        // announced but hangs nowhere.
        if (holder)
            holder->SetValue(id, node);
    }
    return root;
}
