/*
 * Checks how a character format turns into RTF control words, how it is described by its
 * differences from a base font and size, and what survives a copy. The cases are independent and
 * compare exact strings or fields.
 */
#include "rtf/RTFState.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// Sizes are written in half-points, so 12 gives "\fs24". Font, colour and alignment do not appear:
// the red of the second state leaves no trace.
TEST(RTFState, ToRTF)
{
    EXPECT_EQ(RTFState(QStringLiteral("Any"), 12, false, false, false, Color()).ToRTF(),
        QStringLiteral("\\b0\\i0\\ul0\\fs24"));
    EXPECT_EQ(RTFState(QStringLiteral("Any"), 12, true, false, true, Color(0xFF0000)).ToRTF(),
        QStringLiteral("\\b\\i0\\ul\\fs24"));
    EXPECT_EQ(RTFState().ToRTF(), QStringLiteral("\\b0\\i0\\ul0\\fs0"));
}

// Parts that equal the base are left out and the rest joined with "/". Font names compare without
// case, so "HELVETICA" adds nothing.
TEST(RTFState, ToStringNamesWhatDiffers)
{
    const QString base = QStringLiteral("Helvetica");
    struct Case {
        RTFState state;
        const char* expected;
    };
    const Case cases[] = {
        { RTFState(base, 12, false, false, false, Color()), "" },
        { RTFState(QStringLiteral("HELVETICA"), 12, false, false, false, Color()), "" },
        { RTFState(base, 12, false, true, false, Color()), "Italic" },
        { RTFState(base, 12, false, false, false, Color(0x0000FF)), "0000FF" },
        { RTFState(QStringLiteral("Times"), 14, true, false, true, Color()), "Times/14/bold/underline" },
        { RTFState(base, 12, true, true, true, Color(0xEDC89C)), "bold/Italic/underline/EDC89C" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.state.ToString(12, base), QString::fromLatin1(c.expected));
}

TEST(RTFState, CopiesAreIndependentAndDropAlignment)
{
    RTFState source(QStringLiteral("Times"), 9, true, true, false, Color(0x123456));
    source.TextAlign = 2;
    RTFState copy(source);
    EXPECT_EQ(copy.TextAlign, 0);
    EXPECT_EQ(copy.Font, source.Font);
    EXPECT_EQ(copy.Size, 9);
    EXPECT_TRUE(copy.Bold && copy.Italic && !copy.Underline);
    EXPECT_EQ(copy.TextColor, Color(0x123456));
    copy.Bold = false;
    EXPECT_TRUE(source.Bold);

    RTFState assigned;
    // A value other than 0 beforehand shows that assignment resets the alignment instead of
    // leaving it alone.
    assigned.TextAlign = 3;
    assigned = source;
    EXPECT_EQ(assigned.TextAlign, 0);
    EXPECT_EQ(assigned.Font, QStringLiteral("Times"));
}

} // namespace
