// The page editor window in a running application on a book made by the test: opening a page
// from the tree, typing through the guards, the Edit menu's undo and clipboard, the question
// before a changed page closes, and the keyword palette that follows the editors.

#include "windows/editor/TextWin.h"
#include "../ui/DialogTestSupport.h"
#include "QuietAppHost.h"
#include "TestPrompts.h"
#include "TextWinFixture.h"
#include "html/ConvertContext.h"
#include "html/HTMLUtils.h"
#include "html/PageRendering.h"
#include "model/GlossaryEntry.h"
#include "model/ImageRef.h"
#include "model/LibraryStore.h"
#include "model/MetaDataInfo.h"
#include "model/PageStore.h"
#include "model/StyleDef.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/FontFamilies.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "ui/controls/HCMenu.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/PlaceholderAwareGlossaryEditField.h"
#include "ui/fields/URLEditField.h"
#include "windows/editor/MetaDataWin.h"
#include "windows/editor/StyleStrip.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/images/ImagewinSettings.h"
#include "windows/links/URLAsker.h"
#include "windows/project/PageListContainer.h"
#include <QPushButton>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QToolButton>

namespace {

// Tests get an editor in two ways. OpenFromTree goes through the application's own project window,
// and such an editor is ended with CloseEditor. OpenWithPrompts builds one that the test owns and
// whose questions, alerts and beeps land in the TestPrompts passed in. Text also gets in two ways:
// Type sends key events, which meet the editor's guards and history, while calls on the
// EditorTextArea change the text directly, past those.
class TextWinTest : public TextWinFixture {
protected:
    // An editor of the app's book, with prompts the test reads.
    std::unique_ptr<TextWin> OpenWithPrompts(qint32 id, TestPrompts& prompts)
    {
        // The prompts are handed over by reference, so the caller declares its TestPrompts before
        // the editor; locals are destroyed in reverse order and the editor then goes first.
        TextWinHosts services = ServicesWith(prompts);
        auto editor = std::make_unique<TextWin>(Main().GetRefFromID(id), Main().CurrentBook(), services);
        // The result of init is not looked at here; a test that needs to know whether the page
        // loaded has to check the editor's text or state itself.
        editor->init();
        return editor;
    }

    // Runs a menu command as a choice from the window's menu bar would. It is a void helper, so a
    // failed ASSERT ends only this helper and the calling test goes on to its next line.
    void Command(TextWin* editor, const char* name)
    {
        QAction* action = WindowMenuBar::Of(editor)->Action(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        // The order matters: QAction::trigger does nothing on a disabled action, so the enabled
        // states have to be brought up to date with the present selection and history first. It
        // also means that a command which is rightly off leaves the page as it was, without an
        // error from here.
        WindowMenuBar::Of(editor)->Refresh();
        action->trigger();
    }

    // Chooses a row of a popup of the style strip as the writer does: the list opened, the row
    // made current, Return.
    static void ChoosePopupRow(QComboBox* popup, int row)
    {
        // QComboBox::findText gives -1 for a caption that is not in the list. Stopping here names
        // that cause, where an invalid index would fail later in a less clear way.
        ASSERT_GE(row, 0);
        popup->showPopup();
        QAbstractItemView* list = popup->view();
        // A popup may appear some time after showPopup returns, so the wait runs the event loop
        // until the list is visible. A key sent earlier could reach a list that does not take it
        // yet.
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
        list->setCurrentIndex(list->model()->index(row, 0));
        // Return commits the row through the combo box itself, which makes it emit activated.
        // Setting the current index from code would not emit that signal.
        QTest::keyClick(list, Qt::Key_Return);
        // The list has to be gone before the caller reads the result or sends more keys, as an
        // open popup takes the keyboard.
        ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }));
    }

    // The path follows from the page's number: 100006 gives "Test Book/source/100006.xml" under
    // the test's temporary folder. Tests read this file to see what a save really wrote.
    QString PageFile(qint32 id) const
    {
        return QDir(dir.path()).filePath(QStringLiteral("Test Book/source/%1.xml").arg(id));
    }

    // Types at the present caret, or over the present selection; it doesn't move either. A freshly
    // opened page has its caret at the start, so typing into a page with text puts the new words
    // in front.
    static void Type(TextWin* editor, const QString& text)
    {
        editor->ef()->setFocus();
        // keyClicks sends a press and a release for each character in turn, so a guard can refuse
        // a single key and the glossary can react in the middle of a word.
        QTest::keyClicks(editor->ef(), text);
    }

    // The palette and the editor it serves, side by side in one picture.
    static void SavePictureBeside(QWidget* palette, QWidget* editor, const QString& name)
    {
        const QPixmap left = palette->grab();
        const QPixmap right = editor->grab();
        QWidget frame;
        // The frame is as wide as both pictures plus a gap of 12 pixels and as tall as the taller
        // one. It is never shown; it lends its size and its palette's window colour to the
        // picture.
        frame.resize(left.width() + 12 + right.width(), std::max(left.height(), right.height()));
        QPixmap both(frame.size());
        both.fill(frame.palette().window().color());
        QPainter painter(&both);
        painter.drawPixmap(0, 0, left);
        painter.drawPixmap(left.width() + 12, 0, right);
        // The painter has to let go of the pixmap before it is saved.
        painter.end();
        // Without this variable in the environment nothing is written, and the grabbing and
        // painting above still run, so both widgets are rendered in each run.
        const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
        if (!folder.isEmpty())
            both.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
};

TEST_F(TextWinTest, APageOpensFromTheTreeWithItsLooksAndSavesThem)
{
    // The first half makes looks and saves them, the second opens the page again and reads them
    // back, so what is compared has been through the file and not just through memory.
    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Title(), QStringLiteral("100006: About"));
    EXPECT_EQ(editor->PageTitle, QStringLiteral("About"));
    EXPECT_FALSE(editor->IsDirty());
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("Plain and bold"));
    // "bold" starts at offset 10 of "Plain and bold" and is 4 long; the next selection, 0 to 5, is
    // "Plain". The two runs don't touch, so a look that leaked from one into the other would show.
    area.Select(10, 4);
    area.SetSelBold(true);
    area.Select(0, 5);
    area.SetSelSize(20);
    // Raised by hand, so that the save below starts from a changed page whatever the direct calls
    // on the area did to the flag.
    editor->IsDirty(true);
    ASSERT_TRUE(editor->SaveFile());
    EXPECT_FALSE(editor->IsDirty());
    EXPECT_FALSE(editor->isWindowModified());
    CloseEditor(editor, 100006);

    TextWin* again = OpenFromTree(100006);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Core().context.area.Text(), QStringLiteral("Plain and bold"));
    QTextCursor cursor(again->ef()->document());
    // QTextCursor::charFormat describes the character before the cursor. Position 12 therefore
    // reads offset 11, the "o" of "bold", and position 3 below reads offset 2, the "a" of "Plain".
    cursor.setPosition(12);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(3);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(again->IsDirty());
    // The strip shows the looks at the caret as the page opens.
    EXPECT_EQ(again->StyleCont()->SizePop()->currentText(), QStringLiteral("20"));
    // Compared with the area's own answer and not with a fixed name, because the family a page
    // starts with depends on the fonts of the machine.
    EXPECT_EQ(again->StyleCont()->FontPop()->currentText(), again->Core().context.area.SelStyle().font);
    SavePicture(again, QStringLiteral("TextWin"));
}

TEST_F(TextWinTest, ThePagesKeywordsAndLinksOutliveShowingTheWindow)
{
    TextWin* editor = OpenFromTree(100004);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->Meta(), nullptr);
    editor->Meta()->Keywords = QStringLiteral("commands, reference");
    // Keywords carry a changed flag of their own. Raising it has to make the whole editor count as
    // changed, and the save has to lower it again, which the two checks that follow hold to.
    editor->MetaDirty(true);
    EXPECT_TRUE(editor->IsDirty());
    ASSERT_TRUE(editor->SaveFile());
    EXPECT_FALSE(editor->Meta()->Dirty);
    CloseEditor(editor, 100004);

    // The project window shows the editor after loading it; showing keeps what was loaded.
    TextWin* again = OpenFromTree(100004);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->isVisible());
    ASSERT_NE(again->Meta(), nullptr);
    EXPECT_EQ(again->Meta()->Keywords, QStringLiteral("commands, reference"));
    // PageLinks is an optional, and a loaded page holds a value in it even without a single link.
    // Other tests here rely on that when they write to it through -> with no check first.
    EXPECT_TRUE(again->Core().state.PageLinks.has_value());
}

