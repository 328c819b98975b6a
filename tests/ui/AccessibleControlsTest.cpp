// What a screen reader reads of the controls: a combo box by its value with its label; a colour well as a button that
// presses, the colour grid as a colour chooser that reads the chip the keyboard stands on; and the keys of the grid.

#include "ui/AccessibleControls.h"
#include "foundation/Constants.h"
#include "ui/controls/ColorRect.h"
#include "ui/dialogs/ColorPaletteCanvas.h"

#include "TestPrompts.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class AccessibleControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AccessibleControls::Install(); }
};

// The label a reader reads a control by: the label of its label relation, empty when none.
QString LabelOf(QWidget* control)
{
    const auto labels = QAccessible::queryAccessibleInterface(control)->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// A combo box reads as Qt reads it on this desktop: named by its value and labelled by the label
// whose buddy it is; a box named only by its accessible name gets a label of that name as it shows.
TEST_F(AccessibleControlsTest, AComboBoxReadsByItsValueAndIsLabelledByItsLabel)
{
    struct Case {
        const char* label;
        const char* accessibleName;
        bool editable;
        const char* labelledBy;
    };
    const Case cases[] = {
        { "Base text &font:", "", false, "Base text font:" },
        { "Base text font:", "Base text font", true, "Base text font:" },
        { "", "Caption size", false, "Caption size" },
        { "", "Size", true, "Size" },
        { "", "", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + "/" + c.accessibleName);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QComboBox(&window);
        box->setEditable(c.editable);
        box->addItems({ QStringLiteral("Helvetica, Arial"), QStringLiteral("Georgia") });
        box->setAccessibleName(QString::fromUtf8(c.accessibleName));
        if (c.label[0] != 0) {
            auto* label = new QLabel(QString::fromUtf8(c.label), &window);
            label->setBuddy(box);
            layout->addWidget(label);
        }
        layout->addWidget(box);
        window.show();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), QAccessible::ComboBox);
        EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Helvetica, Arial"));
        EXPECT_EQ(LabelOf(box), QString::fromUtf8(c.labelledBy));
        // Shown again, the box keeps its one label.
        window.hide();
        window.show();
        EXPECT_EQ(read->relations(QAccessible::Label).size(), c.labelledBy[0] != 0 ? 1 : 0);
    }
}

TEST_F(AccessibleControlsTest, AColourWellIsAButtonThatPresses)
{
    ColorRect well;
    well.setAccessibleName(QStringLiteral("Caption color"));
    QSignalSpy pressed(&well, &ColorRect::Pressed);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&well);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::Button);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Caption color"));
    // It says the colour it shows.
    EXPECT_EQ(read->text(QAccessible::Description), QStringLiteral("black"));
    well.SetFillColor(Color(0xCC0000));
    EXPECT_EQ(read->text(QAccessible::Description), QStringLiteral("#CC0000"));
    ASSERT_NE(read->actionInterface(), nullptr);
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed.count(), 1);
}

// A reader's toggle of a check box, a radio button or a button that stays down is the click
// that the windows answer, as Space and the mouse give it; the button reads as Qt reads it.
TEST_F(AccessibleControlsTest, AReadersToggleOfAButtonIsAClick)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QCheckBox(QStringLiteral("Hide &default CSS styles"), &window);
    auto* radio = new QRadioButton(QStringLiteral("Entire folder"), &window);
    // Named first, as the windows do: Qt makes the reading then, before the button stays down.
    auto* sticky = new QToolButton(&window);
    sticky->setText(QStringLiteral("GL"));
    sticky->setAccessibleName(QStringLiteral("Display Glossary listings"));
    sticky->setCheckable(true);
    for (QWidget* control : { static_cast<QWidget*>(box), static_cast<QWidget*>(radio), static_cast<QWidget*>(sticky) })
        layout->addWidget(control);
    window.show();
    const struct {
        QAbstractButton* button;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        { box, QAccessible::CheckBox, "Hide default CSS styles" },
        { radio, QAccessible::RadioButton, "Entire folder" },
        { sticky, QAccessible::CheckBox, "Display Glossary listings" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy clicked(c.button, &QAbstractButton::clicked);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(c.button);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), c.role);
        EXPECT_EQ(read->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_TRUE(read->state().checkable);
        EXPECT_FALSE(read->state().checked);
        ASSERT_NE(read->actionInterface(), nullptr);
        EXPECT_EQ(read->actionInterface()->actionNames().value(0), QAccessibleActionInterface::toggleAction());
        read->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // The click comes once the reader has its answer.
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_TRUE(clicked.wait(1000));
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_TRUE(c.button->isChecked());
        EXPECT_TRUE(read->state().checked);
        // A disabled button does nothing.
        c.button->setEnabled(false);
        read->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCoreApplication::processEvents();
        EXPECT_EQ(clicked.count(), 1);
    }
    // A checked box toggled again comes up, clicked again; a tristate box reads its middle state.
    box->setEnabled(true);
    QSignalSpy clicked(box, &QAbstractButton::clicked);
    QAccessible::queryAccessibleInterface(box)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(clicked.wait(1000));
    EXPECT_FALSE(box->isChecked());
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(box)->state().checkStateMixed);
}

