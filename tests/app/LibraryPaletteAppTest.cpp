// The library palette in the running application: the Window menu shows and hides it, it
// applies an item to the front page editor, a quit with it open brings it back at the next start,
// and selecting a book loads the book's default sets.

#include "../ui/DialogTestSupport.h"
#include "TestSupport.h"
#include "TextWinFixture.h"
#include "model/GlossaryEntry.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/dialogs/LoadSetWin.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/UndoableEditfield.h"
#include "windows/library/GlossaryEditDlg.h"
#include "windows/library/LibraryPaletteWin.h"

#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Drives the palette with mouse clicks and key presses in a running application, then compares
// three places: the library in memory, the set files on disk and the stored preferences. Entries
// get in either straight through WritableLibrary() or through the item editor, as a writer would
// add them. Handlers for dialogs and queued answers for prompts have to be in place before the
// click that needs them, because the checks follow that click without waiting. Tests that restart
// the application take the folder paths they need while it still runs, check QuitInited, and call
// StopApp() before they read files or start again.
class LibraryPaletteAppTest : public TextWinFixture { };

TEST_F(LibraryPaletteAppTest, TheWindowMenuTogglesThePaletteWhichAppliesToTheFrontEditor)
{
    // The entry goes straight into the library before the palette exists, so the palette has to
    // pick it up when it opens. The key "qy" and the text "Quillory" differ, which lets the check
    // on the page tell which of the two was inserted.
    app->WritableLibrary()->GlossaryDict.SetValue(
        QStringLiteral("qy"), std::make_shared<GlossaryEntry>(QStringLiteral("qy"), QStringLiteral("Quillory")));
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    // Cleared so that the dirty flag found after Apply can come from Apply alone. It is cleared
    // again after that check.
    editor->IsDirty(false);

    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    ASSERT_NE(app->ToolsPalette, nullptr);
    LibraryPaletteWin& palette = *app->ToolsPalette;
    EXPECT_TRUE(palette.isVisible());
    // The fallback is the opposite of the expected value, so a preference that was never written
    // fails the check. The check after hiding expects false and passes true as its fallback for
    // the same reason.
    EXPECT_TRUE(Preferences::BooleanValue(PreferenceKeys::kShowLibraryPalette, false));
    MenuState& menus = app->StateOf(MenuDescription::AppMenu());
    // The item's text is read from this menu state, so the state has to be refreshed after each
    // toggle before it is compared.
    app->RefreshMenus(&Main(), menus);
    EXPECT_EQ(menus.Item(MenuCommands::kWindowShowTools, -1)->text, QStringLiteral("Hide Library Palette"));

    // Button 1 lists the glossary and button 2 the placeholders. The glossary holds just the entry
    // added above, hence one row, and row 0 can be chosen without looking it up.
    QTest::mouseClick(palette.KindButton(1), Qt::LeftButton);
    ASSERT_EQ(palette.lb()->model()->rowCount(), 1);
    palette.lb()->setCurrentIndex(palette.lb()->model()->index(0, 0));
    ASSERT_TRUE(palette.ApplyBtn()->isEnabled());
    QTest::mouseClick(palette.ApplyBtn(), Qt::LeftButton);
    EXPECT_TRUE(editor->Core().context.area.Text().contains(QStringLiteral("Quillory")));
    EXPECT_TRUE(editor->IsDirty());
    editor->IsDirty(false);

    // A placeholder goes in as its tags.
    app->WritableLibrary()->PlaceholderDict.SetValue(
        QStringLiteral("Product"), std::make_shared<GlossaryEntry>(QStringLiteral("Product"), QStringLiteral("Q")));
    QTest::mouseClick(palette.KindButton(2), Qt::LeftButton);
    // Rows of the list run in the order of Core().Keys(), so the position of the key is the row to
    // choose. A missing key gives -1, which the next check stops before it is used as a row.
    const int row = palette.Core().Keys().indexOf(QStringLiteral("Product"));
    ASSERT_GE(row, 0);
    palette.lb()->setCurrentIndex(palette.lb()->model()->index(row, 0));
    QTest::mouseClick(palette.ApplyBtn(), Qt::LeftButton);
    EXPECT_TRUE(editor->Core().context.area.Text().contains(QStringLiteral("[[placeholder]]Product[[/placeholder]]")));
    editor->IsDirty(false);

    // The command that showed the palette hides it when it is visible. ToolsPalette is null
    // afterwards, so the palette reference taken above must not be used from here on.
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    EXPECT_EQ(app->ToolsPalette, nullptr);
    EXPECT_FALSE(Preferences::BooleanValue(PreferenceKeys::kShowLibraryPalette, true));
    app->RefreshMenus(&Main(), menus);
    EXPECT_EQ(menus.Item(MenuCommands::kWindowShowTools, -1)->text, QStringLiteral("Show Library Palette"));
}

