#pragma once

// The character and paragraph looks that page text can hold, as the stored page RTF records
// them, read from and written to Qt's text formats. The RTF writer and reader and the page
// editor all go through these, so that a look reads back exactly as it was written.

#include "foundation/Color.h"

#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextDocument;

namespace StyledTextFormat {

// The effective look of a character: what the format sets, the document's default font for
// the rest. Sizes are kept in half points, as RTF's "\fs" counts them.
struct CharStyle {
    QString font;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color color; // black when the format sets no colour

    friend bool operator==(const CharStyle&, const CharStyle&) = default;
};

CharStyle StyleOf(const QTextCharFormat& format, const QFont& defaultFont);

// A format that sets every property of the style, so that it reads the same in any document.
QTextCharFormat FormatOf(const CharStyle& style);

// Paragraph alignment as the page file numbers it: 0 default, 1 left, 2 centre, 3 right.
// Justified text counts as left; the page model has no other alignments.
int AlignmentCode(const QTextBlockFormat& format);
void SetAlignmentCode(QTextBlockFormat& format, int code);
// Gives the first paragraphs the alignments of codes, in order. Codes past the last paragraph
// are left out; the paragraphs past the last code keep the alignment they have.
void SetAlignmentCodes(QTextDocument& document, const QList<qint32>& codes);

} // namespace StyledTextFormat
