#pragma once

// The HTML of a table as the Table Helper writes it into a page: one line per table row, with
// the heading row, cell class and column widths the writer chose. Pure text in, text out.

#include <QString>
#include <QStringList>

namespace TableTags {

// The most rows and columns written, whatever count reaches the generator.
inline constexpr qint32 kMaxCount = 1000;

struct TableLayout {
    qint32 columns = 0;
    qint32 rows = 0;
    // Written as the border attribute, unchanged, when not empty.
    QString border;
    // The class of the heading row and of every data cell; empty for none.
    QString cellClass;
    bool heading = false;
    // Wraps the table in the raw-HTML tags.
    bool wrapper = false;
    // Entry i for column i + 1; a column gets its width only when the entry's number is above 0.
    QStringList widths;
};

// A count or width as typed: its leading number (an optional sign and digits, blanks before it
// skipped), 0 when it has none; clamped to 32 bits.
qint32 ReadNumber(const QString& text);

// The table's text; counts below 0 count as 0 and above kMaxCount as kMaxCount.
QString InsertTableTags(const TableLayout& layout);

// "Cell widths: " and the widths of the first columns (at most 12) joined by ", ".
QString CellWidthsHelpTag(const QStringList& widths, qint32 columns);

} // namespace TableTags
