/*
 * Make works in two passes: it first inserts the runs through one cursor, splitting them at "\n"
 * into blocks, then walks the blocks again to set alignments. The look helpers start from Plain
 * and change only what their look needs, so tests can compare a CharStyle read from a document
 * with the helper's result.
 */
#pragma once

// Builds small styled documents for the RTF tests: runs of text in a look, "\n" between
// paragraphs, and one alignment code per paragraph.

#include "widgets/StyledTextFormat.h"

#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <ostream>

#include "QtPrinting.h"

namespace StyledDoc {

using StyledTextFormat::CharStyle;

// The defaults, 24 half-points of Helvetica, match the 12 point default font that Make gives the
// document.
inline CharStyle Plain(const QString& font = QStringLiteral("Helvetica"), int halfPoints = 24)
{
    CharStyle style;
    style.font = font;
    style.halfPoints = halfPoints;
    return style;
}
inline CharStyle Bold()
{
    CharStyle s = Plain();
    s.bold = true;
    return s;
}
inline CharStyle Italic()
{
    CharStyle s = Plain();
    s.italic = true;
    return s;
}
inline CharStyle Underline()
{
    CharStyle s = Plain();
    s.underline = true;
    return s;
}
// Takes the colour as 0xRRGGBB: 0xFF8000 is red 255, green 128, blue 0.
inline CharStyle Colored(quint32 rgb)
{
    CharStyle s = Plain();
    s.color = Color(rgb);
    return s;
}
// The look whose fragments RTFField's styles name "Link": bold, underlined and blue together.
inline CharStyle Link()
{
    CharStyle s = Plain();
    s.bold = true;
    s.underline = true;
    s.color = Color(0x0000FF);
    return s;
}

// A "\n" in the text starts a new paragraph whose block character format comes from this run. An
// empty text adds no characters and can only give an empty paragraph its look.
struct Run {
    QString text;
    CharStyle style;
};

// The document's characters, paragraphs joined by "\n"; unlike toPlainText it keeps no-break
// spaces and line separators as they are.
inline QString RawText(const QTextDocument& document)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    return blocks.join(u'\n');
}

// The caller owns the document. It has one empty block from the start, so no runs at all still
// means one paragraph.
inline std::unique_ptr<QTextDocument> Make(const QList<Run>& runs, const QList<int>& alignments = {})
{
    auto document = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSize(12);
    document->setDefaultFont(font);
    QTextCursor cursor(document.get());
    for (const Run& run : runs) {
        const QTextCharFormat format = StyledTextFormat::FormatOf(run.style);
        const QStringList lines = run.text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The first piece continues the current paragraph; each later piece opens one.
            // "\nlink" splits into "" and "link", so the block comes before the text.
            if (i > 0)
                cursor.insertBlock(QTextBlockFormat(), format);
            // An empty piece needs the extra step only when it is the whole run and the block is
            // still empty, its length of 1 being just the block's end. After a "\n", insertBlock
            // has already set the format.
            if (!lines.at(i).isEmpty())
                cursor.insertText(lines.at(i), format);
            else if (lines.size() == 1 && cursor.block().length() == 1)
                cursor.setBlockCharFormat(format);
        }
    }
    QTextBlock block = document->begin();
    // Surplus codes are ignored, and paragraphs beyond the list keep the format they have.
    for (const int code : alignments) {
        if (!block.isValid())
            break;
        QTextCursor at(block);
        QTextBlockFormat format = block.blockFormat();
        StyledTextFormat::SetAlignmentCode(format, code);
        at.setBlockFormat(format);
        block = block.next();
    }
    return document;
}

} // namespace StyledDoc
