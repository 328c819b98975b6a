// The style controls: font and size popups, the font and size pair, the bold, italic and
// underline strip, the colour swatch, the colour chips and the colour picker.

#include "ui/controls/ColorRect.h"
#include "ui/controls/FontAndSizeCC.h"
#include "ui/controls/FontPopupMenu.h"
#include "ui/controls/QuickStyleBtn.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/controls/StyleBevelBtn.h"
#include "ui/controls/StyleBtnsCC.h"
#include "ui/dialogs/ColorPaletteCanvas.h"
#include "ui/dialogs/ColorPickerDlg.h"

#include "DialogTestSupport.h"
#include "TestPrompts.h"
#include "foundation/Constants.h"
#include "foundation/Globals.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "ui/DocumentFontsHost.h"
#include "ui/LibrariesHost.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Handed to Rows as the system font, so that the expected rows don't hang on the font settings of
// the machine running the test. It is also among the installed names below, which lets an empty
// name find a row.
const QString kSystem = QStringLiteral("Sans");

// The rows are the document's fonts, a "-" row, then the installed fonts; without document fonts
// there is no "-" row. Each case checks the list, the row picked in it and the name kept as
// default, since these can disagree when the name has no row.
TEST(FontPopupMenuTest, RowsMatchAsTheBookAndTheInstalledFontsGiveThem)
{
    // "X" is in none of the expected lists. With it dropped, Helvetica moves up to row 1 and Sans
    // to row 2, so the selected numbers count the rows that are left, not positions in this list.
    const QStringList installed { QStringLiteral("Arial"), QStringLiteral("X"), QStringLiteral("Helvetica"),
        QStringLiteral("Sans") };
    const struct {
        const char* what;
        QString name;
        QStringList documentFonts;
        bool withDocumentFonts;
        QStringList rows;
        // An index into rows, 0 when nothing matches. For "Courier" that leaves the "-" row
        // selected, because "A" and "Times, serif" are dropped but their separator still comes
        // first.
        int selected;
        // The name as it was asked for, in its own case ("helvetica", not "Helvetica") and even
        // when no row has it. An empty name is replaced by the system font.
        QString defaultFont;
    } cases[] = {
        { "empty name takes the system font", QString(), {}, true,
            { QStringLiteral("Arial"), QStringLiteral("Helvetica"), QStringLiteral("Sans") }, 2, kSystem },
        { "a document font wins over the installed one", QStringLiteral("helvetica"), { QStringLiteral("Helvetica") },
            true,
            { QStringLiteral("Helvetica"), QStringLiteral("-"), QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                QStringLiteral("Sans") },
            0, QStringLiteral("helvetica") },
        { "case is ignored", QStringLiteral("arial"), {}, true,
            { QStringLiteral("Arial"), QStringLiteral("Helvetica"), QStringLiteral("Sans") }, 0,
            QStringLiteral("arial") },
        { "skipped document fonts still give the separator, which no match selects", QStringLiteral("Courier"),
            { QStringLiteral("A"), QStringLiteral("Times, serif") }, true,
            { QStringLiteral("-"), QStringLiteral("Arial"), QStringLiteral("Helvetica"), QStringLiteral("Sans") }, 0,
            QStringLiteral("Courier") },
        { "no document fonts asked for", QStringLiteral("Sans"), { QStringLiteral("Georgia") }, false,
            { QStringLiteral("Arial"), QStringLiteral("Helvetica"), QStringLiteral("Sans") }, 2,
            QStringLiteral("Sans") },
    };
    for (const auto& c : cases) {
        const FontPopupMenu::Fill fill
            = FontPopupMenu::Rows(c.name, c.documentFonts, installed, c.withDocumentFonts, kSystem);
        EXPECT_EQ(fill.rows, c.rows) << c.what;
        EXPECT_EQ(fill.selected, c.selected) << c.what;
        EXPECT_EQ(fill.defaultFont, c.defaultFont) << c.what;
    }
    // Case is ignored and the first equal row wins: 0, not the "GEORGIA" at 2.
    EXPECT_EQ(FontPopupMenu::FindRow({ QStringLiteral("Georgia"), QStringLiteral("-"), QStringLiteral("GEORGIA") },
                  QStringLiteral("georgia")),
        0);
    // A failed search gives -1 here, while Rows turns the same miss into row 0.
    EXPECT_EQ(FontPopupMenu::FindRow({ QStringLiteral("Georgia") }, QStringLiteral("Courier")), -1);
}

