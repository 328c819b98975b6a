#pragma once

// The anchors palette's reading of a book, without a window: every anchor of the book grouped
// by page, from its index database, with the page tree for the pages' order and names.

#include "model/FolderRef.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class BookSettings;
class Database;
struct ModelContext;

// The anchors of one book.
struct AnchorList {
    struct Page {
        qint32 id = 0;
        // The page id, " \u2014 ", the page's name and ":".
        QString heading;
        QStringList names;
    };
    QString BookName;
    QList<FolderRefPtr> refs;
    QList<Page> pages;
};

namespace BookAnchors {

// The pages that hold anchors, ordered by their place in the tree, each with its anchors'
// names. A page whose id does not fit a node, or whose row is missing, is headed by its id alone.
QList<AnchorList::Page> LoadAnchorsForFolderRef(Database& db);

// The anchors of the book over its open database; the message to show when they cannot be read.
struct Loaded {
    std::optional<AnchorList> list;
    QString problem;
};
Loaded LoadBookAnchors(const BookSettings& book, Database& db);

// The tag an anchor row carries: the page heading for the current book, else "<" + book name +
// ">" + page id + " ".
QString AnchorRowTag(const AnchorList& list, const AnchorList::Page& page, bool currentBook);
// The "LNKD" text of a dragged anchor row: name, tab, tag, tab, "anchorlist".
QString DragPayload(const QString& name, const QString& tag);

// Another book's settings file and its database, opened to read only: never created, never
// upgraded, left as it is. None, with the message to show, when either cannot be read.
struct OtherBook {
    std::shared_ptr<BookSettings> book;
    std::unique_ptr<Database> db;
    QString problem;
};
OtherBook OpenOtherBook(const QString& settingsFile, const ModelContext& context);

} // namespace BookAnchors
