// The quick style editor, the style pane, the CSS definition editor and the floating colour
// palette, driven with the mouse and the keyboard as a writer would, over fake hosts.

#include "windows/library/CSSDefWin.h"
#include "windows/library/ColorPaletteWin.h"
#include "windows/library/StyleEditorCC.h"
#include "windows/library/StylesEditorDlg.h"

#include "../../ui/DialogTestSupport.h"
#include "LibraryEditorFakes.h"
#include "QuietAppHost.h"
#include "TestPrompts.h"
#include "TestSupport.h"
#include "foundation/Constants.h"
#include "foundation/Globals.h"
#include "model/ColorsFile.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/FilesAndFolders.h"
#include "ui/DocumentFontsHost.h"
#include "ui/LibrariesHost.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/StyleTargetHost.h"
#include "ui/controls/ColorRect.h"
#include "ui/controls/FontPopupMenu.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/dialogs/ColorPaletteCanvas.h"
#include "ui/dialogs/ColorPickerDlg.h"
#include "ui/dialogs/OKCancelCC.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class StyleFakeTarget final : public StyleTargetHost {
public:
    // A null selection plays the part of no page editor: HasPageEditor turns false,
    // FrontSelectionStyle gives null and ColorFrontSelection refuses. Tests set or reset this one
    // field to switch between the two situations.
    std::shared_ptr<StyleDef> selection;
    QList<Color> coloured;
    bool HasPageEditor() const override { return selection != nullptr; }
    std::shared_ptr<StyleDef> FrontSelectionStyle() override
    {
        // Hands out a copy, so whatever the caller does to the returned style leaves the selection
        // as the test set it up.
        return selection ? std::make_shared<StyleDef>(*selection) : nullptr;
    }
    bool ColorFrontSelection(Color color) override
    {
        if (!selection)
            return false;
        // Refused calls return before this point, so the list holds just the colours that reached
        // a selection, in click order.
        coloured.append(color);
        return true;
    }
};

class FakeFonts final : public DocumentFontsHost {
public:
    QStringList fonts;
    QStringList DocumentFonts() const override { return fonts; }
    void AddDocumentFont(const QString& name) override { fonts.append(name); }
};

std::shared_ptr<StyleDef> StyleQuickStyle(const QString& name, qint32 size)
{
    auto style = std::make_shared<StyleDef>(QStringLiteral("Serif"), size);
    style->StyleName = name;
    return style;
}

// Picks a font row that is neither the separator nor the row shown.
int OtherFontRow(const FontPopupMenu* menu)
{
    // Searches from the bottom up and gives -1 when the menu offers no other font. The fonts
    // listed depend on the machine, so callers must not rely on a particular name.
    for (int row = menu->count() - 1; row >= 0; --row) {
        if (row != menu->currentIndex() && menu->itemText(row) != QStringLiteral("-"))
            return row;
    }
    return -1;
}

// Googletest builds a new fixture for each test, so beeps, alerts and stamps start afresh. The
// member order matters: hosts takes the addresses of the fakes, so it is declared after them and
// is destroyed before them.
struct StyleEditors : ::testing::Test {
    TestPrompts prompts;
    FakeEditorLibraries libraries;
    StyleFakeTarget target;
    FakeFonts fonts;
    StyleEditorHosts hosts { prompts, &fonts, &target, nullptr };

    // gColors is global and some tests overwrite slots in it. Resetting it on both sides keeps
    // such a change from reaching another test, even when an assertion ends the test early.
    void SetUp() override { Constants::InitColors(); }
    void TearDown() override { Constants::InitColors(); }
};