// Two lookups with different rules: Rows compares values and lets the last equal row win,
// FindSizeRow compares text and takes the first.
TEST(SizePopupMenuTest, InitMatchesNumbersAndSetSizeMatchesText)
{
    // An empty list brings the 14 built-in rows, and size 0 becomes 13, found at row 6. Size 12
    // finds "12.0" at row 1 because both are read as numbers. In "9,10,9" the later 9 at row 2 is
    // selected. Size 15 has no built-in row, so row 0 is selected while the default stays 15.
    const struct {
        qint32 size;
        const char* list;
        int rows;
        int selected;
        qint32 defaultSize;
    } cases[] = {
        { 0, "", 14, 6, 13 },
        { 15, "", 14, 0, 15 },
        { 12, "8,9,10,11,12,13,14,16,18", 9, 4, 12 },
        { 12, "8,12.0,10", 3, 1, 12 },
        { 9, "9,10,9", 3, 2, 9 },
        { 10, "8,10,", 3, 1, 10 },
    };
    for (const auto& c : cases) {
        const SizePopupMenu::Fill fill = SizePopupMenu::Rows(c.size, QString::fromLatin1(c.list));
        EXPECT_EQ(fill.rows.size(), c.rows) << c.list;
        EXPECT_EQ(fill.selected, c.selected) << c.list;
        EXPECT_EQ(fill.defaultSize, c.defaultSize) << c.list;
    }
    // The trailing comma counts as a row of its own, with empty text; that is the third row of
    // "8,10,".
    EXPECT_EQ(SizePopupMenu::Rows(10, QStringLiteral("8,10,")).rows.last(), QString());
    // SetSize: by text, the first equal row; 0 stands for 13.
    const QStringList rows = QStringLiteral("9,12.0,13,9").split(u',');
    EXPECT_EQ(SizePopupMenu::FindSizeRow(rows, 9), 0);
    // As text "12" differs from "12.0", so there is no row, though Rows would have matched the
    // two.
    EXPECT_EQ(SizePopupMenu::FindSizeRow(rows, 12), -1);
    EXPECT_EQ(SizePopupMenu::FindSizeRow(rows, 0), 2);
}

TEST(SizePopupMenuTest, TheIgnoreFlagHoldsOnlyWhileInitFills)
{
    SizePopupMenu popup;
    QList<bool> flags;
    // Records the flag as it stands at the moment of each index change, which is when a listener
    // would have to look at it. Reading it after init returned would not show what it was during
    // the filling.
    QObject::connect(&popup, &QComboBox::currentIndexChanged, &popup, [&] { flags.append(popup.ignore); });
    popup.init(0, QString());
    EXPECT_EQ(popup.currentText(), QStringLiteral("13"));
    EXPECT_FALSE(flags.isEmpty());
    EXPECT_FALSE(flags.contains(false));
    flags.clear();
    // The first call moves the popup from 13 to 18. The second finds 18 already current, and 20
    // has no built-in row, so neither changes the index and one entry is recorded.
    popup.SetSize(18);
    popup.SetSize(18);
    popup.SetSize(20);
    // One event per real change.
    EXPECT_EQ(flags, QList<bool> { false });
    EXPECT_EQ(popup.currentText(), QStringLiteral("18"));
}

// Stands in for the open document: a test fills the list directly before init, and the control
// reads it through the interface.
class FakeFonts final : public DocumentFontsHost {
public:
    QStringList fonts;
    QStringList DocumentFonts() const override { return fonts; }
    void AddDocumentFont(const QString& name) override { fonts.append(name); }
};

