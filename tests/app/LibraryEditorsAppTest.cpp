// The library item editors in the running application: a page's placeholder tags marked as it
// opens, and selected text turned into a glossary entry that reaches the glossary and the book's
// glossary set.

#include "TextWinFixture.h"

#include "../ui/DialogTestSupport.h"
#include "foundation/Globals.h"
#include "model/GlossaryEntry.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"
#include "platform/FilesAndFolders.h"
#include "platform/Preferences.h"
#include "ui/controls/HCMenu.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/UndoableEditfield.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/library/GlossaryEditDlg.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextCursor>

namespace {

// Adds to the text window fixture a way to use the contextual menu without showing it.
class LibraryEditorsAppTest : public TextWinFixture {
protected:
    // Chooses the contextual menu's item of that text.
    static void Choose(TextWin* editor, const QString& text)
    {
        // The callback takes the place of the popup: it receives the finished menu, sets
        // SelectedItem to the matching entry and returns the menu as the choice made. It returns
        // null while SelectedItem is negative.
        editor->Core().HandleEditFieldContextualClick({}, [&text](HCMenu& menu) -> HCMenu* {
            for (std::size_t i = 0; i < menu.Items.size(); ++i) {
                if (menu.Items[i]->Text == text)
                    menu.SelectedItem = qint32(i);
            }
            return menu.SelectedItem >= 0 ? &menu : nullptr;
        });
    }
};

// The mark of a missing placeholder is drawn, never stored: the writer's blue tag is saved blue
// after an edit, and once the library holds the name the page opens unmarked and still blue.
TEST_F(LibraryEditorsAppTest, APageOpensWithItsMissingPlaceholdersMarked)
{
    // Two tags side by side, one with a name the application knows and one with a name no library
    // holds, show that only the second is marked.
    const QString known = QStringLiteral("[[placeholder]]ZOV-Omit-From-Web[[/placeholder]]");
    const QString missing = QStringLiteral("[[placeholder]]Gone[[/placeholder]]");
    // The first tag has 48 characters and " and " has five, so the missing tag starts at 53, given
    // that the text goes in at the start of the page.
    const int missingAt = int(known.size() + 5);
    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(known + QStringLiteral(" and ") + missing);
    area.Select(missingAt, int(missing.size()));
    area.SetSelTextColor(Color(0x0000FF));
    editor->IsDirty(true);
    ASSERT_TRUE(editor->SaveFile());
    CloseEditor(editor, 100006);

    // charFormat() describes the character before the cursor, hence position + 1. It reads the
    // format stored in the document, whereas the drawn marks are listed separately by Marks().
    const auto ownLook = [](TextWin* window, int position) {
        QTextCursor cursor(window->ef()->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    };
    TextWin* again = OpenFromTree(100006);
    ASSERT_NE(again, nullptr);
    EditorTextArea& reopened = again->Core().context.area;
    // Marking on opening must not count as an edit, nor leave a selection behind.
    EXPECT_FALSE(again->IsDirty());
    EXPECT_EQ(reopened.SelStart(), 0);
    EXPECT_EQ(reopened.SelLength(), 0);
    EXPECT_EQ(
        again->Core().placeholders.BadPlaceholders(), QStringList { QStringLiteral("Missing placeholder: Gone") });
    const QList<EditorTextArea::Mark> marks = reopened.Marks();
    ASSERT_EQ(marks.size(), 1);
    // The mark covers the whole tag with its delimiters, not just the name.
    EXPECT_EQ(reopened.Text().mid(marks.first().start, marks.first().length), missing);
    EXPECT_EQ(marks.first().color, Globals::MissingColor);
    EXPECT_TRUE(marks.first().bold);
    // The writer's blue is still stored beneath the mark's own colour, and the mark's bold has not
    // entered the text.
    EXPECT_EQ(ownLook(again, missingAt).foreground().color(), QColor(0, 0, 0xFF));
    EXPECT_NE(ownLook(again, missingAt).fontWeight(), QFont::Bold);

    // The placeholder command of the editor the palette applies through.
    reopened.Select(0, 0);
    static_cast<PageEditorWindow*>(again)->ApplyPlaceHolder(QStringLiteral("zov-omit-from-chm"));
    // The new tag goes in at the cursor, directly before the old text, and keeps the lower case it
    // was given.
    EXPECT_TRUE(
        reopened.Text().startsWith(QStringLiteral("[[placeholder]]zov-omit-from-chm[[/placeholder]][[placeholder]]")));
    EXPECT_TRUE(again->IsDirty());
    // This save happens on a page that was showing a mark, so reopening it reveals whether
    // anything of the mark reached the file.
    ASSERT_TRUE(again->SaveFile());
    CloseEditor(again, 100006);

    // The name is added while the page is closed, so that the next opening checks the tags against
    // a library that holds it.
    app->WritableLibrary()->PlaceholderDict.SetValue(
        QStringLiteral("Gone"), std::make_shared<GlossaryEntry>(QStringLiteral("Gone"), QStringLiteral("here")));
    TextWin* mended = OpenFromTree(100006);
    ASSERT_NE(mended, nullptr);
    EXPECT_TRUE(mended->Core().context.area.Marks().isEmpty());
    // The inserted tag of 48 characters has pushed the missing one from 53 to 101; searching for
    // it avoids depending on that sum.
    const int movedAt = int(mended->Core().context.area.Text().indexOf(missing));
    ASSERT_GE(movedAt, 0);
    EXPECT_EQ(ownLook(mended, movedAt).foreground().color(), QColor(0, 0, 0xFF));
    EXPECT_NE(ownLook(mended, movedAt).fontWeight(), QFont::Bold);
}

TEST_F(LibraryEditorsAppTest, SelectedTextBecomesAGlossaryEntryAndTheBooksSetIsWritten)
{
    const QString libraryFolder
        = QDir(Utilities::UserAppSupportFolder())
              .filePath(QString::fromUtf16(Preferences::kBundleIdentifier) + QStringLiteral("/Library Files"));
    ASSERT_TRUE(QDir().mkpath(libraryFolder));
    // The set's name becomes the file name looked for below, Book words.xml.
    Main().CurrentBook()->GlossarySet = QStringLiteral("Book words");

    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("Quillory Help Authoring"));
    area.Select(0, int(area.Text().size()));
    // Registered before the menu item is chosen, because the handler has to act while the dialog
    // is open.
    DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* dialog) {
        EXPECT_TRUE(dialog->KeyField()->text().isEmpty());
        EXPECT_EQ(dialog->TextField()->toPlainText(), QStringLiteral("Quillory Help Authoring"));
        // OK is disabled as long as the key is empty. Filling in the key has to enable it, or the
        // click that follows would do nothing.
        EXPECT_FALSE(dialog->btns()->OKBtn()->isEnabled());
        dialog->KeyField()->setText(QStringLiteral("qha"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    Choose(editor, QStringLiteral("Add selection to glossary"));

    // Entered as qha and found as QHA: the case of a key does not matter when looking it up.
    const auto entry = app->Library()->GlossaryDict.Value(QStringLiteral("QHA"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->FullText(), QStringLiteral("Quillory Help Authoring"));
    const QString set = QDir(libraryFolder).filePath(QStringLiteral("Glossary Sets/Book words.xml"));
    ASSERT_TRUE(QFile::exists(set));
    // Reading into a fresh store tests what was written to disk and not the entry already in
    // memory.
    LibraryStore reread;
    ASSERT_TRUE(LibrarySets::ReadSetFile(reread, LibrarySets::kGlossary, set));
    EXPECT_TRUE(reread.GlossaryDict.HasKey(QStringLiteral("qha")));

    // Cancel changes nothing.
    DialogTestSupport::WhenShown<GlossaryEditDlg>(
        [](GlossaryEditDlg* dialog) { QTest::mouseClick(dialog->btns()->CancelBtn(), Qt::LeftButton); });
    // Counted after the handler is registered but before the menu opens the dialog, so it is the
    // state that Cancel has to preserve.
    const int before = app->Library()->GlossaryDict.Count();
    Choose(editor, QStringLiteral("Add selection to glossary"));
    EXPECT_EQ(app->Library()->GlossaryDict.Count(), before);
}

} // namespace
