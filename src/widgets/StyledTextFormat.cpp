/*
 * Turns Qt character and block formats into the small set of looks that page text keeps, and back
 * again. StyleOf fills each gap in a format from the default font, while FormatOf sets every
 * property outright, so the result no longer depends on a document's default font. The alignment
 * functions map between Qt's flags and the codes 0 to 3, and SetAlignmentCodes applies a list of
 * such codes block by block.
 */
#include "widgets/StyledTextFormat.h"

#include <QBrush>
#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>

#include <cmath>

namespace StyledTextFormat {

namespace {

// The family list wins over the single family property, and an empty list counts as not set. Just
// the first family is kept, so fallback families are dropped.
QString FamilyOf(const QTextCharFormat& format, const QFont& defaultFont)
{
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
        if (!families.isEmpty())
            return families.first();
    }
    if (format.hasProperty(QTextFormat::FontFamily))
        return format.stringProperty(QTextFormat::FontFamily);
    return defaultFont.family();
}

} // namespace

CharStyle StyleOf(const QTextCharFormat& format, const QFont& defaultFont)
{
    CharStyle style;
    style.font = FamilyOf(format, defaultFont);

    // A font sized in pixels reports a point size of -1. That, zero and non-finite sizes become 12
    // points, the same 24 half points that CharStyle starts with.
    double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : defaultFont.pointSizeF();
    if (!(points > 0) || !std::isfinite(points))
        points = 12;
    // Rounds to the nearest half point: 10.3 points gives 20.6 and is kept as 21. The cap keeps
    // the value within the range of int.
    style.halfPoints = int(std::lround(std::min(points * 2, 1.0e6)));

    const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : defaultFont.weight();
    // Medium is not bold, DemiBold and heavier are. FormatOf writes Bold or Normal, which fall on
    // either side of this limit.
    style.bold = weight > QFont::Medium;
    style.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : defaultFont.italic();
    if (format.hasProperty(QTextFormat::TextUnderlineStyle))
        style.underline = format.underlineStyle() != QTextCharFormat::NoUnderline;
    else if (format.hasProperty(QTextFormat::FontUnderline))
        style.underline = format.boolProperty(QTextFormat::FontUnderline);
    else
        style.underline = defaultFont.underline();

    // The mask drops the alpha byte. A format without a brush leaves the colour at its default.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        style.color = Color(format.foreground().color().rgb() & 0xFFFFFFu);
    return style;
}

QTextCharFormat FormatOf(const CharStyle& style)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList { style.font });
    format.setFontPointSize(style.halfPoints / 2.0);
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    format.setForeground(QColor(QRgb(0xFF000000u | style.color.rgb)));
    return format;
}

// Code 0 means that the property is absent, which differs from an explicit left alignment, code 1.
int AlignmentCode(const QTextBlockFormat& format)
{
    if (!format.hasProperty(QTextFormat::BlockAlignment))
        return 0;
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        return 2;
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
        return 3;
    return 1;
}

// A code outside 1 to 3 clears the property, so that AlignmentCode then reads it as 0.
void SetAlignmentCode(QTextBlockFormat& format, int code)
{
    switch (code) {
    case 1:
        format.setAlignment(Qt::AlignLeft);
        break;
    case 2:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case 3:
        format.setAlignment(Qt::AlignRight);
        break;
    default:
        format.clearProperty(QTextFormat::BlockAlignment);
        break;
    }
}

void SetAlignmentCodes(QTextDocument& document, const QList<qint32>& codes)
{
    QTextBlock block = document.begin();
    for (const qint32 code : codes) {
        if (!block.isValid())
            break;
        // Edits a copy of the block's whole format, since setBlockFormat replaces all of it;
        // margins and other block settings survive.
        QTextBlockFormat format = block.blockFormat();
        SetAlignmentCode(format, code);
        QTextCursor(block).setBlockFormat(format);
        block = block.next();
    }
}

} // namespace StyledTextFormat