TEST_F(TextWinTest, KeysGoThroughTheGuardsAndABracketBesideABracketBeeps)
{
    TestPrompts prompts;
    // The editor is built with the test's own prompts so that the beep can be counted in
    // prompts.beeps.
    const auto editor = OpenWithPrompts(100001, prompts);
    editor->show();
    Type(editor.get(), QStringLiteral("ab["));
    // One bracket passes and marks the page as changed. The second, typed straight after it, must
    // leave the text at "ab[" and beep exactly once.
    EXPECT_EQ(editor->Core().context.area.Text(), QStringLiteral("ab["));
    EXPECT_TRUE(editor->IsDirty());
    Type(editor.get(), QStringLiteral("["));
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(editor->Core().context.area.Text(), QStringLiteral("ab["));
    // Shift+Return makes a paragraph, which the page counts as one CR.
    QTest::keyClick(editor->ef(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(editor->Core().context.area.Text(), QStringLiteral("ab[\r"));
    editor->IsDirty(false);
}

TEST_F(TextWinTest, UndoAndRedoFromTheMenuFollowTheEditorsHistory)
{
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    // Both words are typed in one go, so they form a single history step: one Undo empties the
    // page and one Redo brings back all of "hello world".
    Type(editor, QStringLiteral("hello world"));
    ASSERT_EQ(editor->Core().context.area.Text(), QStringLiteral("hello world"));
    // Qt's own history is off: the Edit menu reaches the editor's.
    EXPECT_FALSE(editor->ef()->document()->isUndoAvailable());
    // The menu items keep the state of the last refresh, so the item is refreshed before its
    // enabled state is read. Command does the same for the items it triggers.
    WindowMenuBar::Of(editor)->Refresh();
    EXPECT_TRUE(WindowMenuBar::Of(editor)->Action(QStringLiteral("EditUndo"))->isEnabled());
    Command(editor, "EditUndo");
    EXPECT_EQ(editor->Core().context.area.Text(), QString());
    Command(editor, "EditRedo");
    EXPECT_EQ(editor->Core().context.area.Text(), QStringLiteral("hello world"));
    // Ctrl+Z typed in the text goes to the menu too.
    QTRY_VERIFY(editor->isActiveWindow());
    // A menu shortcut works only in the active window, hence the wait before this key. The Redo
    // above left something to undo, so the text must go again.
    QTest::keyClick(editor->ef(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->Core().context.area.Text(), QString());
}

// Type, Undo, type again, Redo, Undo, with the steps 0 ms, 100 ms and 1 s apart. The new
// typing keeps the redo list; the redo puts the text it replaces on the undo list, so nothing
// typed is lost.
TEST_F(TextWinTest, TypingRightAfterAnUndoIsItsOwnStepAndKeepsRedo)
{
    // The gaps are in ticks of a sixtieth of a second: 6 ticks are 100 ms and 60 are one second.
    // All three must give the same history, so whether typing joins an earlier step cannot hang on
    // time alone once an undo lies between.
    for (const qint64 gap : { 0, 6, 60 }) {
        SCOPED_TRACE(gap);
        TextWin* editor = OpenFromTree(100002);
        ASSERT_NE(editor, nullptr);
        qint64 now = 0;
        // The editor reads its time from this variable from now on, so the test runs no real
        // waits. The lambda refers to a local of this round of the loop, which is why the editor
        // is closed before the round ends.
        editor->SetTickSource([&now] { return now; });
        const auto text = [editor] { return editor->Core().context.area.Text(); };
        // Gives the caption of Redo without its mnemonic mark, or an empty string when the item is
        // off. One comparison thus covers both whether redo is possible and what it would redo.
        const auto redoItem = [editor] {
            WindowMenuBar::Of(editor)->Refresh();
            QAction* redo = WindowMenuBar::Of(editor)->Action(QStringLiteral("EditRedo"));
            return redo->isEnabled() ? redo->text().remove(u'&') : QString();
        };

        Type(editor, QStringLiteral("Kept"));
        // Ten seconds on this clock, long enough for " Oops" to become a step of its own. The undo
        // that follows has to stop at "Kept", which would fail had the two words joined.
        now += 600;
        Type(editor, QStringLiteral(" Oops"));
        now += gap;
        Command(editor, "EditUndo");
        ASSERT_EQ(text(), QStringLiteral("Kept"));
        now += gap;
        Type(editor, QStringLiteral(" Two"));
        EXPECT_EQ(text(), QStringLiteral("Kept Two"));
        // The undo list now leads from "Kept Two" back to "Kept", while the redo list still holds
        // "Kept Oops". Typing has not cleared it.
        EXPECT_EQ(redoItem(), QStringLiteral("Redo Typing"));
        // The redo swaps "Kept Two" for "Kept Oops" and puts "Kept Two" on the undo list. That
        // leaves nothing to redo, and the next two undos walk through "Kept Two" and then "Kept".
        Command(editor, "EditRedo");
        EXPECT_EQ(text(), QStringLiteral("Kept Oops")) << "the text as it was before the undo";
        EXPECT_EQ(redoItem(), QString());

        now += gap;
        Command(editor, "EditUndo");
        EXPECT_EQ(text(), QStringLiteral("Kept Two")) << "the text the redo replaced";
        now += gap;
        Command(editor, "EditUndo");
        EXPECT_EQ(text(), QStringLiteral("Kept")) << "only the typing after the undo goes";
        Command(editor, "EditRedo");
        EXPECT_EQ(text(), QStringLiteral("Kept Two"));
        // The flag is lowered so that closing raises no question and nothing is saved; the next
        // round then opens the same page empty again.
        editor->IsDirty(false);
        CloseEditor(editor, 100002);
    }
}

TEST_F(TextWinTest, CopyAndPasteBetweenEditorsKeepsTheLink)
{
    TextWin* one = OpenFromTree(100001);
    TextWin* two = OpenFromTree(100002);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EditorTextArea& area = one->Core().context.area;
    area.SetSelText(QStringLiteral("See Setup here"));
    area.Select(4, 5);
    // Colour, bold and underline together make the look of a link. The look alone doesn't say
    // where it leads; that comes from the record put into PageLinks under the same words, "Setup".
    area.SetSelTextColor(LinkRuns::kLinkColor);
    area.SetSelBold(true);
    area.SetSelUnderline(true);
    one->Core().state.PageLinks->SetValue(
        QStringLiteral("Setup"), LinkRef(QStringLiteral("100002"), QStringLiteral("Setup"), 5, 5, QString(), false));
    // Done after the text, its look and the record are all in place, so that the editor can bring
    // the three together before the copy.
    one->Core().links.ParseFieldForLinks(0);
    // All 14 characters are taken, so the link lies in the middle of the copied text and plain
    // words surround it on both sides.
    area.Select(0, 14);
    one->ef()->setFocus();
    Command(one, "EditCopy");

    two->ef()->setFocus();
    Command(two, "EditPaste");
    EXPECT_EQ(two->Core().context.area.Text(), QStringLiteral("See Setup here"));
    ASSERT_TRUE(two->Core().state.PageLinks.has_value());
    // The second page had no such link. Its own table must gain the entry from the paste, or the
    // pasted words would only look like a link.
    ASSERT_TRUE(two->Core().state.PageLinks->HasKey(QStringLiteral("Setup")));
    EXPECT_EQ(two->Core().state.PageLinks->Value(QStringLiteral("Setup")).LinkID, QStringLiteral("100002"));
    EXPECT_TRUE(two->IsDirty());
    // The pasted run keeps the link's looks.
    QTextCursor cursor(two->ef()->document());
    // Reads offset 5, the "e" of "Setup", which begins at offset 4.
    cursor.setPosition(6);
    EXPECT_TRUE(cursor.charFormat().fontUnderline());
}

TEST_F(TextWinTest, PastesGoThroughTheEditorAndHTMLIsRefused)
{
    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    editor->ef()->setFocus();
    // The clipboard takes ownership of the mime data, so it is allocated with new and not deleted
    // here. It holds HTML alone, with no plain text beside it that a paste could fall back on.
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<b>bold</b>"));
    QGuiApplication::clipboard()->setMimeData(html);
    Command(editor, "EditPaste");
    EXPECT_EQ(editor->Core().context.area.Text(), QString());
    // A refused paste must not leave a trace: neither text nor a changed flag.
    EXPECT_FALSE(editor->IsDirty());

    QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
    // Qt's own paste, as a drop or the X11 middle click reach the field, lands in the editor's
    // paste: its history can take it back.
    editor->ef()->paste();
    // The clipboard's line feed becomes the carriage return with which the page counts its
    // paragraphs.
    EXPECT_EQ(editor->Core().context.area.Text(), QStringLiteral("one\rtwo"));
    EXPECT_TRUE(editor->IsDirty());
    // A single undo takes back both paragraphs, so the paste is one step.
    Command(editor, "EditUndo");
    EXPECT_EQ(editor->Core().context.area.Text(), QString());
}

TEST_F(TextWinTest, TheSizeMenuSetsAndChecksTheSelectionsSize)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    // The words stand in the size of a fresh page and only "Some" is selected, so the rest keeps
    // that size for the comparison at the end.
    area.SetSelText(QStringLiteral("Some words"));
    area.Select(0, 4);
    editor->ef()->setFocus();
    WindowMenuBar& bar = *WindowMenuBar::Of(editor);
    // The item captioned "24" has index 6.
    ASSERT_EQ(bar.Action(QStringLiteral("Size"), 6)->text(), QStringLiteral("24"));
    bar.Refresh();
    bar.Action(QStringLiteral("Size"), 6)->trigger();
    // The area counts in half points: 24 points are 48.
    EXPECT_EQ(area.SelStyle().halfPoints, 48);
    EXPECT_TRUE(editor->IsDirty());
    bar.Refresh();
    EXPECT_TRUE(bar.Action(QStringLiteral("Size"), 6)->isChecked());
    // Index 3 is the size the untouched text has, as the last check shows. The menu marks the size
    // of the selection, so after the change to 24 this mark must have moved away.
    EXPECT_FALSE(bar.Action(QStringLiteral("Size"), 3)->isChecked());
    // Offset 6 with length 2 lies inside "words", which was not resized, so the check mark must go
    // back from index 6 to index 3.
    area.Select(6, 2);
    bar.Refresh();
    EXPECT_FALSE(bar.Action(QStringLiteral("Size"), 6)->isChecked());
    EXPECT_TRUE(bar.Action(QStringLiteral("Size"), 3)->isChecked());
}

// Every way of changing the selection's size or font is one step of the editor's history: Undo
// takes back exactly that change and never the text, Redo brings it back.
TEST_F(TextWinTest, ASizeOrFontChangeUndoesAndRedoesInOneStepAndKeepsTheText)
{
    // One entry for each route to a change: the menus, the keys and the popups of the strip. They
    // share one body below, so that each route is held to the same rules about the history.
    enum class Way { LargerMenu, LargerKey, SmallerMenu, SmallerKey, SizeMenu, SizeStrip, FontMenu, FontStrip };
    struct Case {
        Way way;
        const char* name;
    };
    const Case cases[] = { { Way::LargerMenu, "Larger from the menu" }, { Way::LargerKey, "Larger by its key" },
        { Way::SmallerMenu, "Smaller from the menu" }, { Way::SmallerKey, "Smaller by its key" },
        { Way::SizeMenu, "a size from the menu" }, { Way::SizeStrip, "a size from the strip" },
        { Way::FontMenu, "a font from the menu" }, { Way::FontStrip, "a font from the strip" } };
    const QString heading = QStringLiteral("Printing Anchors");
    const QString body = QStringLiteral("This page is part of the help.");
    const QStringList families = FontFamilies::Installed();
    // The heading is set in the first family and changed to the last. With a single installed
    // family the two would be the same and the font cases could not show a change.
    ASSERT_GE(families.size(), 2);
    const QString otherFamily = families.last();

    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    editor->show();
    editor->activateWindow();
    // The cases use shortcuts, which need the window to be active; activation is granted by the
    // window system some time after it is asked for.
    QTRY_VERIFY(editor->isActiveWindow());
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(heading + QChar(u'\r') + body);
    area.Select(0, int(heading.size()));
    area.SetSelSize(18);
    area.SetSelBold(true);
    area.SetSelFont(families.first());
    // A snapshot of the page with its looks, taken once and loaded again for each case. All cases
    // thus start from a heading of 18 points in bold in the first family.
    const QString page = area.RTFData();
    const QString text = area.Text();
    // The looks of the heading's first character, whatever the selection.
    const auto headingLooks = [editor] {
        QTextCursor cursor(editor->ef()->document());
        // Position 1 reads the character at offset 0. A separate cursor is used, so that reading
        // the looks moves neither the caret nor the selection.
        cursor.setPosition(1);
        const QTextCharFormat format = cursor.charFormat();
        // The names are turned into std::string so that a failed comparison prints them readably,
        // and the point size is rounded so that whole numbers can be compared.
        return std::make_pair(
            format.fontFamilies().toStringList().value(0).toStdString(), qRound(format.fontPointSize()));
    };
    QWidget* ef = editor->ef();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends on a redo, which leaves nothing to redo; the page starts afresh.
        area.SetRTFData(page);
        // Comes after the page is loaded again: it drops whatever steps the previous case left, so
        // the undo counts below start from nothing.
        editor->Core().history.UndoInit();
        ASSERT_FALSE(editor->Core().history.CanRedo());
        editor->IsDirty(false);
        const auto before = headingLooks();
        ASSERT_EQ(before.second, 18);

        // Words typed first: an undo of the change must not take them.
        ef->setFocus();
        QTRY_VERIFY(ef->hasFocus());
        // Ctrl+End goes to the end of the page, so the words land in the body and far from the
        // heading that is about to change.
        QTest::keyClick(ef, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(ef, QStringLiteral(" More."));
        const QString typed = text + QStringLiteral(" More.");
        ASSERT_EQ(area.Text(), typed);
        QTest::keyClick(ef, Qt::Key_Home, Qt::ControlModifier);
        // Shift+End selects to the end of the visible line. That equals the whole heading as long
        // as it fits on one line, which the next check makes sure of.
        QTest::keyClick(ef, Qt::Key_End, Qt::ShiftModifier);
        ASSERT_EQ(area.SelText(), heading);

        // Starts as a copy, and each case alters one half of it. A size change must therefore
        // leave the family alone and a font change must leave the size alone, and a failure of
        // either shows up in the same comparison.
        auto changed = before;
        StyleStrip& strip = *editor->StyleCont();
        switch (c.way) {
        case Way::LargerMenu:
            Command(editor, "SizeLarger");
            // Larger and Smaller go by one point: 18 becomes 19 here and 17 in the cases for
            // Smaller.
            changed.second = 19;
            break;
        case Way::LargerKey:
            QTest::keyClick(ef, Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier);
            changed.second = 19;
            break;
        case Way::SmallerMenu:
            Command(editor, "SizeSmaller");
            changed.second = 17;
            break;
        case Way::SmallerKey:
            QTest::keyClick(ef, Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier);
            changed.second = 17;
            break;
        case Way::SizeMenu: {
            // The item captioned "24" has index 6.
            WindowMenuBar& bar = *WindowMenuBar::Of(editor);
            ASSERT_EQ(bar.Action(QStringLiteral("Size"), 6)->text(), QStringLiteral("24"));
            bar.Refresh();
            bar.Action(QStringLiteral("Size"), 6)->trigger();
            changed.second = 24;
            break;
        }
        case Way::SizeStrip:
            ChoosePopupRow(strip.SizePop(), strip.SizePop()->findText(QStringLiteral("24")));
            changed.second = 24;
            break;
        case Way::FontMenu: {
            WindowMenuBar& bar = *WindowMenuBar::Of(editor);
            // The signal Qt sends before a menu opens is sent by hand, so that the menu can list
            // the installed families without being shown.
            Q_EMIT bar.Menu(QStringLiteral("FontMenu"))->aboutToShow();
            bar.Refresh();
            // The items named FontName are counted from 1, so the number of families is the index
            // of the last one. The caption is checked before the item is triggered, in case list
            // and menu should differ.
            QAction* item = bar.Action(QStringLiteral("FontName"), int(families.size()));
            ASSERT_NE(item, nullptr);
            ASSERT_EQ(item->text(), otherFamily);
            item->trigger();
            changed.first = otherFamily.toStdString();
            break;
        }
        case Way::FontStrip:
            ChoosePopupRow(strip.FontPop(), strip.FontPop()->findText(otherFamily));
            changed.first = otherFamily.toStdString();
            break;
        }
        // Guards the table itself: were the expected looks equal to the old ones, the undo and
        // redo steps below would prove nothing.
        ASSERT_NE(changed, before);
        EXPECT_EQ(area.Text().toStdString(), typed.toStdString());
        EXPECT_EQ(headingLooks(), changed);
        EXPECT_TRUE(editor->IsDirty());

        // Ctrl+Z and Ctrl+Y as the writer presses them, then the menu; what each leaves.
        struct Step {
            Qt::Key key;
            // Null means that the step is made with the key; otherwise this names the menu command
            // and the key is not used. The text and looks that follow are references to locals of
            // the same round, so a Step cannot be kept longer than that.
            const char* menu;
            const QString& text;
            const std::pair<std::string, int>& looks;
            const char* what;
        };
        // The order is the trace. The history holds two steps, the typing and then the change. Two
        // undos remove them in reverse, two redos return them in order, and a third of each must
        // do nothing. The menu's undo and redo then cover the same last step.
        const Step steps[] = {
            { Qt::Key_Z, nullptr, typed, before, "the first undo takes back the change alone" },
            { Qt::Key_Z, nullptr, text, before, "the second undo takes back the typing" },
            { Qt::Key_Z, nullptr, text, before, "an undo with nothing left to undo" },
            { Qt::Key_Y, nullptr, typed, before, "the first redo brings back the typing" },
            { Qt::Key_Y, nullptr, typed, changed, "the second redo brings back the change" },
            { Qt::Key_Y, nullptr, typed, changed, "a redo with nothing left to redo" },
            { Qt::Key_unknown, "EditUndo", typed, before, "the undo from the menu" },
            { Qt::Key_unknown, "EditRedo", typed, changed, "the redo from the menu" },
        };
        // The popups of the strip may have moved the keyboard focus, and the keys below have to
        // reach the page.
        ef->setFocus();
        QTRY_VERIFY(ef->hasFocus());
        for (const Step& step : steps) {
            if (step.menu != nullptr)
                Command(editor, step.menu);
            else
                QTest::keyClick(ef, step.key, Qt::ControlModifier);
            EXPECT_EQ(area.Text().toStdString(), step.text.toStdString()) << step.what;
            EXPECT_EQ(headingLooks(), step.looks) << step.what;
        }
    }
}

TEST_F(TextWinTest, OmitFromContentsSetsThePagesFlagAndMarksItChanged)
{
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    auto* box = editor->findChild<QCheckBox*>(QStringLiteral("DontIndexCB"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    box->click();
    // The flag belongs to the page's entry, which the editor reaches through SourceRef, and not to
    // the text. The page still has to count as changed, or the choice would be lost on closing.
    EXPECT_TRUE(editor->SourceRef()->dontIndex);
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_TRUE(editor->isWindowModified());
    EXPECT_EQ(editor->Core().context.area.Text(), QString());
}

TEST_F(TextWinTest, ClosingAChangedPageAsksAndEachAnswerDoesItsPart)
{
    // One row for each answer, with what has to follow: whether the editor closes and whether the
    // file on disk changes.
    struct Case {
        UserPrompts::SaveChoice answer;
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        { UserPrompts::SaveChoice::Save, true, true },
        { UserPrompts::SaveChoice::DontSave, true, false },
        { UserPrompts::SaveChoice::Cancel, false, false },
    };
    // The rounds build on one another. Save leaves "changed" in the file, Don't Save opens that
    // text and throws its edit away, and Cancel comes last because its editor stays open.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        TextWin* editor = OpenFromTree(100005);
        ASSERT_NE(editor, nullptr);
        QFile file(PageFile(100005));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Taken before the typing, so each round compares the file with what it held when that
        // round began and not with the first state.
        const QByteArray before = file.readAll();
        file.close();
        Type(editor, QStringLiteral("changed"));
        appPrompts.saveQuestions.clear();
        appPrompts.saveChoice = c.answer;
        // CloseMe tells whether the close went ahead. The answer is set beforehand because the
        // question is put while this call runs.
        const bool closed = editor->CloseMe();
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(appPrompts.saveQuestions,
            QStringList({ QStringLiteral("Do you want to save changes before closing \u201C100005: "
                                         "Open\u201C?") }));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll() != before, c.saved);
        file.close();
        if (c.closes) {
            // The window leaves the project's list some time after CloseMe returns. The next round
            // opens the same page and must get a new editor, not this one.
            QTRY_VERIFY(Main().GetOpenTextWin(100005) == nullptr);
        } else {
            EXPECT_TRUE(editor->IsDirty());
            // A cancelled close has to take back its mark as well. Left standing, it would have
            // the editor treat itself as going away while the writer goes on.
            EXPECT_FALSE(editor->Core().state.isClosing);
            // Still working: typing reaches the caret, before the text the first case saved.
            Type(editor, QStringLiteral("!"));
            // The page opened with "changed" from the first round and the caret in front. This
            // round typed "changed" there, and the "!" follows it, between the two words.
            EXPECT_EQ(editor->Core().context.area.Text(), QStringLiteral("changed!changed"));
        }
    }
}

TEST_F(TextWinTest, AFailedSaveIsToldAndKeepsThePreferencesClosed)
{
    TestPrompts prompts;
    const auto editor = OpenWithPrompts(100006, prompts);
    editor->show();
    Type(editor.get(), QStringLiteral("unsaved"));
    QDir folder(QDir(dir.path()).filePath(QStringLiteral("Test Book")));
    // With the folder renamed, the file's path leads nowhere and writing fails for real. The
    // editor keeps its page in memory, so the text can still be saved once the folder is back.
    ASSERT_TRUE(folder.rename(QStringLiteral("source"), QStringLiteral("away")));
    appPrompts.confirmAnswer = true;

    // The editor and the page store share one set of prompts in the application: together
    // they tell the writer once.
    const auto alertsShown = [&] { return appPrompts.alerts + prompts.alerts; };
    // What was not saved, where and why.
    const QStringList told { QStringLiteral("There was a problem saving this file.\n\nThe text of the page was not "
                                            "saved in \"")
        + folder.filePath(QStringLiteral("source/100006.xml")) + QStringLiteral("\": No such file or directory") };
    appPrompts.alerts.clear();
    // RouteCommand answers whether the command was taken up, not whether it succeeded, so it is
    // true although the save fails. The -1 stands where commands with numbered items pass their
    // index.
    ASSERT_TRUE(app->RouteCommand(editor.get(), QStringLiteral("FileSave"), -1));
    EXPECT_EQ(alertsShown(), told) << alertsShown().join(u'|').toStdString();
    EXPECT_TRUE(editor->IsDirty());

    // Yes to saving first: the save fails, so the command ends there and the preferences stay
    // closed.
    appPrompts.alerts.clear();
    prompts.alerts.clear();
    // Opening the preferences asks about the changed page first, so this one command goes through
    // question, failed save and alert before it stops.
    ASSERT_TRUE(app->RouteCommand(editor.get(), QStringLiteral("EditPreferences"), -1));
    EXPECT_EQ(prompts.questions, QStringList({ QStringLiteral("Save changes?") }));
    EXPECT_EQ(alertsShown(), told);
    EXPECT_TRUE(editor->IsDirty());

    ASSERT_TRUE(folder.rename(QStringLiteral("away"), QStringLiteral("source")));
    // With its folder back, Save writes the page and asks nothing.
    ASSERT_TRUE(app->RouteCommand(editor.get(), QStringLiteral("FileSave"), -1));
    EXPECT_FALSE(editor->IsDirty());
    // Still the one question from the preferences; neither save by the File menu has added
    // another.
    EXPECT_EQ(prompts.questions.size(), 1);
}

// The tag check says what to fix, then Save says that the page was not saved; a close that
// saves says only what to fix, and stays open.
TEST_F(TextWinTest, AnUnbalancedRawHTMLSectionStopsTheSaveAndSaveSaysSo)
{
    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    QFile file(PageFile(100006));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's bytes at the start. They are compared once more after all the attempts, so a
    // single one that wrote the page would be noticed at the end.
    const QByteArray before = file.readAll();
    file.close();
    // The opening tag has no closing partner, which is what the tag check looks for. The text goes
    // in by keys, so the editor is marked as changed in the normal way.
    Type(editor, QStringLiteral("<ZOVHTML><b>bold"));
    const QString fix = QStringLiteral("You appear to have a \"ZOVHTML\" opening tag without a matching closing tag, "
                                       "or possibly embedded ZOVHTML tags. Please fix this problem or remove the "
                                       "opening tag.");
    appPrompts.alerts.clear();
    ASSERT_TRUE(app->RouteCommand(editor, QStringLiteral("FileSave"), -1));
    // Two alerts in this order: first the cause, then the outcome. The previews below end with a
    // different second sentence, and the close has no second one.
    EXPECT_EQ(appPrompts.alerts, QStringList({ fix, QStringLiteral("There was a problem saving your changes.") }));
    EXPECT_TRUE(editor->IsDirty());

    // The preview saves first: the page was not saved, so there is no preview.
    for (const bool button : { false, true }) {
        SCOPED_TRACE(button ? "the Preview HTML button" : "Window > HTML Preview");
        appPrompts.alerts.clear();
        // The previews ask before they save. The answer is yes, so that the attempt gets as far as
        // the tag check.
        appPrompts.confirmAnswer = true;
        if (button)
            editor->findChild<QPushButton*>(QStringLiteral("HTMLPreviewBtn"))->click();
        else
            ASSERT_TRUE(app->RouteCommand(editor, QStringLiteral("WindowHTMLPreview"), -1));
        EXPECT_EQ(appPrompts.alerts, QStringList({ fix, QStringLiteral("There was a problem saving this file.") }));
        EXPECT_TRUE(editor->IsDirty());
        EXPECT_TRUE(app->PreviewWindow.isNull());
    }
    // The page tree's preview of the page saves its editor first, and says so the same way.
    for (const bool autosave : { false, true }) {
        SCOPED_TRACE(autosave ? "saved without asking" : "saved after the question");
        Preferences::SetBooleanValue(PreferenceKeys::kAutosaveForPreview, autosave);
        // Selects the page's row in the tree, since the command is routed to the project window
        // this time and works on the page chosen there.
        Main().FindInList(Main().GetRefFromID(100006), false);
        appPrompts.alerts.clear();
        appPrompts.confirmAnswer = true;
        ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("WindowHTMLPreview"), -1));
        EXPECT_EQ(appPrompts.alerts, QStringList({ fix, QStringLiteral("There was a problem saving this file.") }));
        EXPECT_TRUE(editor->IsDirty());
        EXPECT_TRUE(app->PreviewWindow.isNull());
    }
    // The preference is shared by the whole application, so it is put back for whatever runs next.
    Preferences::SetBooleanValue(PreferenceKeys::kAutosaveForPreview, false);

    appPrompts.alerts.clear();
    appPrompts.saveChoice = UserPrompts::SaveChoice::Save;
    // The answer is Save, but the save is refused, so the close must not go ahead; closing here
    // would lose the text.
    EXPECT_FALSE(editor->CloseMe());
    EXPECT_EQ(appPrompts.alerts, QStringList({ fix }));
    EXPECT_TRUE(editor->IsDirty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(TextWinTest, TheKeywordPaletteFollowsTheEditors)
{
    TextWin* one = OpenFromTree(100001);
    ASSERT_NE(one, nullptr);
    // The same command shows the palette and puts it away: sent once more at the end of the test,
    // it makes the palette go.
    ASSERT_TRUE(app->RouteCommand(one, QStringLiteral("WindowShowMetaDataPalette"), -1));
    ASSERT_NE(app->MetaWin, nullptr);
    MetaDataWin* palette = app->MetaWin.data();
    EXPECT_EQ(palette->BoundEditor(), one);
    TextWin* two = OpenFromTree(100002);
    ASSERT_NE(two, nullptr);
    // The editor whose title was set last holds the palette.
    EXPECT_EQ(palette->BoundEditor(), two);
    palette->KeyWdFld->setPlainText(QStringLiteral("alpha, beta"));
    one->activateWindow();
    // QTRY_COMPARE wants both sides in the same type, so the editor is cast to the interface that
    // BoundEditor returns. The wait is for the window's activation, which arrives through the
    // event loop.
    QTRY_COMPARE(palette->BoundEditor(), static_cast<PageMetaDataHost*>(one));
    // The keywords typed for the editor left behind went into it.
    ASSERT_NE(two->Meta(), nullptr);
    EXPECT_EQ(two->Meta()->Keywords, QStringLiteral("alpha, beta"));
    palette->KeyWdFld->setPlainText(QStringLiteral("install, setup"));
    SavePictureBeside(palette, one, QStringLiteral("MetaDataWin"));
    // A background editor that closes leaves the bound one and the palette alone.
    two->IsDirty(false);
    CloseEditor(two, 100002);
    EXPECT_EQ(palette->BoundEditor(), one);
    one->IsDirty(false);
    CloseEditor(one, 100001);
    // Once the last editor has closed, the palette must let go of it, as it stays open and would
    // otherwise keep a pointer to a deleted window.
    EXPECT_EQ(palette->BoundEditor(), nullptr);
    ASSERT_TRUE(app->RouteCommand(nullptr, QStringLiteral("WindowShowMetaDataPalette"), -1));
    // The palette is deleted after the command has returned. app->MetaWin turns null by itself at
    // that moment, so it can be waited for.
    QTRY_VERIFY(app->MetaWin == nullptr);
}

TEST_F(TextWinTest, UntouchedTextSavedBuildsToTheSameHTML)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("First paragraph\rSecond one"));
    area.Select(0, 5);
    area.SetSelItalic(true);
    // Alignment belongs to the paragraph and italics to the characters, so the page holds both
    // kinds of look. The second paragraph has neither.
    area.SetSelAlignment(2);
    editor->IsDirty(true);
    ASSERT_TRUE(editor->SaveFile());
    const QString first = editor->RenderPageForKeywords(*Main().CurrentBook());
    // Without this, two empty renderings would compare as equal and the test would pass for the
    // wrong reason.
    ASSERT_FALSE(first.isEmpty());
    CloseEditor(editor, 100003);

    TextWin* again = OpenFromTree(100003);
    ASSERT_NE(again, nullptr);
    // The page is marked as changed with no edit made, so the save writes back just what loading
    // produced. A detail lost on the way in or out would show in the second rendering.
    again->IsDirty(true);
    ASSERT_TRUE(again->SaveFile());
    EXPECT_EQ(again->RenderPageForKeywords(*Main().CurrentBook()), first);
}

} // namespace