// Takes one dialog through a duplicate name, a reserved name and an accepted one. The dialog has
// to survive both refusals, because the later steps go on using it.
TEST_F(StyleEditors, ANewQuickStyleIsNamedCheckedAndBuiltFromThePane)
{
    // Stored with a capital H while the test types "heading", so the duplicate check has to ignore
    // case to pass.
    libraries.store->SetQuickStyle(QStringLiteral("Heading"), StyleQuickStyle(QStringLiteral("Heading"), 18));
    StylesEditorDlg dialog(hosts, libraries);
    dialog.Prepare(nullptr);
    dialog.show();
    EXPECT_FALSE(dialog.Buttons()->OKBtn()->isEnabled());
    // No selection is set in the fake target, which is what hides the camera. The dialog must
    // already be shown here, since a child of a hidden window counts as invisible whatever its own
    // state.
    EXPECT_FALSE(dialog.Pane()->CameraBtn()->isVisible());

    QTest::keyClicks(dialog.NameField(), QStringLiteral("heading"));
    EXPECT_TRUE(dialog.Buttons()->OKBtn()->isEnabled());
    QTest::mouseClick(dialog.Buttons()->OKBtn(), Qt::LeftButton);
    EXPECT_EQ(prompts.alerts, QStringList { QStringLiteral("You already have a QuickStyle named heading") });
    EXPECT_TRUE(dialog.isVisible());

    dialog.NameField()->setText(QStringLiteral("default STYLE"));
    QTest::mouseClick(dialog.Buttons()->OKBtn(), Qt::LeftButton);
    // The alert quotes the reserved name in its own spelling, whereas the duplicate alert above
    // repeats what was typed.
    EXPECT_EQ(
        prompts.alerts.last(), QStringLiteral("The name \"Default style\" is reserved. Please use a different name."));
    // A refused name must not mark the library as changed; the single stamp expected at the end
    // therefore belongs to the accepted save.
    EXPECT_EQ(libraries.stamps, 0);

    // Blanks at the ends are dropped and each inner blank becomes a "-", without merging
    // neighbours: " Side  note " has two inner blanks and ends as "Side--note".
    dialog.NameField()->setText(QStringLiteral(" Side  note "));
    QTest::mouseClick(dialog.Pane()->BoldBtn(), Qt::LeftButton);
    dialog.Pane()->SizePop()->setCurrentIndex(dialog.Pane()->SizePop()->findText(QStringLiteral("18")));
    QTest::mouseClick(dialog.UseBaseFontChk(), Qt::LeftButton);
    EXPECT_FALSE(dialog.Pane()->FontMenu()->isEnabled());
    DialogTestSupport::SavePicture(&dialog, QStringLiteral("StylesEditorDlg"));
    QTest::mouseClick(dialog.Buttons()->OKBtn(), Qt::LeftButton);

    const std::shared_ptr<StyleDef> result = dialog.Result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->StyleName, QStringLiteral("Side--note"));
    EXPECT_TRUE(result->Bold);
    EXPECT_EQ(result->Size, 18);
    EXPECT_TRUE(result->UseBaseFont);
    EXPECT_FALSE(result->UseBaseSize);
    // A disabled menu still gives its value.
    EXPECT_EQ(result->FontName, dialog.Pane()->FontMenu()->currentText());
    EXPECT_EQ(libraries.stamps, 1);
    EXPECT_GT(libraries.store->LastStyleSave, 0);
    EXPECT_FALSE(dialog.isVisible());
}

// The quick style editor ends through its buttons only and keeps its size.
TEST_F(StyleEditors, TheQuickStyleEditorHasNoCloseBoxAndCannotBeResized)
{
    StylesEditorDlg dialog(hosts, libraries);
    dialog.Prepare(nullptr);
    dialog.show();
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what stop the window from being resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.width(), 344);
}

// The "?" of the quick style editor opens the help at the quick style library's page.
TEST_F(StyleEditors, HelpOpensTheQuickStyleLibraryPage)
{
    // Records the page and the third argument joined by "|", so one string comparison checks both;
    // the anchor is ignored. StateOf returns a reference, so the menu state has to live as a
    // member.
    struct HelpRecorder final : QuietAppHost {
        MenuState& StateOf(const MenuBarDesc& /*bar*/) override { return state; }
        void ShowAppHelp(const QString& pageID, const QString& /*anchor*/, const QString& third) override
        {
            shown.append(pageID + u'|' + third);
        }
        MenuState state { MenuDescription::AppMenu() };
        QStringList shown;
    } help;
    // The fixture's hosts have no help host, so this test builds its own set around the same
    // fakes.
    const StyleEditorHosts withHelp { prompts, &fonts, &target, nullptr, &help };
    StylesEditorDlg dialog(withHelp, libraries);
    dialog.Prepare(nullptr);
    dialog.show();
    auto* button = dialog.findChild<QToolButton*>(QStringLiteral("HelpBtn"));
    // The button is looked up by object name. A fatal assertion stops the test here when the name
    // no longer matches, before a null pointer is clicked.
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(help.shown, QStringList { QStringLiteral("QuickStyle Library|QuickStyle Library") });
}

