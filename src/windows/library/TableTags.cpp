/*
 * Turns a TableLayout into the lines of an HTML table, and reads numbers out of typed text for
 * that and for the dialogs. InsertTableTags bounds the counts, prepares the attributes of each
 * column once and then writes heading and rows from them. The functions keep no state.
 */
#include "windows/library/TableTags.h"

#include "foundation/Utilities.h"

#include <algorithm>
#include <limits>

namespace TableTags {

namespace {

// Matches the twelve fields of the column widths dialog.
constexpr qint32 kMaxHelpWidths = 12;

// The leading blank lets the result be appended straight to a tag name or to another attribute.
QString Attribute(const QString& name, const QString& value)
{
    return u' ' + name + QStringLiteral("=\"") + value + u'"';
}

// Columns count from 1. The first percent sign is dropped for the test but written out: "50%"
// reads as 50 and gives width="50%", while "0", an empty entry or a missing one gives nothing.
QString WidthAttribute(const QStringList& widths, qint32 column)
{
    if (column - 1 >= widths.size())
        return QString();
    const QString& entry = widths.at(column - 1);
    const qsizetype percent = entry.indexOf(u'%');
    const QString number = percent < 0 ? entry : QString(entry).remove(percent, 1);
    return ReadNumber(number) > 0 ? Attribute(QStringLiteral("width"), entry) : QString();
}

qint32 Bounded(qint32 count) { return std::clamp(count, 0, kMaxCount); }

} // namespace

// Reading stops at the first character that is not a digit: "12px" gives 12, " -3" gives -3 and
// "abc" gives 0.
qint32 ReadNumber(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && (text.at(at) == u' ' || text.at(at) == u'\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    qint64 value = 0;
    // isDigit also accepts digits of other scripts; the limit to ASCII keeps the subtraction of
    // '0' within 0 to 9.
    for (; at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128; ++at) {
        value = value * 10 + (text.at(at).unicode() - u'0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > std::numeric_limits<qint32>::max())
            return negative ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max();
    }
    return qint32(negative ? -value : value);
}

QString InsertTableTags(const TableLayout& layout)
{
    const qint32 columns = Bounded(layout.columns);
    const qint32 rows = Bounded(layout.rows);
    const QString classAttribute
        = layout.cellClass.isEmpty() ? QString() : Attribute(QStringLiteral("class"), layout.cellClass);
    const QString lineEnd = QStringLiteral("\n");
    QString text;
    if (layout.wrapper)
        text += QStringLiteral("<ZOVHTML>") + lineEnd;
    text += QStringLiteral("<table");
    if (!layout.border.isEmpty())
        text += Attribute(QStringLiteral("border"), layout.border);
    text += u'>' + lineEnd;
    if (layout.heading) {
        text += QStringLiteral("<!--HEADING ROW--><tr") + classAttribute + u'>';
        for (qint32 c = 1; c <= columns; ++c)
            text += QStringLiteral("<th>C") + Utilities::FormatAsInteger(c) + QStringLiteral("  Heading</th>");
        text += QStringLiteral("</tr>") + lineEnd;
    }
    // Attributes differ by column but not by row. Class "a" with widths "50%" and "0" gives
    // class="a" width="50%" for column 1 and class="a" alone for column 2.
    QStringList cellAttributes;
    for (qint32 c = 1; c <= columns; ++c)
        cellAttributes.append(classAttribute + WidthAttribute(layout.widths, c));
    for (qint32 r = 1; r <= rows; ++r) {
        const QString row = Utilities::FormatAsInteger(r);
        text += QStringLiteral("<!--ROW ") + row + QStringLiteral(" --><tr>");
        for (qint32 c = 1; c <= columns; ++c)
            text += QStringLiteral("<td") + cellAttributes.at(c - 1) + QStringLiteral(">R") + row + u'C'
                + Utilities::FormatAsInteger(c) + QStringLiteral(" cell text</td>");
        text += QStringLiteral("</tr>") + lineEnd;
    }
    text += QStringLiteral("</table>") + lineEnd;
    if (layout.wrapper)
        text += QStringLiteral("</ZOVHTML>");
    return text;
}

QString CellWidthsHelpTag(const QStringList& widths, qint32 columns)
{
    // A negative count shows no widths; a list shorter than the count is shown whole.
    const qint32 shown = std::clamp(columns, 0, kMaxHelpWidths);
    return QStringLiteral("Cell widths: ") + widths.mid(0, shown).join(QStringLiteral(", "));
}

} // namespace TableTags