// init reports the size row it selects, once, and the font not at all; afterwards every change of
// either popup is reported.
TEST(FontAndSizeCCTest, InitReportsItsSizeOnlyAndTheWritersChoicesAreReported)
{
    // Declared before the window so that it is destroyed after it. The controls hold a pointer to
    // this host, and the window deletes its child controls.
    FakeFonts fonts;
    fonts.fonts = { QStringLiteral("Georgia") };
    QWidget window;
    struct Case {
        qint32 size;
        // The text of the row that init should report. 15 has no row of its own, so the first one,
        // "7", is selected and reported.
        const char* row;
    };
    for (const Case& c : { Case { 0, "13" }, Case { 15, "7" }, Case { 18, "18" } }) {
        SCOPED_TRACE(c.size);
        FontAndSizeCC fresh(&fonts, &window);
        // The spies are attached before init, as its own report is what is being counted.
        QSignalSpy fontChanges(&fresh, &FontAndSizeCC::FontChange);
        QSignalSpy sizeChanges(&fresh, &FontAndSizeCC::SizeChange);
        fresh.init(QStringLiteral("Georgia"), c.size);
        EXPECT_EQ(fontChanges.count(), 0);
        ASSERT_EQ(sizeChanges.count(), 1);
        EXPECT_EQ(sizeChanges.first().first().toString(), QString::fromLatin1(c.row));
    }

    // Owned by the window, which deletes it. Here the spies come after init, so the report init
    // makes is not in the counts below.
    auto* pair = new FontAndSizeCC(&fonts, &window);
    pair->init(QStringLiteral("Georgia"), 15);
    QSignalSpy fontChanges(pair, &FontAndSizeCC::FontChange);
    QSignalSpy sizeChanges(pair, &FontAndSizeCC::SizeChange);
    // The document's Georgia takes row 0 and the separator row 1, even if Georgia is installed as
    // well.
    EXPECT_EQ(pair->FontMenu()->currentIndex(), 0);
    EXPECT_EQ(pair->FontMenu()->itemText(1), QStringLiteral("-"));
    EXPECT_EQ(pair->SizeMenu()->currentText(), QStringLiteral("7"));

    pair->SetSize(18);
    // There is no row for 20, so the popup stays at 18 and nothing more is reported.
    pair->SetSize(20);
    ASSERT_EQ(sizeChanges.count(), 1);
    EXPECT_EQ(sizeChanges.first().first().toString(), QStringLiteral("18"));
    // Row 2 is the first installed font below the separator. Which one it is depends on the
    // machine, hence the comparison with the row's own text.
    pair->FontMenu()->setCurrentIndex(2);
    ASSERT_EQ(fontChanges.count(), 1);
    EXPECT_EQ(fontChanges.first().first().toString(), pair->FontMenu()->itemText(2));

    // Closing the window reports the font once more, while the popup is enabled.
    window.show();
    window.close();
    EXPECT_EQ(fontChanges.count(), 2);
    // With the popup disabled, the same show and close must leave the count at 2.
    pair->FontMenu()->setEnabled(false);
    window.show();
    window.close();
    EXPECT_EQ(fontChanges.count(), 2);
}

// The strip keeps the very StyleDef it is given, not a copy, so a click shows at once in the
// host's object.
TEST(StyleBtnsCCTest, ClicksEditTheHostsObjectAndAPressReleasedOutsideChangesNothing)
{
    StyleBtnsCC strip;
    strip.show();
    auto style = std::make_shared<StyleDef>();
    style->Bold = true;
    style->Underline = true;
    QSignalSpy pressed(&strip, &StyleBtnsCC::ButtonPressed);
    strip.init(style);
    EXPECT_EQ(strip.Style, style);
    EXPECT_TRUE(strip.StyleBtn(0)->isChecked());
    EXPECT_FALSE(strip.StyleBtn(1)->isChecked());
    EXPECT_TRUE(strip.StyleBtn(2)->isChecked());
    // init mutes nothing: the two buttons it turned on are reported.
    EXPECT_EQ(pressed.count(), 2);
    // Drops the two reports from init, so that the counts below are of clicks alone.
    pressed.clear();

    QTest::mouseClick(strip.StyleBtn(1), Qt::LeftButton);
    EXPECT_TRUE(style->Italic);
    EXPECT_TRUE(strip.StyleBtn(1)->isChecked());
    ASSERT_EQ(pressed.count(), 1);
    // The signal carries the button's number: 0 bold, 1 italic, 2 underline.
    EXPECT_EQ(pressed.first().first().toInt(), 1);
    QTest::mouseClick(strip.StyleBtn(1), Qt::LeftButton);
    EXPECT_FALSE(style->Italic);
    EXPECT_EQ(pressed.count(), 2);

    // Pressed on the button, released beside it.
    QToolButton* bold = strip.StyleBtn(0);
    QTest::mousePress(bold, Qt::LeftButton);
    // The position is relative to the button, so 30 pixels past its width lies outside. Qt then
    // counts no click: neither the style nor the checked state may change, and the count stays at
    // 2.
    QTest::mouseRelease(bold, Qt::LeftButton, {}, QPoint(bold->width() + 30, bold->height() / 2));
    EXPECT_TRUE(style->Bold);
    EXPECT_TRUE(bold->isChecked());
    EXPECT_EQ(pressed.count(), 2);
}