// Runs the editor twice on one shared style, first cancelled and then accepted. The test holds the
// same pointer it passes in, so an edit made directly on the stored object would show up in the
// checks between the runs.
TEST_F(StyleEditors, EditingWorksOnACopySoCancelLeavesTheStoredStyle)
{
    auto stored = StyleQuickStyle(QStringLiteral("Box title"), 12);
    stored->UseBaseSize = true;
    libraries.store->SetQuickStyle(stored->StyleName, stored);
    // A selection must exist before the dialog opens, or the camera button checked below would
    // stay hidden.
    target.selection = StyleQuickStyle(QString(), 24);
    {
        StylesEditorDlg dialog(hosts, libraries);
        dialog.Prepare(stored);
        dialog.show();
        EXPECT_TRUE(dialog.NameField()->isReadOnly());
        EXPECT_TRUE(dialog.Buttons()->OKBtn()->isEnabled());
        EXPECT_TRUE(dialog.Pane()->CameraBtn()->isVisible());
        // The stored style has UseBaseSize set, and that choice disables the size menu as soon as
        // the style is loaded.
        EXPECT_FALSE(dialog.Pane()->SizePop()->isEnabled());
        QTest::mouseClick(dialog.Pane()->ItalBtn(), Qt::LeftButton);
        dialog.Pane()->FontMenu()->setCurrentIndex(OtherFontRow(dialog.Pane()->FontMenu()));
        QTest::mouseClick(dialog.Buttons()->CancelBtn(), Qt::LeftButton);
        EXPECT_FALSE(dialog.Result());
    }
    EXPECT_FALSE(stored->Italic);
    EXPECT_EQ(stored->FontName, QStringLiteral("Serif"));
    EXPECT_EQ(libraries.stamps, 0);

    StylesEditorDlg dialog(hosts, libraries);
    dialog.Prepare(stored);
    dialog.show();
    // The name is already in the library, yet OK accepts it: a style being edited does not count
    // as its own duplicate.
    QTest::mouseClick(dialog.Buttons()->OKBtn(), Qt::LeftButton);
    ASSERT_TRUE(dialog.Result());
    // The stored name's blank becomes "-", read-only field or not.
    EXPECT_EQ(dialog.Result()->StyleName, QStringLiteral("Box-title"));
    EXPECT_TRUE(dialog.Result()->UseBaseSize);
}

// Works on the pane alone, without the dialog around it. Here the pane writes straight into the
// style passed to init, so the swatch and the style must agree after each visit to the picker.
TEST_F(StyleEditors, ThePickerChipsIntoThePaneAndTheLinkColourIsRefusedOnceItCloses)
{
    auto style = StyleQuickStyle(QStringLiteral("Chip"), 12);
    StyleEditorCC pane(hosts);
    pane.init(style, false);
    pane.show();
    QSignalSpy changed(&pane, &StyleEditorCC::ColorChanged);

    // Several chips, then Done: only the last is checked and stored.
    DialogTestSupport::WhenShown<ColorPickerDlg>([](ColorPickerDlg* picker) {
        QTest::mouseClick(picker->cPalette(), Qt::LeftButton, {}, QPoint(25, 5));
        QTest::mouseClick(picker->cPalette(), Qt::LeftButton, {}, QPoint(125, 5));
        picker->accept();
    });
    QTest::mouseClick(pane.Swatch(), Qt::LeftButton);
    EXPECT_EQ(pane.Swatch()->FillColor(), Color(0x823B0D));
    EXPECT_EQ(style->FontColor, Color(0x823B0D));
    // Two chips were clicked but one signal is expected: the pane reports the colour when the
    // picker closes, not for each chip.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(prompts.alerts.isEmpty());

    // Puts the link colour into slot 9 before the picker opens. The click at (25, 25) must land on
    // that chip, so this test also depends on the layout of the palette.
    Constants::gColors[9] = Globals::LinkColor();
    DialogTestSupport::WhenShown<ColorPickerDlg>([](ColorPickerDlg* picker) {
        QTest::mouseClick(picker->cPalette(), Qt::LeftButton, {}, QPoint(25, 25));
        picker->accept();
    });
    QTest::mouseClick(pane.Swatch(), Qt::LeftButton);
    EXPECT_EQ(prompts.alerts,
        QStringList {
            QStringLiteral("Your color choice cannot be implemented because it is the same as your link color.") });
    // After the refusal the swatch and the style keep the colour of the first visit, and the
    // signal count stays at 1.
    EXPECT_EQ(pane.Swatch()->FillColor(), Color(0x823B0D));
    EXPECT_EQ(style->FontColor, Color(0x823B0D));
    EXPECT_EQ(changed.count(), 1);
}