// A tool button given its menu after its name opens that menu; one that does not stay down is
// pressed, once, by a reader's press.
TEST_F(AccessibleControlsTest, AToolButtonReadsAsItIsWhenAsked)
{
    QWidget window;
    auto* colors = new QToolButton(&window);
    colors->setAccessibleName(QStringLiteral("Text color"));
    auto* menu = new QMenu(colors);
    menu->addAction(QStringLiteral("Red"));
    colors->setMenu(menu);
    colors->setPopupMode(QToolButton::InstantPopup);
    auto* plain = new QToolButton(&window);
    plain->setAccessibleName(QStringLiteral("Actions"));
    window.show();

    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(colors);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::ButtonMenu);
    EXPECT_TRUE(read->state().hasPopup);
    EXPECT_EQ(read->actionInterface()->actionNames().value(0), QAccessibleActionInterface::showMenuAction());
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        QMetaObject::invokeMethod(
            menu, [menu] { menu->close(); }, Qt::QueuedConnection);
    });
    QSignalSpy shown(menu, &QMenu::aboutToShow);
    read->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(shown.wait(1000));

    QSignalSpy clicked(plain, &QAbstractButton::clicked);
    read = QAccessible::queryAccessibleInterface(plain);
    EXPECT_EQ(read->role(), QAccessible::Button);
    EXPECT_FALSE(read->state().checkable);
    EXPECT_EQ(read->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(clicked.wait(1000));
    EXPECT_EQ(clicked.count(), 1);
}

// In the floating palette the arrows move and Space chooses (it colours the page); in the picker,
// which shows the current colour, the arrows choose as they go.
TEST_F(AccessibleControlsTest, TheColourGridReadsTheChipTheKeysStandOn)
{
    Constants::InitColors();
    TestPrompts prompts;
    ColorPaletteCanvas palette(prompts);
    palette.show();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&palette)->role(), QAccessible::ColorChooser);
    QSignalSpy chosen(&palette, &ColorPaletteCanvas::ColorChoice);
    EXPECT_EQ(palette.accessibleDescription(), QStringLiteral("black, 1 of 16"));
    QTest::keyClick(&palette, Qt::Key_Right);
    EXPECT_EQ(palette.accessibleDescription(), QStringLiteral("#FF0000, 2 of 16"));
    EXPECT_EQ(chosen.count(), 0);
    QTest::keyClick(&palette, Qt::Key_Down);
    EXPECT_EQ(palette.accessibleDescription(), QStringLiteral("empty, 10 of 16"));
    QTest::keyClick(&palette, Qt::Key_Up);
    QTest::keyClick(&palette, Qt::Key_Space);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().value<Color>(), Color(0xFF0000));

    ColorPaletteCanvas picker(prompts);
    picker.show();
    picker.init(Color(0x009611));
    QSignalSpy picked(&picker, &ColorPaletteCanvas::ColorChoice);
    EXPECT_EQ(picker.accessibleDescription(), QStringLiteral("#009611, 3 of 16, current"));
    QTest::keyClick(&picker, Qt::Key_Right);
    EXPECT_EQ(picker.inColorNum, 3);
    EXPECT_EQ(picker.accessibleDescription(), QStringLiteral("#2626FF, 4 of 16, current"));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.first().first().value<Color>(), Color(0x2626FF));
    // An empty chip takes the highlight and chooses nothing.
    QTest::keyClick(&picker, Qt::Key_Down);
    EXPECT_EQ(picker.accessibleDescription(), QStringLiteral("empty, 12 of 16, current"));
    EXPECT_EQ(picked.count(), 1);
}

} // namespace
