// The page editor's translation tags: adding, removing, numbering, colouring, generating and
// clearing them, headless over a document and through a page editor's menu commands.

#include "EditorCoreFixture.h"
#include "TestText.h"

#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "windows/editor/LinkRuns.h"
#include "windows/editor/TextWin.h"

#include "FixtureBook.h"
#include "TestSupport.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The colour the tests expect on a tag while colourPreference is left empty;
// ColoursCompletePairsAndKeepsTheSelection sets a preference and expects that colour instead.
const Color kTagColour(0xEDC89C);

// Runs the tag commands on a bare document, with no window. A test sets text and looks through
// f.area, calls a command on tags, then reads back the text, the selection, the prompts and the
// state flags.
class EditorTranslationTagsTest : public ::testing::Test {
protected:
    EditorCoreFixture f;
    // A reference into f, so f has to be declared first: members are built in the order they are
    // declared.
    EditorTranslationTags& tags = f.core.translation;

    void SetUp() override
    {
        // The lambda reads the member each time it is called, so a test can set colourPreference
        // after SetUp has run and the next colouring picks it up.
        tags.tagColorText = [this] { return colourPreference; };
    }

    // Selects the given text where it occurs, counting occurrences from 0. The length is counted
    // in bytes, so the text must be plain ASCII for it to match the length in the document.
    void Select(const char* text, int occurrence = 0)
    {
        int at = -1;
        // Starting from -1 makes the first search begin at 0; each further round begins one
        // character past the last hit.
        for (int i = 0; i <= occurrence; ++i)
            at = int(f.area.Text().indexOf(S(text), at + 1));
        // A fatal assertion in a helper returns from the helper only. The test is marked as
        // failed, but its body carries on with the selection it had.
        ASSERT_GE(at, 0) << text;
        f.area.Select(at, int(qstrlen(text)));
    }
    // Reads the look of one character by selecting it, so the selection is lost. Check SelStart
    // and SelLength before the first call.
    StyledTextFormat::CharStyle LookAt(int position)
    {
        f.area.Select(position, 1);
        return f.area.SelStyle();
    }

    QString colourPreference;
};

// Follows one pair from adding to undo: the text, the caret, the dirty flag, the counter, the
// looks and the menu name.
TEST_F(EditorTranslationTagsTest, AddWrapsTheSelectionInTheNextPair)
{
    f.SetText(S("Say Hello now"));
    Select("Hello");
    f.area.SetSelBold(true);
    tags.AddTranslationTag();
    EXPECT_EQ(f.area.Text(), S("Say [[str-1]]Hello[[/str-1]] now"));
    // The caret ends up empty, just behind the closing tag: 4 characters of "Say ", 9 of opening
    // tag, 5 of "Hello" and 10 of closing tag put it at 28.
    EXPECT_EQ(f.area.SelStart(), f.Pos(S(" now")));
    EXPECT_EQ(f.area.SelLength(), 0);
    EXPECT_TRUE(f.state.pIsDirty);
    EXPECT_EQ(tags.LastTranslationID, 1);
    // The tags in the page's plain look in the tag colour, the word as it was.
    const auto open = LookAt(f.Pos(S("[[str-1]]")));
    // The selection was bold, so this shows that the opening tag does not pick up the look of the
    // text it wraps.
    EXPECT_FALSE(open.bold);
    EXPECT_EQ(open.color, kTagColour);
    // Sizes are set in points and read back in half points, hence the factor of two.
    EXPECT_EQ(open.halfPoints, f.state.BaseSize * 2);
    const auto word = LookAt(f.Pos(S("Hello")));
    EXPECT_TRUE(word.bold);
    EXPECT_EQ(word.color, Color());
    // The closing tag is ten characters long, so offset 9 is its last bracket: the colour reaches
    // the very end of the tag.
    EXPECT_EQ(LookAt(f.Pos(S("[[/str-1]]")) + 9).color, kTagColour);

    EXPECT_EQ(f.core.history.UndoMenuText(), S("Undo Add Translation Tag"));
    // One undo takes out both tags, so the pair is recorded as a single step.
    f.core.EditUndo();
    EXPECT_EQ(f.area.Text(), S("Say Hello now"));
}

