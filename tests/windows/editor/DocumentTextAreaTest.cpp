/*
 * Checks that a text area's positions, text and styles agree with one another. A test fills the
 * area through the fixture, picks a range with Select, changes it through the SetSel calls and
 * reads it back. These calls share one current selection, so a getter speaks of whatever the last
 * Select chose. Positions are indexes into Text(), with a paragraph end counting as one.
 */
#include "EditorFixture.h"

#include <gtest/gtest.h>

namespace {

class DocumentTextAreaTest : public ::testing::Test {
protected:
    EditorFixture f;
};

TEST_F(DocumentTextAreaTest, ParagraphAndLineEndsReadAsOneCR)
{
    f.SetText(QStringLiteral("ab\ncd"));
    EXPECT_EQ(f.area.Text(), QStringLiteral("ab\rcd"));
    EXPECT_EQ(f.area.Length(), 5);
    // The caret stands before the existing paragraph end, so the inserted break leaves an empty
    // paragraph between "ab" and "cd": three blocks.
    f.area.Select(2, 0);
    f.area.SetSelText(QString(QChar::LineSeparator));
    EXPECT_EQ(f.area.Text(), QStringLiteral("ab\r\rcd"));
    EXPECT_EQ(f.document.blockCount(), 3) << "a typed line break is a paragraph end";
    f.area.Select(0, 0);
    f.area.SetSelText(QStringLiteral("x\r\ny"));
    EXPECT_EQ(f.area.Text(), QStringLiteral("x\ryab\r\rcd")) << "CR LF is one paragraph end";
}

TEST_F(DocumentTextAreaTest, ANegativeLengthSelectsBackwardsFromItsAnchor)
{
    f.SetText(QStringLiteral("abcdef"));
    struct Case {
        int start, length;
        int selStart, selLength, anchor;
    };
    // The moving end is counted from the start as given, and both ends are clamped afterwards. For
    // { 8, -4 } in six characters the end is 8 - 4 = 4 and the anchor drops to 6, which selects 4
    // to 6; clamping first would have selected 2 to 6.
    const Case cases[] = {
        { 1, 3, 1, 3, 1 },
        { 4, -3, 1, 3, 4 },
        { 2, -9, 0, 2, 2 }, // clamped at the start
        { 8, -4, 4, 2, 6 }, // the anchor clamped at the end
        { 3, 0, 3, 0, 3 },
    };
    for (const Case& c : cases) {
        f.area.Select(c.start, c.length);
        EXPECT_EQ(f.area.SelStart(), c.selStart) << c.start << "," << c.length;
        EXPECT_EQ(f.area.SelLength(), c.selLength) << c.start << "," << c.length;
        EXPECT_EQ(f.area.SelAnchor(), c.anchor) << c.start << "," << c.length;
    }
}

TEST_F(DocumentTextAreaTest, EmojiCountTwoAndPositionsMatchText)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    f.SetText(QStringLiteral("a") + smile + QStringLiteral("\rb[[x]]"));
    const QString text = f.area.Text();
    // The emoji is a surrogate pair in a QString: 1 + 2 + 1 + 1 + 5 = 10, and the tag starts at 5.
    EXPECT_EQ(text.size(), 10);
    EXPECT_EQ(f.area.Length(), 10);
    const int tag = text.indexOf(QStringLiteral("[[x]]"));
    f.area.Select(tag, 5);
    EXPECT_EQ(f.area.SelText(), QStringLiteral("[[x]]"));
    EXPECT_EQ(f.area.SelStart(), 5);
    f.area.Select(0, 4);
    EXPECT_EQ(f.area.SelText(), QStringLiteral("a") + smile + QStringLiteral("\r"));
}

TEST_F(DocumentTextAreaTest, SelectionLooksAndTypingStyle)
{
    f.SetText(QStringLiteral("one two"));
    f.area.Select(4, 3);
    f.area.SetSelBold(true);
    f.area.SetSelUnderline(true);
    f.area.SetSelTextColor(Color(0x0000FF));
    f.area.SetSelFont(QStringLiteral("No Such Font Installed"));
    f.area.SetSelSize(18);
    const auto style = f.area.SelStyle();
    EXPECT_TRUE(style.bold);
    EXPECT_TRUE(style.underline);
    EXPECT_FALSE(style.italic);
    EXPECT_EQ(style.color, Color(0x0000FF));
    EXPECT_EQ(style.font, QStringLiteral("No Such Font Installed")) << "stored names are kept";
    EXPECT_EQ(style.halfPoints, 36);

    f.area.Select(0, 3);
    EXPECT_FALSE(f.area.SelStyle().bold);

    // An empty selection sets the typing style only.
    f.area.Select(3, 0);
    // With nothing selected no character changes, so the italic shows up first on the "X" typed
    // next and leaves "one" alone.
    f.area.SetSelItalic(true);
    EXPECT_TRUE(f.area.SelStyle().italic);
    f.area.SetSelText(QStringLiteral("X"));
    f.area.Select(3, 1);
    EXPECT_TRUE(f.area.SelStyle().italic);
    f.area.Select(0, 3);
    EXPECT_FALSE(f.area.SelStyle().italic);
}

TEST_F(DocumentTextAreaTest, AlignmentOfEveryTouchedParagraph)
{
    f.SetText(QStringLiteral("a\rb\rc"));
    // Three characters from 0 are "a", its paragraph end and "b", so the first two paragraphs are
    // touched and "c" keeps alignment 0.
    f.area.Select(0, 3);
    f.area.SetSelAlignment(3);
    f.area.Select(2, 0);
    EXPECT_EQ(f.area.SelAlignment(), 3);
    f.area.Select(4, 0);
    EXPECT_EQ(f.area.SelAlignment(), 0);
}

TEST_F(DocumentTextAreaTest, RTFRoundTripKeepsTextAndLooks)
{
    f.SetText(QStringLiteral("plain bold\rnext"));
    f.area.Select(6, 4);
    f.area.SetSelBold(true);
    const QString rtf = f.area.RTFData();
    f.SetText(QStringLiteral("other"));
    f.area.SetRTFData(rtf);
    EXPECT_EQ(f.area.Text(), QStringLiteral("plain bold\rnext"));
    EXPECT_EQ(f.area.RTFData(), rtf);
    f.area.Select(7, 1);
    EXPECT_TRUE(f.area.SelStyle().bold);

    f.area.Select(6, 4);
    const QString selectionRTF = f.area.SelRTFData();
    // The end is position 10 + 1 + 4 = 15, so the inserted bold word starts there and 16 is its
    // "o".
    f.area.Select(f.area.Length(), 0);
    f.area.InsertRTF(selectionRTF);
    EXPECT_EQ(f.area.Text(), QStringLiteral("plain bold\rnextbold"));
    f.area.Select(16, 1);
    EXPECT_TRUE(f.area.SelStyle().bold);
    EXPECT_EQ(f.area.SelStart(), 16);
}

TEST_F(DocumentTextAreaTest, StyleRunsCoverTheTextInOrder)
{
    f.SetText(QStringLiteral("ab\rcd"));
    f.area.Select(1, 3);
    f.area.SetSelBold(true);
    const auto runs = f.area.StyleRuns();
    // Runs must join without gap or overlap, and their lengths must add up to 5, paragraph end
    // included.
    int next = 0;
    for (const auto& run : runs) {
        EXPECT_EQ(run.start, next);
        next += run.length;
    }
    EXPECT_EQ(next, f.area.Length());
    EXPECT_FALSE(runs.first().style.bold);
    EXPECT_EQ(runs.first().length, 1);
}

} // namespace