// A font that is not installed and sizes between the rows come back from OK as they were stored,
// whether they came from the library or the camera, until the writer picks others.
TEST_F(StyleEditors, AFontOrSizeThePopupsDoNotListIsKept)
{
    auto stored = std::make_shared<StyleDef>(QStringLiteral("Nowhere Sans"), 15);
    stored->StyleName = QStringLiteral("Odd Font");
    libraries.store->SetQuickStyle(stored->StyleName, stored);
    auto camera = std::make_shared<StyleDef>(QStringLiteral("Nowhere Serif"), 20);
    // Each case names an action to perform in the open dialog and the font and size OK must then
    // return. A blank font means the last row of the menu, whose name is not known in advance.
    struct Case {
        const char* how;
        std::function<void(StylesEditorDlg*)> act;
        QString font;
        qint32 size;
    };
    const Case cases[] = {
        { "untouched", [](StylesEditorDlg*) {}, QStringLiteral("Nowhere Sans"), 15 },
        { "camera",
            [this, camera](StylesEditorDlg* dialog) {
                // The selection is set once the dialog is open, so the action is called directly
                // instead of clicking a button that was set up without a selection.
                target.selection = camera;
                dialog->Pane()->CameraBtn_Action();
            },
            QStringLiteral("Nowhere Serif"), 20 },
        { "picked",
            [](StylesEditorDlg* dialog) {
                SizePopupMenu* sizes = dialog->Pane()->SizePop();
                sizes->setCurrentIndex(sizes->findText(QStringLiteral("18")));
                dialog->Pane()->FontMenu()->setCurrentIndex(dialog->Pane()->FontMenu()->count() - 1);
            },
            QString(), 18 },
    };
    for (const Case& c : cases) {
        // The camera case leaves its selection behind; clearing it makes each case open in the
        // same state.
        target.selection.reset();
        StylesEditorDlg dialog(hosts, libraries);
        QString lastRow;
        // The lambda holds references to the loop's locals. That works because it runs inside the
        // init call below, while they are still alive.
        DialogTestSupport::WhenShown<StylesEditorDlg>([&c, &lastRow](StylesEditorDlg* shown) {
            const FontPopupMenu* fontsShown = shown->Pane()->FontMenu();
            // These checks run before the case acts, so each case starts from the stored font and
            // size being shown although the menus do not normally list them.
            EXPECT_EQ(fontsShown->currentText(), QStringLiteral("Nowhere Sans")) << c.how;
            EXPECT_EQ(shown->Pane()->SizePop()->currentText(), QStringLiteral("15")) << c.how;
            // The stored size sits between its neighbours.
            const int row = shown->Pane()->SizePop()->currentIndex();
            EXPECT_EQ(shown->Pane()->SizePop()->itemText(row - 1), QStringLiteral("14"));
            EXPECT_EQ(shown->Pane()->SizePop()->itemText(row + 1), QStringLiteral("16"));
            c.act(shown);
            // Read after the action and before OK closes the dialog, so it names the row the
            // "picked" case has just chosen.
            lastRow = fontsShown->itemText(fontsShown->count() - 1);
            QTest::mouseClick(shown->Buttons()->OKBtn(), Qt::LeftButton);
        });
        const std::shared_ptr<StyleDef> result = dialog.init(stored);
        ASSERT_TRUE(result) << c.how;
        EXPECT_EQ(result->FontName, c.font.isEmpty() ? lastRow : c.font) << c.how;
        EXPECT_EQ(result->Size, c.size) << c.how;
    }
}

