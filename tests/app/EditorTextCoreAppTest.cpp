// The page editor's text core in the running application, driven with real keys and the real
// clipboard: undo and redo of a link with its row, a pasted anchor with its row, text typed after
// a translation tag, and a selection grown with Shift and the arrows beside a placeholder. Each
// page is saved and its rows read back from the book's database.

#include "TextWinFixture.h"

#include "model/BookSettings.h"
#include "platform/Database.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "windows/editor/LinkContainer.h"
#include "windows/editor/LinkRuns.h"
#include "windows/editor/TextWinEditField.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives a live page editor through key events, commands and one emitted signal, then compares
// three views of the result: the text and character formats on screen, the editor's link and
// anchor state in memory, and the rows in the database. Rows change on a save, so each test saves
// before it reads them. The helpers share the fixture's main window and application, and the tests
// use pages 100001 and 100002. Work starts from an editor whose text has been cleared, so offsets
// into the text can be worked out from the typed strings alone.
class EditorTextCoreAppTest : public TextWinFixture {
protected:
    // Needs an open book: the current book and its database are dereferenced without a check.
    Database& DB() { return *Main().Context().CurrentBook->DB(); }
    QStringList Column(const QString& sql, const QVariantList& values)
    {
        // A null result ends the loop at once, so a query that gives no record set looks the same
        // as one without rows: an empty list.
        QStringList found;
        for (auto rs = DB().SQLSelect(sql, values); rs && !rs->AtEnd(); rs->MoveNext())
            found.append(rs->TextField(1));
        // Sorted because the queries set no order; expected lists must therefore be written in
        // sorted order too.
        found.sort();
        return found;
    }
    QStringList LinkRows(qint32 page)
    {
        // Text and target are joined into one string, so a link on the word guide to page 100002
        // reads guide>100002, and a duplicate row would show as a second entry.
        return Column(QStringLiteral("SELECT LinkText || '>' || LinkID FROM LinksTable WHERE PageID = ?"), { page });
    }
    QStringList AnchorRows(qint32 page)
    {
        return Column(QStringLiteral("SELECT Name FROM AnchorsTable WHERE PageID = ?"), { page });
    }

    // The page's editor, its text replaced by the typed text, the caret at the end.
    TextWin* OpenAndType(qint32 id, const QString& text)
    {
        TextWin* editor = OpenFromTree(id);
        if (editor == nullptr)
            return nullptr;
        editor->activateWindow();
        editor->ef()->setFocus();
        // An EXPECT, since a gtest ASSERT cannot be used in a function that returns a value. The
        // window has to be active for key shortcuts to reach it.
        EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->isActiveWindow(); }));
        // Whatever the page held is selected and deleted first. With an empty text nothing is
        // typed afterwards and the page is left blank, which the placeholder test relies on.
        QTest::keyClick(editor->ef(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor->ef(), Qt::Key_Delete);
        QTest::keyClicks(editor->ef(), text);
        return editor;
    }
    static void Key(TextWin* editor, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(editor->ef(), key, modifiers);
    }
    static void Select(TextWin* editor, const QString& text)
    {
        EditorTextArea& area = editor->Core().context.area;
        // Takes the first occurrence, so the text passed in should be unique or come first. A
        // failed ASSERT here leaves this helper, not the calling test, which goes on with the old
        // selection.
        const int at = int(area.Text().indexOf(text));
        ASSERT_GE(at, 0) << text.toStdString();
        QTextCursor cursor = editor->ef()->textCursor();
        cursor.setPosition(at);
        // The anchor stays at the start and the caret lands at the end of the match.
        cursor.setPosition(at + int(text.size()), QTextCursor::KeepAnchor);
        editor->ef()->setTextCursor(cursor);
    }
    void Save(TextWin* editor) { ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1)); }

    static QTextCharFormat FormatOf(TextWin* editor, int offset)
    {
        QTextCursor cursor(editor->ef()->document());
        // A cursor reports the format of the character before it, hence the step of one: offset 0
        // is read from position 1.
        cursor.setPosition(offset + 1);
        return cursor.charFormat();
    }
    // The characters of the range that have the link look, as a string of 1 and 0.
    static QString LinkLooks(TextWin* editor, int offset, int length)
    {
        QString looks;
        for (int i = offset; i < offset + length; ++i) {
            const QTextCharFormat format = FormatOf(editor, i);
            // Underline and pure blue must both be present; a letter left with just one of them
            // counts as 0.
            const bool linked = format.fontUnderline() && format.foreground().color() == QColor(0, 0, 255);
            looks.append(linked ? u'1' : u'0');
        }
        return looks;
    }
};

