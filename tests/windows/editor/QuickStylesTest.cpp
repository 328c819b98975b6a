/*
 * Runs the quick style commands of the editor core on a text area and compares the text,
 * selection, looks, undo history and prompts afterwards. A test usually sets a text, places the
 * caret or selection, and applies or removes a style, so that the state flags such as InStyle fit
 * the place before the command reads them. The cases cover wrapping, replacing and removing
 * chunks, anchors, raw HTML, refusals and the default style. The last tests build the contextual
 * submenu from the library and compare its order and entries.
 */
#include "EditorCoreFixture.h"

#include "ui/controls/HCMenu.h"
#include "windows/editor/QuickStyleMenu.h"
#include "windows/editor/QuickStyles.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest makes a new fixture object for each test, so the library, history and prompts start
// afresh every time. Inside a test that loops over cases they are shared, and the loop has to
// reset what it counts.
class QuickStylesTest : public ::testing::Test, protected EditorCoreFixture { };

// The opener has 19 characters, the text 5 and the closer 10, which makes 34.
const QString kHelloChunk = QStringLiteral("[[style=\"Heading\"]]Hello[[/style]]");

TEST_F(QuickStylesTest, ApplyingWrapsTheSelectionAndGivesTheWholeChunkTheLooks)
{
    const auto heading = Heading();
    SetText(QStringLiteral("say Hello now"));
    Place(4, 5);
    core.ApplyQuickStyle(heading);

    EXPECT_EQ(area.Text(), QStringLiteral("say ") + kHelloChunk + QStringLiteral(" now"));
    EXPECT_EQ(area.SelStart(), 4);
    // The selection grows from the 5 characters of "Hello" to the 34 of the chunk, tags included,
    // and still starts at 4.
    EXPECT_EQ(area.SelLength(), kHelloChunk.size());
    const auto first = area.SelStyle();
    EXPECT_EQ(first.font, QStringLiteral("Geneva")) << "the opening tag takes the looks too";
    EXPECT_EQ(first.halfPoints, 36);
    EXPECT_TRUE(first.bold);
    EXPECT_EQ(first.color, Color(0x336699));
    // Putting in the tags and setting the looks make a single undo step, so one undo brings back
    // the untagged text.
    ASSERT_EQ(core.history.Undos().size(), 1);
    EXPECT_EQ(core.history.Undos().last().Type, QStringLiteral("Style Change"));
    EXPECT_TRUE(state.InStyle);
    EXPECT_TRUE(state.pIsDirty);
    EXPECT_EQ(lastStyle, heading);

    core.EditUndo();
    EXPECT_EQ(area.Text(), QStringLiteral("say Hello now"));
}

TEST_F(QuickStylesTest, FormatOnlyGivesTheLooksWithoutTags)
{
    const auto heading = Heading();
    SetText(QStringLiteral("say Hello now"));
    Place(4, 5);
    // The second argument asks for the looks alone. The style still becomes the last one used,
    // although no chunk is made and InStyle stays off.
    core.ApplyStyle(heading, true);
    EXPECT_EQ(area.Text(), QStringLiteral("say Hello now"));
    EXPECT_TRUE(area.SelStyle().bold);
    EXPECT_FALSE(state.InStyle);
    EXPECT_EQ(lastStyle, heading);
}

TEST_F(QuickStylesTest, ANewStyleReplacesTheTagsOfTheChunkAroundTheCaret)
{
    const auto heading = Heading();
    SetText(QStringLiteral("a [[style=\"Old\"]]Hi there[[/style]] b"));
    // Only the caret is placed, with nothing selected. The command has to find the borders of the
    // chunk itself and keep "Hi there" while the old tags give way to the new ones.
    Place(Pos(QStringLiteral("there")));
    ASSERT_TRUE(state.InStyle);
    core.ApplyQuickStyle(heading);
    EXPECT_EQ(area.Text(), QStringLiteral("a [[style=\"Heading\"]]Hi there[[/style]] b"));
}

