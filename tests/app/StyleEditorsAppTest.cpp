// The style strip, the colour palette and the document fonts in the running application: a
// colour chosen from the strip's menu or the palette colours the selection as one step to undo,
// a new font joins the book's fonts, and stored system font names survive a save.

#include "TextWinFixture.h"
#include "foundation/Constants.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/MenuCommands.h"
#include "ui/dialogs/ColorPaletteCanvas.h"
#include "windows/library/ColorPaletteWin.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens pages of the test book through the project window, puts known words into the text area,
// and works the style strip, the palette or a quick style on them. Looks are applied to and read
// from whatever is selected, so a range is selected before each such step and again after an undo.
// The colour table, the document font list and the library are shared with the application, so the
// tests set them up or put them back.
class StyleEditorsAppTest : public TextWinFixture { };

TEST_F(StyleEditorsAppTest, TheStripsColourMenuColoursTheSelectionAsOneStepToUndo)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("Some coloured words"));
    area.Select(5, 8);
    editor->IsDirty(false);
    StyleStrip& strip = *editor->StyleCont();

    // Black and the seven built-in colours; the white slots are left out.
    Constants::InitColors();
    // The menu fills itself when it is about to show; sending that signal rebuilds the entries
    // without a pop-up that would wait for a choice.
    QMenu* menu = strip.ColorMenu();
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 8);
    // A white slot given a colour of its own becomes a ninth entry at the next showing, after the
    // eight counted above.
    Constants::gColors[8] = Color(0x00AA11);
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 9);
    menu->actions().at(1)->trigger();
    EXPECT_EQ(area.SelStyle().color, Color(0xFF0000));
    EXPECT_EQ(strip.ShownColor(), Color(0xFF0000));
    EXPECT_TRUE(editor->IsDirty());
    // One undo has to bring back black; the word "coloured" (offsets 5 to 12) is selected again
    // because its look is read from the selection.
    ASSERT_TRUE(editor->Core().EditUndo());
    area.Select(5, 8);
    EXPECT_EQ(area.SelStyle().color, Color(0x000000));
    Constants::InitColors();
}

TEST_F(StyleEditorsAppTest, ANewFontJoinsTheBooksFontsAboveTheLineOnce)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("Words"));
    area.Select(0, 5);
    StyleStrip& strip = *editor->StyleCont();
    QStringList& documentFonts = Main().Context().DocumentFonts;
    const QStringList before = documentFonts;
    const int last = strip.FontPop()->count() - 1;
    const QString family = strip.FontPop()->itemText(last);
    // The checks below mean something only if the last font in the pop-up is not yet one of the
    // book's.
    ASSERT_FALSE(before.contains(family, Qt::CaseInsensitive));

    // Qt sends activated for a user's choice and not for a change of index made in code, so the
    // signal is sent directly.
    Q_EMIT strip.FontPop()->activated(last);
    EXPECT_EQ(area.SelStyle().font, family);
    EXPECT_EQ(documentFonts, before + QStringList { family });
    // The book's fonts fill the rows from 0, so with two of them the new font lands in row 2 and
    // the line in row 3.
    const int row = int(before.size());
    EXPECT_EQ(strip.FontPop()->itemText(row), family);
    EXPECT_EQ(strip.FontPop()->itemText(row + 1), QStringLiteral("-"));
    EXPECT_EQ(strip.FontPop()->currentIndex(), row);

    // Chosen again, from its place above the line: nothing more is added.
    Q_EMIT strip.FontPop()->activated(row);
    EXPECT_EQ(documentFonts.size(), before.size() + 1);
    documentFonts = before;
}

TEST_F(StyleEditorsAppTest, TheColourPaletteOpensFromTheWindowMenuAndColoursTheFrontEditor)
{
    Constants::InitColors();
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("Palette words"));
    area.Select(0, 7);

    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowColorPalette, -1));
    ASSERT_NE(app->ColorPalette, nullptr);
    EXPECT_TRUE(app->ColorPalette->isVisible());
    // The default passed here and the one after closing are each the opposite of the expected
    // value, so a preference that was not stored fails the check.
    EXPECT_TRUE(Preferences::BooleanValue(PreferenceKeys::kShowColorPalette, false));
    QTest::mouseClick(app->ColorPalette->ColorCanvas(), Qt::LeftButton, {}, QPoint(45, 5));
    EXPECT_EQ(area.SelStyle().color, Color(0x009611));
    ASSERT_TRUE(editor->Core().EditUndo());
    area.Select(0, 7);
    EXPECT_EQ(area.SelStyle().color, Color(0x000000));

    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowColorPalette, -1));
    // The same command closes the palette; the pointer may be cleared a little later, so the event
    // loop runs until it is.
    QTRY_VERIFY(app->ColorPalette == nullptr);
    EXPECT_FALSE(Preferences::BooleanValue(PreferenceKeys::kShowColorPalette, true));
}

TEST_F(StyleEditorsAppTest, StoredSystemFontNamesSurviveASave)
{
    TextWin* editor = OpenFromTree(100006);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("Lucida and System"));
    area.Select(0, 6);
    area.SetSelFont(QStringLiteral("Lucida Grande"));
    area.Select(11, 6);
    area.SetSelFont(QStringLiteral("System"));
    editor->IsDirty(true);
    ASSERT_TRUE(editor->SaveFile());
    CloseEditor(editor, 100006);

    TextWin* again = OpenFromTree(100006);
    ASSERT_NE(again, nullptr);
    EditorTextArea& reread = again->Core().context.area;
    reread.Select(0, 6);
    EXPECT_EQ(reread.SelStyle().font, QStringLiteral("Lucida Grande"));
    reread.Select(11, 6);
    EXPECT_EQ(reread.SelStyle().font, QStringLiteral("System"));
    // Shown in the desktop's font, still named as stored.
    EXPECT_EQ(again->StyleCont()->FontPop()->currentText(), QStringLiteral("System"));
}

TEST_F(StyleEditorsAppTest, AnEditedQuickStyleRestylesTheOpenPageWithoutChangingIt)
{
    TextWin* editor = OpenFromTree(100003);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.SetSelText(QStringLiteral("before [[style=\"Warn\"]]careful[[/style]]"));
    auto style = std::make_shared<StyleDef>(QString(), 12);
    style->StyleName = QStringLiteral("Warn");
    style->UseBaseFont = true;
    auto library = std::const_pointer_cast<LibraryStore>(app->Library());
    library->SetQuickStyle(style->StyleName, style);
    editor->IsDirty(false);

    // The library was given this same shared object, so changing it here changes the stored style,
    // and UpdateStyles carries that to the page.
    style->Bold = true;
    style->FontColor = Color(0xFF0000);
    editor->UpdateStyles();
    const QString text = area.Text();
    const int at = int(text.indexOf(QStringLiteral("careful")));
    ASSERT_GE(at, 0);
    area.Select(at, 7);
    EXPECT_TRUE(area.SelStyle().bold);
    EXPECT_EQ(area.SelStyle().color, Color(0xFF0000));
    EXPECT_FALSE(editor->IsDirty());
    library->RemoveQuickStyle(style->StyleName);
}

} // namespace
