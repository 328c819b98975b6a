/*
 * Small text helpers that return a new string and leave their arguments as they were.
 */
#include "foundation/StringUtils.h"

namespace StringUtils {

QString ReplaceRange(const QString& text, int start, int length, const QString& replacement)
{
    const qsizetype head = qBound<qsizetype>(0, qsizetype(start) - 1, text.size());
    // Both ends are clamped to the text: "abcd" with start 2 and length 2 gives head 1 and tail 3,
    // keeping "a" and "d"; a zero or negative length only inserts.
    const qsizetype tail = qBound<qsizetype>(head, qsizetype(start) - 1 + qMax(length, 0), text.size());
    return text.left(head) + replacement + text.mid(tail);
}

QString RTrim(const QString& text, const QString& characterSet)
{
    qsizetype end = text.size();
    while (end > 0 && characterSet.contains(text.at(end - 1), Qt::CaseInsensitive))
        --end;
    return text.left(end);
}

QString LineEnding(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n')
            return QStringLiteral("\n");
        // The index check lets a "\r" at the very end count as an ending by itself.
        if (text.at(i) == u'\r')
            return (i + 1 < text.size() && text.at(i + 1) == u'\n') ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QStringLiteral("\n");
}

} // namespace StringUtils