// Covers the camera first without and then with a selection. After a camera click the pane works
// on a style other than the one given to init, so Style() must be read from the pane.
TEST_F(StyleEditors, TheCameraTakesTheSelectionsStyleAndLaterChangesGoIntoIt)
{
    auto own = StyleQuickStyle(QStringLiteral("Own"), 12);
    StyleEditorCC pane(hosts);
    pane.init(own, false);
    pane.CameraBtn_Action();
    // Without a selection the camera has nothing to take, and the beep is the one sign of it.
    EXPECT_EQ(prompts.beeps, 1);

    target.selection = StyleQuickStyle(QString(), 24);
    target.selection->FontColor = Globals::LinkColor();
    target.selection->Bold = true;
    pane.init(own, true);
    pane.show();
    // The spies are attached after init and show, so they count nothing from the setup.
    QSignalSpy camera(&pane, &StyleEditorCC::CameraClicked);
    QSignalSpy italic(&pane, &StyleEditorCC::ItalicBtnPressed);
    QSignalSpy sizes(&pane, &StyleEditorCC::SizeChanged);
    QTest::mouseClick(pane.CameraBtn(), Qt::LeftButton);
    ASSERT_EQ(camera.count(), 1);
    // The link colour comes in unchecked; the pane's own filling raises no change.
    EXPECT_TRUE(prompts.alerts.isEmpty());
    // The size goes from 12 to 24 here without SizeChanged, which is kept for changes made by the
    // writer.
    EXPECT_EQ(sizes.count(), 0);
    EXPECT_EQ(pane.Swatch()->FillColor(), Globals::LinkColor());
    EXPECT_TRUE(pane.BoldBtn()->isChecked());
    EXPECT_EQ(pane.SizePop()->currentText(), QStringLiteral("24"));
    QTest::mouseClick(pane.ItalBtn(), Qt::LeftButton);
    EXPECT_EQ(italic.count(), 1);
    EXPECT_TRUE(pane.Style()->Italic);
    // Bold, size and italic all changed in the pane, but the style it began with stays as it was.
    EXPECT_FALSE(own->Italic);
    EXPECT_EQ(own->Size, 12);
}

