#include "rtf/RTFHelpers.h"

#include "foundation/BusyScope.h"
#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"

#include <QStringTokenizer>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace RTFHelpers {

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// What may still belong to a control word, its argument or its delimiter.
bool IsWordCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsDigit(c) || c == u'-' || c == u' ';
}

bool StartsWithAt(const QString& text, qsizetype at, QStringView prefix)
{
    return QStringView(text).mid(at).startsWith(prefix, Qt::CaseInsensitive);
}

// The code point of a number read from an escape, or 0 when it names none.
char32_t CodePoint(double value)
{
    if (!(value >= 1.0) || !std::isfinite(value) || value > 0x10FFFF)
        return 0;
    const auto code = char32_t(value);
    if (code >= 0xD800 && code <= 0xDFFF)
        return 0;
    return code;
}

QString FromCodePoint(char32_t code) { return QString::fromUcs4(&code, 1); }

} // namespace

double LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    double sign = 1.0;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            sign = -1.0;
        ++i;
    }
    double value = 0.0;
    bool any = false;
    for (; i < n && IsDigit(text[i]); ++i) {
        value = value * 10.0 + double(text[i].unicode() - u'0');
        any = true;
    }
    if (i < n && text[i] == u'.') {
        double scale = 0.1;
        for (++i; i < n && IsDigit(text[i]); ++i) {
            value += scale * double(text[i].unicode() - u'0');
            scale /= 10.0;
            any = true;
        }
    }
    return any ? sign * value : 0.0;
}

QString PreParseUnicode(QString text)
{
    if (!Text::Contains(text, u"\\u"))
        return text;
    // An escaped backslash is text, and so is a "u" and digits after it: the pairs are set
    // aside while the escapes are read.
    const bool escapedBackslashes = text.contains(QStringLiteral("\\\\"));
    if (escapedBackslashes)
        text.replace(QStringLiteral("\\\\"), QString(kEscapedBackslash));

    // One buffer with a write cursor behind the read cursor: every decoding shrinks the text, so
    // the output fits where the input was. After a decoding the scan steps back over as many
    // characters as the number had, so that an inserted backslash, "u" or digit that completes
    // an escape with its neighbours is decoded in turn; those characters are moved back in front
    // of the read cursor.
    QString buf = std::move(text);
    QChar* d = buf.data();
    const qsizetype n = buf.size();
    qsizetype r = 0;
    qsizetype w = 0;
    while (r < n) {
        if (d[r] != u'\\') {
            // Text up to the next backslash is only moved, in one piece.
            const qsizetype found = QStringView(d + r, n - r).indexOf(u'\\');
            const qsizetype end = found < 0 ? n : r + found;
            if (w != r) {
                std::memmove(
                    static_cast<void*>(d + w), static_cast<const void*>(d + r), std::size_t(end - r) * sizeof(QChar));
            }
            w += end - r;
            r = end;
            continue;
        }
        if (r + 2 < n && (d[r + 1] == u'u' || d[r + 1] == u'U') && IsDigit(d[r + 2])) {
            qsizetype e = r + 2;
            while (e < n && d[e] != u' ' && d[e] != u'\\')
                ++e;
            // With neither a blank nor a backslash after it the escape has no end: kept as is.
            if (e < n) {
                const qsizetype numLen = e - (r + 2);
                const char32_t code = CodePoint(LeadingNumber(QStringView(d + r + 2, numLen)));
                if (code != 0) {
                    const bool keepEnd
                        = d[e] == u'\\' && (StartsWithAt(buf, e, u"\\u") || StartsWithAt(buf, e, u"\\par"));
                    const qsizetype next = keepEnd ? e : e + 1;
                    const qsizetype at = w;
                    if (code > 0xFFFF) {
                        d[w++] = QChar(QChar::highSurrogate(code));
                        d[w++] = QChar(QChar::lowSurrogate(code));
                    } else {
                        d[w++] = QChar(char16_t(code));
                    }
                    const qsizetype from = std::max<qsizetype>(0, at - numLen);
                    const qsizetype back = w - from;
                    r = next - back;
                    std::memmove(static_cast<void*>(d + r), static_cast<const void*>(d + from),
                        std::size_t(back) * sizeof(QChar));
                    w = from;
                    continue;
                }
            }
        }
        d[w++] = d[r++];
    }
    buf.truncate(w);
    if (escapedBackslashes)
        buf.replace(kEscapedBackslash, QStringLiteral("\\\\"));
    return buf;
}

