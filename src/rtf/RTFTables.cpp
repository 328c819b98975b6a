#include "rtf/RTFTables.h"

#include "foundation/TextHelpers.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <algorithm>

namespace RTFTables {

namespace {

constexpr quint32 kLinkBlue = 0x0000FF;

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsTableDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool TableStartsWithAt(const QString& text, qsizetype at, QStringView prefix)
{
    return QStringView(text).mid(at).startsWith(prefix, Qt::CaseInsensitive);
}

// A table group is skipped by the reference walks: its words describe the table, they do not
// refer to it.
bool IsTableGroupAt(const QString& text, qsizetype at)
{
    return text[at] == u'{'
        && (TableStartsWithAt(text, at, u"{\\fonttbl") || TableStartsWithAt(text, at, u"{\\colortbl"));
}

// The index of the brace that closes the group opened at open; -1 when it is never closed.
qsizetype GroupEnd(const QString& text, qsizetype open)
{
    int depth = 0;
    for (qsizetype j = open; j < text.size(); ++j) {
        const QChar c = text[j];
        if (c == u'\\') {
            ++j;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (--depth == 0)
                return j;
        }
    }
    return -1;
}

// The [start, end] of the first group that begins with the given opening; start -1 when none.
std::pair<qsizetype, qsizetype> FindGroup(const QString& text, const QString& opening)
{
    const qsizetype start = text.indexOf(opening, 0, Qt::CaseInsensitive);
    if (start < 0)
        return { -1, -1 };
    return { start, GroupEnd(text, start) };
}

// Parses an unsigned decimal that fits an int; -1 otherwise.
qint64 SmallNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 9)
        return -1;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (!IsTableDigit(c))
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// "f" + number, the number written without leading zeros; empty for any other key.
QString NormalFontKey(const QString& key)
{
    if (key.size() < 2 || (key[0] != u'f' && key[0] != u'F'))
        return {};
    const qint64 number = SmallNumber(QStringView(key).mid(1));
    return number < 0 ? QString() : QStringLiteral("f") + QString::number(number);
}

int ComponentNumber(QStringView text)
{
    int value = 0;
    for (const QChar c : text) {
        if (!IsTableDigit(c))
            break;
        value = std::min(255, value * 10 + (c.unicode() - u'0'));
    }
    return value;
}

} // namespace

PageColors ExtractColors(const QString& rtf)
{
    PageColors page;
    const int table = Text::InStr(rtf, QStringLiteral("{\\colortbl"));
    if (table == 0)
        return page;
    const int close = Text::InStr(table, rtf, QStringLiteral("}"));
    if (close == 0)
        return page;
    QString body = Text::Mid(rtf, table, close - table);
    body = Text::ReplaceFirst(body, QStringLiteral("{\\colortbl"), QString());
    body = Text::ReplaceFirst(body, QStringLiteral("}"), QString());
    body = Text::ReplaceFirst(body, QStringLiteral("{"), QString());

    qint32 counter = 0;
    const QStringList pieces = body.split(u';');
    for (const QString& piece : pieces) {
        if (piece.trimmed().isEmpty())
            continue;
        int red = 0;
        int green = 0;
        int blue = 0;
        const QStringList parts = piece.split(u'\\', Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            const QStringView view(part);
            if (Text::StartsWith(part, QStringLiteral("red")))
                red = ComponentNumber(view.mid(3));
            else if (Text::StartsWith(part, QStringLiteral("green")))
                green = ComponentNumber(view.mid(5));
            else if (Text::StartsWith(part, QStringLiteral("blue")))
                blue = ComponentNumber(view.mid(4));
        }
        const quint32 color = Color::FromRGB(red, green, blue).rgb;
        page.entries.append(color);
        if (!page.numbers.HasKey(color)) {
            page.numbers.SetValue(color, counter++);
            if (color == kLinkBlue && page.linkColorStr.isEmpty())
                page.linkColorStr = QStringLiteral("cf") + QString::number(page.entries.size() - 1);
        }
    }
    return page;
}

QString FixRTFColors(
    const QString& rtf, const PageColors& page, bool gathering, RTFColorTable& shared, QString& linkColorStr)
{
    QSet<qint32> used;
    for (const auto& entry : shared)
        used.insert(entry.second);
    for (const auto& entry : page.numbers) {
        if (shared.HasKey(entry.first))
            continue;
        qint32 number = entry.second;
        while (used.contains(number))
            ++number;
        shared.SetValue(entry.first, number);
        used.insert(number);
    }
    if (gathering)
        return rtf;

    QList<qint32> toShared;
    toShared.reserve(page.entries.size());
    for (const quint32 color : page.entries)
        toShared.append(shared.Value(color));

    const auto renumber = [&toShared](QStringView digits) -> std::optional<QString> {
        const qint64 number = SmallNumber(digits);
        if (number < 0 || number >= toShared.size())
            return QString();
        if (toShared[qsizetype(number)] == number)
            return std::nullopt;
        return QString::number(toShared[qsizetype(number)]);
    };

    if (!linkColorStr.isEmpty()) {
        const std::optional<QString> moved = renumber(QStringView(linkColorStr).mid(2));
        if (moved && !moved->isEmpty())
            linkColorStr = QStringLiteral("cf") + *moved;
    }
    return RewriteReferences(
        rtf, QStringLiteral("cf"), [&renumber](const QString& digits) { return renumber(QStringView(digits)); });
}

