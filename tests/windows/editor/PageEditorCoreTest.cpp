/*
 * Drives the page editor's core without a window and checks what it does to the text, caret, undo
 * history and menu state. Most tests share one fixture: a key goes to KeyDown first and reaches
 * the text area only if the core leaves it, glossary entries come from a map, and time is a number
 * the test moves on. Nothing in that fixture reports selection changes, so a test calls
 * ef_SelChange itself or sets the flag it needs. The remaining tests build their own text area,
 * one of them over a QTextEdit wired to do that reporting.
 */
#include "TestPrompts.h"

#include "model/StyleDef.h"
#include "rtf/RTFField.h"
#include "windows/editor/DocumentTextArea.h"
#include "windows/editor/PageEditorCore.h"
#include "windows/editor/TextEditTextArea.h"

#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Members are built in the order they are declared, so the document, area, prompts, strips and
// clips have to stand before core, which is constructed from them.
class PageEditorCoreTest : public ::testing::Test {
protected:
    QTextDocument document;
    DocumentTextArea area { &document };
    TestPrompts prompts;
    EditorStrips strips;
    PageClips clips;
    qint64 now = 1000;
    PageEditorCore core { area, prompts, strips, clips, [this] { return now; } };
    // A std::map keeps its nodes in place, so the pointers the lookup hands out stay valid when
    // entries are added.
    std::map<QString, GlossaryEntry> glossary;
    int applied = 0;

    PageEditorCoreTest()
    {
        glossary.emplace(QStringLiteral("abc"), GlossaryEntry(QStringLiteral("abc"), QStringLiteral("Alphabet")));
        glossary.emplace(QStringLiteral("x"), GlossaryEntry(QStringLiteral("x"), QStringLiteral("XX")));
        GlossaryEntry styled(QStringLiteral("qs"), QStringLiteral("Quick"));
        styled.Style = std::make_shared<StyleDef>(QStringLiteral("Geneva"), 14);
        glossary.emplace(QStringLiteral("qs"), styled);
        core.init([this](const QString& key) -> const GlossaryEntry* {
            const auto it = glossary.find(key);
            return it == glossary.end() ? nullptr : &it->second;
        });
        // The check sits inside the callback because the inserted text is selected only during the
        // call; afterwards a bare caret stands behind it.
        core.ApplyStyleDef = [this](const StyleDef&) {
            ++applied;
            EXPECT_EQ(area.SelText(), QStringLiteral("Quick")) << "the inserted text is selected";
        };
    }

    // Types the keys as the window does: the core first, then the text when not consumed.
    void Type(const QString& keys)
    {
        // A consumed key must not be inserted as well, or "abc" would end as "Alphabetc".
        for (const QChar ch : keys) {
            now += 5;
            if (!core.KeyDown(QString(ch), false))
                area.SetSelText(QString(ch));
        }
    }
    void SetText(const QString& text, int caret)
    {
        document.setPlainText(text);
        area.Select(caret, 0);
    }
};

// The third letter completes the key and is consumed while the whole word is replaced. The caret
// ends behind the expansion: 4 characters of "say " plus 8 of "Alphabet" make 12.
TEST_F(PageEditorCoreTest, GlossaryExpandsOnTheLastLetter)
{
    SetText(QStringLiteral("say "), 4);
    Type(QStringLiteral("abc"));
    EXPECT_EQ(area.Text(), QStringLiteral("say Alphabet"));
    EXPECT_EQ(area.SelStart(), 12);
    EXPECT_EQ(area.SelLength(), 0);
}