// The table groups are read in place: their pieces are views into the page text, and only a
// font name becomes a string of its own.

QString PreParseRTFColor(QStringView text)
{
    const qsizetype table = Text::IndexOf(text, u"{\\colortbl", 0, Qt::CaseInsensitive);
    if (table < 0)
        return {};
    const qsizetype close = Text::IndexOf(text, u"}", table, Qt::CaseInsensitive);
    if (close < 0)
        return {};
    return text.mid(close + 1).toString();
}

QList<Color> RTFParseColors(QStringView text)
{
    QList<Color> colors;
    const qsizetype table = Text::IndexOf(text, u"{\\colortbl", 0, Qt::CaseInsensitive);
    if (table < 0)
        return colors;
    const qsizetype close = Text::IndexOf(text, u"}", table, Qt::CaseInsensitive);
    if (close < 0)
        return colors;
    const qsizetype bodyStart = table + 10;
    const QStringView body = text.mid(bodyStart, std::max<qsizetype>(0, close - bodyStart));
    for (const QStringView entry : qTokenize(body, u';')) {
        if (entry.trimmed().isEmpty())
            continue;
        colors.append(RTFColorToColor(entry));
    }
    return colors;
}

Color RTFColorToColor(QStringView entry)
{
    // The components by position: the pieces after the first three backslashes.
    QStringView pieces[4];
    int count = 0;
    for (const QStringView piece : qTokenize(entry, u'\\')) {
        pieces[count] = piece;
        if (++count == 4)
            break;
    }
    if (count < 4)
        return Color();
    // The number after the first occurrence of the word (ignoring case) taken out of the piece.
    const auto component = [](QStringView piece, QStringView word) {
        const qsizetype at = Text::IndexOf(piece, word, 0, Qt::CaseInsensitive);
        double value = 0;
        if (at < 0)
            value = LeadingNumber(piece);
        else if (at == 0)
            value = LeadingNumber(piece.mid(word.size()));
        else
            value = LeadingNumber(QString(piece.left(at) + piece.mid(at + word.size())));
        if (!(value > 0))
            return 0;
        return value >= 255 ? 255 : int(value);
    };
    return Color::FromRGB(component(pieces[1], u"red"), component(pieces[2], u"green"), component(pieces[3], u"blue"));
}

RTFFontTable RTFParseFonts(QStringView text)
{
    RTFFontTable fonts;
    const qsizetype table = Text::IndexOf(text, u"{\\fonttbl{", 0, Qt::CaseInsensitive);
    if (table < 0)
        return fonts;
    const qsizetype close = Text::IndexOf(text, u"}}", table, Qt::CaseInsensitive);
    if (close < 0)
        return fonts;
    const qsizetype bodyStart = table + 9; // the "{" that ends "{\fonttbl{"
    const QStringView body = text.mid(bodyStart, close - bodyStart);
    for (const QStringView piece : qTokenize(body, u"{\\")) {
        if (piece.isEmpty())
            continue;
        // "f1\fnil Name;}": the key up to the first backslash, the name after the first blank
        // that follows it.
        const qsizetype slash = piece.indexOf(u'\\');
        const QStringView key = slash < 0 ? piece : piece.left(slash);
        const QStringView afterKey = piece.mid(key.size());
        const qsizetype blank = afterKey.indexOf(u' ');
        QString name = blank < 0 ? QString() : afterKey.mid(blank).toString();
        const qsizetype brace = name.indexOf(u'}');
        if (brace >= 0)
            name.remove(brace, 1);
        const qsizetype semicolon = name.indexOf(u';');
        if (semicolon >= 0)
            name.remove(semicolon, 1);
        name = name.trimmed();
        name.remove(QChar(u'\0'));
        fonts.SetValue(key.toString(), name);
    }
    return fonts;
}

