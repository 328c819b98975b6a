#pragma once

// The rows of a book's index database that the project window changes beside the page tree:
// the book's last-update stamp, a page row that could not get its file, and the links and anchors
// of deleted pages.

#include <QList>

class Database;

namespace BookIndexRecords {

// Stamps the book's last update with the current date and time.
bool StampLastUpdate(Database& db);
// Removes one page or chapter row.
bool DeleteFolderRef(Database& db, qint32 id);
// Removes the links and anchors of the pages, in one transaction.
bool DeletePageRecords(Database& db, const QList<qint32>& ids);

} // namespace BookIndexRecords