TEST_F(QuickStylesTest, NoQuickStyleInsideACSSQuickStyle)
{
    const auto heading = Heading();
    const QString text = QStringLiteral("[[CSSQuickStyle name=\"note\" type=\"span\"]]Hi there[[/CSSQuickStyle]]");
    SetText(text);
    Place(Pos(QStringLiteral("there")), 3);
    // InStyle is on in a CSS chunk as well as in a plain one, where the same command swaps the
    // tags. The flag alone therefore does not decide; the kind of chunk does, and here the answer
    // is one beep with text, selection and history untouched.
    ASSERT_TRUE(state.InStyle);
    core.ApplyQuickStyle(heading);
    EXPECT_EQ(area.Text(), text);
    EXPECT_EQ(area.SelStart(), Pos(QStringLiteral("there")));
    EXPECT_EQ(area.SelLength(), 3);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_TRUE(core.history.Undos().isEmpty());
}

// A quick style may lie inside an anchor, never hold one: over a whole anchor (its tag alone
// standing for it, blanks around it left out) the style goes inside; over an anchor and more
// text, or part of one, the writer is told why and nothing changes.
TEST_F(QuickStylesTest, OverAnAnchorTheStyleGoesInsideIt)
{
    const QString anchor = QStringLiteral("[[anchor name=\"top\"]]Top of it[[/anchor]]");
    const QString nested = QStringLiteral("[[anchor name=\"top\"]][[style=\"Heading\"]]Top of it[[/style]][[/anchor]]");
    // Each case is one selection over a text with an anchor. An empty result marks a refusal, so a
    // case that expects an empty text could not be written this way.
    struct Case {
        const char* name;
        QString text;
        QString selected; // the selection, found in the text
        QString result; // the text afterwards; empty: unchanged and told
    };
    const Case cases[] = {
        { "the whole anchor", QStringLiteral("a ") + anchor + QStringLiteral(" b"), anchor,
            QStringLiteral("a ") + nested + QStringLiteral(" b") },
        { "the anchor with the blanks around it", QStringLiteral("a ") + anchor + QStringLiteral(" b"),
            QStringLiteral(" ") + anchor + QStringLiteral(" "), QStringLiteral("a ") + nested + QStringLiteral(" b") },
        { "the anchor's opening tag", QStringLiteral("a ") + anchor + QStringLiteral(" b"),
            QStringLiteral("[[anchor name=\"top\"]]"), QStringLiteral("a ") + nested + QStringLiteral(" b") },
        { "the anchor's text", QStringLiteral("a ") + anchor + QStringLiteral(" b"), QStringLiteral("Top of it"),
            QStringLiteral("a ") + nested + QStringLiteral(" b") },
        { "an anchor already styled",
            QStringLiteral("[[anchor name=\"top\"]][[style=\"Old\"]]Top of it[[/style]][[/anchor]]"),
            QStringLiteral("[[anchor name=\"top\"]][[style=\"Old\"]]Top of it[[/style]][[/anchor]]"), nested },
        { "an anchor and more", QStringLiteral("a ") + anchor + QStringLiteral(" b"), QStringLiteral("a ") + anchor,
            QString() },
        { "part of an anchor", QStringLiteral("a ") + anchor + QStringLiteral(" b"),
            QStringLiteral("of it[[/anchor]] b"), QString() },
        { "two anchors", anchor + QStringLiteral(" [[anchor name=\"end\"]]End[[/anchor]]"),
            anchor + QStringLiteral(" [[anchor name=\"end\"]]End[[/anchor]]"), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto heading = Heading();
        SetText(c.text);
        // The prompts are shared by all cases, so an alert from an earlier refusal would otherwise
        // spoil the check for none.
        prompts.alerts.clear();
        Place(Pos(c.selected), int(c.selected.size()));
        // Read back after Place, so that a refusal is compared with the selection the editor
        // really held.
        const int start = area.SelStart();
        const int length = area.SelLength();
        core.ApplyQuickStyle(heading);
        if (c.result.isEmpty()) {
            EXPECT_EQ(area.Text(), c.text);
            EXPECT_EQ(prompts.alerts,
                QStringList({ QStringLiteral("A quick style cannot hold an anchor. Select the anchor's text, or the "
                                             "whole anchor on its own, and apply the style again.") }));
            EXPECT_EQ(area.SelStart(), start);
            EXPECT_EQ(area.SelLength(), length);
            EXPECT_TRUE(core.history.Undos().isEmpty());
            // The refused cases come after ones that changed the text, so this relies on SetText
            // clearing the dirty flag.
            EXPECT_FALSE(state.pIsDirty);
            continue;
        }
        EXPECT_EQ(area.Text(), c.result);
        EXPECT_TRUE(prompts.alerts.isEmpty());
        // The chunk has the style's looks; the anchor's tags keep theirs.
        const QString chunk = QStringLiteral("[[style=\"Heading\"]]Top of it[[/style]]");
        // For the texts that begin with "a " the chunk starts at 2 + 21 = 23, right behind the
        // anchor's opening tag, and is 19 + 9 + 10 = 38 characters long. These checks must come
        // before the next Select, which moves the selection to the anchor's tag.
        EXPECT_EQ(area.SelStart(), Pos(chunk));
        EXPECT_EQ(area.SelLength(), chunk.size());
        EXPECT_EQ(area.SelStyle().color, Color(0x336699));
        area.Select(Pos(QStringLiteral("[[anchor")), 1);
        EXPECT_EQ(area.SelStyle().color, Color(0));
        EXPECT_FALSE(area.SelStyle().bold);
        ASSERT_EQ(core.history.Undos().size(), 1);
        core.EditUndo();
        EXPECT_EQ(area.Text(), c.text);
    }
}

TEST_F(QuickStylesTest, ACSSQuickStyleOverAnAnchorGoesInsideItToo)
{
    const QString anchor = QStringLiteral("[[anchor name=\"top\"]]Top[[/anchor]]");
    SetText(QStringLiteral("a ") + anchor);
    // Takes in the "a " before the anchor, which makes it an anchor with more text and so a
    // refusal. The second try below selects the anchor exactly.
    Place(0, area.Length());
    core.cssStyles.ApplyCSSQuickStyle(QStringLiteral("note"));
    EXPECT_EQ(prompts.alerts,
        QStringList({ QStringLiteral("A quick style cannot hold an anchor. Select the anchor's text, or the whole "
                                     "anchor on its own, and apply the style again.") }));
    EXPECT_EQ(area.Text(), QStringLiteral("a ") + anchor);

    Place(Pos(anchor), int(anchor.size()));
    core.cssStyles.ApplyCSSQuickStyle(QStringLiteral("note"));
    EXPECT_EQ(area.Text(),
        QStringLiteral("a [[anchor name=\"top\"]][[CSSQuickStyle name=\"note\" type=\"span\"]]Top[[/CSSQuickStyle]]"
                       "[[/anchor]]"));
    // Still the one alert from the first try, so the second raised none.
    EXPECT_EQ(prompts.alerts.size(), 1);
}

TEST_F(QuickStylesTest, RefusalsBeepAndChangeNothing)
{
    auto unnamed = std::make_shared<StyleDef>(QStringLiteral("Geneva"), 10);
    SetText(QStringLiteral("word [[IMAGELINK]]src=a.png; id=\"1\"[[/IMAGELINK]]"));
    // Two characters are selected, so the two refusals that follow are due to the style, first
    // none at all and then one without a name, and not to an empty selection.
    Place(1, 2);
    core.ApplyQuickStyle(nullptr);
    core.ApplyQuickStyle(unnamed);
    Place(Pos(QStringLiteral("src")));
    ASSERT_TRUE(state.InImage);
    core.ApplyStyle(Heading(), false);
    // One beep each for the missing style, the unnamed style and the caret inside an image link.
    EXPECT_EQ(prompts.beeps, 3);
    EXPECT_EQ(area.Text(), QStringLiteral("word [[IMAGELINK]]src=a.png; id=\"1\"[[/IMAGELINK]]"));
    EXPECT_FALSE(lastStyle);
}

TEST_F(QuickStylesTest, DefaultStyleTakesOutTheChunksInsideTheSelectionAndMakesItPlain)
{
    // The selection is searched for in the text, so it has to occur there literally, and its first
    // occurrence has to be the one that is meant.
    struct Case {
        const char* name;
        const char* text;
        const char* selected; // the selection, found in the text
        const char* expected;
    };
    const Case cases[] = {
        { "two chunks", "x [[style=\"A\"]]one[[/style]] and [[style=\"B\"]]two[[/style]] y",
            "[[style=\"A\"]]one[[/style]] and [[style=\"B\"]]two[[/style]]", "x one and two y" },
        { "closing tag outside", "[[style=\"A\"]]one two[[/style]]", "[[style=\"A\"]]one",
            "[[style=\"A\"]]one two[[/style]]" },
        // The inner chunk goes; the outer one, whose closing tag went with it, stays whole
        // rather than taking a closing tag from behind the selection.
        { "nested", "[[style=\"A\"]]a[[style=\"B\"]]b[[/style]]c[[/style]] tail[[/style]]",
            "[[style=\"A\"]]a[[style=\"B\"]]b[[/style]]c[[/style]]", "[[style=\"A\"]]abc[[/style]] tail[[/style]]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(QString::fromUtf8(c.text));
        area.Select(0, area.Length());
        // Everything is made bold first, so that the check for plain text afterwards proves
        // something. The call goes straight to the text area and is not one of the undo steps
        // counted below.
        area.SetSelBold(true);
        const QString selected = QString::fromUtf8(c.selected);
        area.Select(Pos(selected), int(selected.size()));
        // Set by hand so that each case is handled as a selection that does not lie inside a
        // chunk, whatever the case before it left behind.
        state.InStyle = false;
        // The odd spelling also shows that the library finds a name without regard to case.
        core.ApplyQuickStyle(library.GetQuickStyle(QStringLiteral("DEFAULT style")));
        EXPECT_EQ(area.Text(), QString::fromUtf8(c.expected));
        const auto style = area.SelStyle();
        EXPECT_FALSE(style.bold);
        EXPECT_EQ(style.font, state.BaseFont);
        // The default style is not remembered as the last style, unlike an ordinary one.
        EXPECT_FALSE(lastStyle);
        // One step, which Undo takes back whole.
        ASSERT_EQ(core.history.Undos().size(), 1);
        EXPECT_EQ(core.history.Undos().last().Type, QStringLiteral("Text Change"));
        core.EditUndo();
        EXPECT_EQ(area.Text(), QString::fromUtf8(c.text));
    }
}

TEST_F(QuickStylesTest, ANameDifferingOnlyInCaseIsTheDefaultStyle)
{
    // A separate definition that shares only the name with the default style. It must add no tags,
    // which shows that the name decides and not the object.
    auto other = AddStyle(QStringLiteral("default STYLE"), std::make_shared<StyleDef>(QStringLiteral("Geneva"), 10));
    SetText(QStringLiteral("plain words"));
    Place(0, 5);
    core.ApplyQuickStyle(other);
    EXPECT_EQ(area.Text(), QStringLiteral("plain words"));
    EXPECT_TRUE(QuickStyles::IsDefaultStyle(*other));
}

TEST_F(QuickStylesTest, DefaultStyleInsideRawHTMLLeavesATagBeginningBeforeTheSelection)
{
    const QString text = QStringLiteral("<ZOVHTML><b>bold</b></ZOVHTML>");
    SetText(text);
    // The text was set directly, so the sections are parsed here to make the raw HTML known before
    // the command runs.
    core.sections.ParseFieldForZOVTags(true);
    // The 12 characters run from 10 to 21. They begin behind the "<" of the bold tag and end
    // within the closing ZOVHTML tag, so only the closing bold tag lies whole inside. Taking that
    // out alone would leave its opener without a partner, and the text has to stay as it is.
    area.Select(Pos(QStringLiteral("b>bold")), 12); // "b>bold</b></" starts inside "<b>"
    core.ApplyQuickStyle(library.GetQuickStyle(QStringLiteral("Default style")));
    EXPECT_EQ(area.Text(), text);

    // Now the selection is exactly the 3 + 4 + 4 = 11 characters of the bold element, and both of
    // its tags go.
    area.Select(Pos(QStringLiteral("<b>")), 11);
    core.ApplyQuickStyle(library.GetQuickStyle(QStringLiteral("Default style")));
    EXPECT_EQ(area.Text(), QStringLiteral("<ZOVHTML>bold</ZOVHTML>"));
}

TEST_F(QuickStylesTest, InsideRawHTMLAQuickStyleIsASpanWithoutUndoOrLastStyle)
{
    SetText(QStringLiteral("<ZOVHTML>text</ZOVHTML>"));
    core.sections.ParseFieldForZOVTags(true);
    area.Select(Pos(QStringLiteral("text")), 4);
    core.ApplyQuickStyle(Heading());
    // The style's name becomes the class of the span. Its looks have no place in raw HTML source,
    // and neither the history nor the last style takes note of the command.
    EXPECT_EQ(area.Text(), QStringLiteral("<ZOVHTML><span class=\"Heading\">text</span></ZOVHTML>"));
    EXPECT_TRUE(core.history.Undos().isEmpty());
    EXPECT_FALSE(lastStyle);
}

TEST_F(QuickStylesTest, GetTextFromStyleChunk)
{
    // The opening tag and the first closing tag are cut out, and whatever stands behind the
    // closing tag is kept. Tags match in either case and in both the plain and the CSS form.
    const std::pair<const char*, const char*> cases[] = {
        { "[[style=\"Heading\"]]Hello[[/style]]", "Hello" },
        { "[[CSSQuickStyle name=\"n\" type=\"span\"]]Hello[[/CSSQuickStyle]]", "Hello" },
        { "[[style=\"A\"]]Hello[[/style]] behind", "Hello behind" },
        // Only the first closing tag goes.
        { "[[style=\"A\"]]x[[/style]]y[[/style]]", "xy[[/style]]" },
        { "[[STYLE=\"A\"]]x[[/STYLE]]", "x" },
    };
    for (const auto& [chunk, inner] : cases)
        EXPECT_EQ(QuickStyles::GetTextFromStyleChunk(QString::fromUtf8(chunk)), QString::fromUtf8(inner)) << chunk;
}

TEST_F(QuickStylesTest, ReapplyNeedsASelection)
{
    lastStyle = Heading();
    SetText(QStringLiteral("one two"));
    Place(4);
    // The command returns true even when all it does is beep, so the result does not tell whether
    // a style was applied.
    EXPECT_TRUE(core.EditReapplyLastQuickStyle());
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(area.Text(), QStringLiteral("one two"));
    Place(4, 3);
    core.EditReapplyLastQuickStyle();
    EXPECT_EQ(area.Text(), QStringLiteral("one [[style=\"Heading\"]]two[[/style]]"));
}

TEST_F(QuickStylesTest, RemovingTheStyleAroundTheCaret)
{
    SetText(QStringLiteral("a [[style=\"Heading\"]]Hi[[/style]] b"));
    area.Select(0, area.Length());
    area.SetSelBold(true);
    // One character into "Hi", so the caret is clearly between the tags and not on the border of
    // one.
    Place(Pos(QStringLiteral("Hi")) + 1);
    ASSERT_TRUE(state.InStyle);
    core.RemoveQuickStyleFromTextSelection();
    EXPECT_EQ(area.Text(), QStringLiteral("a Hi b"));
    // Without the tags "Hi" stands at 2. The whole text was bold before, so losing it is the work
    // of the removal.
    area.Select(2, 2);
    EXPECT_FALSE(area.SelStyle().bold) << "the freed text is plain";
    EXPECT_TRUE(state.pIsDirty);

    SetText(QStringLiteral("no style"));
    Place(3);
    core.RemoveQuickStyleFromTextSelection();
    // The count is for the whole test, so it also shows that the successful removal above did not
    // beep.
    EXPECT_EQ(prompts.beeps, 1);
}

TEST_F(QuickStylesTest, PlainRecordsStyleChangeFirstEitherWay)
{
    SetText(QStringLiteral("a [[style=\"Heading\"]]Hi[[/style]] b"));
    Place(Pos(QStringLiteral("Hi")) + 1);
    // With the caret in a chunk, Plain removes the chunk, and the entry in the history is a style
    // change that one undo takes back.
    EXPECT_TRUE(core.StylePlain());
    EXPECT_EQ(area.Text(), QStringLiteral("a Hi b"));
    ASSERT_EQ(core.history.Undos().size(), 1);
    EXPECT_EQ(core.history.Undos().last().Type, QStringLiteral("Style Change"));
    core.EditUndo();
    EXPECT_EQ(area.Text(), QStringLiteral("a [[style=\"Heading\"]]Hi[[/style]] b"));

    // Elsewhere Plain gives "Default style", made first when the library lacks it.
    LibraryStore empty;
    // From here on the core looks styles up in the empty library, so the default style that Plain
    // needs has to be created there.
    core.SetLibrary(&empty, &lastStyle);
    SetText(QStringLiteral("some words"));
    Place(0, 4);
    area.SetSelItalic(true);
    core.StylePlain();
    EXPECT_FALSE(area.SelStyle().italic);
    EXPECT_TRUE(empty.GetQuickStyle(QStringLiteral("Default style")));
    // The italic was set on the text area directly, so the one step is Plain's own.
    EXPECT_EQ(core.history.Undos().size(), 1);
}

TEST_F(QuickStylesTest, AStyledGlossaryEntryTakesTheLooksOnly)
{
    SetText(QStringLiteral("abc"));
    area.Select(0, 3);
    core.ApplyStyleDef(*Heading());
    EXPECT_EQ(area.Text(), QStringLiteral("abc"));
    EXPECT_EQ(area.SelStyle().font, QStringLiteral("Geneva"));
}

// The submenu of the contextual menu.
struct MenuTexts {
    QStringList texts;
    QStringList tags;
};
// Reads the submenu of the last item, where the quick styles are added. A menu without items, or
// whose last item has no submenu, gives empty lists. The test for emptiness has to come first,
// because back() may not be called on an empty container.
MenuTexts Submenu(const HCMenu& menu)
{
    MenuTexts out;
    if (menu.Items.empty() || !menu.Items.back()->HierMenu)
        return out;
    for (const auto& item : menu.Items.back()->HierMenu->Items) {
        out.texts.append(item->Text);
        out.tags.append(item->UserData.toString());
    }
    return out;
}

TEST_F(QuickStylesTest, QuickStyleMenuListsStylesThenDefinitionsSorted)
{
    Heading();
    AddStyle(QStringLiteral("aside"), std::make_shared<StyleDef>(QStringLiteral("Geneva"), 10));
    AddCSS(QStringLiteral("zeta"));
    // The second argument marks the definition as built in, which matters only when the menu is
    // asked to hide those.
    AddCSS(QStringLiteral("Alpha"), true);
    HCMenu menu;
    QuickStyleMenu::HandleCCMenuQuickStyleItems(menu, library, false, QString(), false);
    ASSERT_EQ(menu.Items.size(), 1u);
    EXPECT_EQ(menu.Items.front()->Text, QStringLiteral("QuickStyles"));
    EXPECT_EQ(menu.Items.front()->HierMenu->FontSize, 11);
    const auto sub = Submenu(menu);
    // Styles come first and CSS definitions after the separator, each group sorted without regard
    // to case: "aside" stands before "Default style", where a plain comparison would put the
    // capital first. The default style is there without being added by this test.
    EXPECT_EQ(sub.texts,
        QStringList({ QStringLiteral("aside"), QStringLiteral("Default style"), QStringLiteral("Heading"),
            QStringLiteral("-"), QStringLiteral("Alpha"), QStringLiteral("zeta") }));
    EXPECT_EQ(sub.tags.first(), QStringLiteral("QuickStyle"));
    EXPECT_EQ(sub.tags.last(), QStringLiteral("CSSQuickStyle"));
}

TEST_F(QuickStylesTest, QuickStyleMenuRemoveItemAndHiddenBuiltIns)
{
    AddCSS(QStringLiteral("builtin"), true);
    AddCSS(QStringLiteral("mine"));
    struct Case {
        bool inStyle;
        // The text selected in the editor. A closing tag in it is enough to bring up the remove
        // item even when inStyle is off, as the last case shows.
        const char* selected;
        bool hide;
        QStringList expected;
    };
    const Case cases[] = {
        { false, "", false,
            { QStringLiteral("Default style"), QStringLiteral("-"), QStringLiteral("builtin"),
                QStringLiteral("mine") } },
        { false, "", true, { QStringLiteral("Default style"), QStringLiteral("-"), QStringLiteral("mine") } },
        { true, "", true,
            { QStringLiteral("Remove Quick Style"), QStringLiteral("Default style"), QStringLiteral("-"),
                QStringLiteral("mine") } },
        { false, "x[[/CSSQuickStyle]]", true,
            { QStringLiteral("Remove Quick Style"), QStringLiteral("Default style"), QStringLiteral("-"),
                QStringLiteral("mine") } },
    };
    // Each case gets a new menu, so the submenu that is read belongs to that case alone, while the
    // two definitions in the library serve all of them.
    for (const Case& c : cases) {
        HCMenu menu;
        QuickStyleMenu::HandleCCMenuQuickStyleItems(menu, library, c.inStyle, QString::fromUtf8(c.selected), c.hide);
        EXPECT_EQ(Submenu(menu).texts, c.expected) << c.inStyle << c.selected << c.hide;
    }
}

} // namespace
