#include "model/HierListReader.h"

#include "model/HierList.h"
#include "platform/Database.h"

#include <QHash>

#include <algorithm>

#include <utility>
#include <vector>

namespace {

// Where a node's chain of parents leads.
enum class Chain : quint8 {
    Unknown,
    Walking, // on the chain being followed now
    Root, // to the root: the node hangs in the tree at its depth
    Stray, // to a parent that was not loaded: the node hangs, but outside the tree
    Loop, // into a loop of parents: the node hangs nowhere
};

struct ChainInfo {
    Chain chain = Chain::Unknown;
    qint32 depth = 0; // below the root, for Chain::Root
};

// Follows every node's chain of parents once: each node is walked over at most once, so the cost
// stays linear in the number of rows however deep or looped the tree is.
QHash<qint32, ChainInfo> FollowChains(qint32 rootId, const QHash<qint32, FolderRefPtr>& table)
{
    QHash<qint32, ChainInfo> info;
    info.reserve(table.size());
    std::vector<qint32> path;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (info.value(it.key()).chain != Chain::Unknown)
            continue;
        path.clear();
        ChainInfo end;
        qint32 current = it.key();
        while (true) {
            if (current == rootId) {
                end = { Chain::Root, 0 };
                break;
            }
            const FolderRefPtr node = table.value(current);
            if (!node) {
                end = { Chain::Stray, 0 };
                break;
            }
            const ChainInfo known = info.value(current);
            if (known.chain == Chain::Walking) {
                end = { Chain::Loop, 0 };
                break;
            }
            if (known.chain != Chain::Unknown) {
                end = known;
                break;
            }
            info[current].chain = Chain::Walking;
            path.push_back(current);
            current = node->parent;
        }
        // A chain that runs into a loop hangs nowhere, like the loop itself.
        for (auto step = path.rbegin(); step != path.rend(); ++step) {
            if (end.chain == Chain::Root)
                ++end.depth;
            info[*step] = end;
        }
    }
    return info;
}

QString LeftOutMessage(const FolderRef& node, const ChainInfo& info, const QHash<qint32, FolderRefPtr>& table)
{
    QString why;
    if (info.chain == Chain::Loop)
        why = QStringLiteral("its chain of parents runs in a loop");
    else if (table.contains(node.parent))
        why = QStringLiteral("it hangs under page id ") + QString::number(node.parent)
            + QStringLiteral(", which was left out");
    else
        why = QStringLiteral("its parent id ") + QString::number(node.parent) + QStringLiteral(" was not found");
    return QStringLiteral("The page \"") + node.name + QStringLiteral("\" (id ") + QString::number(node.id)
        + QStringLiteral(") was left out of the page tree: ") + why + u'.';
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
    pTooDeep = false;
    pRowsRead = 0;
    pProblems.clear();
    pLeftOut.clear();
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
    // The row as read, so that a save rewrites it only when the root differs from it.
    FolderRef indexRow;
    if (!rs->AtEnd() && !FolderRef::RowFits(*rs)) {
        pProblems.append(FolderRef::RowSkippedMessage(*rs));
    } else if (!rs->AtEnd()) {
        indexRowID = qint32(rs->IntegerField(QStringLiteral("id")));
        indexRowName = rs->TextField(QStringLiteral("name"));
        indexRow = FolderRef(rs.get());
    }
    rs.reset();

    FolderRefPtr root;
    if (indexRowID != 0) {
        pIndexRowFound = true;
        root = std::make_shared<FolderRef>(indexRowID, indexRowName, 0);
        root->TakeStoredRow(indexRow);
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
        // The index row is the root; a parent id of its own would show it, and build it, twice.
        if (indexRowID != 0 && node->id == indexRowID) {
            pProblems.append(QStringLiteral("The index page \"") + node->name + QStringLiteral("\" (id ")
                + QString::number(node->id) + QStringLiteral(") has the parent id ") + QString::number(node->parent)
                + QStringLiteral(" in the book's database; it is shown and built once, as the index page."));
            continue;
        }
        table.insert(node->id, node);
        links.emplace_back(node->parent, node->id);
        ++pRowsRead;
    }
    rs.reset();
    rs = db->SQLSelect(
        QStringLiteral("SELECT * FROM FolderRefs WHERE ParentID IS NULL AND ifnull(isIndex, 0) <> 1 ORDER BY id"));
    for (; rs && !rs->AtEnd(); rs->MoveNext())
        pProblems.append(FolderRef::NoParentMessage(*rs));
    rs.reset();
    // Siblings keep the order the rows were written in (their ids), whichever index the query
    // ran through.
    std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    const QHash<qint32, ChainInfo> chains = FollowChains(rootLinkID, table);
    for (auto it = chains.cbegin(); it != chains.cend(); ++it) {
        if (it->chain == Chain::Root && it->depth > kMaxTreeDepth) {
            pTooDeep = true;
            pProblems.append(QStringLiteral("The page tree is nested deeper than ") + QString::number(kMaxTreeDepth)
                + QStringLiteral(" levels (row ") + QString::number(it.key()) + QStringLiteral(" lies ")
                + QString::number(it->depth) + QStringLiteral(" levels down), more than a book can hold."));
            return nullptr;
        }
    }

    for (const auto& [parentID, id] : links) {
        const FolderRefPtr node = table.value(id);
        if (!node)
            continue;
        if (list != nullptr)
            list->NewRef(node);
        FolderRefPtr holder;
        if (parentID == rootLinkID)
            holder = root;
        else if (chains.value(id).chain != Chain::Loop)
            holder = table.value(parentID);
        // A node without a holder (its parent was not loaded, or its parents form a loop) is
        // announced but hangs nowhere.
        if (holder)
            holder->SetValue(id, node);
        const ChainInfo chain = chains.value(id);
        if (chain.chain == Chain::Stray || chain.chain == Chain::Loop)
            pLeftOut.append(LeftOutMessage(*node, chain, table));
    }
    return root;
}