TEST_F(PageEditorCoreTest, GlossaryWordBoundaries)
{
    struct Case {
        const char* text;
        int caret;
        const char* key;
        const char* expected;
    };
    // Each row types one key at the caret. With "ab" and the caret at 1, plain insertion would
    // read "acb"; the lookup joins the key to the end of the surrounding word instead, finds "abc"
    // and replaces all of it. A return is swallowed just like the blank.
    const Case cases[] = {
        { "say ab", 6, "c", "say Alphabet" },
        { "say abc", 7, " ", "say Alphabet" }, // a typed blank drops out and is not typed
        { "say abc", 7, "\r", "say Alphabet" }, { "say ab]", 6, "c", "say Alphabet]" }, // a bracket ends the word
        { "[ab", 3, "c", "[abc" }, // "[" is part of the word: "[abc" is no abbreviation
        { "ab", 1, "c", "Alphabet" }, // inside a word: the whole word plus the key
        { "say ", 4, "x", "say XX" }, // one letter after a blank
    };
    for (const Case& c : cases) {
        SetText(QString::fromUtf8(c.text), c.caret);
        Type(QString::fromUtf8(c.key));
        EXPECT_EQ(area.Text(), QString::fromUtf8(c.expected)) << c.text << " + " << c.key;
    }
}

// The order matters: insert, select the new text, apply the style once, then collapse to its end
// at 2 + 5 = 7.
TEST_F(PageEditorCoreTest, StyledEntryGetsItsStyleOnTheInsertedText)
{
    SetText(QStringLiteral("a q"), 3);
    Type(QStringLiteral("s"));
    EXPECT_EQ(area.Text(), QStringLiteral("a Quick"));
    ASSERT_EQ(applied, 1);
    EXPECT_EQ(area.SelStart(), 7);
    EXPECT_EQ(area.SelLength(), 0);
}