TEST(ColorRectTest, TakesAnyColourHandedToItAndRaisesSetColor)
{
    ColorRect swatch;
    QSignalSpy set(&swatch, &ColorRect::SetColor);
    swatch.HandleColorChoice(Globals::LinkColor());
    EXPECT_EQ(swatch.FillColor(), Globals::LinkColor());
    ASSERT_EQ(set.count(), 1);
    EXPECT_EQ(set.first().first().value<Color>(), Globals::LinkColor());
}

// Chips are 20 pixels wide, eight to a row. At (45, 21) the column is 45 / 20 = 2 and the row is
// the second, giving 8 + 2 = 10. The edges differ by direction: x = 20 already starts the next
// column, while y = 20 still belongs to the row above.
TEST(ColorPaletteCanvasTest, TheLineYTwentyBelongsToTheTopRow)
{
    const struct {
        int x, y, chip;
    } cases[] = { { 0, 0, 0 }, { 45, 20, 2 }, { 45, 21, 10 }, { 159, 39, 15 }, { 19, 20, 0 }, { 20, 21, 9 } };
    for (const auto& c : cases)
        EXPECT_EQ(ColorPaletteCanvas::ClickChip(c.x, c.y), c.chip) << c.x << "," << c.y;
}

TEST(ColorPaletteCanvasTest, ClicksChooseColoursAndDoubleClicksEditChips)
{
    // The chip colours are global and this test edits them, so it starts from the standard set and
    // puts it back at the end for the tests that follow.
    Constants::InitColors();
    TestPrompts prompts;
    ColorPaletteCanvas canvas(prompts);
    canvas.show();
    QSignalSpy chosen(&canvas, &ColorPaletteCanvas::ColorChoice);
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(45, 20));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().value<Color>(), Color(0x009611));
    // A white chip is empty.
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(45, 30));
    EXPECT_EQ(chosen.count(), 1);

    QList<Color> offered;
    // Taken in order, one for each time a colour is asked for: the link colour, which is refused,
    // then red, then nothing chosen. There must be no fourth question, as takeFirst needs a list
    // that isn't empty.
    QList<std::optional<Color>> answers { Globals::LinkColor(), Color(0xFF0000), std::nullopt };
    // Replaces the question for a colour, so that no dialog opens, and notes which colour the
    // canvas offered as the current one.
    canvas.SelectColor = [&](Color current, QWidget*) -> std::optional<Color> {
        offered.append(current);
        return answers.takeFirst();
    };
    // Black is turned down before any colour is asked for, so offered stays empty and no answer is
    // used up.
    canvas.EditChip(0);
    EXPECT_EQ(prompts.alerts, QStringList { QStringLiteral("Sorry, black cannot be edited.") });
    EXPECT_TRUE(offered.isEmpty());
    // The answer is the link colour: a second alert appears and the chip keeps its old colour.
    canvas.EditChip(3);
    EXPECT_EQ(prompts.alerts.size(), 2);
    EXPECT_EQ(Constants::gColors[3], Color(0x2626FF));
    // Two chips may hold one colour.
    canvas.EditChip(3);
    // Accepted although chip 1 of the standard set is this same red.
    EXPECT_EQ(Constants::gColors[3], Color(0xFF0000));
    canvas.EditChip(12);
    EXPECT_EQ(Constants::gColors[12], Color(0xFFFFFF));
    // Chip 3 is offered unchanged the second time, since its first edit was refused. Chip 12 shows
    // that a white chip, which a click doesn't choose, can still be edited.
    EXPECT_EQ(offered, (QList<Color> { Color(0x2626FF), Color(0x2626FF), Color(0xFFFFFF) }));
    Constants::InitColors();
}

