#include "windows/links/BookAnchors.h"

#include "foundation/ForwardingPrompts.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/HierListReader.h"
#include "model/ModelContext.h"
#include "platform/Database.h"

#include <utility>

namespace BookAnchors {

namespace {

const QString kDash = QStringLiteral(" \u2014 ");

// Keeps the alerts a read would show, so that a refusal is told once, with its reason.
class HeldAlerts final : public ForwardingPrompts {
public:
    using ForwardingPrompts::ForwardingPrompts;
    void myAlert(const QString& message, bool) override { messages.append(message); }
    QStringList messages;
};

} // namespace

QList<AnchorList::Page> LoadAnchorsForFolderRef(Database& db)
{
    // One query in the pages' order (by parent, then sort order), each page's anchors together
    // in the database's order: the same blocks as a query of the page ids and one per page,
    // without a round trip per page.
    QList<AnchorList::Page> pages;
    auto rows = db.SQLSelect(QStringLiteral("SELECT a.PageID AS PageID, f.id AS NodeID, f.name AS PageName, a.Name AS "
                                            "AnchorName FROM AnchorsTable a LEFT JOIN FolderRefs f ON f.id = a.PageID "
                                            "ORDER BY f.ParentID, f.sortOrder, a.PageID, a.id"));
    if (rows == nullptr)
        return pages;
    qint64 current = 0;
    for (; !rows->AtEnd(); rows->MoveNext()) {
        const qint64 id = rows->IntegerField(QStringLiteral("PageID"));
        // An id outside what a node holds names no page.
        if (id < 1 || id > FolderRef::kMaxID)
            continue;
        // A page without a row in the tree is headed by its id alone, with no anchors.
        const bool inTree = rows->IntegerField(QStringLiteral("NodeID")) == id;
        if (id != current) {
            current = id;
            AnchorList::Page page;
            page.id = qint32(id);
            page.heading = Utilities::FormatAsInteger(page.id);
            if (inTree)
                page.heading += kDash + rows->TextField(QStringLiteral("PageName")) + u':';
            pages.append(page);
        }
        const QString name = rows->TextField(QStringLiteral("AnchorName"));
        if (inTree && !name.isEmpty())
            pages.last().names.append(name);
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
    bool read = false;
    if (context.prompts != nullptr) {
        HeldAlerts held(*context.prompts);
        ModelContext reading;
        reading.prompts = &held;
        read = book->Read(reading);
        if (!read && !held.messages.isEmpty()) {
            other.problem = held.messages.join(QStringLiteral("\n\n"));
            return other;
        }
        // What a successful read tells (folders found elsewhere) is still the writer's to hear.
        for (const QString& message : std::as_const(held.messages))
            context.Alert(message);
    } else {
        read = book->Read(context);
    }
    if (!read) {
        other.problem = QStringLiteral("There was a problem reading the Settings file.");
        return other;
    }
    const QString file = book->DBFile().isEmpty() ? book->GetDBFile() : book->DBFile();
    auto db = std::make_unique<Database>();
    // Another book's file is only read: a missing one is not made, an old one not raised, and a
    // damaged or newer one is refused.
    if (file.isEmpty() || !DBManager::OpenReadOnly(db.get(), file)) {
        other.problem = QStringLiteral("Error reading the data index file.");
        return other;
    }
    other.book = std::move(book);
    other.db = std::move(db);
    return other;
}

} // namespace BookAnchors