QString CheckUTF(const QString& token)
{
    if (!token.contains(u'u', Qt::CaseInsensitive))
        return token;
    const qsizetype blank = token.indexOf(u' ');
    if (blank < 0)
        return token;
    const QString head = Text::ReplaceFirst(token.left(blank), QStringLiteral("u"), QString()).trimmed();
    const char32_t code = CodePoint(LeadingNumber(head));
    if (code == 0)
        return token;
    return FromCodePoint(code) + token.mid(blank + 1);
}

CleanedTag CleanTagView(QStringView token, QStringView word, bool keepIndent, QString& storage)
{
    const auto is = [word](QStringView w) { return Text::Equals(word, w); };
    const auto startsWith = [word](QStringView w) { return Text::StartsWith(word, w); };
    const bool fontWord = is(u"f");
    const bool parWord = is(u"par");
    if (fontWord || startsWith(u"fs")) {
        // Only a numeric argument makes the piece this word: "fswiss" or "fldrslt" are others.
        const QStringView trimmed = token.trimmed();
        const qsizetype argAt = fontWord ? 1 : 2;
        if (argAt >= trimmed.size() || !IsDigit(trimmed[argAt]))
            return { token, 0 };
        qsizetype end = trimmed.indexOf(u' ', argAt);
        if (end < 0)
            end = trimmed.size();
        for (qsizetype i = argAt; i < end; ++i) {
            if (!IsDigit(trimmed[i]))
                return { token, 0 };
        }
    }

    // The token without its word: a view when the word opens the token, as it almost always does.
    QStringView rest = token;
    if (!word.isEmpty()) {
        const qsizetype at = Text::StartsWith(token, word) ? 0 : Text::IndexOf(token, word, 0, Qt::CaseInsensitive);
        if (at == 0) {
            rest = rest.mid(word.size());
        } else if (at > 0) {
            storage = token.toString();
            storage.remove(at, word.size());
            rest = storage;
        }
    }
    const bool argumentWord = is(u"fs") || fontWord || is(u"cf") || parWord || is(u"q");
    // "\par" takes no argument, and a decoded escape may follow it with no blank between
    // ("\par\u8226 two" reads "par\u2022two"): that character already begins the text.
    const bool parEndedByText = parWord && !rest.isEmpty() && !IsWordCharacter(rest.front());
    if (parEndedByText) {
        // nothing to cut
    } else if (argumentWord) {
        const qsizetype blank = rest.indexOf(u' ');
        rest = blank < 0 ? QStringView() : rest.mid(blank + 1);
    } else if (startsWith(u"b") || startsWith(u"i") || startsWith(u"ul")) {
        rest = rest.mid(1);
    }

    qsizetype indent = 0;
    if (keepIndent && parWord && rest.startsWith(u' ')) {
        const auto firstText = std::find_if(rest.cbegin(), rest.cend(), [](QChar c) { return !c.isSpace(); });
        if (firstText == rest.cend() || *firstText != u'<') {
            while (indent < rest.size() && rest[indent] == u' ')
                ++indent;
        }
    }
    return { rest, indent };
}

QString CleanTag(const QString& token, QStringView word, bool keepIndent)
{
    QString storage;
    const CleanedTag cleaned = CleanTagView(token, word, keepIndent, storage);
    if (cleaned.indent == 0)
        return cleaned.text.toString();
    QString result;
    result.reserve(cleaned.text.size() + cleaned.indent * 5);
    for (qsizetype i = 0; i < cleaned.indent; ++i)
        result += QStringLiteral("&nbsp;");
    result += cleaned.text.mid(cleaned.indent);
    return result;
}

