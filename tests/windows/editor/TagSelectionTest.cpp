/*
 * Checks how the page editor reacts when the caret or the selection meets double-bracketed tags in
 * the page text. The usual course is to put text and a caret into the fixture, call the tracking,
 * the tag selection or the guards directly, and then compare the selection, the flags in the
 * editor state and the calls logged by the strips. The helpers under test work on one fixture
 * context, so what they write is read back through f.state. Positions are zero-based and count
 * UTF-16 units.
 */
#include "EditorFixture.h"

#include "windows/editor/LinkRuns.h"
#include "windows/editor/MarkupGuards.h"
#include "windows/editor/SelectionTracking.h"
#include "windows/editor/TagSelection.h"

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared, and later ones take earlier ones: tracking
// needs links and tags, and all three need f.context. Moving a line up would use a member before
// it is built.
class TagSelectionTest : public ::testing::Test {
protected:
    EditorFixture f;
    LinkRuns links { f.context };
    TagSelection tags { f.context };
    SelectionTracking tracking { f.context, links, tags };

    // The caret goes where "|" stands; the selection afterwards reads as "<...>".
    QString Track(const QString& marked)
    {
        // With the bar removed, its old index is the caret's offset: "a[|[style" gives caret 2,
        // between the two brackets. The first bar is taken, so the marked text must hold one, and
        // page text must not use the character earlier.
        const int caret = int(marked.indexOf(u'|'));
        QString text = marked;
        text.remove(caret, 1);
        f.SetText(text, caret);
        tracking.ef_SelChange();
        return f.Shown();
    }
};

// The rows fill this by position, so the flags must keep this order: six booleans swapped around
// would still compile and test the wrong thing.
struct TrackCase {
    const char* marked;
    const char* expected;
    bool withinTag, inImage, inStyle, inPlaceholder, inAnchor, inTranslation;
};

TEST_F(TagSelectionTest, CaretInsideATagSelectsTheWholeTag)
{
    // withinTag says that a tag was selected, while the in-flags say what the caret belongs to.
    // The two part inside a style element: "x|y" there expects withinTag false and inStyle true.
    const TrackCase cases[] = {
        // Style tags: between the two "[" selects, before the first does not.
        { "a[|[style \"Note\"]]x[[/style]]", "a<[[style \"Note\"]]>x[[/style]]", true, false, true, false, false,
            false },
        { "a|[[style \"Note\"]]x[[/style]]", "a|[[style \"Note\"]]x[[/style]]", false, false, false, false, false,
            false },
        { "a[[style \"Note\"]]x[[/style]|]", "a[[style \"Note\"]]x<[[/style]]>", true, false, true, false, false,
            false },
        // Inside the element: nothing selected but InStyle.
        { "a[[style \"Note\"]]x|y[[/style]]", "a[[style \"Note\"]]x|y[[/style]]", false, false, true, false, false,
            false },
        { "a[[CSSQuickStyle name=\"c\" type=\"span\"]]x|[[/CSSQuickStyle]]",
            "a[[CSSQuickStyle name=\"c\" type=\"span\"]]x|[[/CSSQuickStyle]]", false, false, true, false, false,
            false },
        // Image tags: anywhere inside, and right after the tag.
        { "[[IMAGELINK]]src=a.png; id=\"1\"[[/IMA|GELINK]] b", "<[[IMAGELINK]]src=a.png; id=\"1\"[[/IMAGELINK]]> b",
            true, true, false, false, false, false },
        { "x [[IMAGELINK]]src=a.png[[/IMAGELINK]]| b", "x <[[IMAGELINK]]src=a.png[[/IMAGELINK]]> b", true, true, false,
            false, false, false },
        { "x |[[IMAGELINK]]src=a.png[[/IMAGELINK]] b", "x |[[IMAGELINK]]src=a.png[[/IMAGELINK]] b", false, false, false,
            false, false, false },
        // An image inside a style element is taken first; the style is not looked at.
        { "[[style \"N\"]][[IMAGELINK]]s|rc=a[[/IMAGELINK]][[/style]]",
            "[[style \"N\"]]<[[IMAGELINK]]src=a[[/IMAGELINK]]>[[/style]]", true, true, false, false, false, false },
        // Placeholders: the whole element, also with the caret right after it.
        { "[|[placeholder]]Company[[/placeholder]].", "<[[placeholder]]Company[[/placeholder]]>.", true, false, false,
            true, false, false },
        { "[[placeholder]]Company[[/placeholder]]|.", "<[[placeholder]]Company[[/placeholder]]>.", true, false, false,
            true, false, false },
        // Anchors: the opening or the closing tag alone.
        { "x[[anchor na|me=\"top\"]]here[[/anchor]]", "x<[[anchor name=\"top\"]]>here[[/anchor]]", true, false, false,
            false, true, false },
        { "x[[anchor name=\"top\"]]here[[/anc|hor]]", "x[[anchor name=\"top\"]]here<[[/anchor]]>", true, false, false,
            false, true, false },
        { "x[[anchor name=\"top\"]]he|re[[/anchor]]", "x[[anchor name=\"top\"]]he|re[[/anchor]]", false, false, false,
            false, false, false },
        // Translation tags: selected, but not a "whole tag" for the guards.
        { "[[st|r-3]]Hello[[/str-3]]", "<[[str-3]]>Hello[[/str-3]]", false, false, false, false, false, true },
        { "[[str-3]]Hello[[/str-3|]]", "[[str-3]]Hello<[[/str-3]]>", false, false, false, false, false, true },
        // Emoji and paragraphs before the tag count in UTF-16 units and one per paragraph end.
        { "\xF0\x9F\x98\x80\rb[|[placeholder]]P[[/placeholder]]",
            "\xF0\x9F\x98\x80\rb<[[placeholder]]P[[/placeholder]]>", true, false, false, true, false, false },
    };
    for (const TrackCase& c : cases) {
        // The emoji is written as four UTF-8 bytes but becomes two UTF-16 units. In the last row
        // the caret is therefore at 5: two for the emoji, one for the paragraph end, one for "b"
        // and one for the first bracket.
        const QString marked = QString::fromUtf8(c.marked);
        // Each row starts from default flags, so a true left by the row before cannot pass for a
        // result of this one.
        f.state = EditorState();
        EXPECT_EQ(Track(marked), QString::fromUtf8(c.expected)) << c.marked;
        EXPECT_EQ(f.state.WithinTag, c.withinTag) << c.marked;
        EXPECT_EQ(f.state.InImage, c.inImage) << c.marked;
        EXPECT_EQ(f.state.InStyle, c.inStyle) << c.marked;
        EXPECT_EQ(f.state.inPlaceholder, c.inPlaceholder) << c.marked;
        EXPECT_EQ(f.state.inAnchor, c.inAnchor) << c.marked;
        EXPECT_EQ(f.state.isInTranslationTag, c.inTranslation) << c.marked;
        // The expected value leaves out inTranslation on purpose: a caret in "[[str-3]]" selects
        // the tag, yet isInTag() must stay false. It does not follow withinTag either, since a
        // caret in styled text counts as in a tag with nothing selected.
        EXPECT_EQ(tags.isInTag(), c.inImage || c.inStyle || c.inPlaceholder || c.inAnchor) << c.marked;
    }
}

