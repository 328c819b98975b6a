#pragma once

// Builds page trees in memory: a node under its parent, placed last among the parent's children.

#include "model/FolderRef.h"

#include <memory>

inline FolderRefPtr Node(qint32 id, const char* name, bool chapter, const FolderRefPtr& parent = nullptr)
{
    auto node = std::make_shared<FolderRef>(id, QString::fromUtf8(name), parent ? parent->id : 0);
    node->directory = chapter;
    if (parent) {
        node->sortOrder = parent->MaxSort();
        parent->SetValue(id, node);
    }
    return node;
}