// Apply follows the front page editor as editors open and close; after the real editor of an item
// closes, the list has the keys, with the edited row chosen and a new one not.
TEST_F(LibraryPaletteAppTest, ApplyFollowsTheFrontEditorAndTheListTakesTheKeysAfterAnEditor)
{
    app->WritableLibrary()->PlaceholderDict.SetValue(
        QStringLiteral("z1"), std::make_shared<GlossaryEntry>(QStringLiteral("z1"), QStringLiteral("Last")));
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    ASSERT_NE(app->ToolsPalette, nullptr);
    LibraryPaletteWin& palette = *app->ToolsPalette;
    QTest::mouseClick(palette.KindButton(2), Qt::LeftButton);
    const auto rowOf
        = [&palette](const char* key) { return int(palette.Core().Keys().indexOf(QString::fromLatin1(key))); };
    // The row is looked up anew at each use, since adding an item can move the others: a row
    // number kept from before "a1" was added might point at another item afterwards.
    ASSERT_GE(rowOf("z1"), 0);
    palette.lb()->setCurrentIndex(palette.lb()->model()->index(rowOf("z1"), 0));
    EXPECT_FALSE(palette.ApplyBtn()->isEnabled()) << "no page editor is open";

    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    // Waits with events running, because the button may follow the new editor only after
    // OpenFromTree has returned. The row chosen earlier is still chosen, so opening the editor is
    // all that was lacking.
    ASSERT_TRUE(QTest::qWaitFor([&palette] { return palette.ApplyBtn()->isEnabled(); }));

    // A new placeholder through its editor: no row is chosen afterwards.
    DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* dialog) {
        QTest::keyClicks(dialog->KeyField(), QStringLiteral("a1"));
        QTest::keyClicks(dialog->TextField(), QStringLiteral("First"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    // The editor is filled in and accepted while this click is still being handled, which is why
    // "a1" is looked up right after it with no wait.
    QTest::mouseClick(palette.PlusBtn(), Qt::LeftButton);
    ASSERT_GE(rowOf("a1"), 0);
    EXPECT_TRUE(palette.lb()->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(palette.ef()->toPlainText().isEmpty());
    // A page editor is open at this point, so Apply is off for want of a chosen row. It needs both
    // an editor and a row.
    EXPECT_FALSE(palette.ApplyBtn()->isEnabled());
    // focusWidget() gives the child that has the focus within the palette's own window, so the
    // check does not depend on the palette being the active window.
    EXPECT_EQ(palette.focusWidget(), palette.lb());

    // An edited one stays chosen, and the list has the keys again.
    palette.lb()->setCurrentIndex(palette.lb()->model()->index(rowOf("z1"), 0));
    DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* dialog) {
        dialog->TextField()->setFocus();
        // Typing goes to the text field alone. The key stays "z1", so the same item can be found
        // and must still be chosen afterwards.
        QTest::keyClicks(dialog->TextField(), QStringLiteral(" one"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    // The focus is moved off the list first. Otherwise the last check of this step would pass even
    // if the palette never gave the list the keys back.
    palette.ef()->setFocus();
    QTest::mouseClick(palette.EditBtn(), Qt::LeftButton);
    EXPECT_EQ(palette.Core().SelectedKey(), QStringLiteral("z1"));
    EXPECT_TRUE(palette.ApplyBtn()->isEnabled());
    EXPECT_EQ(palette.focusWidget(), palette.lb());

    // "z1" is still chosen here, so Apply can go off only because the page editor has closed.
    CloseEditor(editor, 100003);
    EXPECT_TRUE(QTest::qWaitFor([&palette] { return !palette.ApplyBtn()->isEnabled(); }));
}

// Quitting must not count as hiding the palette: the menu command stores false in the preference,
// while a quit has to leave it true. After the restart no command is sent, so a visible palette
// was brought back by the start itself.
TEST_F(LibraryPaletteAppTest, APaletteOpenAtQuitComesBackAtTheNextStart)
{
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    ASSERT_NE(app->ToolsPalette, nullptr);
    EXPECT_TRUE(app->RouteCommand(&Main(), MenuCommands::kFileQuit, -1));
    ASSERT_TRUE(app->QuitInited);
    EXPECT_TRUE(Preferences::BooleanValue(PreferenceKeys::kShowLibraryPalette, false));
    StopApp();

    StartApp();
    ASSERT_TRUE(Main().HasBook());
    ASSERT_NE(app->ToolsPalette, nullptr);
    EXPECT_TRUE(app->ToolsPalette->isVisible());
}

TEST_F(LibraryPaletteAppTest, SelectingABookLoadsItsDefaultSets)
{
    // The glossary set Terms, and a second book that names it.
    LibraryStore terms;
    // This store serves only to write the set file. The running library knows nothing of "tm"
    // until the second book is selected, so finding it later proves that the file was loaded.
    terms.GlossaryDict.SetValue(
        QStringLiteral("tm"), std::make_shared<GlossaryEntry>(QStringLiteral("tm"), QStringLiteral("Trademark")));
    const QString setFolder = LibrarySets::GetSetFolder(app->LibraryFolder(), LibrarySets::kGlossary);
    ASSERT_TRUE(LibrarySets::WriteSetFile(terms, LibrarySets::kGlossary, { QStringLiteral("tm") },
        LibrarySets::SetFilePath(setFolder, QStringLiteral("Terms"))));
    const QString other = MakeBook(QStringLiteral("Other Book"));
    QByteArray settings = TestSupport::ReadFile(other);
    // replace() changes nothing, and reports nothing, when the text it looks for is absent. This
    // check makes a change in how the book file spells the attribute fail here and not as a
    // puzzling missing set further on.
    ASSERT_TRUE(settings.contains("glossaryset=\"\""));
    settings.replace("glossaryset=\"\"", "glossaryset=\"Terms\"");
    ASSERT_TRUE(TestSupport::WriteFile(other, settings));

    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    QTest::mouseClick(app->ToolsPalette->KindButton(1), Qt::LeftButton);
    // An entry outside the set, present when the book is selected. The set replaces the glossary
    // and is not merged into it, so the keys must be exactly "tm", with "old" gone.
    app->WritableLibrary()->GlossaryDict.SetValue(
        QStringLiteral("old"), std::make_shared<GlossaryEntry>(QStringLiteral("old"), QStringLiteral("Gone")));

    app->Event_OpenDocument(other);
    EXPECT_EQ(app->Library()->GlossaryDict.Keys(), QStringList { QStringLiteral("tm") });
    ASSERT_NE(app->ToolsPalette, nullptr);
    // The palette was open on the glossary before the book was selected and is not clicked again,
    // so its list and set name must have been renewed by the load.
    EXPECT_EQ(app->ToolsPalette->Core().Keys(), QStringList { QStringLiteral("tm") });
    EXPECT_EQ(app->ToolsPalette->Core().CurrentLibraryFileName(), QStringLiteral("Terms"));
}

// A book whose default placeholder set replaces the library leaves the user's own library file
// as it was: the quit writes the set's items nowhere but into the set, and keeps no copy.
TEST_F(LibraryPaletteAppTest, ABooksDefaultSetLeavesTheUsersLibraryFileAsItWas)
{
    app->WritableLibrary()->PlaceholderDict.SetValue(
        QStringLiteral("mine"), std::make_shared<GlossaryEntry>(QStringLiteral("mine"), QStringLiteral("My own")));
    // Taken while the application runs, since the path is still needed after StopApp().
    const QString folder = app->LibraryFolder();
    EXPECT_TRUE(app->RouteCommand(&Main(), MenuCommands::kFileQuit, -1));
    ASSERT_TRUE(app->QuitInited);
    StopApp();
    const QString mainFile = QDir(folder).filePath(LibraryStore::kPlaceholdersFile);
    // The quit has put the entry on disk. These bytes are the measure for both rounds below, so
    // even a rewrite that kept the same items but changed the layout would fail.
    const QByteArray own = TestSupport::ReadFile(mainFile);
    ASSERT_TRUE(own.contains("My own"));

    LibraryStore team;
    team.PlaceholderDict.SetValue(
        QStringLiteral("team"), std::make_shared<GlossaryEntry>(QStringLiteral("team"), QStringLiteral("Team text")));
    ASSERT_TRUE(LibrarySets::WriteSetFile(team, LibrarySets::kPlaceholder, { QStringLiteral("team") },
        LibrarySets::SetFilePath(
            LibrarySets::GetSetFolder(folder, LibrarySets::kPlaceholder), QStringLiteral("Team"))));
    const QString other = MakeBook(QStringLiteral("Other Book"));
    QByteArray settings = TestSupport::ReadFile(other);
    ASSERT_TRUE(settings.contains("placeholderset=\"\""));
    settings.replace("placeholderset=\"\"", "placeholderset=\"Team\"");
    ASSERT_TRUE(TestSupport::WriteFile(other, settings));

    // The second round starts from whatever the first quit left on disk, so harm that shows up
    // only at the next start is caught too.
    for (int run = 0; run < 2; ++run) {
        appPrompts.alerts.clear();
        StartApp({ other });
        EXPECT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("team")));
        EXPECT_TRUE(app->RouteCommand(&Main(), MenuCommands::kFileQuit, -1));
        ASSERT_TRUE(app->QuitInited);
        StopApp();
        EXPECT_TRUE(appPrompts.alerts.isEmpty()) << appPrompts.alerts.join(u'\n').toStdString();
        EXPECT_EQ(TestSupport::ReadFile(mainFile), own);
    }
    // Looks at the names of files directly in the library folder. The folders below it are not
    // searched.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).filter(QStringLiteral("(previous")).isEmpty());
    LibraryStore reread;
    reread.ReadLibraryFolder(folder);
    EXPECT_TRUE(reread.PlaceholderDict.HasKey(QStringLiteral("mine")));
    // Leaves the application running, as the test found it.
    StartApp();
}

// Chooses the item of the set menu that the palette's button opens, by the keys of a real menu.
void ChooseFromSetMenu(LibraryPaletteWin& palette, const QString& item)
{
    // The click below does not return while the menu is open, so the choice is scheduled first and
    // runs from the menu's own event handling. The item is captured by value because the lambda
    // runs later.
    QTimer::singleShot(0, &palette, [item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text() == item) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // An open menu would keep the click from returning, so it is closed before the failure is
        // reported. FAIL leaves this lambda only: the calling test goes on and meets the failure
        // again in its own checks.
        menu->close();
        FAIL() << "no item " << item.toStdString();
    });
    QTest::mouseClick(palette.SetLoadSavePop(), Qt::LeftButton);
}

// After the book's placeholder set is saved or duplicated under a new name, every later change,
// and the quit, goes into the set the menu names; the book's set keeps what it held.
TEST_F(LibraryPaletteAppTest, AfterASaveOrDuplicateOnlyTheNamedSetIsWritten)
{
    const QString folder = app->LibraryFolder();
    const QString setFolder = LibrarySets::GetSetFolder(folder, LibrarySets::kPlaceholder);
    const QString bookSet = LibrarySets::SetFilePath(setFolder, QStringLiteral("BookSet"));
    LibraryStore held;
    held.PlaceholderDict.SetValue(
        QStringLiteral("mine"), std::make_shared<GlossaryEntry>(QStringLiteral("mine"), QStringLiteral("Mine text")));
    ASSERT_TRUE(LibrarySets::WriteSetFile(held, LibrarySets::kPlaceholder, { QStringLiteral("mine") }, bookSet));
    const QByteArray bookSetBytes = TestSupport::ReadFile(bookSet);
    const QString other = MakeBook(QStringLiteral("Other Book"));
    QByteArray settings = TestSupport::ReadFile(other);
    ASSERT_TRUE(settings.contains("placeholderset=\"\""));
    settings.replace("placeholderset=\"\"", "placeholderset=\"BookSet\"");
    ASSERT_TRUE(TestSupport::WriteFile(other, settings));

    // Each case pairs the text of a menu item with the name typed at its prompt. The order matters
    // at the end: "Other" comes last, so it is the set in use at the quit and the one looked at
    // after it.
    const struct {
        const char* command;
        const char* name;
    } cases[] = { { "Duplicate This Library", "Copy" }, { "Save Current Library", "Other" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QString name = QString::fromLatin1(c.name);
        const QString named = LibrarySets::SetFilePath(setFolder, name);
        // Selecting the book again loads its set again.
        app->Event_OpenDocument(book);
        app->Event_OpenDocument(other);
        // In the second round the library last held the items of "Copy", from which "mine" had
        // been removed. Finding it again shows that "BookSet" was really reloaded.
        ASSERT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("mine")));
        // The command toggles, so sending it in the second round, with the palette still open,
        // would hide it.
        if (app->ToolsPalette == nullptr) {
            ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
        }
        LibraryPaletteWin& palette = *app->ToolsPalette;
        QTest::mouseClick(palette.KindButton(2), Qt::LeftButton);
        ASSERT_EQ(palette.Core().CurrentLibraryFileName(), QStringLiteral("BookSet"));

        appPrompts.queuedTexts = { name };
        // No to "Default set?": the book keeps naming its own set.
        appPrompts.queuedConfirms = { false };
        ChooseFromSetMenu(palette, QString::fromLatin1(c.command));
        ASSERT_EQ(palette.Core().CurrentLibraryFileName(), name);
        ASSERT_TRUE(TestSupport::ReadFile(named).contains("Mine text"));

        DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* dialog) {
            QTest::keyClicks(dialog->KeyField(), QStringLiteral("added"));
            QTest::keyClicks(dialog->TextField(), QStringLiteral("Added text"));
            QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
        });
        QTest::mouseClick(palette.PlusBtn(), Qt::LeftButton);
        ASSERT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("added")));
        EXPECT_TRUE(TestSupport::ReadFile(named).contains("Added text"));
        // Compared byte for byte right after the change, since a write to the wrong set would show
        // here and not only at the quit.
        EXPECT_EQ(TestSupport::ReadFile(bookSet), bookSetBytes);

        const int row = int(palette.Core().Keys().indexOf(QStringLiteral("mine")));
        ASSERT_GE(row, 0);
        palette.lb()->setCurrentIndex(palette.lb()->model()->index(row, 0));
        QTest::mouseClick(palette.MinusBtn(), Qt::LeftButton);
        ASSERT_FALSE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("mine")));
        // A removal has to take the same path as an addition: "mine" leaves the named set's file
        // at once, while the book's set still holds it.
        EXPECT_FALSE(TestSupport::ReadFile(named).contains("Mine text"));
        EXPECT_EQ(TestSupport::ReadFile(bookSet), bookSetBytes);
    }
    EXPECT_TRUE(app->RouteCommand(&Main(), MenuCommands::kFileQuit, -1));
    ASSERT_TRUE(app->QuitInited);
    StopApp();
    EXPECT_EQ(TestSupport::ReadFile(bookSet), bookSetBytes);
    EXPECT_TRUE(
        TestSupport::ReadFile(LibrarySets::SetFilePath(setFolder, QStringLiteral("Other"))).contains("Added text"));
    StartApp();
}

