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

class LibraryEditorsAppTest : public TextWinFixture {
protected:
    // Chooses the contextual menu's item of that text.
    static void Choose(TextWin* editor, const QString& text)
    {
        editor->Core().HandleEditFieldContextualClick({}, [&text](HCMenu& menu) -> HCMenu* {
            for (std::size_t i = 0; i < menu.Items.size(); ++i) {
                if (menu.Items[i]->Text == text)
                    menu.SelectedItem = qint32(i);
            }
            return menu.SelectedItem >= 0 ? &menu : nullptr;
        });
    }
};

TEST_F(LibraryEditorsAppTest, APageOpensWithItsMissingPlaceholdersMarked)
{
    const QString known = QStringLiteral("[[placeholder]]ZOV-Omit-From-Web[[/placeholder]]");
    const QString missing = QStringLiteral("[[placeholder]]Gone[[/placeholder]]");
    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    editor->Core().context.area.SetSelText(known + QStringLiteral(" and ") + missing);
    editor->IsDirty(true);
    ASSERT_TRUE(editor->SaveFile());
    CloseEditor(editor, 100006);

    TextWin* again = OpenFromTree(100006);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsDirty());
    EXPECT_EQ(again->Core().context.area.SelStart(), 0);
    EXPECT_EQ(again->Core().context.area.SelLength(), 0);
    EXPECT_EQ(
        again->Core().placeholders.BadPlaceholders(), QStringList { QStringLiteral("Missing placeholder: Gone") });
    QTextCursor cursor(again->ef()->document());
    cursor.setPosition(int(known.size() + 6));
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0xFF, 0, 0));
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(3);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);

    // The placeholder command of the editor the palette applies through.
    again->Core().context.area.Select(0, 0);
    static_cast<PageEditorWindow*>(again)->ApplyPlaceHolder(QStringLiteral("zov-omit-from-chm"));
    EXPECT_TRUE(again->Core().context.area.Text().startsWith(
        QStringLiteral("[[placeholder]]zov-omit-from-chm[[/placeholder]][[placeholder]]")));
    EXPECT_TRUE(again->IsDirty());
}

TEST_F(LibraryEditorsAppTest, SelectedTextBecomesAGlossaryEntryAndTheBooksSetIsWritten)
{
    const QString libraryFolder
        = QDir(Utilities::UserAppSupportFolder())
              .filePath(QString::fromUtf16(Preferences::kBundleIdentifier) + QStringLiteral("/Library Files"));
    ASSERT_TRUE(QDir().mkpath(libraryFolder));
    Main().CurrentBook()->GlossarySet = QStringLiteral("Book words");

    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("Quillory Help Authoring"));
    area.Select(0, int(area.Text().size()));
    DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* dialog) {
        EXPECT_TRUE(dialog->KeyField()->text().isEmpty());
        EXPECT_EQ(dialog->TextField()->toPlainText(), QStringLiteral("Quillory Help Authoring"));
        EXPECT_FALSE(dialog->btns()->OKBtn()->isEnabled());
        dialog->KeyField()->setText(QStringLiteral("qha"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    Choose(editor, QStringLiteral("Add selection to glossary"));

    const auto entry = app->Library()->GlossaryDict.Value(QStringLiteral("QHA"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->FullText(), QStringLiteral("Quillory Help Authoring"));
    const QString set = QDir(libraryFolder).filePath(QStringLiteral("Glossary Sets/Book words.xml"));
    ASSERT_TRUE(QFile::exists(set));
    LibraryStore reread;
    ASSERT_TRUE(LibrarySets::ReadSetFile(reread, LibrarySets::kGlossary, set));
    EXPECT_TRUE(reread.GlossaryDict.HasKey(QStringLiteral("qha")));

    // Cancel changes nothing.
    DialogTestSupport::WhenShown<GlossaryEditDlg>(
        [](GlossaryEditDlg* dialog) { QTest::mouseClick(dialog->btns()->CancelBtn(), Qt::LeftButton); });
    const int before = app->Library()->GlossaryDict.Count();
    Choose(editor, QStringLiteral("Add selection to glossary"));
    EXPECT_EQ(app->Library()->GlossaryDict.Count(), before);
}

} // namespace
