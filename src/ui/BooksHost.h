#pragma once

// The application's list of recent books, as windows reach it.

#include <QString>
#include <QStringList>

class BooksHost {
public:
    virtual ~BooksHost() = default;

    // The recent books, newest first, and opening one of them.
    virtual QStringList RecentItemsNewestFirst() const = 0;
    virtual void OpenRecentItem(const QString& file) = 0;
    virtual void AddToRecentItems(const QString& file) = 0;
};
