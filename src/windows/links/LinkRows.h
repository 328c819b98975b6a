#pragma once

// The links report's rows, made without a window: which pages of the book link to which other
// pages, read from the book's link table and the project window's map of pages.

#include "model/FolderRef.h"
#include "model/LinkRef.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class Database;

namespace LinkRows {

// The links of each page that holds any, by page id. Every row is kept, also two links of one
// page whose texts differ only in letter case.
using LinksByPage = QMap<qint32, QList<LinkRef>>;

// Every row of LinksTable with a page id above 0; none when the table cannot be read.
std::optional<LinksByPage> ReadLinks(Database& db);

struct Row {
    qint32 source = 0;
    // The linked pages' ids joined by "/", each once, in the order of the page's links.
    QString targets;
};

// One row per page of the map that links to pages of the map, web links left out, sorted by the
// source id as text ("10" before "9").
QList<Row> Rows(const LinksByPage& links, const std::function<FolderRefPtr(qint32 id)>& page);

} // namespace LinkRows
