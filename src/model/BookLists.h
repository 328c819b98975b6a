#pragma once

// The two text reports of a book's tree: the anchor list (a header, then page id, page name and
// anchor name for every anchor of the tree's pages) and the contents list (every node's id and
// display name in tree order). Both are UTF-8 without a byte-order mark, fields split by TABs.

#include "model/FolderRef.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

class Database;
struct ModelContext;

namespace BookLists {

// The ids of the tree's pages that have anchor rows, in tree order; nullopt when the query fails.
std::optional<QStringList> AnchorPages(Database& db, const FolderRef& root);
// The anchor lines of those pages, without the header; nullopt when a query fails. A page
// without a tree row gives no line.
std::optional<QStringList> AnchorListLines(Database& db, const QStringList& pages);
// The header, then the lines, joined by line ends, with none after the last.
QByteArray AnchorListText(const QStringList& lines);
// One line per node of the tree (the root first): id, TAB, display name, each line ended.
QByteArray ContentsListText(const FolderRefPtr& root, const ModelContext& context);

// The commands: each asks where to save, writes the file whole (an old file of that name
// stays until the new one is complete) and tells the Part's messages through the context.
void CreateAnchorsList(const ModelContext& context);
void CreateContentsList(const ModelContext& context);

} // namespace BookLists