// A picture tag shows bold; text typed or expanded beside it takes the look of the text around,
// never the tag's: before a tag that starts a paragraph, and right after a tag.
TEST_F(PageEditorCoreTest, TextPutBesideAPictureTagTakesTheLookAroundIt)
{
    const QString tag = QStringLiteral("[[IMAGELINK]]src=kw.png; id=\"1\"[[/IMAGELINK]]");
    struct Case {
        const char* name;
        QString text;
        int caret;
        const char* keys;
        QString expected;
        bool italic; // the look of the text around
    };
    // "Intro\r" is 6 characters long, so caret 6 is directly before the tag in the second
    // paragraph. Only the last row sets italic: text that took the tag's look there would come out
    // bold and upright, failing both checks.
    const Case cases[] = {
        { "before a tag at the page's start", tag + QStringLiteral(" after"), 0, "abc",
            QStringLiteral("Alphabet") + tag + QStringLiteral(" after"), false },
        { "before a tag at a paragraph's start", QStringLiteral("Intro\r") + tag, 6, "abc",
            QStringLiteral("Intro\rAlphabet") + tag, false },
        { "a one-letter entry before a tag", QStringLiteral("Intro\r") + tag, 6, "x", QStringLiteral("Intro\rXX") + tag,
            false },
        { "plain typing before a tag", tag, 0, "kw", QStringLiteral("kw") + tag, false },
        { "right after a tag", QStringLiteral("See ") + tag, 4 + int(tag.size()), "kw",
            QStringLiteral("See ") + tag + QStringLiteral("kw"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text, 0);
        const int at = int(c.text.indexOf(tag));
        // The surrounding look goes on everything first, then the tag's own look overrides it on
        // the tag alone. In the other order the tag would turn italic too.
        area.Select(0, int(c.text.size()));
        area.SetSelItalic(c.italic);
        area.Select(at, int(tag.size()));
        area.SetSelItalic(false);
        area.SetSelBold(true);
        area.Select(c.caret, 0);
        Type(QString::fromUtf8(c.keys));
        ASSERT_EQ(area.Text(), c.expected);
        // The text grows by what was inserted, 8 characters for "abc" and 2 for "x" or "kw", so
        // the loop visits the new characters and none of the tag's.
        const int length = int(c.expected.size() - c.text.size());
        for (int i = c.caret; i < c.caret + length; ++i) {
            area.Select(i, 1);
            EXPECT_FALSE(area.SelStyle().bold) << "character " << i;
            EXPECT_EQ(area.SelStyle().italic, c.italic) << "character " << i;
        }
        // The tag keeps its own look.
        area.Select(int(c.expected.indexOf(tag)), 1);
        EXPECT_TRUE(area.SelStyle().bold);
    }
}

// The caret stands behind a complete abbreviation, so an expansion would be possible here. KeyDown
// is called directly because Type would insert the character that was not consumed.
TEST_F(PageEditorCoreTest, TabAndArrowsNeitherExpandNorStartARun)
{
    SetText(QStringLiteral("abc"), 3);
    EXPECT_FALSE(core.KeyDown(QStringLiteral("\t"), false));
    EXPECT_FALSE(core.KeyDown(QString(QChar(29)), false));
    EXPECT_EQ(area.Text(), QStringLiteral("abc"));
    EXPECT_FALSE(core.history.CanUndo());
}

// A second "[" beside the first would form "[[", which opens a tag, so the key is swallowed. The
// refusal must leave no undo record; the ordinary letter after it is what starts the "Typing"
// step.
TEST_F(PageEditorCoreTest, TypingBesideABracketBeepsAndRecordsNothing)
{
    SetText(QStringLiteral("a["), 2);
    EXPECT_TRUE(core.KeyDown(QStringLiteral("["), false));
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_FALSE(core.history.CanUndo());
    Type(QStringLiteral("b"));
    EXPECT_EQ(area.Text(), QStringLiteral("a[b"));
    EXPECT_EQ(core.history.UndoMenuText(), QStringLiteral("Undo Typing"));
}

// The limit holds per axis and includes 5: (105, 95) is off by 5 both ways and still a double
// click. The last click at (106, 100) is within 5 of (105, 95), so its Single shows that the
// distance is taken from (100, 100).
TEST_F(PageEditorCoreTest, DoubleClicksWithinFivePixels)
{
    EXPECT_EQ(core.MouseDown(100, 100, 30), PageEditorCore::Click::Single);
    now += 10;
    EXPECT_EQ(core.MouseDown(105, 95, 30), PageEditorCore::Click::Double);
    now += 10;
    EXPECT_EQ(core.MouseDown(100, 100, 30), PageEditorCore::Click::Double) << "the first click still counts";
    now += 1;
    EXPECT_EQ(core.MouseDown(106, 100, 30), PageEditorCore::Click::Single);
}

TEST_F(PageEditorCoreTest, ADoubleClickOnAnImageTagOpensThatImage)
{
    ImageRef known;
    known.ImageName = QStringLiteral("shot.png");
    known.id = 3;
    core.state.imageDict.SetValue(3, known);
    // Both references differ only in their id, and only id 3 has a record, so the second row beeps
    // because of the lookup and not because of a malformed tag.
    ImageRef unknown = known;
    unknown.id = 9;
    std::vector<qint32> opened;
    core.context.hooks.EditImage = [&opened](const ImageRef& image) { opened.push_back(image.id); };
    struct Case {
        const char* name;
        QString text;
        int caret;
        std::vector<qint32> opened;
        int beeps;
    };
    const Case cases[] = {
        { "known image", QStringLiteral("a ") + known.TextWinRef(), 4, { 3 }, 0 },
        { "image without a record", QStringLiteral("a ") + unknown.TextWinRef(), 4, {}, 1 },
        { "plain word", QStringLiteral("a word"), 3, {}, 0 },
    };
    for (const Case& c : cases) {
        SetText(c.text, c.caret);
        core.tracking.ef_SelChange();
        opened.clear();
        // Beeps add up over the rows, so each row compares the increase.
        const int beeps = prompts.beeps;
        core.DoubleClick();
        EXPECT_EQ(opened, c.opened) << c.name;
        EXPECT_EQ(prompts.beeps - beeps, c.beeps) << c.name;
        EXPECT_EQ(area.Text(), c.text) << c.name;
    }
}

TEST_F(PageEditorCoreTest, UndoingAddLinkGoesThroughTheEditorsOwnLinks)
{
    SetText(QStringLiteral("go Setup"), 0);
    core.state.PageLinks = LinkDict();
    area.Select(3, 5);
    area.SetSelBold(true);
    area.SetSelUnderline(true);
    area.SetSelTextColor(LinkRuns::kLinkColor);
    // LinkRef counts from 1, so the run selected at 3 is recorded at 4. Undo has to take the
    // record out of the dictionary the editor holds in its state.
    const LinkRef link(QStringLiteral("7"), QStringLiteral("Setup"), 4, 5, QString(), false);
    core.state.PageLinks->SetValue(link.LinkText, link);
    core.history.ApplyLinkUndo(link);
    core.history.EditUndo();
    EXPECT_FALSE(core.state.PageLinks->HasKey(QStringLiteral("Setup")));
}

TEST(PageRTFPositionsTest, LinkRunsSitWhereTheRTFScanFindsThem)
{
    QTextDocument document;
    DocumentTextArea area(&document);
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    area.SetSelText(QStringLiteral("a") + smile + QStringLiteral("\rpara two Setup end"));
    area.Select(0, area.Length());
    area.SetSelFont(QStringLiteral("Helvetica"));
    area.SetSelSize(12);
    // The emoji takes two UTF-16 units and the paragraph end one, so "Setup" starts at 1 + 2 + 1 +
    // 9 = 13, which is 14 in the scan's count from 1. A scan that took the emoji for one character
    // would report 13.
    const int start = int(area.Text().indexOf(QStringLiteral("Setup")));
    area.Select(start, 5);
    area.SetSelBold(true);
    area.SetSelUnderline(true);
    area.SetSelTextColor(LinkRuns::kLinkColor);

    const RTFField field(area.RTFData(), QStringLiteral("Helvetica"), 12);
    ASSERT_EQ(field.LinkCount, 1);
    QList<int> linkStarts;
    for (const auto& [position, style] : field.Styles()) {
        if (style == u"Link")
            linkStarts.append(position);
    }
    EXPECT_EQ(linkStarts, QList<int> { start + 1 });
}

TEST(TextEditTextAreaTest, TheWidgetsCursorIsTheSelection)
{
    QTextEdit edit;
    TextEditTextArea area(&edit);
    area.SetSelText(QStringLiteral("one two"));
    area.Select(4, 3);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("two"));
    area.SetSelBold(true);
    edit.moveCursor(QTextCursor::Start);
    EXPECT_EQ(area.SelStart(), 0);
    area.Select(4, 1);
    EXPECT_TRUE(area.SelStyle().bold);
    // The typing style of an empty selection stays with the widget.
    area.Select(7, 0);
    // With nothing selected there is no character to format, so the italic is held as the widget's
    // current format for the text typed next.
    area.SetSelItalic(true);
    EXPECT_TRUE(edit.currentCharFormat().fontItalic());
}

} // namespace