namespace {

// The action of that caption in the menu or any submenu below it.
QAction* FindMenuAction(const QMenu& menu, const QString& caption)
{
    // Goes depth first and compares an item before its submenu, so the first match in menu order
    // wins. "Note" is found whether it stands in the menu or in a submenu of it.
    for (QAction* action : menu.actions()) {
        // text() returns a copy, so removing the mnemonic mark doesn't touch the menu's own
        // caption.
        if (action->text().remove(u'&') == caption)
            return action;
        if (action->menu() != nullptr) {
            if (QAction* inner = FindMenuAction(*action->menu(), caption))
                return inner;
        }
    }
    return nullptr;
}

// Answers the next menu opened with the item of that caption, and keeps a picture of the menu.
class MenuAnswer {
public:
    // Puts a tracker in place of the real popup for as long as this object lives. HCMenu hands the
    // tracker each menu it would show, and the item returned counts as the writer's choice. The
    // caption is looked up when the menu opens, so the object can be made before the menu exists.
    explicit MenuAnswer(QString caption)
        : pCaption(std::move(caption))
    {
        pPrevious = HCMenu::SetTracker([this](QMenu& menu, const QPoint&, QAction*) -> QAction* {
            // The menu is never shown here, so nothing has laid it out; without a size of its own
            // the picture would not fit its items.
            menu.resize(menu.sizeHint());
            picture = menu.grab();
            QAction* item = FindMenuAction(menu, pCaption);
            // With no such item the tracker returns null, the same as closing the menu without a
            // choice. The flag lets a test tell a command that was not offered from one that did
            // nothing.
            found = item != nullptr;
            return item;
        });
    }
    // Puts back the earlier tracker. That is why the tests make a MenuAnswer inside a block of its
    // own: the block's end limits it to the one click.
    ~MenuAnswer() { HCMenu::SetTracker(pPrevious); }
    // The installed tracker holds a pointer to this very object, so a copy would leave the tracker
    // filling in the first one, and both would put the old tracker back.
    MenuAnswer(const MenuAnswer&) = delete;
    MenuAnswer& operator=(const MenuAnswer&) = delete;

