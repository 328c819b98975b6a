#include "widgets/RTFWriter.h"

#include "model/PageMarkup.h"
#include "widgets/StyledTextFormat.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>

using StyledTextFormat::CharStyle;

namespace {

// A piece of text in one look, or a paragraph end in its own look: Qt keeps that look as the
// character format of the paragraph that follows it.
struct Item {
    bool paragraphEnd = false;
    CharStyle style;
    int alignment = 0;
    QString text;
};

QString Number(qint64 value) { return QString::number(value); }

// A font name may not break the table it stands in, and reads back trimmed; a name that
// leaves nothing is the document's font.
QString TableFontName(const QString& name, const QFont& defaultFont)
{
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name) {
        if (c != u';' && c != u'{' && c != u'}' && c != u'\\')
            clean.append(c);
    }
    clean = clean.trimmed();
    if (clean.isEmpty() && name != defaultFont.family())
        return TableFontName(defaultFont.family(), defaultFont);
    return clean;
}

CharStyle StyleOf(const QTextCharFormat& format, const QFont& defaultFont)
{
    CharStyle style = StyledTextFormat::StyleOf(format, defaultFont);
    style.font = TableFontName(style.font, defaultFont);
    return style;
}

// A paragraph mark in the link look would be scanned as part of a link: as one more link of its
// own, or as the start of the link that opens the next paragraph. It takes the look of the text
// before it instead, or, when that is a link too, the link look without its underline.
CharStyle ParagraphEndStyle(const CharStyle& style, const QList<Item>& before)
{
    const auto isLink = [](const CharStyle& s) { return PageMarkup::IsLinkRun(s.color, s.bold, s.underline); };
    if (!isLink(style))
        return style;
    if (!before.isEmpty() && !isLink(before.last().style))
        return before.last().style;
    CharStyle plain = style;
    plain.underline = false;
    return plain;
}

QString AlignmentWord(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("\\qc");
    case 3:
        return QStringLiteral("\\qr");
    default:
        return QStringLiteral("\\ql");
    }
}

class BodyWriter {
public:
    BodyWriter(const QList<QString>& fonts, const QList<Color>& colors)
        : pFonts(fonts)
        , pColors(colors)
    {
    }

    void Run(const Item& item)
    {
        QString words;
        if (pFirst || item.alignment != pAlignment) {
            words += AlignmentWord(item.alignment);
            pAlignment = item.alignment;
        }
        // Bold, italic and underline start off; alignment, font, colour and size start unset.
        const CharStyle& s = item.style;
        if (s.bold != pStyle.bold)
            words += s.bold ? QStringLiteral("\\b") : QStringLiteral("\\b0");
        if (s.italic != pStyle.italic)
            words += s.italic ? QStringLiteral("\\i") : QStringLiteral("\\i0");
        if (s.underline != pStyle.underline)
            words += s.underline ? QStringLiteral("\\ul") : QStringLiteral("\\ul0");
        if (pFirst || s.font != pStyle.font)
            words += QStringLiteral("\\f") + Number(pFonts.indexOf(s.font));
        if (pFirst || !(s.color == pStyle.color))
            words += QStringLiteral("\\cf") + Number(pColors.indexOf(s.color));
        if (pFirst || s.halfPoints != pStyle.halfPoints)
            words += QStringLiteral("\\fs") + Number(s.halfPoints);
        pFirst = false;
        pStyle = s;
        if (!words.isEmpty()) {
            // An escape's decoders take the next backslash as part of it unless a blank ends it.
            if (pLast == Last::Escape)
                pOut += u' ';
            pOut += words;
            pOut += u' ';
            pLast = Last::Blank;
        }
        if (item.paragraphEnd) {
            pOut += QStringLiteral("\\par");
            pLast = Last::Par;
        } else {
            Text(item.text);
        }
    }

    QString Finish()
    {
        if (pLast == Last::Escape)
            pOut += u' ';
        pOut += u'}';
        return pOut;
    }

private:
    enum class Last { Blank, Plain, Par, Escape };

