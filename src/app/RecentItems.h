#pragma once

// The recent help books, oldest first, and their file "ZOV Recent Items.xml". Two entries are the
// same book when their paths are equal exactly: on Linux two paths that differ in letter case
// name two files.

#include <QString>
#include <QStringList>

class RecentItems {
public:
    static constexpr qsizetype kMaxAfterAdd = 13;

    QStringList Items() const { return pItems; }
    QStringList NewestFirst() const;

    // Replaces the list with the books the file names that still exist, in file order. A missing
    // file leaves the list as it is; a damaged one empties it.
    void Read(const QString& file);
    // Writes the list; false when the file could not be written.
    bool Save(const QString& file) const;
    // Moves the book to the newest end, dropping the oldest entry once the list is longer
    // than kMaxAfterAdd.
    void Add(const QString& book);

private:
    QStringList pItems;
};
