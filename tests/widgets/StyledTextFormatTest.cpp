/*
 * Checks the conversions between Qt's formats and the plain values the RTF code works with:
 * StyleOf and FormatOf for character looks, AlignmentCode and SetAlignmentCode for paragraphs. The
 * cases concentrate on input that is unset, out of range or richer than the target can hold.
 */
#include "widgets/StyledTextFormat.h"

#include <QBrush>
#include <QColor>

#include <gtest/gtest.h>

using namespace StyledTextFormat;

namespace {

TEST(StyledTextFormat, UnsetPropertiesComeFromTheDocumentFont)
{
    QFont base(QStringLiteral("Base Font"));
    // 10.5 points become 21 half-points, so half sizes survive without rounding.
    base.setPointSizeF(10.5);
    const CharStyle plain = StyleOf(QTextCharFormat(), base);
    EXPECT_EQ(plain.font, QStringLiteral("Base Font"));
    EXPECT_EQ(plain.halfPoints, 21);
    EXPECT_FALSE(plain.bold || plain.italic || plain.underline);
    EXPECT_EQ(plain.color, Color(0));

    // A font given in pixels has no point size: 12 points stand in.
    QFont pixels(QStringLiteral("Pixels"));
    pixels.setPixelSize(20);
    EXPECT_EQ(StyleOf(QTextCharFormat(), pixels).halfPoints, 24);

    QTextCharFormat set;
    set.setFontFamilies({ QStringLiteral("Other") });
    set.setFontPointSize(14);
    // DemiBold is lighter than Bold but still has to count as bold; likewise the dashed line below
    // counts as underline.
    set.setFontWeight(QFont::DemiBold);
    set.setFontItalic(true);
    set.setUnderlineStyle(QTextCharFormat::DashUnderline);
    set.setForeground(QColor(0x12, 0x34, 0x56, 0x80)); // alpha plays no part
    const CharStyle style = StyleOf(set, base);
    EXPECT_EQ(style.font, QStringLiteral("Other"));
    EXPECT_EQ(style.halfPoints, 28);
    EXPECT_TRUE(style.bold && style.italic && style.underline);
    EXPECT_EQ(style.color, Color(0x123456));

    // The base font differs on purpose: the result is equal only if FormatOf sets the font itself
    // and leaves nothing to the fallback.
    EXPECT_EQ(StyleOf(FormatOf(style), QFont(QStringLiteral("Elsewhere"))), style);

    QTextCharFormat noBrush;
    // The property is present here but its brush paints nothing; it must read as black, like an
    // unset one.
    noBrush.setForeground(QBrush());
    EXPECT_EQ(StyleOf(noBrush, base).color, Color(0));
}

TEST(StyledTextFormat, AlignmentCodes)
{
    const struct {
        int code;
        int readBack;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 7, 0 }, { -1, 0 } };
    for (const auto& c : cases) {
        QTextBlockFormat format;
        // Without this, a code that SetAlignmentCode ignored would read back as 0 anyway. Starting
        // from 2 shows that 7 and -1 really reset the alignment.
        SetAlignmentCode(format, 2); // something to replace
        SetAlignmentCode(format, c.code);
        EXPECT_EQ(AlignmentCode(format), c.readBack) << c.code;
    }
    // Justified has no code of its own and reads as 1, unlike a format with no alignment set,
    // which reads as 0.
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    EXPECT_EQ(AlignmentCode(justified), 1);
    EXPECT_EQ(AlignmentCode(QTextBlockFormat()), 0);
}

} // namespace
