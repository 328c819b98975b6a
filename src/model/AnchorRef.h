#pragma once

// One anchor of a page: a named place in its text that links can point to. Stored as an
// AnchorsTable row; it reads (but never writes) a tab-separated text form.

#include <QString>

class Database;
class RecordSet;

class AnchorRef {
public:
    AnchorRef() = default;
    // From the current row of an AnchorsTable query; null keeps the defaults.
    explicit AnchorRef(const RecordSet* rs);
    // From one line of the text form: name, text, start, length.
    explicit AnchorRef(const QString& text);
    AnchorRef(const QString& name, const QString& text);

    qint32 id = 0;
    qint32 Length = 0;
    QString Name;
    qint32 pageID = 0;
    qint32 Start = 0;
    QString Text;

    // Inserts a new row when id is 0 (no lookup by name), else updates the row of id. False
    // without a connection, on a database error, and when the row to update no longer exists.
    bool Save(Database* db);

private:
    bool DBInsert(Database* db);
    bool DBUpdate(Database* db);
};