namespace {

TEST_F(PageEditorCoreTest, EditCommandsTrackTheSelectionOnceAfterwards)
{
    SetText(QStringLiteral("a[[placeholder]]P[[/placeholder]]"), 1);
    // The undo record must be made while the old text is still there; the three lines after it
    // play the edit that is undone.
    core.history.FieldModified(QStringLiteral("Typing"));
    area.Select(0, 1);
    area.SetSelText(QStringLiteral("b"));
    area.Select(3, 0);
    core.state.pIsDirty = false;
    EXPECT_TRUE(core.EditUndo());
    EXPECT_EQ(area.Text(), QStringLiteral("a[[placeholder]]P[[/placeholder]]"));
    EXPECT_TRUE(core.state.pIsDirty);
    EXPECT_TRUE(core.state.inPlaceholder) << "the caret put back inside a tag selects the tag";
    EXPECT_EQ(area.SelLength(), 32);
    EXPECT_FALSE(core.state.Ignore);

    const PageClipData copied = core.EditCopy();
    EXPECT_EQ(copied.text, QStringLiteral("[[placeholder]]P[[/placeholder]]"));
    EXPECT_FALSE(core.EditPaste(copied)) << "a paste over a whole tag is refused";
    area.Select(0, 0);
    // The caret was moved without tracking, so the flag is cleared by hand to match a caret
    // outside the tag.
    core.state.WithinTag = false;
    EXPECT_TRUE(core.EditPaste(PageClipData { QStringLiteral("z"), QString(), QString(), QString() }));
    EXPECT_EQ(area.Text(), QStringLiteral("za[[placeholder]]P[[/placeholder]]"));
}

} // namespace