// A saved set loaded over the book's set takes over from it: the book's set is not written with the
// loaded items, and later changes go into the loaded set the menu names.
TEST_F(LibraryPaletteAppTest, ALoadedSetTakesOverFromTheBooksSet)
{
    const QString setFolder = LibrarySets::GetSetFolder(app->LibraryFolder(), LibrarySets::kPlaceholder);
    const QString bookSet = LibrarySets::SetFilePath(setFolder, QStringLiteral("BookSet"));
    const QString saved = LibrarySets::SetFilePath(setFolder, QStringLiteral("Saved"));
    // The two sets share no key: "BookSet" holds "mine" and "Saved" holds "kept". Whichever key is
    // in the library therefore tells which set is loaded.
    for (const auto& [file, key] :
        { std::pair { bookSet, QStringLiteral("mine") }, std::pair { saved, QStringLiteral("kept") } }) {
        LibraryStore set;
        set.PlaceholderDict.SetValue(key, std::make_shared<GlossaryEntry>(key, key + QStringLiteral(" text")));
        ASSERT_TRUE(LibrarySets::WriteSetFile(set, LibrarySets::kPlaceholder, { key }, file));
    }
    const QByteArray bookSetBytes = TestSupport::ReadFile(bookSet);
    const QString other = MakeBook(QStringLiteral("Other Book"));
    QByteArray settings = TestSupport::ReadFile(other);
    settings.replace("placeholderset=\"\"", "placeholderset=\"BookSet\"");
    ASSERT_TRUE(TestSupport::WriteFile(other, settings));
    // The book's set has to be in use first, or there would be nothing for the loaded set to take
    // over from.
    app->Event_OpenDocument(other);
    ASSERT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("mine")));
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    LibraryPaletteWin& palette = *app->ToolsPalette;
    QTest::mouseClick(palette.KindButton(2), Qt::LeftButton);

    DialogTestSupport::WhenShown<LoadSetWin>([](LoadSetWin* chooser) {
        const QList<QListWidgetItem*> rows = chooser->lb()->findItems(QStringLiteral("Saved"), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        chooser->lb()->setCurrentItem(rows.first());
        QTest::mouseClick(chooser->btns()->OKBtn(), Qt::LeftButton);
    });
    // No to "Default set?": the book keeps naming its own set.
    appPrompts.queuedConfirms = { false };
    // One call runs the whole chain: the menu opens, its item brings up the chooser, the handler
    // above picks "Saved", and the queued answer meets the question that follows.
    ChooseFromSetMenu(palette, QStringLiteral("Load Saved Library"));
    ASSERT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("kept")));
    EXPECT_EQ(palette.Core().CurrentLibraryFileName(), QStringLiteral("Saved"));
    // Checked before anything is edited, so a write of "kept" into the book's set during the
    // switch itself cannot be mistaken for one caused by the later addition.
    EXPECT_EQ(TestSupport::ReadFile(bookSet), bookSetBytes);

    DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* dialog) {
        QTest::keyClicks(dialog->KeyField(), QStringLiteral("added"));
        QTest::keyClicks(dialog->TextField(), QStringLiteral("Added text"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    QTest::mouseClick(palette.PlusBtn(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::ReadFile(saved).contains("Added text"));
    EXPECT_EQ(TestSupport::ReadFile(bookSet), bookSetBytes);
    EXPECT_TRUE(app->RouteCommand(&Main(), MenuCommands::kFileQuit, -1));
    ASSERT_TRUE(app->QuitInited);
    StopApp();
    // The quit is a further chance to write the library out, so the book's set is compared once
    // more after it.
    EXPECT_EQ(TestSupport::ReadFile(bookSet), bookSetBytes);
    StartApp();
}

} // namespace