    // The menu held the item.
    bool found = false;
    QPixmap picture;

private:
    QString pCaption;
    HCMenu::Tracker pPrevious;
};

// A right click in the text, as the field receives it.
void ContextClick(TextWin* editor)
{
    const QPoint at(20, 10);
    // The event carries the spot twice, in the viewport's coordinates and in those of the screen.
    // It lives on the stack because sendEvent delivers it before returning and takes no ownership.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor->ef()->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(editor->ef()->viewport(), &event);
}

} // namespace

TEST_F(TextWinTest, AQuickStyleFromTheContextualMenuAppliesAndUndoes)
{
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    LibraryStore* library = editor->Core().quickStyles.Library();
    ASSERT_NE(library, nullptr);
    // Kept in a variable so that LastStyle can later be compared with this same object, and not
    // just with a style of the same name.
    auto note = std::make_shared<StyleDef>(QStringLiteral("Courier"), 14);
    note->StyleName = QStringLiteral("Note");
    library->SetQuickStyle(QStringLiteral("Note"), note);
    Type(editor, QStringLiteral("say hello"));
    EditorTextArea& area = editor->Core().context.area;
    area.Select(4, 5);
    WindowMenuBar::Of(editor)->Refresh();
    // No quick style has been used yet in this run, so there is none to apply again. The item must
    // turn on with the first use.
    EXPECT_FALSE(WindowMenuBar::Of(editor)->Action(QStringLiteral("EditReapplyLastQuickStyle"))->isEnabled());

    {
        MenuAnswer answer(QStringLiteral("Note"));
        ContextClick(editor);
        EXPECT_TRUE(answer.found);
    }
    // A quick style goes into the text as markup around the selection. "hello" stays as it was
    // between an opening tag with the style's name and a closing one.
    EXPECT_EQ(area.Text(), QStringLiteral("say [[style=\"Note\"]]hello[[/style]]"));
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_EQ(Main().LastStyle, note);
    WindowMenuBar::Of(editor)->Refresh();
    EXPECT_TRUE(WindowMenuBar::Of(editor)->Action(QStringLiteral("EditReapplyLastQuickStyle"))->isEnabled());

    Command(editor, "EditUndo");
    EXPECT_EQ(area.Text(), QStringLiteral("say hello"));

    // The last style goes again onto a new selection from the Edit menu.
    area.Select(0, 3);
    Command(editor, "EditReapplyLastQuickStyle");
    // The undo took back the markup but not the memory of the style, so the command can still wrap
    // "say".
    EXPECT_EQ(area.Text(), QStringLiteral("[[style=\"Note\"]]say[[/style]] hello"));
}

