#pragma once

// One hit of a book search: the hit and the rest of its line (at most 100 characters), its
// 1-based position in the page's search text, its page and its number within the page.

#include "model/FolderRef.h"

#include <QString>

class FindRef {
public:
    FindRef(const QString& text, qint32 position, FolderRefPtr page, qint32 number)
        : displayText(text)
        , PageIndex(number)
        , ref(std::move(page))
        , start(position)
    {
    }

    QString displayText;
    qint32 PageIndex = 0;
    FolderRefPtr ref;
    qint32 start = 0;
};

// Its members move as bytes, so a long list of hits grows without moving each hit.
Q_DECLARE_TYPEINFO(FindRef, Q_RELOCATABLE_TYPE);
