/*
 * Builds the links report's data in two steps: ReadLinks groups the table's records by page id,
 * then Rows looks up both ends of each link through the caller's function and drops what it does
 * not find. Neither keeps any state, so rows already made do not follow later changes.
 */
#include "windows/links/LinkRows.h"

#include "foundation/Utilities.h"
#include "platform/Database.h"

#include <algorithm>

namespace LinkRows {

std::optional<LinksByPage> ReadLinks(Database& db)
{
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM LinksTable ORDER BY PageID, id"));
    if (rs == nullptr)
        return std::nullopt;
    LinksByPage links;
    const LinkRef::Columns columns(*rs);
    for (; !rs->AtEnd(); rs->MoveNext()) {
        LinkRef link(rs.get(), columns);
        if (link.PageID > 0)
            links[link.PageID].append(std::move(link));
    }
    return links;
}

QList<Row> Rows(const LinksByPage& links, const std::function<FolderRefPtr(qint32 id)>& page)
{
    QList<Row> rows;
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        QStringList targets;
        for (const LinkRef& link : it.value()) {
            if (!link.WebURL.isEmpty() || link.LinkID.isEmpty())
                continue;
            const FolderRefPtr target = page(Utilities::IntegerVal(link.LinkID));
            if (!target)
                continue;
            // The id comes from the node found, and the first link to a page sets its place: links
            // to 12, 7 and 12 give "12/7".
            const QString id = Utilities::FormatAsInteger(target->id);
            if (!targets.contains(id))
                targets.append(id);
        }
        const FolderRefPtr source = page(it.key());
        if (targets.isEmpty() || !source)
            continue;
        rows.append({ source->id, targets.join(u'/') });
    }
    // The map runs in numeric order, so the order by text needs its own sort.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return Utilities::FormatAsInteger(a.source) < Utilities::FormatAsInteger(b.source);
    });
    return rows;
}

} // namespace LinkRows