// Every command that puts markup into the text or takes it out is one step of the editor's
// history: Undo takes back the command alone and never the words typed before it, Redo brings
// both back.
TEST_F(TextWinTest, AnInsertionUndoesAndRedoesInOneStepAndKeepsTheTypedText)
{
    enum class Way { Image, PageAnchor, Anchor, Placeholder, WebLink, DefaultStyle };
    struct Case {
        Way way;
        const char* name;
    };
    const Case cases[] = { { Way::Image, "Insert Image" }, { Way::PageAnchor, "Add Page Anchor" },
        { Way::Anchor, "Create Anchor" }, { Way::Placeholder, "a placeholder" }, { Way::WebLink, "a web link" },
        { Way::DefaultStyle, "Default style" } };
    const QString picture = QDir(dir.path()).filePath(QStringLiteral("tower.png"));
    // A real picture is written to disk, so that the image dialog has a file to load.
    QImage pixels(30, 20, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    ASSERT_TRUE(pixels.save(picture, "PNG"));
    // The markup is 16 characters, then "Hello", then 10 more, 31 in all. With the space after it,
    // "world" begins at offset 32.
    const QString chunk = QStringLiteral("[[style=\"Note\"]]Hello[[/style]]");
    const QString text = chunk + QStringLiteral(" world.");

    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    editor->show();
    editor->activateWindow();
    QTRY_VERIFY(editor->isActiveWindow());
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(text);
    const QString page = area.RTFData();
    const int world = int(text.indexOf(QStringLiteral("world")));
    // The text, and whether "world", wherever it now lies, has the link look.
    const auto now = [&area, editor] {
        // "world" is searched for on each call, because markup put in or taken out before it moves
        // it. The position one past its start reads the format of its "w".
        QTextCursor cursor(editor->ef()->document());
        cursor.setPosition(int(area.Text().indexOf(QStringLiteral("world"))) + 1);
        // The underline stands beside the text because a web link shows in the looks; the text
        // alone might not tell that anything happened.
        return std::make_pair(area.Text().toStdString(), cursor.charFormat().fontUnderline());
    };
    // The selection is made from code, so the editor's tracking is told of it by hand. The
    // commands decide by that tracked state what the selection holds.
    const auto select = [editor, &area](int start, int length) {
        area.Select(start, length);
        editor->Core().tracking.HandleSelChange();
    };
    QWidget* ef = editor->ef();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        area.SetRTFData(page);
        editor->Core().history.UndoInit();
        ASSERT_FALSE(editor->Core().history.CanRedo());
        editor->IsDirty(false);

        // Words typed first: an undo of the command must not take them.
        ef->setFocus();
        QTRY_VERIFY(ef->hasFocus());
        QTest::keyClick(ef, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(ef, QStringLiteral(" More."));
        const QString typed = text + QStringLiteral(" More.");
        ASSERT_EQ(area.Text(), typed);
        const auto before = now();

        switch (c.way) {
        case Way::Image:
            // What to do with the dialog is set up before the command runs, since the dialog has
            // to be filled in and closed before the command can finish.
            DialogTestSupport::WhenShown<ImagewinSettings>([&picture](ImagewinSettings* dialog) {
                dialog->HandleImageFileSelection(picture);
                dialog->ef(1)->setText(QStringLiteral("Tower"));
                QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
            });
            Command(editor, "EditInsertimage");
            break;
        case Way::PageAnchor:
            Command(editor, "EditAddPageAnchor");
            break;
        case Way::Anchor: {
            select(world, 5);
            // The anchor's name is asked for in a prompt; the queued text answers it.
            appPrompts.queuedTexts = { QStringLiteral("here") };
            MenuAnswer answer(QStringLiteral("Create Anchor"));
            ContextClick(editor);
            ASSERT_TRUE(answer.found);
            break;
        }
        case Way::Placeholder: {
            MenuAnswer answer(QStringLiteral("ZOV-Print-Page-Link"));
            ContextClick(editor);
            ASSERT_TRUE(answer.found);
            break;
        }
        case Way::WebLink:
            select(world, 5);
            DialogTestSupport::WhenShown<URLAsker>([](URLAsker* dialog) {
                dialog->ef()->setPlainText(QStringLiteral("https://example.com/help"));
                QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
            });
            Command(editor, "EditWeblink");
            break;
        case Way::DefaultStyle: {
            // The selection covers the tags as well as "Hello". The style is to be taken off, so
            // this case removes markup where the others add something.
            select(0, int(chunk.size()));
            MenuAnswer answer(QStringLiteral("Default style"));
            ContextClick(editor);
            ASSERT_TRUE(answer.found);
            break;
        }
        }
        const auto changed = now();
        // Makes sure the command did something. Without a change the undo steps below would be
        // checking the typing alone.
        ASSERT_NE(changed, before) << changed.first;
        EXPECT_TRUE(editor->IsDirty());

        // Ctrl+Z and Ctrl+Y as the writer presses them; what each leaves.
        struct Step {
            Qt::Key key;
            // Held by value, since one of the expected states is put together in the table itself.
            std::pair<std::string, bool> leaves;
            const char* what;
        };
        // Two undos and two redos across the two steps. After both undos the page holds the text
        // as loaded, with no link look on "world".
        const Step steps[] = {
            { Qt::Key_Z, before, "the first undo takes back the command alone" },
            { Qt::Key_Z, { text.toStdString(), false }, "the second undo takes back the typing" },
            { Qt::Key_Y, before, "the first redo brings back the typing" },
            { Qt::Key_Y, changed, "the second redo brings back the command" },
        };
        ef->setFocus();
        QTRY_VERIFY(ef->hasFocus());
        for (const Step& step : steps) {
            QTest::keyClick(ef, step.key, Qt::ControlModifier);
            EXPECT_EQ(now(), step.leaves) << step.what;
        }
    }
    editor->IsDirty(false);
}

TEST_F(TextWinTest, DeleteTakesOutTheSelectedTag)
{
    struct Case {
        const char* text;
        int caret;
        const char* caption;
        const char* after;
    };
    // The two kinds of tag differ in what goes. A placeholder is taken out with its name, which
    // leaves the two spaces that stood around it in "Hi  there"; a quick style loses its tags and
    // keeps "word". Caret 20 lies inside "Name", caret 5 inside the opening style tag.
    const Case cases[] = {
        { "Hi [[placeholder]]Name[[/placeholder]] there", 20, "Delete", "Hi  there" },
        { "a [[style=\"Note\"]]word[[/style]] b", 5, "Remove QuickStyle", "a word b" },
    };
    TextWin* editor = OpenFromTree(100005);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Selects the whole page first, so that the new text replaces the one the previous case
        // left.
        area.Select(0, area.Length());
        area.SetSelText(QString::fromUtf8(c.text));
        area.Select(c.caret, 0);
        WindowMenuBar::Of(editor)->Refresh();
        QAction* del = WindowMenuBar::Of(editor)->Action(QStringLiteral("EditDelete"));
        EXPECT_TRUE(del->isEnabled());
        // The caption tells the writer which of the two will happen, so it has to follow the kind
        // of tag around the caret.
        EXPECT_EQ(del->text().remove(u'&'), QString::fromUtf8(c.caption));
        Command(editor, "EditDelete");
        EXPECT_EQ(area.Text(), QString::fromUtf8(c.after));
        EXPECT_TRUE(editor->IsDirty());
    }
    // Plain text holds no tag: nothing to delete.
    area.Select(1, 0);
    WindowMenuBar::Of(editor)->Refresh();
    EXPECT_FALSE(WindowMenuBar::Of(editor)->Action(QStringLiteral("EditDelete"))->isEnabled());
}