// Builds a definition row by row and then tries three names. In the rows, column 1 holds the
// property and column 3 the value.
TEST_F(StyleEditors, ANewCSSDefinitionIsTypedCheckedAndSaved)
{
    libraries.store->CSSDict.SetValue(QStringLiteral("note"), std::make_shared<UserDefCSS>(QStringLiteral("note")));
    CSSDefWin window(prompts, libraries);
    window.Prepare(nullptr);
    window.show();
    // Qt gives keyboard focus to widgets of the active window, and the in-place editors used below
    // depend on focus.
    QApplication::setActiveWindow(&window);
    QPushButton* save = window.Buttons()->OKBtn();
    EXPECT_EQ(save->text(), QStringLiteral("Save"));
    EXPECT_FALSE(save->isEnabled());

    // Refused characters are not typed.
    QTest::keyClicks(window.NameFld(), QStringLiteral("my.box"));
    EXPECT_EQ(window.NameFld()->text(), QStringLiteral("mybox"));
    EXPECT_EQ(prompts.beeps, 1);
    // A name alone is not enough to save, nor is an empty row. Save becomes available once a row
    // has a property, even without a value.
    EXPECT_FALSE(save->isEnabled());

    QTest::mouseClick(window.PlusBtn(), Qt::LeftButton);
    EXPECT_FALSE(save->isEnabled());
    auto* editor = window.List()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor != nullptr);
    QTest::keyClicks(editor, QStringLiteral("font size"));
    EXPECT_TRUE(save->isEnabled());
    window.List()->setCurrentIndex(window.List()->model()->index(0, 3));
    window.List()->edit(window.List()->currentIndex());
    QLineEdit* valueEditor = nullptr;
    // Qt deletes a closed cell editor later, from the event loop, so the property's editor may
    // still be a child of the list. Taking the visible field avoids typing into the old one.
    for (auto* field : window.List()->findChildren<QLineEdit*>()) {
        if (field->isVisible())
            valueEditor = field;
    }
    ASSERT_TRUE(valueEditor != nullptr);
    EXPECT_EQ(window.List()->indexWidget(window.List()->currentIndex()), valueEditor);
    QTest::keyClicks(valueEditor, QStringLiteral("12 px"));
    EXPECT_EQ(valueEditor->text(), QStringLiteral("12 px"));
    QTest::keyClick(valueEditor, Qt::Key_Return);
    // The field closes once the key has been handled, and the value is kept normalised.
    QTRY_VERIFY(window.Rows().Cell(0, 3) == QStringLiteral("12px"));
    // The property keeps its blank in the row and loses it on saving, where it is found under
    // "fontsize". The value "12 px" is already shortened to "12px" when its field closes.
    EXPECT_EQ(window.Rows().Cell(0, 1), QStringLiteral("font size"));

    // The value bullet of a row without a property beeps; templates go in verbatim.
    window.AddElement(QString(), QString());
    window.HandleValueClick(1);
    EXPECT_EQ(prompts.beeps, 2);
    window.Rows().SetCell(1, 1, QStringLiteral("width"));
    // The value click below does not return until the menu is closed, so the choice has to be
    // scheduled beforehand. The callback does nothing if no menu is open.
    QTimer::singleShot(50, &window, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Position 8 is the template that inserts "Xpx". Separators count as actions too, so
            // reordering the menu changes which entry this picks.
            QAction* template_ = menu->actions().at(8);
            menu->setActiveAction(template_);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    window.HandleValueClick(1);
    EXPECT_EQ(window.Rows().Cell(1, 3), QStringLiteral("Xpx"));
    window.AddElement(QStringLiteral("color"), QStringLiteral("FF0000"));
    // The same property twice: on saving the later value wins, so the four rows give three
    // attributes and the colour is 0000FF.
    window.AddElement(QStringLiteral("color"), QStringLiteral("0000FF"));
    DialogTestSupport::SavePicture(&window, QStringLiteral("CSSDefWin"));

    // Differs from the stored "note" only in case and must still be refused as a duplicate.
    window.NameFld()->setText(QStringLiteral("Note"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(prompts.alerts.last(), QStringLiteral("You already have a CSS definition named Note"));
    window.NameFld()->setText(QStringLiteral("Style2"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(prompts.alerts.last(), QStringLiteral("CSS styles names cannot begin with \"Style\""));
    EXPECT_TRUE(window.isVisible());

    // Set directly and not typed, so the blank is still in the field when Save is clicked; it is
    // removed from the saved name.
    window.NameFld()->setText(QStringLiteral("my box"));
    QTest::mouseClick(save, Qt::LeftButton);
    const std::shared_ptr<UserDefCSS> result = window.Result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->KeyName(), QStringLiteral("mybox"));
    EXPECT_EQ(result->Count(), 3);
    EXPECT_EQ(result->Value(QStringLiteral("fontsize")), QStringLiteral("12px"));
    EXPECT_EQ(result->Value(QStringLiteral("width")), QStringLiteral("Xpx"));
    EXPECT_EQ(result->Value(QStringLiteral("color")), QStringLiteral("0000FF"));
    // The colour is stored without "#", and ToString adds it.
    EXPECT_TRUE(result->ToString().contains(QStringLiteral("color: #0000FF;")));
    EXPECT_EQ(libraries.stamps, 1);
}

// Edits a stored definition through a refused and an accepted save, then opens further windows to
// check the remembered size and an unusable name.
TEST_F(StyleEditors, ACSSDefinitionIsEditedWithoutTouchingTheOriginalAndBadValuesAreRefused)
{
    auto original = std::make_shared<UserDefCSS>(QStringLiteral("note"));
    original->AddAttributeValue(QStringLiteral("color"), QStringLiteral("FF0000"));
    original->AddAttributeValue(QStringLiteral("margin"), QStringLiteral("2px"));
    original->AddAttributeValue(QStringLiteral("float"), QStringLiteral("left"));
    libraries.store->CSSDict.SetValue(QStringLiteral("note"), original);
    CSSDefWin window(prompts, libraries);
    window.Prepare(original);
    window.show();
    ASSERT_EQ(window.Rows().ListCount(), 3);
    EXPECT_EQ(window.Rows().Cell(2, 1), QStringLiteral("float"));
    // Gives the window a size of the test's own choosing, so that the comparison with the next
    // window does not merely find two default sizes.
    window.resize(400, 420);
    EXPECT_TRUE(window.Buttons()->OKBtn()->isEnabled());

    // In CSS a "}" closes the rule, so this value would end the definition early and start a rule
    // for body. Saving must refuse it with one alert and leave the window open.
    window.Rows().SetCell(1, 3, QStringLiteral("2px } body { display: none"));
    QTest::mouseClick(window.Buttons()->OKBtn(), Qt::LeftButton);
    EXPECT_FALSE(window.Result());
    EXPECT_EQ(prompts.alerts.size(), 1);
    EXPECT_TRUE(window.isVisible());

    // Its own name is no duplicate.
    window.Rows().SetCell(1, 3, QStringLiteral("4px"));
    QTest::mouseClick(window.Buttons()->OKBtn(), Qt::LeftButton);
    ASSERT_TRUE(window.Result());
    EXPECT_EQ(window.Result()->Value(QStringLiteral("margin")), QStringLiteral("4px"));
    // The result carries 4px while the original still has 2px, so the window edited a copy.
    EXPECT_EQ(original->Value(QStringLiteral("margin")), QStringLiteral("2px"));

    // The window opens next time where it was left.
    const QRect left = window.geometry();
    CSSDefWin next(prompts, libraries);
    next.Prepare(nullptr);
    // Only the size is compared, not the position.
    EXPECT_EQ(next.geometry().size(), left.size());

    // Pasted refused characters only: nothing is left of the name.
    CSSDefWin empty(prompts, libraries);
    empty.Prepare(original);
    empty.NameFld()->setText(QStringLiteral("..."));
    QTest::mouseClick(empty.Buttons()->OKBtn(), Qt::LeftButton);
    EXPECT_FALSE(empty.Result());
    EXPECT_EQ(prompts.alerts.last(), QStringLiteral("Please enter a style name made of letters or digits."));
}

TEST_F(StyleEditors, ThePaletteColoursTheFrontSelectionAndResetRewritesTheColoursFile)
{
    target.selection = StyleQuickStyle(QString(), 12);
    // Created with new and never deleted here, because the palette destroys itself after closing.
    auto* palette = new ColorPaletteWin(prompts, target);
    palette->show();
    QTest::mouseClick(palette->ColorCanvas(), Qt::LeftButton, {}, QPoint(25, 5));
    // This chip must not colour anything. The fake has a selection and would record any colour
    // offered, so a single entry in the list shows that the palette itself held the second click
    // back.
    QTest::mouseClick(palette->ColorCanvas(), Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_EQ(target.coloured, QList<Color> { Color(0xFF0000) });
    DialogTestSupport::SavePicture(palette, QStringLiteral("ColorPaletteWin"));

    // Spoils one slot so that Reset has something to restore.
    Constants::gColors[1] = Color(0x123456);
    QTest::mouseClick(palette->ResetBtn(), Qt::LeftButton);
    EXPECT_EQ(Constants::gColors[1], Color(0xFF0000));
    // Filled with white beforehand, so the other colours can match only if they were really read
    // from the file that Reset wrote.
    QList<Color> reread(16, Color(0xFFFFFF));
    EXPECT_EQ(ColorsFile::ReadColors(Globals::GetLibraryFilesFolder(), reread), ColorsFile::ReadStatus::Read);
    EXPECT_EQ(reread, Constants::gColors);
    EXPECT_TRUE(prompts.alerts.isEmpty());

    // A QPointer turns null when its object is destroyed. The deletion may come after close
    // returns, so QTRY_VERIFY keeps the event loop running while it waits.
    QPointer<ColorPaletteWin> closing = palette;
    palette->close();
    QTRY_VERIFY(closing == nullptr);
}

} // namespace
