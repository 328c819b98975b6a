/*
 * Runs the small update and delete statements on the book's index database, with values bound as
 * parameters and failure reported through the returned bool.
 */
#include "model/BookIndexRecords.h"

#include "model/DBManager.h"
#include "platform/Database.h"

#include <QVariantList>

namespace BookIndexRecords {

// The statement has no WHERE, so every row of FileInfoTable gets the stamp.
bool StampLastUpdate(Database& db)
{
    return db.SQLExecute(QStringLiteral("UPDATE FileInfoTable SET LastUpdate = ?"), { DBManager::SQLDateTimeNow() });
}

bool DeleteFolderRef(Database& db, qint32 id)
{
    return db.SQLExecute(QStringLiteral("DELETE FROM FolderRefs WHERE id = ?"), { id });
}

bool DeletePageRecords(Database& db, const QList<qint32>& ids)
{
    if (ids.isEmpty())
        return true;
    QVariantList values;
    for (const qint32 id : ids)
        values.append(id);
    // One placeholder per id: three ids give "?,?,?," and the chop drops the last comma.
    const QString marks = QStringLiteral("?,").repeated(values.size()).chopped(1);
    Database::Transaction transaction(db);
    const bool links = db.SQLExecute(QStringLiteral("DELETE FROM LinksTable WHERE PageID IN (") + marks + u')', values);
    const bool anchors
        = db.SQLExecute(QStringLiteral("DELETE FROM AnchorsTable WHERE PageID IN (") + marks + u')', values);
    return transaction.Commit() && links && anchors;
}

} // namespace BookIndexRecords
