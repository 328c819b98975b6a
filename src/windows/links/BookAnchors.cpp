#include "windows/links/BookAnchors.h"

#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/HierListReader.h"
#include "model/ModelContext.h"
#include "platform/Database.h"

#include <QFileInfo>

namespace BookAnchors {

namespace {

const QString kDash = QStringLiteral(" \u2014 ");

} // namespace

QList<AnchorList::Page> LoadAnchorsForFolderRef(Database& db)
{
    QList<AnchorList::Page> pages;
    auto ids = db.SQLSelect(QStringLiteral("SELECT DISTINCT a.PageID AS PageID FROM AnchorsTable a LEFT JOIN "
                                           "FolderRefs f ON f.id = a.PageID ORDER BY f.ParentID, f.sortOrder"));
    if (ids == nullptr)
        return pages;
    QList<qint64> pageIds;
    for (; !ids->AtEnd(); ids->MoveNext())
        pageIds.append(ids->IntegerField(1));
    for (const qint64 id : pageIds) {
        AnchorList::Page page;
        // An id outside what a node holds names no page.
        if (id < 1 || id > FolderRef::kMaxID)
            continue;
        page.id = qint32(id);
        page.heading = Utilities::FormatAsInteger(page.id);
        auto rows = db.SQLSelect(QStringLiteral("SELECT f.name AS PageName, a.Name AS AnchorName FROM FolderRefs f "
                                                "JOIN AnchorsTable a ON a.PageID = f.id WHERE a.PageID = ? ORDER BY "
                                                "a.PageID, a.id"),
            { page.id });
        if (rows != nullptr && !rows->AtEnd()) {
            page.heading += kDash + rows->TextField(QStringLiteral("PageName")) + u':';
            for (; !rows->AtEnd(); rows->MoveNext()) {
                const QString name = rows->TextField(QStringLiteral("AnchorName"));
                if (!name.isEmpty())
                    page.names.append(name);
            }
        }
        pages.append(page);
    }
    return pages;
}

Loaded LoadBookAnchors(const BookSettings& book, Database& db)
{
    Loaded loaded;
    HierListReader reader(&db, nullptr, book.IndexFileID, book.IndexFileName);
    const FolderRefPtr root = reader.LoadHierarchy();
    if (!root) {
        loaded.problem = QStringLiteral("There was a problem loading the anchors.");
        return loaded;
    }
    AnchorList list;
    list.BookName = book.Title();
    root->HierarchyRefs(list.refs);
    list.pages = LoadAnchorsForFolderRef(db);
    loaded.list = std::move(list);
    return loaded;
}

QString AnchorRowTag(const AnchorList& list, const AnchorList::Page& page, bool currentBook)
{
    if (currentBook)
        return page.heading;
    return u'<' + list.BookName + u'>' + Utilities::FormatAsInteger(page.id) + u' ';
}

QString DragPayload(const QString& name, const QString& tag)
{
    return name + u'\t' + tag + QStringLiteral("\tanchorlist");
}

OtherBook OpenOtherBook(const QString& settingsFile, const ModelContext& context)
{
    OtherBook other;
    auto book = std::make_shared<BookSettings>(settingsFile);
    if (!book->Read(context)) {
        other.problem = QStringLiteral("There was a problem reading the Settings file.");
        return other;
    }
    const QString file = book->DBFile().isEmpty() ? book->GetDBFile() : book->DBFile();
    auto db = std::make_unique<Database>();
    if (file.isEmpty() || !QFileInfo(file).isFile() || !db->Connect(file, false)) {
        other.problem = QStringLiteral("Error reading the data index file.");
        return other;
    }
    other.book = std::move(book);
    other.db = std::move(db);
    return other;
}

} // namespace BookAnchors