// A selection grown or shrunk from its anchor moves by what the user moved it, and a tag only
// whole: an end that steps into a tag goes to the tag's edge in the direction it moved.
TEST_F(TagSelectionTest, AnExtendedSelectionTakesATagWholeAndKeepsItsAnchor)
{
    // 40 characters long: 15 for the opening tag, 9 for the word, 16 for the closing tag. In the
    // page below the element therefore runs from 2 to 42, and the text ends at 44.
    const QString placeholder = QStringLiteral("[[placeholder]]Copyright[[/placeholder]]");
    // The anchor is the fixed end; from and to are two successive places of the moving end, as
    // offsets into the text.
    struct Case {
        const char* name;
        QString text;
        int anchor, from, to;
        QString expected;
    };
    const QString page = QStringLiteral("ab") + placeholder + QStringLiteral("cd");
    // The opening tag covers 1 to 10, so an end that moves from 1 to 2 must land on 10.
    const QString tagged = QStringLiteral("x[[str-1]]y[[/str-1]]");
    const Case cases[] = {
        { "up to the tag's edge", page, 44, 43, 42, QStringLiteral("ab") + placeholder + QStringLiteral("<cd>") },
        { "into the tag, growing", page, 44, 42, 41, QStringLiteral("ab<") + placeholder + QStringLiteral("cd>") },
        { "into the tag, shrinking", page, 44, 2, 3, QStringLiteral("ab") + placeholder + QStringLiteral("<cd>") },
        { "rightwards into the tag", page, 0, 2, 3, QStringLiteral("<ab") + placeholder + QStringLiteral(">cd") },
        { "rightwards, shrinking", page, 0, 42, 41, QStringLiteral("<ab>") + placeholder + QStringLiteral("cd") },
        { "a translation tag", tagged, 0, 1, 2, QStringLiteral("<x[[str-1]]>y[[/str-1]]") },
        { "a word's move past a tag's end", page, 44, 44, 40,
            QStringLiteral("ab<") + placeholder + QStringLiteral("cd>") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.SetText(c.text);
        // The caret at the anchor, then grown to the first end and on to the second.
        f.area.Select(c.anchor, 0);
        tracking.TrackSelection();
        // The length is negative when the moving end lies left of the anchor: anchor 44 and end 42
        // give -2. Selecting from the smaller offset instead would turn the anchor into the moving
        // end.
        f.area.Select(c.anchor, c.from - c.anchor);
        // The tracking has to see this intermediate end, because the direction comes from
        // comparing two ends. Going from 42 to 41 grows the selection and jumps to 2, while going
        // from 2 to 3 shrinks it and jumps to 42, though both new ends lie in the same element.
        tracking.ef_SelChange();
        f.area.Select(c.anchor, c.to - c.anchor);
        tracking.ef_SelChange();
        EXPECT_EQ(f.Shown(), c.expected);
        EXPECT_EQ(f.area.SelAnchor(), c.anchor) << "the anchor stays";
        // A tag swallowed by an extended selection raises no flag, unlike one selected by placing
        // the caret in it.
        EXPECT_FALSE(f.state.WithinTag);
        EXPECT_FALSE(f.state.inPlaceholder);
        EXPECT_FALSE(f.state.isInTranslationTag);
    }
}

TEST_F(TagSelectionTest, IgnoreStopsTracking)
{
    // Caret 1 stands between the two opening brackets, a place that selects the whole element in
    // the caret test above. Only Ignore can account for the selection staying empty.
    f.SetText(QStringLiteral("[[placeholder]]P[[/placeholder]]"), 1);
    f.state.Ignore = true;
    tracking.ef_SelChange();
    EXPECT_EQ(f.area.SelLength(), 0);
    EXPECT_FALSE(f.state.inPlaceholder);
}

TEST_F(TagSelectionTest, StripFollowsTheSelection)
{
    f.SetText(QStringLiteral("[[IMAGELINK]]src=a[[/IMAGELINK]] word"), 3);
    tracking.ef_SelChange();
    EXPECT_FALSE(f.strips.styleEnabled);
    EXPECT_TRUE(f.strips.alignEnabled) << "the alignment popup serves image tags";
    EXPECT_FALSE(f.strips.linkButtons) << "an image tag is no link text";

    f.SetText(QStringLiteral("[[placeholder]]P[[/placeholder]] word"), 3);
    tracking.ef_SelChange();
    EXPECT_FALSE(f.strips.styleEnabled);
    EXPECT_TRUE(f.strips.linkButtons) << "a placeholder may be linked";

    f.SetText(QStringLiteral("[[style \"N\"]]x[[/style]]"), 14);
    f.area.Select(14, 1);
    f.area.SetSelBold(true);
    f.area.Select(14, 0);
    // Earlier tracking has already logged calls, so the log is emptied to make sure that "buttons
    // 000" comes from the next call.
    f.strips.calls.clear();
    tracking.ef_SelChange();
    EXPECT_TRUE(f.strips.styleEnabled);
    EXPECT_TRUE(f.strips.calls.contains(QStringLiteral("buttons 000"))) << "inside a style the buttons show off";
}

TEST_F(TagSelectionTest, EmptyPageShowsTheBaseFontAndSize)
{
    // An empty page has no character to read a font or size from, so the values must come from the
    // state.
    f.state.BaseFont = QStringLiteral("Lucida Grande");
    f.state.BaseSize = 14;
    f.SetText(QString());
    tracking.SetStyleBtns(false, false, false);
    // The whole log is compared, so an additional call or a different order fails as well as a
    // wrong value.
    EXPECT_EQ(f.strips.calls,
        QStringList({ QStringLiteral("align 0"), QStringLiteral("font Lucida Grande"), QStringLiteral("size 14"),
            QStringLiteral("color 000000"), QStringLiteral("buttons 000") }));
}

TEST_F(TagSelectionTest, FontNamesLoseTheirNulls)
{
    const QString spaced = QStringLiteral("A") + QChar(0) + QStringLiteral("r") + QChar(0) + QStringLiteral("ial");
    EXPECT_EQ(SelectionTracking::FontNameFromSelFontName(spaced), QStringLiteral("Arial"));
    EXPECT_EQ(SelectionTracking::FontNameFromSelFontName(QStringLiteral("Arial")), QStringLiteral("Arial"));
}

TEST_F(TagSelectionTest, SelectEntireStyleTagTakesOpeningContentAndClosing)
{
    // The opening tag covers 1 to 14, so caret 15 stands between "a" and "b", inside the content.
    f.SetText(QStringLiteral("x[[style \"N\"]]ab[[/style]]y"), 15);
    EXPECT_TRUE(tags.SelectEntireStyleTag());
    EXPECT_EQ(f.area.SelText(), QStringLiteral("[[style \"N\"]]ab[[/style]]"));
    f.SetText(QStringLiteral("x[[CSSQuickStyle name=\"c\"]]ab[[/CSSQuickStyle]]y"), 1);
    EXPECT_TRUE(tags.SelectEntireStyleTag()) << "a caret right before the opening tag counts";
    EXPECT_EQ(f.area.SelText(), QStringLiteral("[[CSSQuickStyle name=\"c\"]]ab[[/CSSQuickStyle]]"));
}

TEST_F(TagSelectionTest, WithinChecksReachOneCharacterFurtherPastACSSElement)
{
    const QString named = QStringLiteral("a[[style \"N\"]]x[[/style]]yz");
    // The closing tag ends at 25, where "yz" begins: caret 25 still counts as inside, 26 does not.
    const int afterNamed = int(named.indexOf(QStringLiteral("yz")));
    f.SetText(named, afterNamed);
    tags.WithinQuickStyleTagsCheck();
    EXPECT_TRUE(f.state.InStyle) << "right after the closing tag";
    f.SetText(named, afterNamed + 1);
    tags.WithinQuickStyleTagsCheck();
    EXPECT_FALSE(f.state.InStyle);

    const QString css = QStringLiteral("a[[CSSQuickStyle name=\"c\"]]x[[/CSSQuickStyle]]yz");
    const int afterCSS = int(css.indexOf(QStringLiteral("yz")));
    // Here "yz" begins at 46. Caret 47 still counts as inside and 48, the end of the text, does
    // not, so this check reaches one place further than the one for named styles.
    f.SetText(css, afterCSS + 1);
    tags.WithinCSSTagsCheck();
    EXPECT_TRUE(f.state.InStyle) << "one beyond the closing tag";
    f.SetText(css, afterCSS + 2);
    tags.WithinCSSTagsCheck();
    EXPECT_FALSE(f.state.InStyle);
    f.SetText(css, 0);
    tags.WithinCSSTagsCheck();
    EXPECT_FALSE(f.state.InStyle) << "before the element";
}

TEST_F(TagSelectionTest, SelectTrimmedTextSearchesFromBeforeTheCaret)
{
    // "one" stands at 0 and 8. From caret 5 the match is the one at 8, so the search runs forward
    // rather than from the top.
    f.SetText(QStringLiteral("one two one"), 5);
    EXPECT_TRUE(tags.SelectTrimmedText(QStringLiteral("one")));
    EXPECT_EQ(f.area.SelStart(), 8);
    // "two" stands at 4, behind caret 9. The search does not wrap, and a failed one leaves the
    // caret where it was.
    f.area.Select(9, 0);
    EXPECT_FALSE(tags.SelectTrimmedText(QStringLiteral("two")));
    EXPECT_EQ(f.area.SelStart(), 9);
}

struct TagCheckCase {
    const char* marked;
    bool inStyle, inImage, inPlaceholder, inAnchor;
};

TEST_F(TagSelectionTest, TagCheckReadsTheCaretAlone)
{
    MarkupGuards guards(f.context, links);
    // The guards read places differently from the tracking: a caret right before an opening style
    // tag counts as in the style here, and a caret in an anchor's text counts as in the anchor.
    // The loop puts back no fresh state, so a flag left standing from one row would fail the next.
    const TagCheckCase cases[] = {
        { "a|[[style \"N\"]]x[[/style]]", true, false, false, false },
        { "a[[style \"N\"]]x|[[/style]]", true, false, false, false },
        { "a[[style \"N\"]]x[[/style]]|", false, false, false, false },
        { "[[IMAGELINK]]s|[[/IMAGELINK]]", false, true, false, false },
        { "[[placeholder]]|P[[/placeholder]]", false, false, true, false },
        { "[[anchor name=\"a\"]]|t[[/anchor]]", false, false, false, true },
    };
    for (const TagCheckCase& c : cases) {
        QString text = QString::fromUtf8(c.marked);
        const int caret = int(text.indexOf(u'|'));
        text.remove(caret, 1);
        f.SetText(text, caret);
        guards.TagCheck();
        EXPECT_EQ(f.area.SelLength(), 0) << c.marked;
        EXPECT_EQ(f.state.InStyle, c.inStyle) << c.marked;
        EXPECT_EQ(f.state.InImage, c.inImage) << c.marked;
        EXPECT_EQ(f.state.inPlaceholder, c.inPlaceholder) << c.marked;
        EXPECT_EQ(f.state.inAnchor, c.inAnchor) << c.marked;
    }
}

} // namespace