    void Text(const QString& text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            char32_t code = c.unicode();
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, text.at(i + 1));
                ++i;
            } else if (c.isSurrogate()) {
                code = QChar::ReplacementCharacter;
            }
            if (code > 0x7F || (code < 0x20 && code != u'\t')) {
                pOut += QStringLiteral("\\u") + Number(code);
                pLast = Last::Escape;
                continue;
            }
            if (pLast == Last::Par || pLast == Last::Escape)
                pOut += u' ';
            if (code == u'\\' || code == u'{' || code == u'}')
                pOut += u'\\';
            pOut += c;
            pLast = Last::Plain;
        }
    }

    const QList<QString>& pFonts;
    const QList<Color>& pColors;
    QString pOut;
    bool pFirst = true;
    int pAlignment = 0;
    CharStyle pStyle;
    Last pLast = Last::Blank;
};

QList<Item> CollectItems(const QTextDocument& document, int start, int end)
{
    const QFont defaultFont = document.defaultFont();
    const int lastPosition = document.characterCount() - 1;
    QList<Item> items;

    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        const int blockStart = block.position();
        const int blockEnd = blockStart + block.length() - 1; // its paragraph end
        const int alignment = StyledTextFormat::AlignmentCode(block.blockFormat());

        const bool endInRange = blockEnd >= start && blockEnd < end && block.next().isValid();
        if (block.length() == 1) {
            // An empty paragraph has no text to carry its alignment; its paragraph end does, or
            // for the last one an empty run in the look in force (its own when it is all there is).
            if (!endInRange && blockStart >= start && blockEnd <= end && (blockStart < end || end == lastPosition)) {
                const CharStyle style = items.isEmpty() ? StyleOf(block.charFormat(), defaultFont) : items.last().style;
                items.append(Item { false, style, alignment, {} });
            }
        } else {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int from = std::max(start, fragment.position());
                const int to = std::min(end, fragment.position() + fragment.length());
                if (from >= to)
                    continue;
                const QString text = fragment.text().mid(from - fragment.position(), to - from);
                const CharStyle style = StyleOf(fragment.charFormat(), defaultFont);
                if (!items.isEmpty() && !items.last().paragraphEnd && items.last().style == style
                    && items.last().alignment == alignment)
                    items.last().text += text;
                else
                    items.append(Item { false, style, alignment, text });
            }
        }
        if (endInRange)
            items.append(Item {
                true, ParagraphEndStyle(StyleOf(block.next().charFormat(), defaultFont), items), alignment, {} });
    }

    if (items.isEmpty()) {
        // Nothing to write: the look at start, as a caret there would type.
        QTextCursor cursor(const_cast<QTextDocument*>(&document));
        cursor.setPosition(std::clamp(start, 0, lastPosition));
        items.append(Item { false, StyleOf(cursor.charFormat(), defaultFont),
            StyledTextFormat::AlignmentCode(cursor.blockFormat()), {} });
    }
    return items;
}

} // namespace

QString RTFWriter::Write(const QTextDocument& document) { return Write(document, 0, document.characterCount() - 1); }

QString RTFWriter::Write(const QTextCursor& cursor)
{
    if (!cursor.document())
        return {};
    return Write(*cursor.document(), cursor.selectionStart(), cursor.selectionEnd());
}

QString RTFWriter::Write(const QTextDocument& document, int start, int end)
{
    const int lastPosition = document.characterCount() - 1;
    start = std::clamp(start, 0, lastPosition);
    end = std::clamp(end, start, lastPosition);

    const QList<Item> items = CollectItems(document, start, end);

    QList<QString> fonts;
    QList<Color> colors;
    for (const Item& item : items) {
        if (!fonts.contains(item.style.font))
            fonts.append(item.style.font);
        if (!colors.contains(item.style.color))
            colors.append(item.style.color);
    }

    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i)
        rtf += QStringLiteral("{\\f") + Number(i) + QStringLiteral("\\fnil ") + fonts.at(i) + QStringLiteral(";}");
    rtf += QStringLiteral("}{\\colortbl");
    for (const Color color : colors) {
        rtf += QStringLiteral("\\red") + Number(color.Red()) + QStringLiteral("\\green") + Number(color.Green())
            + QStringLiteral("\\blue") + Number(color.Blue()) + u';';
    }
    rtf += QStringLiteral("}\\uc0 ");

    BodyWriter body(fonts, colors);
    for (const Item& item : items)
        body.Run(item);
    return rtf + body.Finish();
}
