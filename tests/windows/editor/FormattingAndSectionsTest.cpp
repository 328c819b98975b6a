/*
 * Tests text formatting and the ZOVHTML sections it depends on. A parse lists the sections, the
 * caret or selection is tested against that list, and a format command then either writes an HTML
 * tag into the text or changes the look of the selection. Commands record an undo step and mark
 * the strip's buttons as they go. The check made before saving and the reset to the plain look are
 * covered as well.
 */
#include "EditorFixture.h"

#include "windows/editor/CharacterFormatting.h"
#include "windows/editor/PlainStyle.h"
#include "windows/editor/RawHTMLSections.h"

#include <gtest/gtest.h>

namespace {

// The members are wired to one another by reference, so their order matters: formatting takes
// sections, history and tracking, and tracking takes links and tags.
class FormattingTest : public ::testing::Test {
protected:
    EditorFixture f;
    // The clock stands still in these tests, so steps are told apart by the commands that record
    // them and not by time.
    qint64 ticks = 0;
    EditorUndoHistory history { f.area, [this] { return ticks; } };
    LinkRuns links { f.context };
    TagSelection tags { f.context };
    SelectionTracking tracking { f.context, links, tags };
    RawHTMLSections sections { f.context };
    CharacterFormatting formatting { f.context, sections, history, tracking };
};

// A section starts at its opening tag, counted from 1, and its length covers that tag and the
// content but not the closing tag: 9 + 1 = 10. A caret is inside from the start up to start +
// length, here 2 to 12, both included.
TEST_F(FormattingTest, SectionsAreListedAndCaretsTestedAtTheirEdges)
{
    f.SetText(QStringLiteral("a<ZOVHTML>b</ZOVHTML>c"));
    sections.ParseFieldForZOVTags(true);
    ASSERT_EQ(f.state.ZOVSections, QList<ZOVSection>({ { 2, 10 } }));
    struct Case {
        int caret;
        bool inside;
    };
    const Case cases[]
        = { { 1, false }, { 2, true }, { 10, true }, { 11, true }, { 12, true }, { 13, false }, { 21, false } };
    for (const Case& c : cases) {
        sections.CheckWithinZOVHTMLSection(c.caret);
        EXPECT_EQ(f.state.isCustomHTML, c.inside) << c.caret;
    }
}

// Tag names match in either case. The second section opens at offset 21 and is listed as 22; the
// last tag is never closed and is left out.
TEST_F(FormattingTest, SectionListEndsAtAnUnclosedTagAndFollowsADirtyPage)
{
    f.SetText(QStringLiteral("<ZOVHTML>a</ZOVHTML>b<zovhtml>c</zovhtml><ZOVHTML>open"));
    sections.ParseFieldForZOVTags(true);
    EXPECT_EQ(f.state.ZOVSections, QList<ZOVSection>({ { 1, 10 }, { 22, 10 } }));

    f.SetText(QStringLiteral("plain"));
    sections.CheckWithinZOVHTMLSection(2);
    EXPECT_EQ(f.state.ZOVSections.size(), 2) << "a clean page keeps the list of its last parse";
    // Only a dirty page is parsed again by the caret test. Code that changes the text without
    // setting this flag keeps working with old sections.
    f.state.pIsDirty = true;
    sections.CheckWithinZOVHTMLSection(2);
    EXPECT_TRUE(f.state.ZOVSections.isEmpty());
    EXPECT_FALSE(f.state.isCustomHTML);
}

// A refusal shows one alert and moves the caret to the opening tag that lacks its end, at offset 1
// here. When the check passes, the caret stays at 3.
TEST_F(FormattingTest, SaveCheckRefusesUnbalancedSections)
{
    struct Case {
        const char* text;
        bool passes;
        int caret;
    };
    const Case cases[] = {
        { "x<ZOVHTML>a</ZOVHTML>y", true, 3 },
        { "x<ZOVHTML>a</ZOVHTML><ZOVHTML>b</ZOVHTML>", true, 3 },
        { "x<ZOVHTML>a", false, 1 },
        { "x<ZOVHTML>a<ZOVHTML>b</ZOVHTML>", false, 1 },
    };
    for (const Case& c : cases) {
        f.SetText(QString::fromUtf8(c.text), 3);
        // The prompts live through all the cases, so the alerts are emptied to count each case by
        // itself.
        f.prompts.alerts.clear();
        EXPECT_EQ(sections.PreprocessZOVHTML(f.area), c.passes) << c.text;
        EXPECT_EQ(f.area.SelStart(), c.caret) << c.text;
        EXPECT_EQ(f.prompts.alerts.size(), c.passes ? 0 : 1) << c.text;
    }
}

// The content of a section loses its font and bold but keeps its colour. The user's selection has
// to survive the work.
TEST_F(FormattingTest, SaveCheckMakesSectionsPlainKeepingColours)
{
    f.state.BaseFont = QStringLiteral("Geneva");
    f.SetText(QStringLiteral("x<ZOVHTML>ab</ZOVHTML>y"));
    f.area.Select(0, f.area.Length());
    f.area.SetSelBold(true);
    // Offset 10 is the "a", the first character behind the nine of the opening tag.
    f.area.Select(10, 1);
    f.area.SetSelTextColor(Color(0x00FF00));
    f.area.SetSelFont(QStringLiteral("Courier"));
    f.area.Select(2, 3);
    ASSERT_TRUE(sections.PreprocessZOVHTML(f.area));
    EXPECT_EQ(f.area.SelStart(), 2);
    EXPECT_EQ(f.area.SelLength(), 3);
    f.area.Select(10, 1);
    EXPECT_FALSE(f.area.SelStyle().bold);
    EXPECT_EQ(f.area.SelStyle().font, QStringLiteral("Geneva"));
    EXPECT_EQ(f.area.SelStyle().color, Color(0x00FF00));
    f.area.Select(0, 1);
    EXPECT_TRUE(f.area.SelStyle().bold) << "text outside sections keeps its looks";
}

// A named style wraps the selection in an element with that class; the default style, matched in
// either case, takes the element out again.
TEST_F(FormattingTest, QuickStyleInsideASectionIsAnElementAndDefaultStyleTakesItOut)
{
    f.SetText(QStringLiteral("<ZOVHTML>a word b</ZOVHTML>"));
    f.area.Select(11, 4);
    sections.ApplyStyleToHTMLBlock(QStringLiteral("Note"), QStringLiteral("span"));
    EXPECT_EQ(f.area.Text(), QStringLiteral("<ZOVHTML>a <span class=\"Note\">word</span> b</ZOVHTML>"));
    // Covers exactly the element: 19 characters of opening tag, 4 of "word" and 7 of closing tag
    // make 30.
    f.area.Select(11, 30);
    sections.ApplyStyleToHTMLBlock(QStringLiteral("default STYLE"), QStringLiteral("span"));
    EXPECT_EQ(f.area.Text(), QStringLiteral("<ZOVHTML>a word b</ZOVHTML>"));
}

TEST_F(FormattingTest, DefaultStyleLeavesASelectionWithoutBothTagsAlone)
{
    const QString text = QStringLiteral("<ZOVHTML>a <b>w</b> c</ZOVHTML>");
    struct Case {
        int start, length;
    };
    // None of these selections holds both tags in full: an empty one, "b>w", "> c<" and "<b>w<",
    // which breaks off inside the closing tag.
    const Case cases[] = { { 12, 0 }, { 12, 3 }, { 18, 4 }, { 11, 5 } };
    for (const Case& c : cases) {
        f.SetText(text);
        f.area.Select(c.start, c.length);
        sections.ApplyStyleToHTMLBlock(QStringLiteral("Default style"), QStringLiteral("span"));
        EXPECT_EQ(f.area.Text(), text) << c.start << "+" << c.length;
    }
}

// Inside a section a format is written as a tag around the selection. Font and size are refused
// with a beep and leave the page clean.
TEST_F(FormattingTest, InsideASectionFormatsBecomeTags)
{
    struct Case {
        const char* key;
        QVariant value;
        const char* expected;
    };
    // Bold is passed as false and still writes its tag, so the value does not switch the tag on or
    // off.
    const Case cases[] = {
        { "bold", false, "<ZOVHTML><b>word</b></ZOVHTML>" },
        { "italic", true, "<ZOVHTML><i>word</i></ZOVHTML>" },
        { "underline", true, "<ZOVHTML><u>word</u></ZOVHTML>" },
        { "TextColor", QVariant::fromValue(quint32(0xFF8000)),
            "<ZOVHTML><font color=\"#FF8000\">word</font></ZOVHTML>" },
        { "textalign", 1, "<ZOVHTML><div style=\"text-align: center\">word</div></ZOVHTML>" },
        { "textfont", QStringLiteral("Courier"), "<ZOVHTML>word</ZOVHTML>" },
        { "textsize", 18, "<ZOVHTML>word</ZOVHTML>" },
    };
    for (const Case& c : cases) {
        f.SetText(QStringLiteral("<ZOVHTML>word</ZOVHTML>"));
        // SetText does not list the sections, and the page is marked clean below, so the list has
        // to be brought up to date here.
        sections.ParseFieldForZOVTags(true);
        f.area.Select(9, 4);
        f.state.pIsDirty = false;
        // The beep count runs on through the loop, so only the difference belongs to this case.
        const int beeps = f.prompts.beeps;
        formatting.ApplyTextStyling(QString::fromLatin1(c.key), c.value);
        EXPECT_EQ(f.area.Text(), QString::fromUtf8(c.expected)) << c.key;
        // The comparison is case sensitive: "TextColor" does not start with "text", and
        // "textalign" is excepted, which leaves font and size as the refused keys.
        const bool refused = QByteArray(c.key).startsWith("text") && QByteArray(c.key) != "textalign";
        EXPECT_EQ(f.prompts.beeps - beeps, refused ? 1 : 0) << c.key;
        EXPECT_EQ(f.state.pIsDirty, !refused) << c.key;
    }
    EXPECT_EQ(history.Undos().size(), 7) << "every call records Text Change, refused ones too";
}

// The same calls outside a section leave the text as it is. The key matches in any case and the
// size may come as a string: "18" points reads back as 36 half points.
TEST_F(FormattingTest, OutsideSectionsFormatsChangeOnlyLooks)
{
    f.SetText(QStringLiteral("one two"));
    sections.ParseFieldForZOVTags(true);
    f.area.Select(4, 3);
    formatting.ApplyTextStyling(QStringLiteral("BOLD"), true);
    formatting.ApplyTextStyling(QStringLiteral("textsize"), QStringLiteral("18"));
    formatting.ApplyTextStyling(QStringLiteral("TextColor"), QVariant::fromValue(quint32(0x123456)));
    EXPECT_EQ(f.area.Text(), QStringLiteral("one two"));
    const auto style = f.area.SelStyle();
    EXPECT_TRUE(style.bold);
    EXPECT_EQ(style.halfPoints, 36);
    EXPECT_EQ(style.color, Color(0x123456));
    EXPECT_EQ(history.UndoMenuText(), QStringLiteral("Undo Text Change"));
}

// A selected image keeps its alignment in its own record, so that has to follow the paragraph.
// Index 2 reads back from the area as 3 and stands in the record as "right".
TEST_F(FormattingTest, AlignmentReachesASelectedImage)
{
    ImageRef image;
    image.ImageName = QStringLiteral("a.png");
    image.id = 3;
    f.state.imageDict.SetValue(3, image);
    // The image is represented in the text by its reference string, which starts at offset 2,
    // after "x" and the paragraph end.
    f.SetText(QStringLiteral("x\r") + image.TextWinRef());
    f.area.Select(2, f.area.Length() - 2);
    formatting.Alignment(2);
    EXPECT_EQ(f.area.SelAlignment(), 3);
    EXPECT_EQ(f.state.imageDict.Value(3).Alignment, QStringLiteral("right"));
}

// With InStyle set the command beeps, changes nothing and records nothing, yet returns true
// because it has been handled. The strip's button sets the state it is given, while the menu
// command turns it round.
TEST_F(FormattingTest, StyleMenuRefusesImageAndStyleSelections)
{
    f.SetText(QStringLiteral("word"));
    f.area.Select(0, 4);
    f.state.InStyle = true;
    EXPECT_TRUE(formatting.StyleBold());
    EXPECT_EQ(f.prompts.beeps, 1);
    EXPECT_FALSE(f.area.SelStyle().bold);
    EXPECT_FALSE(history.CanUndo());
    f.state.InStyle = false;
    formatting.StyleCont_StyleButtonPressed(0, true);
    EXPECT_TRUE(f.area.SelStyle().bold);
    formatting.StyleBold();
    EXPECT_FALSE(f.area.SelStyle().bold) << "the menu toggles";
}

TEST_F(FormattingTest, TheStripFollowsMenuCommandsWithoutASelectionChange)
{
    f.SetText(QStringLiteral("one two"));
    f.area.Select(4, 3);
    // Drops what SetText and Select caused, so whatever is recorded from here on comes from the
    // commands.
    f.strips.calls.clear();
    formatting.StyleBold();
    formatting.StyleItalic();
    formatting.ApplyTextStyling(QStringLiteral("textsize"), 18);
    ASSERT_FALSE(f.strips.calls.isEmpty());
    // The digits stand for bold, italic and underline, in that order.
    EXPECT_EQ(f.strips.calls.last(), QStringLiteral("buttons 110"));
    EXPECT_TRUE(f.strips.calls.contains(QStringLiteral("size 18")));
}

// Size 3 reads as 6 half points. One step down gives 4, the lower limit of 2 points, and the next
// changes nothing. A call with false is ignored, and a step up with true returns to 6.
TEST_F(FormattingTest, SizeStepsStopAtTwoAndNeedTheFocus)
{
    f.SetText(QStringLiteral("w"));
    f.area.Select(0, 1);
    f.area.SetSelSize(3);
    formatting.SizeSmaller(true);
    EXPECT_EQ(f.area.SelStyle().halfPoints, 4);
    formatting.SizeSmaller(true);
    EXPECT_EQ(f.area.SelStyle().halfPoints, 4);
    formatting.SizeLarger(false);
    EXPECT_EQ(f.area.SelStyle().halfPoints, 4);
    formatting.SizeLarger(true);
    EXPECT_EQ(f.area.SelStyle().halfPoints, 6);
    // A step that changes the size is one undo step; one that does nothing records nothing.
    ASSERT_EQ(history.Undos().size(), 2);
    EXPECT_EQ(history.Undos().last().Type, QStringLiteral("Text Change"));
    history.EditUndo();
    EXPECT_EQ(f.area.Text(), QStringLiteral("w"));
    f.area.Select(0, 1);
    EXPECT_EQ(f.area.SelStyle().halfPoints, 4);
    history.EditUndo();
    f.area.Select(0, 1);
    EXPECT_EQ(f.area.SelStyle().halfPoints, 6);
}

// The style is read from the selection, so the looks set here must show up in it and bold, which
// was not set, must not.
TEST_F(FormattingTest, CurrentStyleTakesTheSelectionsLooks)
{
    f.SetText(QStringLiteral("w"));
    f.area.Select(0, 1);
    f.area.SetSelFont(QStringLiteral("Palatino"));
    f.area.SetSelSize(14);
    f.area.SetSelItalic(true);
    f.area.SetSelTextColor(Color(0x336699));
    const StyleDef style = formatting.GetCurrentStyle();
    EXPECT_TRUE(style.Italic);
    EXPECT_FALSE(style.Bold);
    EXPECT_EQ(style.FontColor, Color(0x336699));
}

// Passing true keeps the colour while font, size, bold and underline go back to the base look.
// MakeTextSelectionPlain resets the colour too. Both leave the text and the selection in place.
TEST_F(FormattingTest, PlainStyleKeepsOrResetsColour)
{
    f.state.BaseFont = QStringLiteral("Geneva");
    f.state.BaseSize = 10;
    f.SetText(QStringLiteral("abc"));
    f.area.Select(0, 3);
    f.area.SetSelBold(true);
    f.area.SetSelUnderline(true);
    f.area.SetSelTextColor(Color(0xFF0000));
    PlainStyle::SetSelectionAsPlainText(f.area, f.state, true);
    auto style = f.area.SelStyle();
    EXPECT_FALSE(style.bold);
    EXPECT_FALSE(style.underline);
    EXPECT_EQ(style.font, QStringLiteral("Geneva"));
    EXPECT_EQ(style.halfPoints, 20);
    EXPECT_EQ(style.color, Color(0xFF0000));
    PlainStyle::MakeTextSelectionPlain(f.area, f.state);
    EXPECT_EQ(f.area.SelStyle().color, Color(0));
    EXPECT_EQ(f.area.Text(), QStringLiteral("abc"));
    EXPECT_EQ(f.area.SelLength(), 3);
}

} // namespace