// Wrapping never retypes the selection: a bold line stays bold and the plain sentence after it
// plain, an italic word italic, and a link run keeps its look and text, so its record holds.
// A key typed right after a tag takes the look of the text beside the tags, before them when
// the paragraph has text there, else after them, else the plain look; never the tag colour.
TEST_F(EditorTranslationTagsTest, TextTypedAfterATagTakesTheLookBesideIt)
{
    // Two colours tell the candidates apart: blue marks the text whose look the typed key should
    // take, red a neighbour that should lose. Only the empty pair, with nothing before it, expects
    // red.
    const Color blue(0x336699);
    const Color red(0x993333);
    struct Case {
        const char* name;
        const char* text;
        const char* coloured; // given blue
        const char* reddened; // given red
        int caret;
        Color expected;
    };
    // The carets are offsets into the text. In the first case 4 + 9 + 5 + 10 = 28 is the end of
    // the text; in the second 9 + 2 + 10 = 21 lies between the closing tag and " there". In the
    // "Intro" case 6 + 9 = 15 follows an opening tag that starts its paragraph, so the red text of
    // the paragraph before must not count.
    const Case cases[] = {
        { "after the closing tag", "Say [[str-1]]Hello[[/str-1]]", "Hello", "Say", 28, blue },
        { "between a tag and text", "[[str-1]]Hi[[/str-1]] there", "Hi", " there", 21, blue },
        { "after the opening tag", "[[str-1]]Word[[/str-1]]", "Word", "", 9, blue },
        { "after an empty pair", "[[str-1]][[/str-1]] tail", "", " tail", 19, red },
        { "a paragraph's first text", "Intro\r[[str-1]]Word[[/str-1]]", "Word", "Intro", 15, blue },
        { "nothing beside", "[[str-1]][[/str-1]]", "", "", 19, Color(0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.SetText(QString::fromLatin1(c.text));
        for (const auto& [part, colour] : { std::pair { c.coloured, blue }, std::pair { c.reddened, red } }) {
            // An empty part means the case has no text for that colour, and Select would have
            // nothing to look for.
            if (qstrlen(part) == 0)
                continue;
            Select(part);
            f.area.SetSelTextColor(colour);
        }
        // Colours the tags first; otherwise a key that wrongly took the tag colour could not be
        // noticed.
        tags.ParseFieldForTranslationTags();
        f.area.Select(c.caret, 0);
        for (const QString& key : { QStringLiteral("z"), QStringLiteral("\r") }) {
            // KeyDown returns false when it leaves the key to the text area, so the test inserts
            // the character itself, as the area would. The look has to be settled before that
            // insertion.
            ASSERT_FALSE(f.core.KeyDown(key, false));
            f.area.SetSelText(key);
        }
        // The "z" now stands at the caret offset and the paragraph end one further on, so the two
        // checks cover one key each.
        EXPECT_EQ(LookAt(c.caret).color, c.expected);
        EXPECT_EQ(LookAt(c.caret + 1).color, c.expected) << "the new paragraph too";
    }

    // Typed over a selection made backwards to right after a tag: the selection's look.
    f.SetText(QStringLiteral("[[str-1]]Hi[[/str-1]]world"));
    Select("world");
    f.area.SetSelTextColor(blue);
    tags.ParseFieldForTranslationTags();
    // A negative length selects backwards: the anchor is at 26, the end of the text, and the caret
    // at 21, right behind the closing tag. That is the spot where an empty selection would take
    // the look of "Hi", which has no blue.
    f.area.Select(f.area.Length(), -5);
    ASSERT_FALSE(f.core.KeyDown(QStringLiteral("z"), false));
    f.area.SetSelText(QStringLiteral("z"));
    EXPECT_EQ(f.area.Text(), QStringLiteral("[[str-1]]Hi[[/str-1]]z"));
    EXPECT_EQ(LookAt(21).color, blue);
}

// Wraps two paragraphs holding bold, plain, link and italic runs in a single pair, and checks that
// no run takes over the look of another.
TEST_F(EditorTranslationTagsTest, AddKeepsEveryRunOfTheSelectionAsItWas)
{
    f.SetText(S("Bold line\rSee Organizing Templates. Really."));
    f.area.Select(0, 9);
    f.area.SetSelBold(true);
    Select("Organizing Templates");
    f.area.SetSelBold(true);
    f.area.SetSelUnderline(true);
    f.area.SetSelTextColor(LinkRuns::kLinkColor);
    Select("Really");
    f.area.SetSelItalic(true);
    // The link needs its record as well as its look, because the parse further down compares the
    // run in the text with this dictionary.
    f.state.PageLinks = LinkDict();
    f.state.PageLinks->SetValue(
        S("Organizing Templates"), LinkRef(S("12"), S("Organizing Templates"), 0, 0, QString(), false));

    f.area.Select(0, f.area.Length());
    tags.AddTranslationTag();
    EXPECT_EQ(f.area.Text(), S("[[str-1]]Bold line\rSee Organizing Templates. Really.[[/str-1]]"));
    EXPECT_TRUE(LookAt(f.Pos(S("Bold"))).bold);
    EXPECT_FALSE(LookAt(f.Pos(S("See"))).bold);
    EXPECT_FALSE(LookAt(f.Pos(S("See"))).italic);
    EXPECT_TRUE(LookAt(f.Pos(S("Really"))).italic);
    const auto link = LookAt(f.Pos(S("Templates")));
    EXPECT_EQ(link.color, LinkRuns::kLinkColor);
    EXPECT_TRUE(link.bold && link.underline);
    EXPECT_EQ(LookAt(f.Pos(S("[[/str-1]]"))).color, kTagColour);
    EXPECT_FALSE(LookAt(f.Pos(S("[[/str-1]]"))).italic);

    // Parsing after the wrap shows that the link run was neither split nor joined with other text:
    // it is found once, under its full text, and no bad link is listed.
    f.core.links.ParseFieldForLinks(0);
    ASSERT_EQ(f.state.LinkDetectArr.size(), 1);
    EXPECT_EQ(f.state.LinkDetectArr.first().LinkText, S("Organizing Templates"));
    EXPECT_TRUE(f.state.badLinks.isEmpty());

    f.core.EditUndo();
    EXPECT_EQ(f.area.Text(), S("Bold line\rSee Organizing Templates. Really."));
}

// An empty selection only beeps, while a selection inside a pair gets the alert. Neither changes
// the text.
TEST_F(EditorTranslationTagsTest, AddRefusesEmptyAndNestedSelections)
{
    f.SetText(S("[[str-1]]One two[[/str-1]]"));
    f.area.Select(3, 0);
    tags.AddTranslationTag();
    EXPECT_EQ(f.prompts.beeps, 1);
    Select("two");
    tags.AddTranslationTag();
    EXPECT_EQ(f.prompts.alerts, QStringList { S("Adding nested translation tags is not allowed.") });
    EXPECT_EQ(f.area.Text(), S("[[str-1]]One two[[/str-1]]"));
    // From the tag's second character on, a selection is not inside the pair.
    f.area.Select(1, 5);
    tags.AddTranslationTag();
    EXPECT_EQ(f.prompts.alerts.size(), 1);
}

// The counter only climbs while tags are added and removed, so a number is not used for a second
// text; clearing all tags is what sets it back to 0.
TEST_F(EditorTranslationTagsTest, NumbersFollowTheHighestNumberEverSeen)
{
    // The leading "2024]]" has a number and closing brackets but no opening part, so it must not
    // count as a tag. The highest number is 7, and the next pair gets 8.
    f.SetText(S("2024]] a [[str-7]]x[[/str-7]] b"));
    tags.ParseFieldForTranslationIDs();
    EXPECT_EQ(tags.LastTranslationID, 7);
    Select("b");
    tags.AddTranslationTag();
    EXPECT_TRUE(f.area.Text().endsWith(S("[[str-8]]b[[/str-8]]")));
    // Removing a pair does not give its number out again.
    f.area.Select(f.Pos(S("[[str-8]]")), 9);
    tags.RemoveTranslationTag();
    Select("a");
    tags.AddTranslationTag();
    EXPECT_TRUE(f.area.Text().contains(S("[[str-9]]a[[/str-9]]"))) << f.area.Text().toStdString();
    // With true the tags are only stripped; with false, as in AutoGenerateReplacesHandMadeTags,
    // new ones are made as well.
    tags.ApplyAutoTranslationTags(true);
    EXPECT_EQ(tags.LastTranslationID, 0);
    EXPECT_FALSE(f.area.Text().contains(S("[[str-")));
}

// Either tag of a pair can be selected to remove both. state.Ignore must be false again after a
// removal and after a refusal alike.
TEST_F(EditorTranslationTagsTest, RemoveTakesTheSelectedTagsPair)
{
    for (const char* selected : { "[[str-3]]", "[[/str-3]]" }) {
        f.SetText(S("a [[str-3]]run[[/str-3]] b"));
        Select(selected);
        tags.RemoveTranslationTag();
        EXPECT_EQ(f.area.Text(), S("a run b")) << selected;
        EXPECT_TRUE(f.state.pIsDirty);
        EXPECT_FALSE(f.state.Ignore);
    }
    // The third opening tag has no closing partner, so there is no pair to take. The command beeps
    // once and leaves the text alone, the complete pairs before it included.
    f.SetText(S("[[str-1]]a[[/str-1]] [[str-2]]b[[/str-2]] [[str-3]]c"));
    Select("[[str-3]]");
    tags.RemoveTranslationTag();
    EXPECT_EQ(f.prompts.beeps, 1);
    EXPECT_EQ(f.area.Text(), S("[[str-1]]a[[/str-1]] [[str-2]]b[[/str-2]] [[str-3]]c"));
    EXPECT_FALSE(f.state.Ignore);
}

// The preference is a hex RGB string without a leading sign. The text ends in an unfinished
// opening tag, which the parse has to get past.
TEST_F(EditorTranslationTagsTest, ColoursCompletePairsAndKeepsTheSelection)
{
    colourPreference = S("FF0000");
    f.SetText(S("[[str-1]]a[[/str-1]] b [[str-"));
    // Offsets 10 to 19 are the closing tag, so this selection lies inside text that is about to be
    // recoloured. It must come back exactly as it was.
    f.area.Select(12, 2);
    tags.ParseFieldForTranslationTags();
    EXPECT_EQ(f.area.SelStart(), 12);
    EXPECT_EQ(f.area.SelLength(), 2);
    EXPECT_EQ(LookAt(0).color, Color(0xFF0000));
    EXPECT_EQ(LookAt(f.Pos(S("[[/str-1]]")) + 9).color, Color(0xFF0000));
    EXPECT_EQ(LookAt(f.Pos(S("a"))).color, Color());
}

// Existing tags are stripped first, then each paragraph is wrapped whole. The pair around "three"
// alone becomes one around "Two three", and numbering restarts at 1, so the counter falls from 9
// to 2.
TEST_F(EditorTranslationTagsTest, AutoGenerateReplacesHandMadeTags)
{
    f.SetText(S("[[str-5]]One[[/str-5]]\rTwo [[str-9]]three[[/str-9]]"));
    tags.LastTranslationID = 9;
    tags.ApplyAutoTranslationTags(false);
    EXPECT_EQ(f.area.Text(), S("[[str-1]]One[[/str-1]]\r[[str-2]]Two three[[/str-2]]"));
    EXPECT_EQ(tags.LastTranslationID, 2);
    EXPECT_EQ(LookAt(0).color, kTagColour);
}

// The page editor window, its commands run by name.
class TextWinTranslationTagsTest : public ::testing::Test {
protected:
    // Builds a book with one page on disk and opens the page in an editor window. The book, the
    // row, the page file and the tree have to exist before the window is made. A fatal failure
    // here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Preferences::Load(dir.filePath(S("prefs.ini")));
        const QString src = dir.filePath(S("Source"));
        ASSERT_TRUE(QDir().mkpath(src));
        // Set before the book is opened, so that questions asked through the model reach the
        // recording prompts.
        model.prompts = &prompts;
        book = std::make_shared<BookSettings>(dir.filePath(S("Guide.zo5i")));
        FixtureBook::Apply(*book,
            { .src = src,
                .dest = dir.filePath(S("Output")),
                .dbFile = QDir(src).filePath(S("Guide.zodb")),
                .title = S("Guide"),
                .target = S("Web Browser"),
                .font = S("Helvetica") });
        // The helper's own fatal assertions would return only from the helper; the macro makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(FixtureBook::OpenWithIndex(*book, model, S("Home")));
        // The id 100001 ties the row, the page content, the page file and the RefDict lookup
        // together, so it has to be the same in all of them.
        ASSERT_NO_FATAL_FAILURE(FixtureBook::SaveRows(*book, { { 100001, 1, "Intro", false } }));
        // In RTF the space after \par only ends the control word. The area therefore shows "Hello
        // world", a paragraph end and the tag, with no space before it.
        const QString body = S("Hello world\\par [[str-4]]Old[[/str-4]]");
        // The size \fs24 is in half points, so 12 points. The brace appended after the body closes
        // the group opened by the header.
        const QString rtf = S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0"
                              "\\blue0;}\\uc0 \\ql\\f0\\cf0\\fs24 ")
            + body + u'}';
        auto doc = PageDocument::Build(FixtureBook::PageContent(100001, body, rtf));
        ASSERT_TRUE(doc);
        ASSERT_TRUE(PageDocument::Write(FixtureBook::PageFile(src, 100001), doc.get()));
        model.CurrentBook = book;
        model.SourceFolder = src;
        ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, model, S("Home"), root));
        TextWinHosts services;
        services.model = &model;
        services.prompts = &prompts;
        services.clips = &clips;
        editor = new TextWin(model.RefDict.Value(100001), book, services);
        ASSERT_NE(editor->EditorWidget(), nullptr);
        ASSERT_TRUE(editor->init());
    }
    // The window holds pointers to the model, the prompts and the clips, so it must go before
    // those members do. If the window has already been deleted, the QPointer is null and the
    // delete does nothing. The preferences are then loaded anew, away from the temporary folder.
    void TearDown() override
    {
        delete editor;
        Preferences::Load();
    }
    // Goes through the menu handlers by command name, so the names themselves are under test too.
    bool Run(const QString& name) { return editor->MenuHandlers()->Run(name, -1); }
    EditorTextArea& Area() { return editor->Core().context.area; }

    // Declared first and therefore destroyed last, after the members that use files in the folder.
    QTemporaryDir dir;
    TestPrompts prompts;
    ModelContext model;
    std::shared_ptr<BookSettings> book;
    FolderRefPtr root;
    PageClips clips;
    QPointer<TextWin> editor;
};