QString FixRTFFonts(const QString& rtf, const RTFFontTable& page, RTFFontTable& shared)
{
    QHash<QString, QString> toShared;
    for (const auto& entry : page) {
        // A key that is not "f" + number cannot be referred to; it is left out.
        const QString key = NormalFontKey(entry.first);
        if (key.isEmpty())
            continue;
        const QString& name = entry.second;
        const QString existing = RTFFont(shared, name);
        if (!existing.isEmpty()) {
            toShared.insert(key, existing);
        } else if (shared.HasKey(key)) {
            qint64 number = SmallNumber(QStringView(key).mid(1)) + 1;
            while (shared.HasKey(QStringLiteral("f") + QString::number(number)))
                ++number;
            const QString moved = QStringLiteral("f") + QString::number(number);
            shared.SetValue(moved, name);
            toShared.insert(key, moved);
        } else {
            shared.SetValue(key, name);
            toShared.insert(key, key);
        }
    }

    return RewriteReferences(rtf, QStringLiteral("f"), [&toShared](const QString& digits) -> std::optional<QString> {
        const QString key = NormalFontKey(QStringLiteral("f") + digits);
        const auto at = toShared.constFind(key);
        if (key.isEmpty() || at == toShared.constEnd())
            return QString();
        if (*at == QStringLiteral("f") + digits)
            return std::nullopt;
        return at->mid(1);
    });
}

QString RTFFont(const RTFFontTable& fonts, const QString& name)
{
    for (const auto& entry : fonts) {
        if (Text::Equals(entry.second, name))
            return entry.first;
    }
    return {};
}

QString RTFBody(const QString& rtf)
{
    // The first paragraph-alignment word, whole and unescaped.
    qsizetype start = -1;
    for (qsizetype i = 0; i < rtf.size() && start < 0; ++i) {
        const QChar c = rtf[i];
        if (c == u'{' && IsTableGroupAt(rtf, i)) {
            const qsizetype end = GroupEnd(rtf, i);
            if (end < 0)
                break;
            i = end;
        } else if (c == u'\\' && i + 1 < rtf.size()) {
            if (!IsAsciiLetter(rtf[i + 1])) {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < rtf.size() && IsAsciiLetter(rtf[j]))
                ++j;
            const QStringView letters = QStringView(rtf).mid(i + 1, j - i - 1);
            if (letters.compare(u"ql", Qt::CaseInsensitive) == 0 || letters.compare(u"qc", Qt::CaseInsensitive) == 0
                || letters.compare(u"qr", Qt::CaseInsensitive) == 0)
                start = i;
            i = j - 1;
        }
    }

    if (start < 0) {
        // No alignment word: the body is what follows the header.
        auto [tableStart, tableEnd] = FindGroup(rtf, QStringLiteral("{\\colortbl"));
        if (tableStart < 0 || tableEnd < 0)
            std::tie(tableStart, tableEnd) = FindGroup(rtf, QStringLiteral("{\\fonttbl"));
        if (tableStart >= 0 && tableEnd >= 0) {
            start = tableEnd + 1;
            if (TableStartsWithAt(rtf, start, u"\\uc0"))
                start += (TableStartsWithAt(rtf, start, u"\\uc0 ") ? 5 : 4);
        } else if (rtf.startsWith(QStringLiteral("{\\rtf"), Qt::CaseInsensitive)) {
            start = 1;
            while (
                start < rtf.size() && rtf[start] == u'\\' && start + 1 < rtf.size() && IsAsciiLetter(rtf[start + 1])) {
                ++start;
                while (
                    start < rtf.size() && (IsAsciiLetter(rtf[start]) || IsTableDigit(rtf[start]) || rtf[start] == u'-'))
                    ++start;
                if (start < rtf.size() && rtf[start] == u' ')
                    ++start;
            }
        } else {
            start = 0;
        }
    }

    QString body = rtf.mid(start);
    while (body.endsWith(u'}')) {
        qsizetype slashes = 0;
        for (qsizetype j = body.size() - 2; j >= 0 && body[j] == u'\\'; --j)
            ++slashes;
        if (slashes % 2 == 1)
            break; // an escaped brace is text
        body.chop(1);
    }

    // Balance the groups, so that a page cannot close or leave open the document it goes into.
    QString balanced;
    balanced.reserve(body.size());
    int depth = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == u'\\') {
            // A lone backslash at the very end would escape whatever the next page begins with.
            if (i + 1 < body.size()) {
                balanced += c;
                balanced += body[++i];
            }
            continue;
        }
        if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (depth == 0)
                continue;
            --depth;
        }
        balanced += c;
    }
    for (; depth > 0; --depth)
        balanced += u'}';
    return balanced;
}

