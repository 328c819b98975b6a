#include "export/PageLinks.h"

#include "html/HTMLUtils.h"
#include "model/LinkRef.h"
#include "platform/Database.h"

#include <system_error>

namespace PageLinks {

std::optional<Links> Read(Database& db)
{
    // Whole rows: a book made before the table had its later columns reads them as not set.
    const auto rows = db.SQLSelect(QStringLiteral("SELECT * FROM LinksTable ORDER BY PageID, id"));
    if (!rows)
        return std::nullopt;
    Links links;
    // Made to measure: a large book has about ten links a page, and a vector doubling as it goes
    // would hold up to three times as much while it grows.
    if (const auto count = db.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM LinksTable")); count && !count->AtEnd())
        links.reserve(std::size_t(qMax<qint64>(0, count->IntegerField(1))));
    const LinkRef::Columns columns(*rows);
    const QString pageColumn = QStringLiteral("PageID");
    for (; !rows->AtEnd(); rows->MoveNext()) {
        const LinkRef link(rows.get(), columns);
        // The converter writes these as they are stored.
        if (link.isWebLink || link.isAHVLink || !link.ExternalBook.isEmpty() || !link.WebURL.isEmpty())
            continue;
        bool isNumber = false;
        const qint64 target = link.LinkID.trimmed().toLongLong(&isNumber);
        // Links to the index page lead to the home page.
        if (isNumber && target >= HTMLUtils::kFirstPageID)
            links.push_back(Link { rows->IntegerField(pageColumn), target });
    }
    return links;
}

Reader::Reader(const QString& file)
{
    if (file.isEmpty())
        return;
    try {
        pLinks = std::async(std::launch::async, [file]() -> std::optional<Links> {
            Database db;
            if (!db.Connect(file, false))
                return std::nullopt;
            // One pass over the table: a cache of the default size would only add megabytes.
            db.SQLExecute(QStringLiteral("PRAGMA cache_size = -256"));
            return Read(db);
        });
    } catch (const std::system_error&) {
    }
}

Reader::~Reader()
{
    if (pLinks.valid())
        pLinks.wait();
}

std::optional<Links> Reader::Take()
{
    if (!pLinks.valid())
        return std::nullopt;
    return pLinks.get();
}

} // namespace PageLinks