QString CleanHTMLStyle(const QString& html)
{
    QString text = html;
    if (!Text::Contains(text, u"<style"))
        return text;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = Text::IndexOf(text, u"<style", from, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const qsizetype tagEnd = text.indexOf(u'>', open);
        if (tagEnd < 0)
            break;
        const qsizetype close = Text::IndexOf(text, u"</style>", tagEnd + 1, Qt::CaseInsensitive);
        if (close < 0)
            break;
        QString content = text.mid(tagEnd + 1, close - tagEnd - 1);
        content.remove(QStringLiteral("<br>"), Qt::CaseInsensitive);
        text.replace(tagEnd + 1, close - tagEnd - 1, content);
        from = tagEnd + 1 + content.size() + 8;
    }
    return text;
}

QString EncodeRTFText(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            out += QStringLiteral("\\par ");
        } else if (c.unicode() > 127) {
            char16_t unit = c.unicode();
            // A lone half is no character; a pair is written as its two halves.
            const bool paired = c.isHighSurrogate() ? i + 1 < n && text[i + 1].isLowSurrogate()
                                                    : c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate();
            if (c.isSurrogate() && !paired)
                unit = QChar::ReplacementCharacter;
            out += QStringLiteral("\\u") + QString::number(qint16(unit)) + u' ';
        } else {
            out += c;
        }
    }
    return out;
}

QString SignedUnicodeEscapes(const QString& rtf)
{
    QString out;
    out.reserve(rtf.size());
    const qsizetype n = rtf.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = rtf[i];
        if (c != u'\\' || i + 1 >= n) {
            out += c;
            ++i;
            continue;
        }
        const QChar next = rtf[i + 1];
        if (next != u'u' || i + 2 >= n || !IsDigit(rtf[i + 2])) {
            // An escaped symbol is copied whole, so that "\\u65536" stays text.
            out += c;
            out += next;
            i += 2;
            continue;
        }
        qsizetype end = i + 2;
        while (end < n && IsDigit(rtf[end]))
            ++end;
        const QStringView digits = QStringView(rtf).mid(i + 2, end - i - 2);
        bool ok = false;
        const qint64 value = digits.size() <= 9 ? digits.toLongLong(&ok) : 0;
        if (ok && value <= 32767) {
            out += QStringView(rtf).mid(i, end - i);
        } else {
            char32_t code = ok && value <= 0x10FFFF ? char32_t(value) : char32_t(QChar::ReplacementCharacter);
            if (code >= 0xD800 && code <= 0xDFFF)
                code = QChar::ReplacementCharacter;
            if (QChar::requiresSurrogates(code)) {
                out += QStringLiteral("\\u") + QString::number(qint16(QChar::highSurrogate(code)))
                    + QStringLiteral("\\u") + QString::number(qint16(QChar::lowSurrogate(code)));
            } else {
                out += QStringLiteral("\\u") + QString::number(qint16(char16_t(code)));
            }
        }
        i = end;
    }
    return out;
}

QString PlaceholderToRTF(const PlaceholderText& entry)
{
    QString open;
    QString close;
    if (entry.bold)
        open += QStringLiteral("\\b");
    if (entry.italic)
        open += QStringLiteral("\\i");
    if (entry.underline)
        open += QStringLiteral("\\ul");
    if (entry.underline)
        close += QStringLiteral("\\ul0");
    if (entry.italic)
        close += QStringLiteral("\\i0");
    if (entry.bold)
        close += QStringLiteral("\\b0");
    if (!open.isEmpty()) {
        open += u' ';
        close += u' ';
    }
    return open + EncodeRTFText(entry.fullText) + close;
}