QString FontTableRTF(const RTFFontTable& fonts)
{
    QString text = QStringLiteral("{\\fonttbl");
    for (const auto& entry : fonts) {
        const QString key = NormalFontKey(entry.first);
        if (key.isEmpty())
            continue;
        QString name = RTFHelpers::EncodeRTFText(entry.second);
        name.remove(u';');
        text += QStringLiteral("{\\") + key + QStringLiteral("\\fnil ") + name + QStringLiteral(";}");
    }
    text += u'}';
    return text;
}

QString ColorTableRTF(const RTFColorTable& colors)
{
    qint32 last = -1;
    for (const auto& entry : colors)
        last = std::max(last, entry.second);
    QList<quint32> byNumber(qsizetype(last + 1), 0u);
    for (const auto& entry : colors) {
        if (entry.second >= 0)
            byNumber[entry.second] = entry.first;
    }
    QString text = QStringLiteral("{\\colortbl");
    for (const quint32 rgb : byNumber) {
        const Color color(rgb);
        text += QStringLiteral("\\red") + QString::number(color.Red()) + QStringLiteral("\\green")
            + QString::number(color.Green()) + QStringLiteral("\\blue") + QString::number(color.Blue()) + u';';
    }
    text += u'}';
    return text;
}

QString ReplaceTableGroups(const QString& rtf, const RTFFontTable& fonts, const RTFColorTable& colors)
{
    QString text = rtf;
    auto [fontStart, fontEnd] = FindGroup(text, QStringLiteral("{\\fonttbl"));
    if (fontStart >= 0 && fontEnd >= 0)
        text.replace(fontStart, fontEnd - fontStart + 1, FontTableRTF(fonts));
    auto [colorStart, colorEnd] = FindGroup(text, QStringLiteral("{\\colortbl"));
    if (colorStart >= 0 && colorEnd >= 0)
        text.replace(colorStart, colorEnd - colorStart + 1, ColorTableRTF(colors));
    return text;
}

QString RewriteReferences(const QString& rtf, const QString& word,
    const std::function<std::optional<QString>(const QString& digits)>& replace)
{
    QString out;
    out.reserve(rtf.size());
    const qsizetype n = rtf.size();
    qsizetype i = 0;
    // The output ends in a control word that still needs its delimiter.
    bool openWord = false;
    while (i < n) {
        const QChar c = rtf[i];
        if (c == u'{' && IsTableGroupAt(rtf, i)) {
            const qsizetype end = GroupEnd(rtf, i);
            const qsizetype stop = end < 0 ? n : end + 1;
            out += QStringView(rtf).mid(i, stop - i);
            i = stop;
            openWord = false;
            continue;
        }
        if (c != u'\\' || i + 1 >= n) {
            out += c;
            ++i;
            openWord = false;
            continue;
        }
        if (!IsAsciiLetter(rtf[i + 1])) {
            // An escape or control symbol: both characters are passed over together.
            out += QStringView(rtf).mid(i, 2);
            i += 2;
            openWord = false;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && IsAsciiLetter(rtf[j]))
            ++j;
        const QString letters = rtf.mid(i + 1, j - i - 1);
        const bool negative = j < n && rtf[j] == u'-';
        qsizetype digitsStart = negative ? j + 1 : j;
        qsizetype digitsEnd = digitsStart;
        while (digitsEnd < n && IsTableDigit(rtf[digitsEnd]))
            ++digitsEnd;
        const bool hasDigits = digitsEnd > digitsStart;
        const qsizetype wordEnd = hasDigits ? digitsEnd : j;
        if (hasDigits && !negative && Text::Equals(letters, word)) {
            const std::optional<QString> replacement = replace(rtf.mid(digitsStart, digitsEnd - digitsStart));
            if (!replacement) {
                out += QStringView(rtf).mid(i, wordEnd - i);
            } else if (replacement->isEmpty()) {
                // The removed word's blank stays when the word before needs it: "\ql\cf2 x"
                // must not become "\qlx".
                const bool blankFollows = wordEnd < n && rtf[wordEnd] == u' ';
                if (!openWord) {
                    i = blankFollows ? wordEnd + 1 : wordEnd;
                } else {
                    const bool delimited = blankFollows || wordEnd >= n || rtf[wordEnd] == u'\\' || rtf[wordEnd] == u'{'
                        || rtf[wordEnd] == u'}';
                    if (!delimited)
                        out += u' ';
                    i = wordEnd;
                }
                continue;
            } else {
                out += u'\\' + letters + *replacement;
            }
        } else {
            out += QStringView(rtf).mid(i, wordEnd - i);
        }
        openWord = true;
        i = wordEnd;
    }
    return out;
}

} // namespace RTFTables