// Answers the next question box with the typed text and Return.
void TypeIntoNextDialog(const QString& text)
{
    // Must be called before the key that opens the dialog. That key click does not return until
    // the dialog closes, so the answer has to be queued and run from the dialog's own event loop.
    // The text is captured by value because the caller's string may be gone by then.
    QTimer::singleShot(0, qApp, [text] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        QWidget* dialog = QApplication::activeModalWidget();
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
            // Hidden and read-only fields are passed over; the first one that accepts typing gets
            // the answer, and Return closes the dialog.
            if (field->isVisible() && !field->isReadOnly()) {
                field->setFocus();
                QTest::keyClicks(field, text);
                QTest::keyClick(field, Qt::Key_Return);
                return;
            }
        }
        ADD_FAILURE() << "no field in the dialog";
    });
}

TEST_F(EditorTextCoreAppTest, UndoingAFreshLinkLeavesEveryLetterOfItPlain)
{
    TextWin* editor = OpenAndType(100001, QStringLiteral("Read the manual first."));
    ASSERT_NE(editor, nullptr);
    Select(editor, QStringLiteral("manual"));
    TypeIntoNextDialog(QStringLiteral("100002"));
    Key(editor, Qt::Key_L, Qt::ControlModifier);
    ASSERT_NE(editor->Core().state.PageLinks->Find(QStringLiteral("manual")), nullptr);
    // Focus has to come back from the closed dialog before the next shortcut is sent.
    ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->isActiveWindow(); }));
    EXPECT_EQ(editor->Core().history.UndoMenuText(), QStringLiteral("Undo Add Link"));
    const int at = int(editor->Core().context.area.Text().indexOf(QStringLiteral("manual")));
    EXPECT_EQ(LinkLooks(editor, at, 6), QStringLiteral("111111"));

    Key(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->Core().state.PageLinks->Find(QStringLiteral("manual")), nullptr);
    // One character more on each side than the word: manual starts at offset 9, so offsets 8 to 15
    // are read, which also shows that the spaces around it did not pick up the look.
    EXPECT_EQ(LinkLooks(editor, at - 1, 8), QStringLiteral("00000000"));
    Save(editor);
    EXPECT_EQ(LinkRows(100001), QStringList());
    EXPECT_FALSE(editor->Core().context.area.RTFData().contains(QStringLiteral("\\ul")))
        << "no link look is stored without its row";
}