// A click in a tag, then Ctrl+A and Ctrl+Backspace: the whole page is selected, no tag, so
// Delete has nothing to take. On the tag alone, Delete takes it, and Ctrl+Z brings it back.
TEST_F(TextWinTest, SelectAllLeavesNoTagForDeleteAndDeleteUndoes)
{
    struct Case {
        const char* text;
        int click;
        const char* deleted;
    };
    const Case cases[] = {
        { "Hi [[placeholder]]Name[[/placeholder]] there", 8, "Hi  there" },
        { "a [[style=\"Note\"]]word[[/style]] b", 5, "a word b" },
    };
    TextWin* editor = OpenFromTree(100005);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(Activate(editor));
    EditorTextArea& area = editor->Core().context.area;
    QTextEdit* ef = editor->ef();
    // Turns an offset in the text into a real click: the cursor's rectangle gives the place on
    // screen, and one pixel to the right lands on the character that follows the offset.
    const auto clickAt = [ef](int offset) {
        QTextCursor cursor(ef->document());
        cursor.setPosition(offset);
        QTest::mouseClick(ef->viewport(), Qt::LeftButton, {}, ef->cursorRect(cursor).center() + QPoint(1, 0));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        area.Select(0, area.Length());
        area.SetSelText(text);
        clickAt(c.click);
        // A click inside a tag makes the editor select all of it. This is the state that Ctrl+A
        // must replace; otherwise the next Delete would still believe a tag to be selected.
        ASSERT_TRUE(area.SelLength() > 0) << "the click took the whole tag";
        QTest::keyClick(ef, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(area.SelLength(), area.Length());
        WindowMenuBar::Of(editor)->Refresh();
        EXPECT_FALSE(WindowMenuBar::Of(editor)->Action(QStringLiteral("EditDelete"))->isEnabled());
        // The menu item is off at this point, and the key has to follow the same rule. The text
        // must come through unchanged, though all of it is selected.
        QTest::keyClick(ef, Qt::Key_Backspace, Qt::ControlModifier);
        EXPECT_EQ(area.Text(), text) << "the page went for the tag";

        // The same click again, now with no Ctrl+A after it: the tag is the selection and the key
        // may take it.
        clickAt(c.click);
        QTest::keyClick(ef, Qt::Key_Backspace, Qt::ControlModifier);
        EXPECT_EQ(area.Text(), QString::fromUtf8(c.deleted));
        WindowMenuBar::Of(editor)->Refresh();
        QAction* undo = WindowMenuBar::Of(editor)->Action(QStringLiteral("EditUndo"));
        EXPECT_TRUE(undo->isEnabled());
        EXPECT_EQ(undo->text().remove(u'&'), QStringLiteral("Undo Delete"));
        QTest::keyClick(ef, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(area.Text(), text);
        // The redo leaves the page in its deleted state, so after the last case it holds "a word
        // b", which is the text looked for in the saved file.
        QTest::keyClick(ef, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(area.Text(), QString::fromUtf8(c.deleted));
    }
    // What the writer sees is what a save keeps.
    QTest::keyClick(ef, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(editor->IsDirty());
    QFile file(PageFile(100005));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("a word b"));
}

// A page that begins with a placeholder, Ctrl+A, then the contextual menu's Delete Selected
// Placeholder: the page stays. On the placeholder alone it goes, and Ctrl+Z brings it back.
TEST_F(TextWinTest, TheMenusDeleteSelectedPlaceholderNeverTakesThePage)
{
    TextWin* editor = OpenFromTree(100005);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(Activate(editor));
    LibraryStore* library = editor->Core().quickStyles.Library();
    ASSERT_NE(library, nullptr);
    // The placeholder is made known to the library first, so that the name in the text belongs to
    // a real entry.
    library->PlaceholderDict.SetValue(
        QStringLiteral("Name"), std::make_shared<GlossaryEntry>(QStringLiteral("Name"), QStringLiteral("Quillory")));
    EditorTextArea& area = editor->Core().context.area;
    const QString page = QStringLiteral("[[placeholder]]Name[[/placeholder]] and the rest");
    area.SetSelText(page);
    QTextEdit* ef = editor->ef();
    QTextCursor cursor(ef->document());
    // The opening tag and the name take 19 characters, so offset 20 lies within the closing tag.
    // Any spot in the placeholder would do, since a click holds all of it.
    cursor.setPosition(20);
    QTest::mouseClick(ef->viewport(), Qt::LeftButton, {}, ef->cursorRect(cursor).center() + QPoint(1, 0));
    // Without this the case would prove nothing: the mark must be set by the click before Ctrl+A
    // puts the whole page in its place.
    ASSERT_TRUE(editor->Core().state.inPlaceholder);
    QTest::keyClick(ef, Qt::Key_A, Qt::ControlModifier);
    {
        // Whether the menu offers the item here is left open and found is not checked. What counts
        // is that the page is the same afterwards.
        MenuAnswer answer(QStringLiteral("Delete Selected Placeholder"));
        ContextClick(editor);
    }
    EXPECT_EQ(area.Text(), page);

    // The cursor still stands at offset 20, since the text has not changed, and can serve for the
    // second click.
    QTest::mouseClick(ef->viewport(), Qt::LeftButton, {}, ef->cursorRect(cursor).center() + QPoint(1, 0));
    {
        MenuAnswer answer(QStringLiteral("Delete Selected Placeholder"));
        ContextClick(editor);
        EXPECT_TRUE(answer.found);
    }
    // Only the tags and the name go; the space after them stays at the front.
    EXPECT_EQ(area.Text(), QStringLiteral(" and the rest"));
    QTest::keyClick(ef, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(area.Text(), page);
}

TEST_F(TextWinTest, WebLinkTranslationTagAndInsertImageFollowWhereTheSelectionLies)
{
    struct Case {
        // The name of the row, shown when one of its checks fails. The last three fields are what
        // the menu must offer for the selection described by the fields before them.
        const char* what;
        const char* text;
        // The selection, inside the text; the editor may widen it to the whole tag.
        int start;
        int length;
        bool linkLook;
        bool webLink;
        bool addTranslationTag;
        bool insertImage;
    };
    // Each row puts the selection in a different place. Start 19 with length 2 is the "am" of
    // "Name"; start 6 lies within the word "anchor" of its opening tag; start 20 lies between the
    // image tags. In the image tag Insert Image is the one command left on, while the placeholder,
    // the anchor and the link turn it off.
    const Case cases[] = {
        { "plain words", "one two three", 4, 3, false, true, true, true },
        { "inside a placeholder tag", "Hi [[placeholder]]Name[[/placeholder]] there", 19, 2, false, true, true, false },
        { "inside an anchor tag", "a [[anchor name=\"top\"]]Top[[/anchor]] b", 6, 2, false, false, true, false },
        { "inside an image tag", "See [[IMAGELINK]]src=a.png; id=\"1\"[[/IMAGELINK]] now", 20, 3, false, false, false,
            true },
        { "on the link look", "one two three", 4, 3, true, true, true, false },
    };
    TextWin* editor = OpenFromTree(100005);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    WindowMenuBar* bar = WindowMenuBar::Of(editor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area.Select(0, area.Length());
        area.SetSelText(QString::fromUtf8(c.text));
        // New text can take on the looks of what it replaces, so bold, underline and colour are
        // reset over the whole page. Otherwise the link look of one row could decide the result of
        // another.
        area.Select(0, area.Length());
        area.SetSelBold(false);
        area.SetSelUnderline(false);
        area.SetSelTextColor(Color());
        area.Select(c.start, c.length);
        if (c.linkLook) {
            area.SetSelBold(true);
            area.SetSelUnderline(true);
            area.SetSelTextColor(LinkRuns::kLinkColor);
            // Selected once more after the look has been set, so the editor judges the selection
            // with its final looks.
            area.Select(c.start, c.length);
        }
        bar->Refresh();
        EXPECT_EQ(bar->Action(MenuCommands::kEditWeblink)->isEnabled(), c.webLink);
        EXPECT_EQ(bar->Action(MenuCommands::kTranslationTagsAddTranslationTag)->isEnabled(), c.addTranslationTag);
        EXPECT_EQ(bar->Action(MenuCommands::kEditInsertimage)->isEnabled(), c.insertImage);
    }
    // A caret alone outside any tag: a translation tag and an image may go there, a web link not.
    area.Select(0, area.Length());
    area.SetSelText(QStringLiteral("plain"));
    // A length of 0 is a bare caret. A web link needs words to carry it, so the command must be
    // off even in plain text.
    area.Select(2, 0);
    bar->Refresh();
    EXPECT_FALSE(bar->Action(MenuCommands::kEditWeblink)->isEnabled());
    EXPECT_TRUE(bar->Action(MenuCommands::kEditInsertimage)->isEnabled());
    editor->IsDirty(false);
}

TEST_F(TextWinTest, TheContextualMenusCutAndPasteGoThroughTheGuardsAndUndo)
{
    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    Type(editor, QStringLiteral("one two"));
    EditorTextArea& area = editor->Core().context.area;
    // "two" is at offset 4 with length 3; the space before it stays behind, as the expected "one "
    // shows.
    area.Select(4, 3);
    {
        MenuAnswer answer(QStringLiteral("Cut"));
        ContextClick(editor);
        ASSERT_TRUE(answer.found);
        // The menu over the editor, where the click opened it.
        QPixmap shot = editor->grab();
        QPainter painter(&shot);
        painter.drawPixmap(editor->ef()->viewport()->mapTo(editor, QPoint(20, 10)), answer.picture);
        painter.end();
        const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
        if (!folder.isEmpty())
            shot.save(QDir(folder).filePath(QStringLiteral("TextWin-contextual.png")));
    }
    EXPECT_EQ(area.Text(), QStringLiteral("one "));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("two"));
    Command(editor, "EditUndo");
    EXPECT_EQ(area.Text(), QStringLiteral("one two"));

    area.Select(0, 0);
    {
        MenuAnswer answer(QStringLiteral("Paste"));
        ContextClick(editor);
        EXPECT_TRUE(answer.found);
    }
    // The clipboard still holds "two" from the cut, since the undo brought the text back and left
    // the clipboard alone. Pasted at offset 0 it stands right before "one".
    EXPECT_EQ(area.Text(), QStringLiteral("twoone two"));
    Command(editor, "EditUndo");
    EXPECT_EQ(area.Text(), QStringLiteral("one two"));

    // Inside a tag the menu offers no Paste, so the tag stays whole.
    area.Select(0, area.Length());
    area.SetSelText(QStringLiteral("[[placeholder]]Name[[/placeholder]]"));
    // Offset 3 is just after the "p" of the opening tag, where pasted text would break the tag
    // apart.
    area.Select(3, 0);
    {
        MenuAnswer answer(QStringLiteral("Paste"));
        ContextClick(editor);
        EXPECT_FALSE(answer.found);
    }
    EXPECT_EQ(area.Text(), QStringLiteral("[[placeholder]]Name[[/placeholder]]"));
}

TEST_F(TextWinTest, AGlossaryAbbreviationExpandsAsItIsTyped)
{
    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    LibraryStore* library = editor->Core().quickStyles.Library();
    ASSERT_NE(library, nullptr);
    // The entry is stored in the library the editor already uses, so the key is known before the
    // first letter is typed.
    library->GlossaryDict.SetValue(
        QStringLiteral("qy"), std::make_shared<GlossaryEntry>(QStringLiteral("qy"), QStringLiteral("Quillory Help")));
    Type(editor, QStringLiteral("see qy now"));
    // Only "qy" is replaced. The space and "now", typed after it, follow the longer text, so the
    // caret must have moved to the end of the expansion.
    EXPECT_EQ(editor->Core().context.area.Text(), QStringLiteral("see Quillory Help now"));
}

TEST_F(TextWinTest, TheKeywordPalettesDescriptionExpandsTheApplicationsGlossary)
{
    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(app->RouteCommand(editor, QStringLiteral("WindowShowMetaDataPalette"), -1));
    ASSERT_NE(app->MetaWin, nullptr);
    MetaDataWin* palette = app->MetaWin.data();
    LibraryStore* library = editor->Core().quickStyles.Library();
    ASSERT_NE(library, nullptr);
    // Added after the palette opened: the palette looks keys up in the library as it is now.
    library->GlossaryDict.SetValue(
        QStringLiteral("qy"), std::make_shared<GlossaryEntry>(QStringLiteral("qy"), QStringLiteral("Quillory Help")));
    // Starts from an empty description, so the whole field can be compared below.
    palette->DescFld->clear();
    QTest::keyClicks(palette->DescFld, QStringLiteral("see qy"));
    EXPECT_EQ(palette->DescFld->toPlainText(), QStringLiteral("see Quillory Help"));
    ASSERT_NE(editor->Meta(), nullptr);
    // The description reaches the page's data during typing, with no need to leave the palette,
    // and in its expanded form.
    EXPECT_EQ(editor->Meta()->Description, QStringLiteral("see Quillory Help"));
    // The description has marked the page as changed; the flag is lowered, as this page is not to
    // be saved.
    editor->IsDirty(false);
    ASSERT_TRUE(app->RouteCommand(nullptr, QStringLiteral("WindowShowMetaDataPalette"), -1));
    QTRY_VERIFY(app->MetaWin == nullptr);
}

// Each control of the strip names what it sets when the pointer rests on it.
TEST_F(TextWinTest, EveryControlOfTheStyleStripHasItsHelpText)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    const StyleStrip& strip = *editor->StyleCont();
    const std::pair<const QWidget*, const char*> cases[] = {
        { strip.StyleButton(0), "Bold text" },
        { strip.StyleButton(1), "Italic text" },
        { strip.StyleButton(2), "Underline text" },
        { strip.FontPop(), "Text font" },
        { strip.SizePop(), "Text size" },
        { strip.ColorSwatch(), "Text color" },
    };
    for (const auto& [control, tip] : cases)
        EXPECT_EQ(control->toolTip(), QString::fromLatin1(tip));
    // Tab reaches every control of the strip; a click leaves the keys with the page.
    const QWidget* const controls[]
        = { strip.StyleButton(0), strip.StyleButton(1), strip.StyleButton(2), strip.FontPop(), strip.ColorSwatch() };
    for (const QWidget* control : controls) {
        // The policies are sets of bits, so the two are tested apart. Qt::StrongFocus holds both
        // the Tab and the click bit and would fail the second check, and Qt::NoFocus would fail
        // the first.
        EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << control->objectName().toStdString();
        EXPECT_FALSE(control->focusPolicy() & Qt::ClickFocus) << control->objectName().toStdString();
    }
}

TEST_F(TextWinTest, TheStyleStripShowsTheSelectionsLooksAndSetsThem)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    StyleStrip& strip = *editor->StyleCont();
    // The last row is read next, so the list must not be empty.
    ASSERT_GT(strip.FontPop()->count(), 0);
    const QString family = strip.FontPop()->itemText(strip.FontPop()->count() - 1);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("Plain and bold"));
    area.Select(10, 4);
    area.SetSelBold(true);
    area.SetSelSize(18);
    area.SetSelFont(family);
    // Bold, size, family and colour are all set on "bold" alone, each unlike its plain
    // surroundings, so that the strip has something to show for each of its controls.
    area.SetSelTextColor(Color(0x3366CC));
    editor->IsDirty(false);

    // A selection made by the user shows its looks; the strip raises nothing while it follows.
    QSignalSpy raised(&strip, &StyleStrip::FontChanged);
    QTextCursor cursor(editor->ef()->document());
    cursor.setPosition(0);
    // The caret goes to the start first, so that selecting "bold" afterwards is a real change of
    // selection for the strip to follow.
    editor->ef()->setTextCursor(cursor);
    cursor.setPosition(10);
    cursor.setPosition(14, QTextCursor::KeepAnchor);
    editor->ef()->setTextCursor(cursor);
    EXPECT_EQ(strip.FontPop()->currentText(), family);
    EXPECT_EQ(strip.SizePop()->currentText(), QStringLiteral("18"));
    EXPECT_TRUE(strip.StyleButton(0)->isChecked());
    EXPECT_FALSE(strip.StyleButton(1)->isChecked());
    EXPECT_EQ(strip.ShownColor(), Color(0x3366CC));
    EXPECT_EQ(raised.count(), 0);
    EXPECT_FALSE(editor->IsDirty());

    // The user's own changes reach the selection.
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    editor->ef()->setTextCursor(cursor);
    EXPECT_FALSE(strip.StyleButton(0)->isChecked());
    strip.StyleButton(1)->click();
    EXPECT_TRUE(area.SelStyle().italic);
    // setCurrentIndex doesn't emit activated, which Qt keeps for a choice by the user. The signal
    // is therefore sent by hand on the next line.
    strip.SizePop()->setCurrentIndex(strip.SizePop()->findText(QStringLiteral("24")));
    Q_EMIT strip.SizePop()->activated(strip.SizePop()->currentIndex());
    // Half points again: the 24 chosen in the strip is 48 in the area.
    EXPECT_EQ(area.SelStyle().halfPoints, 48);
    Q_EMIT strip.FontPop()->activated(strip.FontPop()->count() - 1);
    EXPECT_EQ(area.SelStyle().font, family);
    strip.PickColor(Color(0x00AA00));
    EXPECT_EQ(area.SelStyle().color, Color(0x00AA00));
    EXPECT_TRUE(editor->IsDirty());
    SavePicture(editor, QStringLiteral("TextWin"));
}

