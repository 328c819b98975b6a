#include "model/FolderRef.h"

FolderRef::FolderRef(qint32 id, const QString& name, qint32 parent)
    : id(id)
    , name(name)
    , parent(parent)
{
}
