#pragma once

// One find request: what is sought, where, whether case must match, the pages a book search
// walks and where that walk stands. Data only; the find window makes it, the search, the page
// editors and the results window share it.

#include <QList>
#include <QString>

#include <memory>

class FindHandler {
public:
    // Scope codes, the indexes of the find window's scope buttons.
    static constexpr qint32 kEntireFolder = 0;
    static constexpr qint32 kCurrentWindow = 1;

    FindHandler(const QString& text, qint32 scope, bool matchCase)
        : FindStr(text)
        , FindType(scope)
        , MatchCase(matchCase)
    {
    }

    QList<qint32> FindScopeIDs;
    QString FindStr;
    qint32 FindType = kEntireFolder;
    qint32 LastFindFileNum = 0;
    qint32 LastFindOffset = 0;
    bool MatchCase = false;
    // The chosen chapter's id in decimal digits; empty for "All chapters".
    QString searchChapter;
};

using FindHandlerPtr = std::shared_ptr<FindHandler>;