TEST_F(TextWinTest, TheStyleStripKeepsAStoredFontThatIsNotInstalled)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    StyleStrip& strip = *editor->StyleCont();
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("Some words"));
    area.Select(0, 4);
    area.SetSelFont(QStringLiteral("No Such Family 9"));
    const int installed = int(FontFamilies::Installed().size());
    QTextCursor cursor(editor->ef()->document());
    // The caret is put into the untouched word before "Some" is selected, so the strip sees the
    // selection arrive at the unknown family.
    cursor.setPosition(6);
    editor->ef()->setTextCursor(cursor);
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    editor->ef()->setTextCursor(cursor);
    // The strip names the stored family, set apart from the installed ones.
    EXPECT_EQ(strip.FontPop()->currentText(), QStringLiteral("No Such Family 9"));
    // The stored family gets a row of its own at the top, for as long as it is shown, and is set
    // in italics there. The installed families move down by one.
    EXPECT_EQ(strip.FontPop()->count(), installed + 1);
    EXPECT_TRUE(strip.FontPop()->itemData(0, Qt::FontRole).value<QFont>().italic());
    // Changing another look leaves the stored name in place.
    strip.StyleButton(2)->click();
    EXPECT_TRUE(area.SelStyle().underline);
    EXPECT_EQ(area.SelStyle().font, QStringLiteral("No Such Family 9"));
    EXPECT_EQ(strip.FontPop()->currentText(), QStringLiteral("No Such Family 9"));

    // Moving onto installed text drops the extra row and shows that text's family.
    const QString family = FontFamilies::Installed().constFirst();
    area.Select(5, 5);
    area.SetSelFont(family);
    // The caret leaves "words" after the font is set, so the next selection of it is a change that
    // the strip follows.
    area.Select(0, 0);
    cursor.setPosition(5);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    editor->ef()->setTextCursor(cursor);
    EXPECT_EQ(strip.FontPop()->count(), installed);
    EXPECT_EQ(strip.FontPop()->currentText(), family);
    // With the extra row gone, row 0 is an installed family again. Had the strip kept the old
    // numbering, the choice would give a different font.
    Q_EMIT strip.FontPop()->activated(0);
    EXPECT_EQ(area.SelStyle().font, strip.FontPop()->itemText(0));
}

TEST_F(TextWinTest, AClickIntoAnImageTagHoldsItAndADoubleClickWithoutItsRecordBeeps)
{
    TestPrompts prompts;
    std::unique_ptr<TextWin> editor = OpenWithPrompts(100003, prompts);
    editor->show();
    // The click position is worked out from the laid-out text, so the window has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    ImageRef missing;
    missing.ImageName = QStringLiteral("gone.png");
    // An id that goes into the tag but has no record in the book. The editor can see that this is
    // an image tag, yet there is no image to open for it.
    missing.id = 77;
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("see ") + missing.TextWinRef() + QStringLiteral(" here"));
    QTextCursor inside(editor->ef()->document());
    // The tag begins at offset 4, after "see ", so offset 8 is well inside it.
    inside.setPosition(8);
    const QPoint where = editor->ef()->cursorRect(inside).center();

    // Qt sends a press, then a double-click event in place of the second press.
    QTest::mouseClick(editor->ef()->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(editor->ef()->viewport(), Qt::LeftButton, {}, where);
    EXPECT_TRUE(editor->Core().state.InImage);
    EXPECT_EQ(prompts.beeps, 1);

    // Far from the first click by more than five pixels, a second press is a new single click.
    const int beeps = prompts.beeps;
    // A little more than the system's double-click time. Without the pause the next press could be
    // joined with the earlier pair.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
    QTest::qWait(interval);
    QTest::mouseClick(editor->ef()->viewport(), Qt::LeftButton, {}, where);
    // Six pixels, just past the limit of five: Qt reports a double click, but the editor must take
    // it for two separate ones and so must not beep.
    QTest::mouseDClick(editor->ef()->viewport(), Qt::LeftButton, {}, where + QPoint(6, 0));
    EXPECT_EQ(prompts.beeps, beeps);

    // A click into the tag selects all of it and keeps it selected: a typed key goes after it.
    QTest::qWait(interval);
    QTest::mouseClick(editor->ef()->viewport(), Qt::LeftButton, {}, where);
    EXPECT_TRUE(editor->Core().state.InImage);
    EXPECT_EQ(area.SelText(), missing.TextWinRef());
    QTest::keyClicks(editor->ef(), QStringLiteral("x"));
    // The "x" stands after the tag and the tag is whole. Keys normally replace a selection, so
    // this shows that the editor protects the one it made itself.
    EXPECT_EQ(area.Text(), QStringLiteral("see ") + missing.TextWinRef() + QStringLiteral("x here"));
}

TEST_F(TextWinTest, AligningFromTheStripMarksThePageChangedAndKeepsEarlierChanges)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    StyleStrip& strip = *editor->StyleCont();
    ASSERT_FALSE(editor->IsDirty());
    // Rows of the popup count from 0 and the area's alignments from 1, so row 1 is alignment 2.
    Q_EMIT strip.AlignPop()->activated(1);
    EXPECT_EQ(editor->Core().context.area.SelAlignment(), 2);
    EXPECT_TRUE(editor->IsDirty());
    // The strip raises this mark while it handles the writer's choice. It must be down again
    // afterwards, or later updates of the strip would count as choices too.
    EXPECT_FALSE(strip.UserChange);

    // A change of looks alone, then an alignment: the page still needs saving.
    ASSERT_TRUE(editor->SaveFile());
    editor->ef()->setFocus();
    Command(editor, "StyleBold");
    ASSERT_TRUE(editor->IsDirty());
    Q_EMIT strip.AlignPop()->activated(2);
    // Bold has already marked the page as changed. The alignment must leave that standing and not
    // put the flag back to an earlier value.
    EXPECT_TRUE(editor->IsDirty());
}

// The popup reports a choice of the row it shows as well; that changes nothing.
TEST_F(TextWinTest, ChoosingTheAlignmentAlreadyShownChangesNothing)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    QComboBox* align = editor->StyleCont()->AlignPop();
    // A lambda with ASSERT in it leaves only the lambda when it fails, so the checks after the
    // call still run.
    const auto choose = [align](int row) {
        align->showPopup();
        QAbstractItemView* list = align->view();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }));
    };
    ASSERT_FALSE(editor->IsDirty());
    // Read from the popup and not assumed, so that the test holds whichever alignment a new page
    // starts with.
    const int shown = align->currentIndex();
    choose(shown);
    EXPECT_FALSE(editor->IsDirty());
    // A step that changes nothing would cost the writer an undo with no visible effect.
    EXPECT_FALSE(editor->Core().history.CanUndo());
    EXPECT_EQ(align->currentIndex(), shown);

    choose(shown == 1 ? 2 : 1);
    EXPECT_TRUE(editor->IsDirty());
    // The other row is 1, or 2 if 1 was the one shown. The area's value is that row plus one.
    EXPECT_EQ(editor->Core().context.area.SelAlignment(), (shown == 1 ? 2 : 1) + 1);
}

// Choosing the font or the size the strip shows, from the popup or typed into the size field,
// is no change: no changed mark and no undo step. Another one changes the selection.
TEST_F(TextWinTest, ChoosingTheFontOrSizeAlreadyShownChangesNothing)
{
    const auto typeSize = [](QComboBox* popup, const QString& text) {
        // All of the old size is selected, so the typed digits replace it and aren't added to it.
        // Return then commits the field.
        popup->lineEdit()->selectAll();
        QTest::keyClicks(popup->lineEdit(), text);
        QTest::keyClick(popup->lineEdit(), Qt::Key_Return);
    };
    enum class Way { FontPopup, SizePopup, SizeTyped };
    for (const Way way : { Way::FontPopup, Way::SizePopup, Way::SizeTyped }) {
        SCOPED_TRACE(int(way));
        TextWin* editor = OpenFromTree(100003);
        ASSERT_NE(editor, nullptr);
        editor->show();
        StyleStrip& strip = *editor->StyleCont();
        EditorTextArea& area = editor->Core().context.area;
        area.SetSelText(QStringLiteral("Some words"));
        area.Select(0, 4);
        editor->IsDirty(false);
        // Text put in through the area leaves no step in the history, so a step seen further down
        // can only come from the choice in the strip.
        ASSERT_FALSE(editor->Core().history.CanUndo());
        const StyledTextFormat::CharStyle before = area.SelStyle();
        // The cast gives both branches of the condition one type, since the two popups are of
        // different classes.
        QComboBox* popup = way == Way::FontPopup ? static_cast<QComboBox*>(strip.FontPop()) : strip.SizePop();
        // MatchFixedString ignores case, so the shown family is found even where the popup spells
        // it with other capitals.
        const int shown = popup->findText(popup->currentText(), Qt::MatchFixedString);
        ASSERT_GE(shown, 0) << qPrintable(popup->currentText());
        if (way == Way::SizeTyped)
            typeSize(popup, popup->currentText());
        else
            ChoosePopupRow(popup, shown);
        EXPECT_FALSE(editor->IsDirty());
        EXPECT_FALSE(editor->Core().history.CanUndo());
        EXPECT_EQ(area.SelStyle().font, before.font);
        EXPECT_EQ(area.SelStyle().halfPoints, before.halfPoints);

        // Another row: a font that is installed, or a size two rows on.
        int other = shown + 2 < popup->count() ? shown + 2 : shown - 2;
        // A row in the font popup may be a separator, which cannot be chosen, or may name the
        // shown family again, which would be no change. Both are passed over.
        while (way == Way::FontPopup
            && (popup->itemData(other, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                || popup->itemText(other).compare(popup->currentText(), Qt::CaseInsensitive) == 0))
            ++other;
        const QString otherText = popup->itemText(other);
        if (way == Way::SizeTyped)
            typeSize(popup, otherText);
        else
            ChoosePopupRow(popup, other);
        EXPECT_TRUE(editor->IsDirty());
        EXPECT_TRUE(editor->Core().history.CanUndo());
        if (way == Way::FontPopup)
            EXPECT_EQ(area.SelStyle().font, otherText);
        else
            EXPECT_EQ(area.SelStyle().halfPoints / 2, otherText.toInt());
        editor->IsDirty(false);
        editor->close();
        // The next round opens the same page, so this editor has to be out of the project's list
        // by then. Nothing was saved, so the page starts afresh.
        QTRY_VERIFY(Main().GetOpenTextWin(100003) == nullptr);
    }
}

TEST_F(TextWinTest, TheFontMenuListsTheFamiliesAndSetsAndChecksTheSelectionsFont)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("Some words"));
    area.Select(0, 4);
    area.SetSelFont(QStringLiteral("No Such Family 9"));
    editor->ef()->setFocus();
    WindowMenuBar& bar = *WindowMenuBar::Of(editor);
    QMenu* fonts = bar.Menu(QStringLiteral("FontMenu"));
    ASSERT_NE(fonts, nullptr);
    Q_EMIT fonts->aboutToShow();
    const QStringList families = FontFamilies::Installed();
    ASSERT_FALSE(families.isEmpty());
    // The items count from 1, so the number of families is also the index of the last one.
    const int last = int(families.size());
    QAction* item = bar.Action(QStringLiteral("FontName"), last);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), families.last());
    EXPECT_TRUE(item->isEnabled());
    // A stored family that is not installed checks no item and stays stored.
    for (int index = 1; index <= last; ++index)
        EXPECT_FALSE(bar.Action(QStringLiteral("FontName"), index)->isChecked()) << index;

    item->trigger();
    EXPECT_EQ(area.SelStyle().font, families.last());
    EXPECT_EQ(editor->StyleCont()->FontPop()->currentText(), families.last());
    EXPECT_TRUE(editor->IsDirty());
    bar.Refresh();
    EXPECT_TRUE(item->isChecked());
    // With just one installed family the first item is also the last and is rightly checked; the
    // second condition lets that case pass.
    EXPECT_FALSE(bar.Action(QStringLiteral("FontName"), 1)->isChecked() && last > 1);
    // Moves to the word that never had its font set, so the mark has to leave the last family.
    area.Select(6, 2);
    bar.Refresh();
    EXPECT_FALSE(item->isChecked());
}

