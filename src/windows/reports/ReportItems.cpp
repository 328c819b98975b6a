/*
 * Keeps text blocks in first-appended order, with pIndex giving each key's position in pItems, and
 * flattens them into rows on request.
 */
#include "windows/reports/ReportItems.h"

#include <QSet>
#include <QStringList>

void ReportItems::Append(const QString& text, const QString& key)
{
    if (const auto found = pIndex.constFind(key); found != pIndex.cend()) {
        pItems[*found].text = text;
        return;
    }
    // The size before the push is the new item's position.
    pIndex.insert(key, pItems.size());
    pItems.push_back({ key, text });
}

std::vector<ReportItems::Row> ReportItems::Rows() const
{
    std::vector<Row> rows;
    QSet<QString> shown;
    for (const Item& item : pItems) {
        if (item.text.isEmpty() || shown.contains(item.text))
            continue;
        shown.insert(item.text);
        const QStringList lines = item.text.split(u'\n');
        for (const QString& line : lines) {
            if (line.isEmpty())
                continue;
            // A later line equal to the first, ignoring case, is a heading too: "Home", "Bad
            // link", "home" gives two.
            rows.push_back({ line, item.key, line.compare(lines.first(), Qt::CaseInsensitive) == 0 });
        }
        rows.push_back({});
    }
    return rows;
}

QString ReportItems::SearchText(const QString& rowText)
{
    QString text = rowText.trimmed();
    text.remove(u'<');
    text.remove(u'>');
    return text;
}
