#include "StyledPage.h"

namespace {

QString AlignmentWord(qint32 alignment)
{
    switch (alignment) {
    case StyledPage::AlignCenter:
        return QStringLiteral("\\qc");
    case StyledPage::AlignRight:
        return QStringLiteral("\\qr");
    default:
        return QStringLiteral("\\ql");
    }
}

// Writes the body the way the editor does. Readers decode "\u" escapes up to a blank or a
// backslash and swallow a backslash that does not start "\u" or "\par", so an escape is closed
// with a blank before control words and before plain text.
class BodyWriter {
public:
    BodyWriter(const QList<QString>& fonts, const QList<Color>& colors)
        : pFonts(fonts)
        , pColors(colors)
    {
    }

    void Run(const CharStyle& s, qint32 alignment, const QString& text, bool paragraphEnd)
    {
        QString words;
        if (pFirst || alignment != pCurrentAlignment) {
            words += AlignmentWord(alignment);
            pCurrentAlignment = alignment;
        }
        // Bold, italic and underline start off; font, colour and size are written at the start.
        if (s.bold != pStyle.bold)
            words += s.bold ? QStringLiteral("\\b") : QStringLiteral("\\b0");
        if (s.italic != pStyle.italic)
            words += s.italic ? QStringLiteral("\\i") : QStringLiteral("\\i0");
        if (s.underline != pStyle.underline)
            words += s.underline ? QStringLiteral("\\ul") : QStringLiteral("\\ul0");
        if (pFirst || s.font != pStyle.font)
            words += QStringLiteral("\\f") + QString::number(pFonts.indexOf(s.font));
        if (pFirst || !(s.color == pStyle.color))
            words += QStringLiteral("\\cf") + QString::number(pColors.indexOf(s.color));
        if (pFirst || s.size != pStyle.size)
            words += QStringLiteral("\\fs") + QString::number(s.size * 2);
        pFirst = false;
        pStyle = s;
        if (!words.isEmpty()) {
            if (pLast == Last::Escape)
                pOut += u' ';
            pOut += words;
            pOut += u' ';
            pLast = Last::Blank;
        }
        if (paragraphEnd) {
            pOut += QStringLiteral("\\par");
            pLast = Last::Par;
        } else {
            Text(text);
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
                // The readers drop a paragraph mark's token up to its first blank, so an escape
                // right after "\par" would lose its character.
                if (pLast == Last::Par)
                    pOut += u' ';
                pOut += QStringLiteral("\\u") + QString::number(quint32(code));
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
    qint32 pCurrentAlignment = StyledPage::AlignDefault;
    CharStyle pStyle;
    Last pLast = Last::Blank;
};

} // namespace

StyledPage::StyledPage(const QString& baseFont, qint32 baseSize)
    : pBaseFont(baseFont)
    , pBaseSize(baseSize)
{
}

CharStyle StyledPage::Plain() const
{
    CharStyle style;
    style.font = pBaseFont;
    style.size = pBaseSize;
    return style;
}

CharStyle StyledPage::LinkStyle() const
{
    CharStyle style = Plain();
    style.bold = true;
    style.underline = true;
    style.color = Color(0x0000FF);
    return style;
}

void StyledPage::StartParagraph(qint32 alignment)
{
    if (!pParagraphs.isEmpty())
        ++pLength; // the line end of the paragraph before
    pParagraphs.append(Paragraph { alignment, {} });
}

qint32 StyledPage::Append(const QString& text, const CharStyle& style)
{
    if (pParagraphs.isEmpty())
        StartParagraph();
    const qint32 start = pLength + 1;
    if (text.isEmpty())
        return start;
    QList<Run>& runs = pParagraphs.last().runs;
    if (!runs.isEmpty() && runs.last().style == style)
        runs.last().text += text;
    else
        runs.append(Run { style, text });
    pLength += qint32(text.size());
    return start;
}

QString StyledPage::PlainText() const
{
    QString text;
    text.reserve(pLength);
    for (qsizetype p = 0; p < pParagraphs.size(); ++p) {
        if (p > 0)
            text += u'\n';
        for (const Run& run : pParagraphs.at(p).runs)
            text += run.text;
    }
    return text;
}

QList<qint32> StyledPage::Alignments() const
{
    QList<qint32> alignments;
    alignments.reserve(pParagraphs.size());
    for (const Paragraph& paragraph : pParagraphs)
        alignments.append(paragraph.alignment);
    return alignments;
}

QList<StyledPage::Item> StyledPage::Items() const
{
    // A paragraph end is written in the look of the paragraph that follows, as the editor
    // keeps it; ended in a link's look, it would read as part of a link. An empty paragraph
    // carries the look on, changing nothing but, maybe, the alignment.
    QList<Item> items;
    CharStyle current = Plain();
    for (qsizetype p = 0; p < pParagraphs.size(); ++p) {
        const Paragraph& paragraph = pParagraphs.at(p);
        if (p > 0) {
            if (!paragraph.runs.isEmpty())
                current = paragraph.runs.first().style;
            // Never in the link look, which would make the line end part of a link.
            if (current == LinkStyle())
                current = Plain();
            items.append(Item { current, pParagraphs.at(p - 1).alignment, QString(), true });
        }
        if (paragraph.runs.isEmpty())
            items.append(Item { current, paragraph.alignment, QString(), false });
        for (const Run& run : paragraph.runs) {
            items.append(Item { run.style, paragraph.alignment, run.text, false });
            current = run.style;
        }
    }
    return items;
}

QList<QString> StyledPage::Fonts() const
{
    QList<QString> fonts;
    for (const Item& item : Items()) {
        if (!fonts.contains(item.style.font))
            fonts.append(item.style.font);
    }
    return fonts;
}

QString StyledPage::ToRTF() const
{
    QList<Item> items = Items();
    if (items.isEmpty())
        items.append(Item { Plain(), AlignDefault, QString(), false });
    QList<QString> fonts;
    QList<Color> colors;
    for (const Item& item : std::as_const(items)) {
        if (!fonts.contains(item.style.font))
            fonts.append(item.style.font);
        if (!colors.contains(item.style.color))
            colors.append(item.style.color);
    }

    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i)
        rtf += QStringLiteral("{\\f") + QString::number(i) + QStringLiteral("\\fnil ") + fonts.at(i)
            + QStringLiteral(";}");
    rtf += QStringLiteral("}{\\colortbl");
    for (const Color color : std::as_const(colors)) {
        rtf += QStringLiteral("\\red") + QString::number(color.Red()) + QStringLiteral("\\green")
            + QString::number(color.Green()) + QStringLiteral("\\blue") + QString::number(color.Blue()) + u';';
    }
    rtf += QStringLiteral("}\\uc0 ");

    BodyWriter body(fonts, colors);
    for (const Item& item : std::as_const(items))
        body.Run(item.style, item.alignment, item.text, item.paragraphEnd);
    return rtf + body.Finish();
}
