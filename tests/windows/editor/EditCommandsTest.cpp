/*
 * Runs the editor's commands on a whole editor core and checks the text, the tracked state, the
 * prompts and the undo history they leave. Place selects as a user would and lets the tracking set
 * the flags that the commands go by, while a bare area.Select leaves those flags as they were. The
 * fixture's SetText starts a fresh undo history and clears the dirty flag, so what is found
 * afterwards comes from the command. Prompts and recorded hook calls pile up within a test, so
 * loops clear them or compare with an earlier count.
 */
#include "EditorCoreFixture.h"

#include "ui/controls/HCMenu.h"
#include "windows/editor/CSSQuickStyles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CSSQuickStylesTest : public ::testing::Test, protected EditorCoreFixture { };

TEST_F(CSSQuickStylesTest, AParagraphWithItsEndKeepsTheEndBehindTheTags)
{
    SetText(QStringLiteral("Para\rNext"));
    // Five characters take in "Para" and its paragraph end. The end has to stay outside the
    // closing tag, or "Next" would be joined to the styled paragraph.
    Place(0, 5);
    core.ApplyCSSQuickStyle(QStringLiteral("note"));
    const QString chunk = QStringLiteral("[[CSSQuickStyle name=\"note\" type=\"span\"]]Para[[/CSSQuickStyle]]");
    EXPECT_EQ(area.Text(), chunk + QStringLiteral("\rNext"));
    EXPECT_EQ(area.SelStart(), 0);
    EXPECT_EQ(area.SelLength(), chunk.size());
    const auto look = area.SelStyle();
    EXPECT_TRUE(look.italic);
    EXPECT_FALSE(look.bold);
    EXPECT_EQ(look.font, state.BaseFont);
    // Sizes in the state are in points and a style's are in half points, hence the doubling.
    EXPECT_EQ(look.halfPoints, state.BaseSize * 2);
    EXPECT_TRUE(state.InStyle);
    EXPECT_TRUE(state.pIsDirty);
    EXPECT_TRUE(core.history.Undos().isEmpty()) << "CSS quick styles record no undo entry";
}

TEST_F(CSSQuickStylesTest, TypeAndForm)
{
    struct Case {
        const char* text;
        bool option;
        const char* expected;
    };
    // The Option key turns the span into a div. Inside a ZOVHTML section the command writes a real
    // HTML element in place of the editor's own tag.
    const Case cases[] = {
        { "word", false, "[[CSSQuickStyle name=\"note\" type=\"span\"]]word[[/CSSQuickStyle]]" },
        { "word", true, "[[CSSQuickStyle name=\"note\" type=\"div\"]]word[[/CSSQuickStyle]]" },
        { "<ZOVHTML>word</ZOVHTML>", false, "<ZOVHTML><span class=\"note\">word</span></ZOVHTML>" },
        { "<ZOVHTML>word</ZOVHTML>", true, "<ZOVHTML><div class=\"note\">word</div></ZOVHTML>" },
    };
    for (const Case& c : cases) {
        SetText(QString::fromUtf8(c.text));
        // Parsing comes first so that the section check works on this case's text. The check then
        // takes the start from the area, since the tracking may have moved the selection.
        core.sections.ParseFieldForZOVTags(true);
        Place(Pos(QStringLiteral("word")), 4);
        core.sections.CheckWithinZOVHTMLSection(area.SelStart());
        optionDown = c.option;
        core.ApplyCSSQuickStyle(QStringLiteral("note"));
        EXPECT_EQ(area.Text(), QString::fromUtf8(c.expected));
        // Raw HTML gets no italic look and does not count as a style, so both flags are the
        // opposite of isCustomHTML.
        EXPECT_EQ(area.SelStyle().italic, !state.isCustomHTML) << c.expected;
        EXPECT_EQ(state.InStyle, !state.isCustomHTML) << c.expected;
    }
}

TEST_F(CSSQuickStylesTest, RefusedSelections)
{
    struct Case {
        const char* text;
        const char* selected;
        bool alert;
    };
    // In order: a selection across a paragraph end, one inside a quick style, one that runs from
    // plain text into an opening tag, and one inside an image tag. The first explains itself with
    // an alert; the others just beep.
    const Case cases[] = {
        { "one\rtwo\rthree", "one\rtwo", true },
        { "[[style=\"A\"]]in style[[/style]]", "style", false },
        { "a [[CSSQuickStyle name=\"n\" type=\"span\"]]b[[/CSSQuickStyle]] c", "a [[CSSQuickStyle", false },
        { "x [[IMAGELINK]]src=a.png; id=\"1\"[[/IMAGELINK]]", "src", false },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SetText(text);
        const QString selected = QString::fromUtf8(c.selected);
        Place(Pos(selected), int(selected.size()));
        prompts.alerts.clear();
        prompts.beeps = 0;
        core.ApplyCSSQuickStyle(QStringLiteral("note"));
        EXPECT_EQ(area.Text(), text);
        if (c.alert) {
            EXPECT_EQ(prompts.alerts, QStringList { CSSQuickStyles::kSpanAlert });
            EXPECT_EQ(prompts.alertBeeps, QList<bool> { true });
        } else {
            EXPECT_EQ(prompts.beeps, 1) << c.text;
        }
    }
}

