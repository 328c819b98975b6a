#include "foundation/TextHelpers.h"

namespace Text {

namespace {

int Find(int start, const QString& text, const QString& find, Qt::CaseSensitivity cs)
{
    const int from = start < 1 ? 0 : start - 1;
    if (from > text.size())
        return 0;
    const qsizetype at = text.indexOf(find, from, cs);
    return at < 0 ? 0 : int(at) + 1;
}

} // namespace

int InStr(const QString& text, const QString& find) { return Find(1, text, find, Qt::CaseInsensitive); }
int InStr(int start, const QString& text, const QString& find) { return Find(start, text, find, Qt::CaseInsensitive); }
int InStrExact(const QString& text, const QString& find) { return Find(1, text, find, Qt::CaseSensitive); }
int InStrExact(int start, const QString& text, const QString& find) { return Find(start, text, find, Qt::CaseSensitive); }

int InStrRev(const QString& text, const QString& find)
{
    const qsizetype at = text.lastIndexOf(find, -1, Qt::CaseInsensitive);
    return at < 0 ? 0 : int(at) + 1;
}

bool Equals(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }
int Compare(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }
bool StartsWith(const QString& text, const QString& prefix) { return text.startsWith(prefix, Qt::CaseInsensitive); }
bool EndsWith(const QString& text, const QString& suffix) { return text.endsWith(suffix, Qt::CaseInsensitive); }
bool Contains(const QString& text, const QString& find) { return text.contains(find, Qt::CaseInsensitive); }

QString ReplaceFirst(const QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return text;
    const qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, find.size(), replacement);
    return result;
}

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return text;
    QString result = text;
    result.replace(find, replacement, Qt::CaseInsensitive);
    return result;
}

QString Mid(const QString& text, int start)
{
    const int from = start < 1 ? 0 : start - 1;
    return text.mid(from);
}

QString Mid(const QString& text, int start, int length)
{
    if (length <= 0)
        return {};
    const int from = start < 1 ? 0 : start - 1;
    return text.mid(from, length);
}

QString Left(const QString& text, int count) { return count <= 0 ? QString() : text.left(count); }
QString Right(const QString& text, int count) { return count <= 0 ? QString() : text.right(count); }

int CountFields(const QString& text, const QString& separator)
{
    if (text.isEmpty())
        return 0;
    if (separator.isEmpty())
        return 1;
    return int(text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive).size());
}

QString NthField(const QString& text, const QString& separator, int field)
{
    if (field < 1 || separator.isEmpty())
        return field == 1 ? text : QString();
    const QStringList parts = text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    return field <= parts.size() ? parts.at(field - 1) : QString();
}

} // namespace Text