TEST_F(EditorTextCoreAppTest, ARedoneLinkComesBackWithItsRow)
{
    TextWin* editor = OpenAndType(100001, QStringLiteral("Read the guide now."));
    ASSERT_NE(editor, nullptr);
    Select(editor, QStringLiteral("guide"));
    // Emitting the signal stands for a drop on the link container and avoids the dialog. The
    // number before the colon becomes the link's target, as the row below shows.
    Q_EMIT editor->linkCont()->Dropped(QStringLiteral("100002: Setup"), false);
    ASSERT_NE(editor->Core().state.PageLinks->Find(QStringLiteral("guide")), nullptr);
    Save(editor);
    const QStringList row { QStringLiteral("guide>100002") };
    ASSERT_EQ(LinkRows(100001), row);
    const int at = int(editor->Core().context.area.Text().indexOf(QStringLiteral("guide")));

    // The second round starts after a save, so it also proves that saving keeps the undo history
    // and that redoing does not add a second row.
    for (int round = 1; round <= 2; ++round) {
        Key(editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(LinkLooks(editor, at, 5), QStringLiteral("00000")) << "round " << round;
        Key(editor, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(LinkLooks(editor, at, 5), QStringLiteral("11111")) << "round " << round;
        ASSERT_NE(editor->Core().state.PageLinks->Find(QStringLiteral("guide")), nullptr) << "round " << round;
        Save(editor);
        EXPECT_EQ(LinkRows(100001), row) << "round " << round;
    }

    // A longer way back and forth, over typing done after the link.
    editor->ef()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->ef(), QStringLiteral(" Then go on."));
    // Three steps: the typing after the link, the link itself, and the first sentence. A run of
    // typing counts as one step, so the text ends up empty.
    Key(editor, Qt::Key_Z, Qt::ControlModifier, 3);
    EXPECT_EQ(editor->Core().context.area.Text(), QString());
    Key(editor, Qt::Key_Y, Qt::ControlModifier, 3);
    EXPECT_EQ(editor->Core().context.area.Text(), QStringLiteral("Read the guide now. Then go on."));
    Save(editor);
    EXPECT_EQ(LinkRows(100001), row);
    EXPECT_TRUE(editor->Core().state.badLinks.isEmpty()) << "the word is no broken link";
    EXPECT_EQ(LinkLooks(editor, at, 5), QStringLiteral("11111"));
}

TEST_F(EditorTextCoreAppTest, APastedAnchorGetsItsRowUnderAFreeName)
{
    TextWin* source = OpenAndType(100001, QStringLiteral("Intro. "));
    ASSERT_NE(source, nullptr);
    EditorTextArea& sourceArea = source->Core().context.area;
    // An empty selection at the end makes the next call an insertion, which puts the tags and
    // their text in as one piece.
    sourceArea.Select(sourceArea.Length(), 0);
    sourceArea.SetSelText(QStringLiteral("[[anchor name=\"notes\"]]Notes here[[/anchor]] end."));
    Select(source, QStringLiteral("[[anchor name=\"notes\"]]Notes here[[/anchor]]"));
    Key(source, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("notes")));

    // Into a page without that anchor: the name stays.
    TextWin* target = OpenAndType(100002, QStringLiteral("See: "));
    ASSERT_NE(target, nullptr);
    Key(target, Qt::Key_V, Qt::ControlModifier);
    Save(target);
    EXPECT_EQ(AnchorRows(100002), QStringList { QStringLiteral("notes") });

    // Pasted again into the same page: the second gets a free name, in the text and the row.
    target->ef()->moveCursor(QTextCursor::End);
    QTest::keyClicks(target->ef(), QStringLiteral(" And "));
    Key(target, Qt::Key_V, Qt::ControlModifier);
    Save(target);
    // The name notes is taken by the first paste, so the second becomes notes1.
    EXPECT_EQ(AnchorRows(100002), (QStringList { QStringLiteral("notes"), QStringLiteral("notes1") }));
    const QString text = target->Core().context.area.Text();
    EXPECT_EQ(text,
        QStringLiteral("See: [[anchor name=\"notes\"]]Notes here[[/anchor]] And "
                       "[[anchor name=\"notes1\"]]Notes here[[/anchor]]"));
    EXPECT_EQ(target->Core().state.PageAnchors->Value(QStringLiteral("notes1")).Text, QStringLiteral("Notes here"));

    // Undone, the paste leaves no row; redone, the row comes back.
    Key(target, Qt::Key_Z, Qt::ControlModifier);
    // The undo changes the editor; the row goes from the database with this save.
    Save(target);
    EXPECT_EQ(AnchorRows(100002), QStringList { QStringLiteral("notes") });
    Key(target, Qt::Key_Y, Qt::ControlModifier);
    Save(target);
    EXPECT_EQ(AnchorRows(100002), (QStringList { QStringLiteral("notes"), QStringLiteral("notes1") }));

    // Undone and pasted again, it takes the same free name.
    Key(target, Qt::Key_Z, Qt::ControlModifier);
    Key(target, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(
        target->Core().context.area.Text().endsWith(QStringLiteral("[[anchor name=\"notes1\"]]Notes here[[/anchor]]")));
}

TEST_F(EditorTextCoreAppTest, TextAfterATranslationTagTakesTheLookAroundTheTag)
{
    TextWin* editor = OpenAndType(100001, QStringLiteral("Hello"));
    ASSERT_NE(editor, nullptr);
    Key(editor, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kTranslationTagsAddTranslationTag, -1));
    const QString tagged = QStringLiteral("[[str-1]]Hello[[/str-1]]");
    ASSERT_EQ(editor->Core().context.area.Text(), tagged);
    // The last character of the closing tag. The tagged text is 24 characters long, so this is
    // offset 23.
    const QColor tagColour = FormatOf(editor, int(tagged.size()) - 1).foreground().color();
    ASSERT_EQ(tagColour, QColor(0xED, 0xC8, 0x9C));
    // The opening tag fills offsets 0 to 8 and Hello starts at 9, so offset 10 lies inside the
    // plain word.
    const QColor textColour = FormatOf(editor, 10).foreground().color();

    // Typed right after the closing tag, and after a Return there.
    editor->ef()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->ef(), QStringLiteral(" world"));
    Key(editor, Qt::Key_Return);
    QTest::keyClicks(editor->ef(), QStringLiteral("next"));
    // Pasted right after the closing tag.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTextCursor cursor = editor->ef()->textCursor();
    // Position 24 is directly after the closing tag and before the typed space, so the pasted word
    // ends up between the tag and " world".
    cursor.setPosition(int(tagged.size()));
    editor->ef()->setTextCursor(cursor);
    Key(editor, Qt::Key_V, Qt::ControlModifier);
    const QString text = editor->Core().context.area.Text();
    ASSERT_EQ(text, tagged + QStringLiteral("pasted world\rnext"));
    // Covers offsets 24 to 40. The paragraph break at 36 is skipped, as it is no visible letter.
    for (int i = int(tagged.size()); i < text.size(); ++i) {
        if (text.at(i) != u'\r') {
            EXPECT_EQ(FormatOf(editor, i).foreground().color(), textColour) << "character " << i;
        }
    }

    // As stored: the page read back shows the same.
    Save(editor);
    // Closed first so that the text and colours below come from the stored page, not from the
    // editor that made them.
    CloseEditor(editor, 100001);
    editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->Core().context.area.Text(), text);
    for (int i = int(tagged.size()); i < text.size(); ++i) {
        if (text.at(i) != u'\r') {
            // Weaker than the check before the save: a stored character need only differ from the
            // tag's colour, not match the earlier text colour.
            EXPECT_NE(FormatOf(editor, i).foreground().color(), tagColour) << "stored character " << i;
        }
    }
}