// Runs add, undo, generate and clear in a row on one page. Colouring the tags on load must not
// make the page dirty.
TEST_F(TextWinTranslationTagsTest, CommandsByName)
{
    // The loaded page's tags are coloured and counted.
    EXPECT_EQ(editor->Core().translation.LastTranslationID, 4);
    EXPECT_FALSE(editor->IsDirty());
    // The new pair comes before the old one in the text and still gets 5: the number follows the
    // highest one seen, not the position.
    Area().Select(0, 5);
    ASSERT_TRUE(Run(S("TranslationTagsAddTranslationTag")));
    EXPECT_EQ(Area().Text(), S("[[str-5]]Hello[[/str-5]] world\r[[str-4]]Old[[/str-4]]"));
    EXPECT_TRUE(editor->IsDirty());
    ASSERT_TRUE(editor->Core().EditUndo());
    EXPECT_EQ(Area().Text(), S("Hello world\r[[str-4]]Old[[/str-4]]"));

    ASSERT_TRUE(Run(S("TranslationTagsAutoGenerateTags")));
    EXPECT_EQ(Area().Text(), S("[[str-1]]Hello world[[/str-1]]\r[[str-2]]Old[[/str-2]]"));
    ASSERT_TRUE(Run(S("TranslationTagsClearAllTags")));
    EXPECT_EQ(Area().Text(), S("Hello world\rOld"));
    EXPECT_EQ(editor->Core().translation.LastTranslationID, 0);
}