TEST_F(TextWinTest, TheLinkStripShowsTheLinkUnderTheCaret)
{
    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("See Setup here"));
    area.Select(4, 5);
    area.SetSelTextColor(LinkRuns::kLinkColor);
    area.SetSelBold(true);
    area.SetSelUnderline(true);
    editor->Core().state.PageLinks->SetValue(QStringLiteral("Setup"),
        LinkRef(QStringLiteral("100002"), QStringLiteral("Setup"), 4, 5, QStringLiteral("steps"), false));
    // The strip finds the link by where the caret lies. The record and the look are joined to the
    // text here, before the caret moves.
    editor->Core().links.ParseFieldForLinks(0);
    LinkContainer& strip = *editor->linkCont();

    QTextCursor cursor(editor->ef()->document());
    // The link covers offsets 4 to 9. Positions 1 and 12 lie on either side of it and 6 inside, so
    // the strip has to fill and then empty again as the caret passes through.
    cursor.setPosition(1);
    editor->ef()->setTextCursor(cursor);
    EXPECT_TRUE(strip.FieldText().isEmpty());
    EXPECT_FALSE(strip.ClearBtn()->isEnabled());
    cursor.setPosition(6);
    editor->ef()->setTextCursor(cursor);
    // Only the start and the end are compared, the page's number and the anchor, so the page's
    // title may be anything.
    EXPECT_TRUE(strip.FieldText().startsWith(QStringLiteral("100002: "))) << strip.FieldText().toStdString();
    EXPECT_TRUE(strip.FieldText().endsWith(QStringLiteral("#steps")));
    EXPECT_TRUE(strip.ClearBtn()->isEnabled());
    cursor.setPosition(12);
    editor->ef()->setTextCursor(cursor);
    EXPECT_TRUE(strip.FieldText().isEmpty());
}

TEST_F(TextWinTest, TheLinkStripShowsEachKindOfTarget)
{
    // The strip is used on its own, without an editor or a book; the one thing it needs from
    // outside is the callback that turns an id into a caption.
    LinkContainer strip;
    // Stands in for the book's list of pages. Page 12 exists, an id with "<" already names another
    // book and is returned as it is, and any other id gives an empty string, meaning that the page
    // is gone.
    strip.FullLink = [](const QString& id) {
        if (id.contains(u'<'))
            return id;
        return id == QStringLiteral("12") ? QStringLiteral("12: Introduction") : QString();
    };
    struct Case {
        const char* what;
        LinkRef link;
        QString shown;
    };
    LinkRef web(QStringLiteral("https://example.org/a"), QStringLiteral("example"), 0, 7, QString(), true);
    web.isAHVLink = true;
    LinkRef page(QStringLiteral("12"), QStringLiteral("Intro"), 0, 5, QStringLiteral("setup"), false);
    LinkRef gone(QStringLiteral("40"), QStringLiteral("Gone"), 0, 4, QStringLiteral("setup"), false);
    LinkRef other(QStringLiteral("12"), QStringLiteral("Guide"), 0, 5, QString(), false);
    other.ExternalBook = QStringLiteral("User Guide");
    // The quotes around the search words are dropped, and the apostrophe in "printer's" goes with
    // them, so "printers setup" is shown.
    LinkRef search(QStringLiteral("help:search='printer's setup'"), QStringLiteral("print"), 0, 5, QString(), false);
    search.isAHVLink = true;
    // Only the first "=" becomes a tab: "book=id=x" is shown as "book", a tab and "id=x".
    LinkRef helpBook(QStringLiteral("book=id=x"), QStringLiteral("book"), 0, 4, QString(), false);
    helpBook.isAHVLink = true;
    // The page that is gone shows nothing at all, even though it has an anchor, while a link to
    // another book keeps its "#" even without one.
    const Case cases[] = {
        { "a web link, help-viewer flag or not", web, QStringLiteral("https://example.org/a") },
        { "a page and its anchor", page, QStringLiteral("12: Introduction#setup") },
        { "a page that is gone", gone, QString() },
        { "another book, no anchor", other, QStringLiteral("<User Guide> 12#") },
        { "a search", search, QStringLiteral("Search Link: printers setup") },
        { "another help-viewer target", helpBook, QStringLiteral("book\tid=x") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strip.SetLink(&c.link);
        EXPECT_EQ(strip.FieldText(), c.shown);
        // There is something to clear exactly when something is shown, so the button follows the
        // field and not the mere presence of a link.
        EXPECT_EQ(strip.ClearBtn()->isEnabled(), !c.shown.isEmpty());
    }
    strip.EnableLinkButtons(false);
    // A null link empties the field. The buttons that make links were turned off just before, and
    // showing or clearing a link must not turn them on again.
    strip.SetLink(nullptr);
    EXPECT_TRUE(strip.FieldText().isEmpty());
    EXPECT_FALSE(strip.ClearBtn()->isEnabled());
    EXPECT_FALSE(strip.MakeLinkBtn()->isEnabled()) << "the linking buttons keep their state";
}

// With a page editor open, File > Close All is there to close it.
TEST_F(TextWinTest, CloseAllIsOnWhileAnEditorIsOpen)
{
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    WindowMenuBar::Of(editor)->Refresh();
    EXPECT_TRUE(WindowMenuBar::Of(editor)->Action(QStringLiteral("FileCloseAll"))->isEnabled());
}

TEST_F(TextWinTest, ShiftF10OpensTheEditorsContextualMenu)
{
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    Type(editor, QStringLiteral("some text"));
    QStringList captions;
    // Set directly and not through a MenuAnswer, as all the captions are wanted here. It returns
    // null, so no command is chosen and the text stays as typed.
    const HCMenu::Tracker previous = HCMenu::SetTracker([&captions](QMenu& menu, const QPoint&, QAction*) {
        for (const QAction* item : menu.actions())
            captions.append(item->text().remove(u'&'));
        return static_cast<QAction*>(nullptr);
    });
    QTest::keyClick(editor->ef(), Qt::Key_F10, Qt::ShiftModifier);
    // Put back before the checks, as the tracker refers to the local list of captions.
    HCMenu::SetTracker(previous);
    EXPECT_TRUE(captions.contains(QStringLiteral("Insert Image"))) << captions.join(u'|').toStdString();
    EXPECT_EQ(editor->Core().context.area.Text(), QStringLiteral("some text"));
    editor->IsDirty(false);
}

// A screen reader reads the items without opening the menu: they follow the editor as it
// changes.
TEST_F(TextWinTest, TheEditMenuFollowsTheEditorWithoutBeingOpened)
{
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    editor->activateWindow();
    QTRY_VERIFY(editor->isActiveWindow());
    // The two actions are fetched once and watched from here on. Refresh is left out on purpose,
    // because it would do the very work that the menu must do by itself.
    QAction* undo = WindowMenuBar::Of(editor)->Action(QStringLiteral("EditUndo"));
    QAction* cut = WindowMenuBar::Of(editor)->Action(QStringLiteral("EditCut"));
    Type(editor, QStringLiteral("hello"));
    // The item is brought up to date from the event loop, so the test waits for it and doesn't
    // expect it at once.
    QTRY_VERIFY(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Typing"));
    QTRY_VERIFY(!cut->isEnabled());
    // Shift+Left selects the last letter, and Cut, which was off for a bare caret, has to turn on.
    QTest::keyClick(editor->ef(), Qt::Key_Left, Qt::ShiftModifier);
    QTRY_VERIFY(cut->isEnabled());
    editor->IsDirty(false);
}

TEST_F(TextWinTest, AnEditorThatOutlivesItsProjectWindowNoLongerCallsIt)
{
    TestPrompts prompts;
    // A host with just enough behind it for a second project window: one menu state for whichever
    // bar asks, and a list of open editors that the test fills itself.
    struct Quiet final : QuietAppHost {
        MenuState& StateOf(const MenuBarDesc& /*bar*/) override { return state; }
        QList<PageEditorWindow*> OpenEditors() const override { return editors; }
        MenuState state { MenuDescription::AppMenu() };
        QList<PageEditorWindow*> editors;
    } quiet;
    // Allocated with new so that the test can delete it while the editor lives on; the
    // application's own project window is not touched.
    auto* window = new winMain(quiet, prompts);
    TextWinHosts hosts = ServicesWith(prompts);
    // The page and the book come from the application's window, but this second window is the one
    // the editor is to call on.
    hosts.project = window;
    auto editor = std::make_unique<TextWin>(Main().GetRefFromID(100001), Main().CurrentBook(), hosts);
    ASSERT_TRUE(editor->init());
    quiet.editors = { editor.get() };
    // Shows that the window does see the editor before it goes. Without this the calls below would
    // prove little about a broken tie.
    ASSERT_EQ(window->OpenEditors().size(), 1);
    delete window;

    // Each of these would reach the window: the tree's row, the saves and the list.
    EXPECT_TRUE(editor->MenuHandlers()->Run(MenuCommands::kEditFindPageInList, -1));
    EXPECT_TRUE(editor->MenuHandlers()->Run(MenuCommands::kFileSaveAll, -1));
    editor->IsDirty(true);
    // The page can still be saved, as the editor holds its page and book apart from the window.
    EXPECT_TRUE(editor->SaveFile());
    editor->close();
    // The missing window must pass without a word to the writer: no alert from the commands, and
    // no question from the close, since the page has just been saved.
    EXPECT_TRUE(prompts.alerts.isEmpty());
    EXPECT_TRUE(prompts.saveQuestions.isEmpty());
}