TEST(ColorPickerDlgTest, EveryChipClickedGoesToTheControlUntilDone)
{
    Constants::InitColors();
    TestPrompts prompts;
    ColorRect swatch;
    swatch.SetFillColor(Color(0xFF0000));
    ColorPickerDlg picker(prompts, nullptr);
    // A value the canvas doesn't give: -1 is its answer for black, so -2 would mean that the code
    // below never ran.
    int inColorNum = -2;
    // Set up before init, which shows the dialog; the clicks and the button that closes it are
    // done from in here, and the checks after init rely on them.
    DialogTestSupport::WhenShown<ColorPickerDlg>([&](ColorPickerDlg* dialog) {
        inColorNum = dialog->cPalette()->inColorNum;
        DialogTestSupport::SavePicture(dialog, QStringLiteral("ColorPickerDlg"));
        // By 20-pixel columns, x = 70 is chip 3 and x = 90 is chip 4. The later click decides the
        // swatch's final colour and leaves inColorNum at 4.
        QTest::mouseClick(dialog->cPalette(), Qt::LeftButton, {}, QPoint(70, 5));
        QTest::mouseClick(dialog->cPalette(), Qt::LeftButton, {}, QPoint(90, 5));
        dialog->findChild<QPushButton*>(QStringLiteral("BevelButton1"))->click();
    });
    picker.init(swatch.FillColor(), &swatch);
    EXPECT_EQ(inColorNum, 1);
    EXPECT_EQ(swatch.FillColor(), Color(0xD8DE07));
    EXPECT_EQ(picker.cPalette()->inColorNum, 4);

    // Black gets -1 instead of a chip number, yet the highlight stays on.
    ColorPaletteCanvas black(prompts);
    black.init(Color(0x000000));
    EXPECT_EQ(black.inColorNum, -1);
    EXPECT_TRUE(black.showSelectionHilite);
}

class FakeLibraries final : public LibrariesHost {
public:
    // Writable here so that a test can fill it, while the buttons receive it through Library() as
    // const.
    std::shared_ptr<LibraryStore> store = std::make_shared<LibraryStore>();
    std::shared_ptr<const LibraryStore> Library() const override { return store; }
};

TEST(StyleMenuButtonsTest, QuickStylesAreListedSortedAndHandedOutAsTheLibrarysOwn)
{
    FakeLibraries libraries;
    // Stored out of order and in mixed case: sorting by character code would put "alpha" last,
    // after both capitals.
    for (const char* name : { "Zeta", "alpha", "Default style" }) {
        auto style = std::make_shared<StyleDef>(QStringLiteral("Serif"), 12);
        style->StyleName = QString::fromLatin1(name);
        libraries.store->SetQuickStyle(style->StyleName, style);
    }
    QuickStyleBtn button(libraries);
    // Ascending without regard to case, as the library palette lists them.
    EXPECT_EQ(button.MenuNames(),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("Default style"), QStringLiteral("Zeta") }));
    QSignalSpy chosen(&button, &QuickStyleBtn::HandleChoice);
    button.Choose(QStringLiteral("Zeta"));
    // A name the library doesn't have is passed over without a signal, so the count stays at 1.
    button.Choose(QStringLiteral("Missing"));
    ASSERT_EQ(chosen.count(), 1);
    const auto style = chosen.first().first().value<std::shared_ptr<StyleDef>>();
    // Compares pointers: the receiver gets the library's own style, so changing it would change
    // the library's.
    EXPECT_EQ(style, libraries.store->GetQuickStyle(QStringLiteral("Zeta")));
}

TEST(StyleMenuButtonsTest, TheCSSButtonListsNoneAndTheDefinitionsWithTheirTextAsHelp)
{
    FakeLibraries libraries;
    auto note = std::make_shared<UserDefCSS>(QStringLiteral("note"));
    note->AddAttributeValue(QStringLiteral("color"), QStringLiteral("FF0000"));
    libraries.store->CSSDict.SetValue(QStringLiteral("note"), note);
    // A name without a definition gets no row. That leaves three: None at 0, then note and box in
    // the order they were stored, not sorted.
    libraries.store->CSSDict.SetValue(QStringLiteral("empty"), nullptr);
    libraries.store->CSSDict.SetValue(QStringLiteral("box"), std::make_shared<UserDefCSS>(QStringLiteral("box")));
    StyleBevelBtn button(libraries);
    QSignalSpy opened(&button, &StyleBevelBtn::Opened);
    QSignalSpy changed(&button, &StyleBevelBtn::Change);
    // Showing the button is what raises Opened.
    button.show();
    EXPECT_EQ(opened.count(), 1);
    ASSERT_EQ(button.ListCount(), 3);
    EXPECT_EQ(button.RowText(1), QStringLiteral("note"));
    EXPECT_EQ(button.RowText(2), QStringLiteral("box"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Current selected style:\nNone"));
    // Emitted by hand in place of a choice from the menu. The number is the row, and the tooltip
    // then carries that definition's text.
    Q_EMIT button.Action(1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(button.Definition(button.MenuValue()), note);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Current selected style:\n") + note->ToString());
    // Row 0 is None, so choosing it brings back the tooltip the button started with.
    Q_EMIT button.Action(0);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Current selected style:\nNone"));
}

} // namespace