// Both commands must make the page dirty, ask before closing, and undo in one step under their own
// name.
TEST_F(TextWinTranslationTagsTest, GeneratingAndClearingAreChangesThatCanBeUndone)
{
    struct Case {
        const char* command;
        const char* text;
        const char* undoName;
    };
    const Case cases[] = {
        { "TranslationTagsAutoGenerateTags", "[[str-1]]Hello world[[/str-1]]\r[[str-2]]Old[[/str-2]]",
            "Undo Auto-Generate Tags" },
        { "TranslationTagsClearAllTags", "Hello world\rOld", "Undo Clear All Tags" },
    };
    const QString loaded = S("Hello world\r[[str-4]]Old[[/str-4]]");
    for (const Case& c : cases) {
        ASSERT_FALSE(editor->IsDirty()) << c.command;
        ASSERT_TRUE(Run(S(c.command)));
        EXPECT_EQ(Area().Text(), S(c.text));
        EXPECT_TRUE(editor->IsDirty()) << c.command;
        // Closing asks about the change; the standing answer is Cancel, so the page stays.
        EXPECT_FALSE(editor->close());
        EXPECT_EQ(prompts.saveQuestions.size(), 1) << c.command;
        // Emptied so that the next case can again expect exactly one question.
        prompts.saveQuestions.clear();
        EXPECT_EQ(editor->Core().history.UndoMenuText(), S(c.undoName));
        ASSERT_TRUE(editor->Core().EditUndo());
        EXPECT_EQ(Area().Text(), loaded) << c.command;
        // The tag the undo gave back keeps its number: the next pair is 5, never a second 4.
        Area().Select(0, 5);
        ASSERT_TRUE(Run(S("TranslationTagsAddTranslationTag")));
        EXPECT_TRUE(Area().Text().startsWith(S("[[str-5]]Hello[[/str-5]]"))) << Area().Text().toStdString();
        ASSERT_TRUE(editor->Core().EditUndo());
        // Sets the flag back by hand, since each case starts by asserting a clean page.
        editor->IsDirty(false);
    }
    // Clearing a page with no tags changes nothing, so nothing is to be saved.
    ASSERT_TRUE(Run(S("TranslationTagsClearAllTags")));
    editor->IsDirty(false);
    ASSERT_TRUE(Run(S("TranslationTagsClearAllTags")));
    EXPECT_FALSE(editor->IsDirty());
}

} // namespace