TEST_F(CSSQuickStylesTest, StyleTagsAreADivAfterAParagraphOrBreak)
{
    struct Case {
        const char* before;
        const char* type;
    };
    // The tag is found whatever its letter case and with a space after it, as "a<BR> " shows. A
    // "<p>" with no text before it still gives a span.
    const Case cases[] = { { "text <p>", "div" }, { "a<BR> ", "div" }, { "<p>", "span" }, { "plain text ", "span" } };
    const UserDefCSS css(QStringLiteral("box"));
    for (const Case& c : cases) {
        const QString before = QString::fromUtf8(c.before);
        SetText(before + QStringLiteral("word"));
        area.Select(int(before.size()), 4);
        core.ApplyCSSStyleTags(css);
        const QString type = QString::fromUtf8(c.type);
        EXPECT_EQ(
            area.Text(), before + CSSQuickStyles::HTMLElement(type, QStringLiteral("box"), QStringLiteral("word")));
        // The count is 1 in each round because SetText empties the history. Unlike
        // ApplyCSSQuickStyle, this command records a step, and undoing it must bring back the bare
        // word.
        ASSERT_EQ(core.history.Undos().size(), 1);
        EXPECT_EQ(core.history.Undos().last().Type, QStringLiteral("Add CSS Style Tag"));
        core.EditUndo();
        EXPECT_EQ(area.Text(), before + QStringLiteral("word"));
    }
}

TEST_F(CSSQuickStylesTest, DefinitionsSubmenuIsSortedAndOnlyWithDefinitions)
{
    HCMenu empty;
    CSSQuickStyles::HandleCCMenuCSSItems(empty, library.CSSDict);
    // Without definitions the menu gets no parent item at all, rather than one with an empty
    // submenu.
    EXPECT_TRUE(empty.Items.empty());

    AddCSS(QStringLiteral("zeta"));
    AddCSS(QStringLiteral("Beta"));
    AddCSS(QStringLiteral("alpha"));
    HCMenu menu;
    CSSQuickStyles::HandleCCMenuCSSItems(menu, library.CSSDict);
    ASSERT_EQ(menu.Items.size(), 1u);
    EXPECT_EQ(menu.Items.front()->Text, QStringLiteral("CSS Definitions"));
    QStringList names;
    for (const auto& item : menu.Items.front()->HierMenu->Items) {
        names.append(item->Text);
        EXPECT_EQ(item->UserData.toString(), QStringLiteral("CSS Definitions"));
    }
    // Sorting ignores letter case; by character code "Beta" would come before "alpha".
    EXPECT_EQ(names, QStringList({ QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("zeta") }));
}

class EditCommandsTest : public ::testing::Test, protected EditorCoreFixture {
protected:
    QStringList deletedImages;
    int translationRemovals = 0;
    EditCommandsTest()
    {
        // Takes the place of the question about the image file and its deletion. A call is noted
        // as the name, with " movie" added for a movie, so tests can tell both what was asked and
        // how.
        core.context.hooks.DeleteImage = [this](const QString& name, bool movie) {
            deletedImages.append(name + (movie ? QStringLiteral(" movie") : QString()));
        };
        core.context.hooks.RemoveTranslationTag = [this] { ++translationRemovals; };
    }
};