TEST_F(EditorTextCoreAppTest, ShiftAndTheArrowsGrowTheSelectionBesideAPlaceholder)
{
    const QString sentence = QStringLiteral("Keyboard test sentence.");
    const QString placeholder = QStringLiteral("[[placeholder]]Copyright[[/placeholder]]");
    TextWin* editor = OpenAndType(100001, QString());
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(placeholder + sentence);
    editor->ef()->moveCursor(QTextCursor::End);

    // One character at a time, up to the placeholder; one more takes it whole.
    for (int press = 1; press <= int(sentence.size()); ++press) {
        Key(editor, Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_EQ(area.SelText(), sentence.right(press)) << "press " << press;
    }
    Key(editor, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(area.SelText(), placeholder + sentence);
    // Back the other way the placeholder is let go whole, then a character at a time.
    Key(editor, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(area.SelText(), sentence);
    Key(editor, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(area.SelText(), sentence.mid(1));

    // A word at a time, the same.
    editor->ef()->moveCursor(QTextCursor::End);
    QString selected;
    while (selected.size() < sentence.size()) {
        Key(editor, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        // Also guarantees that the loop ends: a press that does not extend the selection fails the
        // test instead of repeating forever.
        ASSERT_GT(area.SelText().size(), selected.size()) << "the selection grows";
        selected = area.SelText();
        // A jump over the placeholder is let through here, but the comparison after the loop then
        // fails, since the sentence must be selected alone first.
        ASSERT_TRUE(sentence.endsWith(selected) || selected == placeholder + sentence) << selected.toStdString();
    }
    EXPECT_EQ(selected, sentence);
    Key(editor, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(area.SelText(), placeholder + sentence);

    // Bold on the sentence alone keeps the placeholder whole and as it was.
    editor->ef()->moveCursor(QTextCursor::End);
    // Moving to the end drops the old selection; 23 presses then stop exactly at the placeholder's
    // edge.
    Key(editor, Qt::Key_Left, Qt::ShiftModifier, int(sentence.size()));
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kStyleBold, -1));
    // Offsets 0 to 39 belong to the placeholder and must stay at normal weight; from 40 on each
    // character must be bold.
    const int first = int(placeholder.size());
    for (int i = 0; i < int(area.Text().size()); ++i)
        EXPECT_EQ(FormatOf(editor, i).fontWeight() > QFont::Normal, i >= first) << "character " << i;
}

} // namespace
