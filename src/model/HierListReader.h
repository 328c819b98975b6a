#pragma once

// Reads a book's whole page tree from its FolderRefs table in two statements: one for the index
// row, one for every other row. Made for one load and then dropped.

#include "model/FolderRef.h"

#include <QString>
#include <QStringList>

class Database;
class HierList;

// The deepest nesting a book's tree may have: the index page is level 0, its children level 1.
// Deeper chains are no book anyone writes, and the build walks chapters within chapters.
inline constexpr qint32 kMaxTreeDepth = 256;

class HierListReader {
public:
    // A null list makes a silent load: no node is announced.
    HierListReader(Database* db, HierList* list, qint32 indexID, const QString& indexName);
    virtual ~HierListReader() = default;

    // The root (index page) with every node that hangs under it; null when there is no
    // database, a statement fails, or the tree is deeper than kMaxTreeDepth (TooDeep()).
    virtual FolderRefPtr LoadHierarchy();

    // After a load: whether the index row was found, and how many other rows were read.
    bool IndexRowFound() const { return pIndexRowFound; }
    int RowsRead() const { return pRowsRead; }
    // After a load: one line for each row that was skipped because its ids do not fit a node.
    const QStringList& Problems() const { return pProblems; }
    // After a load: whether it was refused for a tree deeper than kMaxTreeDepth (the line in
    // Problems() says where).
    bool TooDeep() const { return pTooDeep; }
    // After a load: one line for each page, by id, that was read but hangs outside the tree
    // because its parent was not found or its chain of parents runs in a loop.
    const QStringList& LeftOut() const { return pLeftOut; }

private:
    Database* db;
    HierList* list;
    qint32 indexID;
    QString indexName;
    bool pIndexRowFound = false;
    bool pTooDeep = false;
    int pRowsRead = 0;
    QStringList pProblems;
    QStringList pLeftOut;
};