TEST_F(EditCommandsTest, DeleteTakesAwayTheTagTheSelectionLiesIn)
{
    struct Case {
        const char* name;
        const char* text;
        const char* caretAt; // the caret goes at the start of this text
        const char* expected;
    };
    // A placeholder goes together with its content, which leaves the two spaces around it. The two
    // kinds of style lose their tags and keep the words.
    const Case cases[] = {
        { "placeholder", "a [[placeholder]]P[[/placeholder]] b", "P[[", "a  b" },
        { "quick style", "a [[style=\"A\"]]in[[/style]] b", "in", "a in b" },
        { "CSS quick style", "a [[CSSQuickStyle name=\"n\" type=\"span\"]]in[[/CSSQuickStyle]] b", "in", "a in b" },
        { "no tag", "plain text", "text", "plain text" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        SetText(text);
        Place(Pos(QString::fromUtf8(c.caretAt)));
        const qsizetype steps = core.history.Undos().size();
        // The command reports true even for plain text, where it changes nothing, so the result
        // cannot be used to tell whether something was deleted.
        EXPECT_TRUE(core.EditDelete());
        EXPECT_EQ(area.Text(), QString::fromUtf8(c.expected));
        // A change is one step that Undo takes back; no change leaves none.
        const bool changed = text != QString::fromUtf8(c.expected);
        ASSERT_EQ(core.history.Undos().size(), steps + (changed ? 1 : 0));
        if (changed) {
            EXPECT_EQ(core.history.UndoMenuText(), QStringLiteral("Undo Delete"));
            core.EditUndo();
            EXPECT_EQ(area.Text(), text);
        }
    }
}

TEST_F(EditCommandsTest, DeleteBeepsOnAStyleThatIsInATranslationTag)
{
    const QString text = QStringLiteral("[[str-de]][[style=\"A\"]]in[[/style]][[/str-de]]");
    SetText(text);
    area.Select(Pos(QStringLiteral("in")), 2);
    // area.Select does not run the tracking, so the two flags that describe a style inside a
    // translation are set by hand.
    state.InStyle = true;
    state.isInTranslationTag = true;
    const qsizetype steps = core.history.Undos().size();
    core.EditDelete();
    EXPECT_EQ(area.Text(), text);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(translationRemovals, 0);
    EXPECT_EQ(core.history.Undos().size(), steps) << "a refusal leaves no step";
}

TEST_F(EditCommandsTest, DeleteOnASelectedCSSTagWithoutTheStyleFlag)
{
    for (const char* selected : { "[[/CSSQuickStyle]]", "[[cssquickstyle name=" }) {
        SetText(QStringLiteral("a [[CSSQuickStyle name=\"n\" type=\"span\"]]in[[/CSSQuickStyle]] b"));
        const QString find = QString::fromUtf8(selected);
        // The lower-case probe is found regardless of case, but what gets selected is the text as
        // it stands. It covers just part of the opening tag, and the whole pair must still go.
        area.Select(int(area.Text().indexOf(find, 0, Qt::CaseInsensitive)), int(find.size()));
        // With the flag off, the command has to recognise the tag from the selected text itself.
        state.InStyle = false;
        core.EditDelete();
        EXPECT_EQ(area.Text(), QStringLiteral("a in b")) << selected;
    }
}

TEST_F(EditCommandsTest, DeleteInATranslationTagRemovesThePair)
{
    SetText(QStringLiteral("[[str-de]]Hallo[[/str-de]]"));
    // Position 2 is inside the opening "[[str-de]]", which is enough for the tracking to report a
    // translation tag. The removal itself is handed to the hook, so the call is counted and the
    // text is not checked.
    Place(2);
    ASSERT_TRUE(state.isInTranslationTag);
    core.EditDelete();
    EXPECT_EQ(translationRemovals, 1);
}

TEST_F(EditCommandsTest, DeleteAnImageAsksAboutItsFileOnlyWithARecord)
{
    ImageRef picture;
    picture.id = 3;
    picture.ImageName = QStringLiteral("pic.png");
    ImageRef movie;
    movie.id = 4;
    movie.ImageName = QStringLiteral("clip.mov");
    movie.isQTMovie = true;
    ImageRef gone;
    gone.id = 5;
    state.imageDict.SetValue(3, picture);
    state.imageDict.SetValue(4, movie);
    state.imageDict.SetValue(5, gone);
    struct Case {
        int id;
        bool removed;
        QStringList asked;
    };
    // Ids 3 and 4 have a record with a name: the tag goes and the file is asked about. Id 5 has a
    // record without a name, so the tag goes silently. Id 9 has no record, and its tag stays.
    const Case cases[] = { { 3, true, { QStringLiteral("pic.png") } },
        { 4, true, { QStringLiteral("clip.mov movie") } }, { 5, true, {} }, { 9, false, {} } };
    for (const Case& c : cases) {
        deletedImages.clear();
        const QString tag = QStringLiteral("[[IMAGELINK]]src=x.png; id=\"%1\"[[/IMAGELINK]]").arg(c.id);
        SetText(QStringLiteral("a ") + tag);
        Place(Pos(QStringLiteral("src")));
        ASSERT_TRUE(state.InImage);
        core.EditDelete();
        EXPECT_EQ(area.Text(), c.removed ? QStringLiteral("a ") : QStringLiteral("a ") + tag) << c.id;
        EXPECT_EQ(deletedImages, c.asked) << c.id;
    }
}

TEST_F(EditCommandsTest, AfterDeleteTheSelectionIsTrackedAnew)
{
    ImageRef picture;
    picture.id = 3;
    state.imageDict.SetValue(3, picture);
    const char* const texts[] = {
        "a [[placeholder]]P[[/placeholder]] b",
        "a [[IMAGELINK]]src=x.png; id=\"3\"[[/IMAGELINK]] b",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        SetText(QString::fromUtf8(text));
        // Four characters past the start of "[[" puts the caret within the opening tag's name in
        // both texts.
        Place(Pos(QStringLiteral("[[")) + 4);
        ASSERT_TRUE(state.WithinTag);
        core.EditDelete();
        ASSERT_EQ(area.Text(), QStringLiteral("a  b"));
        EXPECT_FALSE(state.WithinTag);
        EXPECT_FALSE(state.inPlaceholder);
        EXPECT_FALSE(state.InImage);
        // Backspace then deletes plainly: no beep and no question about an image.
        const int beeps = prompts.beeps;
        // False means the editor did not handle the key and leaves it to the text area. A flag
        // left over from the deleted tag would show here as a beep or a question.
        EXPECT_FALSE(core.KeyDown(QString(QChar(8)), false));
        EXPECT_EQ(prompts.beeps, beeps);
        EXPECT_TRUE(prompts.questions.isEmpty());
    }
}

TEST_F(EditCommandsTest, DeleteAnImageWhoseFileIsMissingAsksNothing)
{
    QTemporaryDir book;
    QDir(book.path()).mkpath(QStringLiteral("source"));
    QDir(book.path()).mkpath(QStringLiteral("images"));
    QFile present(QDir(book.path()).filePath(QStringLiteral("images/here.png")));
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    // An empty file will do, as what matters is whether the name exists in the image folder.
    present.close();
    BookFolderState folders;
    folders.hasCurrentBook = true;
    folders.sourceFolder = QDir(book.path()).filePath(QStringLiteral("source"));
    folders.imageFolder = QDir(book.path()).filePath(QStringLiteral("images"));
    // The hook refers to the local folders, so it can be called just as long as this test body
    // runs.
    core.context.hooks.imageFolders = [&folders] { return folders; };
    struct Case {
        const char* file;
        QStringList asked;
    };
    const Case cases[] = { { "here.png", { QStringLiteral("here.png") } }, { "gone.png", {} } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        deletedImages.clear();
        ImageRef image;
        image.id = 6;
        image.ImageName = QString::fromUtf8(c.file);
        state.imageDict.SetValue(6, image);
        SetText(QStringLiteral("a ") + image.TextWinRef());
        Place(Pos(QStringLiteral("src")));
        ASSERT_TRUE(state.InImage);
        core.EditDelete();
        // The tag goes in both cases; a missing file drops the question, not the deletion.
        EXPECT_EQ(area.Text(), QStringLiteral("a "));
        EXPECT_EQ(deletedImages, c.asked);
    }
}

// The whole text selected lies in no tag: Delete, which would take the selection for the tag the
// caret was in, has nothing to take.
TEST_F(EditCommandsTest, SelectAllLeavesNoTagForDelete)
{
    const QString text = QStringLiteral("a [[placeholder]]P[[/placeholder]] b");
    SetText(text);
    Place(Pos(QStringLiteral("P[[")));
    ASSERT_TRUE(state.inPlaceholder);
    ASSERT_TRUE(state.WithinTag);
    EXPECT_TRUE(core.EditSelectAll());
    EXPECT_EQ(area.SelStart(), 0);
    EXPECT_EQ(area.SelLength(), area.Length());
    EXPECT_FALSE(state.inPlaceholder);
    EXPECT_FALSE(state.WithinTag);
    // Select All must not leave Ignore set behind it.
    EXPECT_FALSE(state.Ignore);
    EXPECT_FALSE(core.MenuState(false).deleteEnabled);
    // Calls the command although its menu item is disabled, since the command has to hold back by
    // itself too.
    core.EditDelete();
    EXPECT_EQ(area.Text(), text);
}

TEST_F(EditCommandsTest, ClearRecordsCutAndDeletes)
{
    SetText(QStringLiteral("one two"));
    Place(0, 4);
    core.EditClear();
    EXPECT_EQ(area.Text(), QStringLiteral("two"));
    ASSERT_EQ(core.history.Undos().size(), 1);
    // Clear is recorded under the type "Cut", so code that looks for a type of its own in the
    // history would find none.
    EXPECT_EQ(core.history.Undos().last().Type, QStringLiteral("Cut"));
    EXPECT_TRUE(state.pIsDirty);
}

} // namespace