namespace {

// What every level of an expansion shares.
struct NestedExpansion {
    const PlaceholderResolver& resolve;
    PlaceholderRoom& room;
};

// Text::InStr of find from start on, counting only a match that begins before limit (all
// positions 1-based): only that stretch is searched, so a tag's check costs the tag's length and
// not the rest of the page.
int InStrBefore(int start, const QString& text, const QString& find, int limit)
{
    const qsizetype end = std::min<qsizetype>(text.size(), qsizetype(limit) - 2 + find.size());
    if (start < 1 || start > end)
        return 0;
    const qsizetype at = Text::IndexOf(QStringView(text).left(end), find, start - 1, Qt::CaseInsensitive);
    return at < 0 ? 0 : int(at) + 1;
}

// The expansion of one text that lies inside level inserted texts. Each inserted text is
// expanded on its own before it is appended, so that a tag must close inside the text it starts
// in, and the result is built once rather than rewritten for every tag.
QString ExpandNestedTags(const QString& text, int level, const NestedExpansion& e)
{
    // The text inserted at the deepest level is not expanded.
    if (level >= kMaxPlaceholderDepth)
        return text;
    const int closeLength = int(PageMarkup::kPlaceholderClose.size());
    QString out;
    int copied = 1;
    int pos = Text::InStr(text, PageMarkup::kPlaceholderStart);
    // The first close at or after pos; kept while pos moves towards it.
    int close = 0;
    while (pos >= 1 && pos < text.size()) {
        BusyScope::Yield();
        if (close < pos)
            close = Text::InStr(pos, text, PageMarkup::kPlaceholderClose);
        // No close further on: no later tag can be expanded either.
        if (close == 0)
            break;
        const int next = InStrBefore(pos + 1, text, PageMarkup::kPlaceholderStart, close);
        if (next > 0) {
            pos = next;
            continue;
        }
        const int openEnd = Text::InStr(pos, text, PageMarkup::kTagEnd);
        if (openEnd == 0 || openEnd > close) {
            pos = Text::InStr(pos + 1, text, PageMarkup::kPlaceholderStart);
            continue;
        }
        const QString name = Text::Mid(text, openEnd + 2, close - openEnd - 2);
        const std::optional<QString> replacement = e.resolve(name);
        const int tagEnd = close + closeLength;
        if (!replacement) {
            pos = Text::InStr(tagEnd, text, PageMarkup::kPlaceholderStart);
            continue;
        }
        if (!e.room.Take(replacement->size()))
            break;
        out += QStringView(text).mid(copied - 1, pos - copied);
        out += ExpandNestedTags(*replacement, level + 1, e);
        copied = tagEnd;
        if (e.room.exceeded)
            break;
        // From the end of the tag: a tag that follows it, or follows an empty replacement, is
        // found too.
        pos = Text::InStr(copied, text, PageMarkup::kPlaceholderStart);
    }
    out += QStringView(text).mid(copied - 1);
    return out;
}

} // namespace

QString ExpandPlaceholderTags(const QString& text, const PlaceholderResolver& resolve, PlaceholderRoom* room)
{
    if (!resolve)
        return text;
    PlaceholderRoom ownRoom;
    return ExpandNestedTags(text, 0, NestedExpansion { resolve, room != nullptr ? *room : ownRoom });
}

QString ExpandPlaceholderTags(const QString& text, bool asRTF, const PlaceholderLookup& lookup, PlaceholderRoom* room)
{
    if (!lookup)
        return text;
    const PlaceholderResolver resolve = [&lookup, asRTF](const QString& name) -> std::optional<QString> {
        const std::optional<PlaceholderText> entry = lookup(name);
        if (!entry)
            return QString();
        return asRTF ? PlaceholderToRTF(*entry) : entry->fullText;
    };
    return ExpandPlaceholderTags(text, resolve, room);
}

} // namespace RTFHelpers
