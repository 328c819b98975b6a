#pragma once

// One node of a book's page tree: the index page, a chapter or a page. A node is also the
// dictionary from each child's id to the child node.

#include "foundation/OrderedDict.h"

#include <QString>
#include <QVariant>

#include <memory>

class FolderRef;
using FolderRefPtr = std::shared_ptr<FolderRef>;

class FolderRef : public OrderedDict<qint32, FolderRefPtr> {
public:
    FolderRef() = default;
    FolderRef(qint32 id, const QString& name, qint32 parent);
    virtual ~FolderRef() = default;

    bool checked = false;
    bool directory = false;
    bool dontIndex = false;
    qint32 id = 0;
    bool isIndex = false;
    QString name;
    qint32 parent = 0;
    qint32 sortOrder = 0;
    QVariant temp;
};