namespace {

// Over a real QTextEdit, whose selection signals arrive at once: one caret move by the user is
// tracked once, and a tag selected by the tracking is not tracked again.
TEST(PageEditorCoreOverWidgetTest, TrackingRunsOncePerUserChange)
{
    QTextEdit edit;
    TextEditTextArea area(&edit);
    TestPrompts prompts;
    EditorStrips strips;
    PageClips clips;
    PageEditorCore core(area, prompts, strips, clips, [] { return qint64(0); });
    int tracked = 0;
    // Counts a change only while Ignore is off but calls the tracking either way, so the tracking
    // itself has to leave its own changes alone.
    QObject::connect(&edit, &QTextEdit::selectionChanged, &edit, [&] {
        if (!core.state.Ignore)
            ++tracked;
        core.tracking.ef_SelChange();
    });
    // QTextEdit emits no selectionChanged when a bare caret moves, so this signal covers that
    // case. The hasSelection test keeps a selection from being tracked through both signals.
    QObject::connect(&edit, &QTextEdit::cursorPositionChanged, &edit, [&] {
        if (!core.state.Ignore && !edit.textCursor().hasSelection())
            core.tracking.ef_SelChange();
    });
    {
        IgnoreScope ignore(core.state);
        area.SetSelText(QStringLiteral("x [[style \"N\"]]y[[/style]]"));
    }
    tracked = 0;
    QTextCursor cursor = edit.textCursor();
    // Position 3 is between the two opening brackets. The move reaches the tracking through
    // cursorPositionChanged, which adds nothing to the count; the tag is then selected with Ignore
    // set, so the selectionChanged that follows is not counted either.
    cursor.setPosition(3);
    edit.setTextCursor(cursor);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("[[style \"N\"]]"));
    EXPECT_TRUE(core.state.WithinTag);
    EXPECT_TRUE(core.state.InStyle);
    EXPECT_EQ(tracked, 0) << "the widened selection is the tracking's own change";
}

} // namespace

namespace {

// Visits three places in one text: 1 is inside the opening tag, 14 is behind "x" (a 13-character
// tag plus one), and 36 is inside the closing </ZOVHTML>, which starts at 35. Each move needs
// ef_SelChange before MenuState, or the menu would describe the previous place.
TEST_F(PageEditorCoreTest, MenusFollowTheSelection)
{
    SetText(QStringLiteral("[[style \"N\"]]x[[/style]] <ZOVHTML>h</ZOVHTML>"), 1);
    core.tracking.ef_SelChange();
    EditorMenuState menu = core.MenuState(false);
    EXPECT_TRUE(menu.deleteEnabled);
    EXPECT_EQ(menu.deleteText, QStringLiteral("Remove QuickStyle"));
    EXPECT_FALSE(menu.reapplyLastQuickStyleEnabled);
    EXPECT_EQ(menu.undoText, QStringLiteral("Undo"));
    EXPECT_FALSE(menu.undoEnabled);

    area.Select(14, 0);
    core.tracking.ef_SelChange();
    // The size is set at a bare caret and the menu must still check it. A size alone leaves Plain
    // checked.
    area.SetSelSize(18);
    core.history.FieldModified(QStringLiteral("Style Change"));
    menu = core.MenuState(true);
    EXPECT_EQ(menu.deleteText, QStringLiteral("Delete")) << "inside the element, not on its tag";
    EXPECT_TRUE(menu.deleteEnabled);
    EXPECT_EQ(menu.checkedSize, QStringLiteral("18"));
    EXPECT_TRUE(menu.plain);
    EXPECT_EQ(menu.undoText, QStringLiteral("Undo Style Change"));
    EXPECT_TRUE(menu.reapplyLastQuickStyleEnabled);

    area.Select(36, 0);
    core.tracking.ef_SelChange();
    core.state.pIsDirty = true;
    menu = core.MenuState(false);
    EXPECT_FALSE(menu.deleteEnabled);
    EXPECT_TRUE(core.state.isCustomHTML);
}

} // namespace
