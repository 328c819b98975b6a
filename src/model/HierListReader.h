#pragma once

// Reads a book's whole page tree from its FolderRefs table in two statements: one for the index
// row, one for every other row. Made for one load and then dropped.

#include "model/FolderRef.h"

#include <QString>
#include <QStringList>

class Database;
class HierList;

class HierListReader {
public:
    // A null list makes a silent load: no node is announced.
    HierListReader(Database* db, HierList* list, qint32 indexID, const QString& indexName);
    virtual ~HierListReader() = default;

    // The root (index page) with every node that hangs under it; null when there is no
    // database or a statement fails.
    virtual FolderRefPtr LoadHierarchy();

    // After a load: whether the index row was found, and how many other rows were read.
    bool IndexRowFound() const { return pIndexRowFound; }
    int RowsRead() const { return pRowsRead; }
    // After a load: one line for each row that was skipped because its ids do not fit a node.
    const QStringList& Problems() const { return pProblems; }

private:
    Database* db;
    HierList* list;
    qint32 indexID;
    QString indexName;
    bool pIndexRowFound = false;
    int pRowsRead = 0;
    QStringList pProblems;
};
