/*
 * Builds the custom controls and a contextual menu as real widgets, checks their layout and can
 * save pictures of them. The first test places the controls by hand in one window, shows it, then
 * checks where the dragger put itself and the lower list and that no control sticks out. The
 * second swaps the menu's tracking for a function that grabs an image, so no user is needed.
 * Pictures are written only if the QUILLORY_SCREENSHOTS variable names a folder; the other checks
 * run either way.
 */
#include "ui/controls/FileOpeningPushbutton.h"
#include "ui/controls/HCMenu.h"
#include "ui/controls/LockingDisclosureArrow.h"
#include "ui/controls/MenuBevelButton.h"
#include "ui/controls/ObjectDragger.h"
#include "ui/controls/SelfAdjustingCheckBox.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/controls/TextAlignPop.h"
#include "ui/controls/cMinusButton.h"
#include "ui/controls/cPlusButton.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// A small window holding every custom control, placed by hand as the windows place them.
TEST(Controls, AllControlsShowInsideASmallWindow)
{
    // The window is on the stack and is the parent of each control made with new below, so they
    // are deleted with it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Controls"));
    window.resize(420, 330);

    auto* help = new ShowHelpBtn(nullptr, &window);
    help->move(388, 10);
    auto* styles = new MenuBevelButton(&window);
    styles->setText(QStringLiteral("Styles"));
    styles->setGeometry(20, 10, 90, 24);
    QObject::connect(styles, &MenuBevelButton::Open, styles, [styles] {
        styles->AddItem(QStringLiteral("Heading"));
        styles->AddItem(QStringLiteral("Note"));
    });
    auto* align = new TextAlignPop(&window);
    align->setGeometry(120, 10, 100, 24);
    auto* arrow = new LockingDisclosureArrow(&window);
    arrow->setGeometry(230, 13, 18, 18);
    auto* arrowLabel = new QLabel(QStringLiteral("Expand all"), &window);
    arrowLabel->setGeometry(250, 10, 100, 24);

    auto* list = new QListWidget(&window);
    list->addItems({ QStringLiteral("First book"), QStringLiteral("Second book") });
    list->setGeometry(20, 44, 380, 60);
    auto* text = new QListWidget(&window);
    text->addItems({ QStringLiteral("Introduction"), QStringLiteral("Chapter one"), QStringLiteral("Chapter two") });
    text->setGeometry(20, 130, 380, 110);
    auto* dragger = new ObjectDragger(&window);
    QObject::connect(dragger, &ObjectDragger::Open, dragger, [dragger, list, text] {
        // Init is called nowhere else in this test, so the geometry checked after show() depends
        // on Open having been emitted by then. The direction is set before Init.
        dragger->Vertical = false;
        dragger->Init(list, text, 40, 60);
    });

    auto* plus = new cPlusButton(&window);
    plus->setGeometry(20, 250, 24, 22);
    auto* minus = new cMinusButton(&window);
    minus->setGeometry(46, 250, 24, 22);
    auto* hide = new SelfAdjustingCheckBox(&window);
    hide->setGeometry(90, 250, 40, 22);
    auto* open = new FileOpeningPushbutton(QStringLiteral("Edit in Text Editor"), &window);
    open->setGeometry(20, 290, 160, 28);

    window.show();
    // Set after the window shows, on a box only 40 pixels wide. The check on the children below
    // then covers the box as it is with its caption.
    hide->SetCaption(QStringLiteral("Hide default CSS styles"));

    // The upper list ends at 44 + 60 = 104. The dragger sits 4 pixels below that, from 108 to 116,
    // and the lower list starts 2 pixels further on, moved up from 130 to 118.
    EXPECT_EQ(dragger->geometry(), QRect(20, 108, 380, 8));
    EXPECT_EQ(text->geometry().top(), 118);
    // Direct children only, because geometry() is relative to the parent and can be compared with
    // the window's rectangle just for those.
    for (QWidget* w : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(window.rect().contains(w->geometry())) << w->metaObject()->className();

    const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QStringLiteral("Controls.png"))));
    }
}

// The page editor's kind of contextual menu: a help item on top, a coloured item, a disabled
// one, a checked one and a submenu.
TEST(Controls, AContextualMenuShowsItsItems)
{
    HCMenu menu;
    menu.FontSize = 11;
    menu.UseHelp = true;
    const auto item = [](const QString& text) { return std::make_shared<ConItem>(text); };
    auto placeholders = std::make_shared<HCMenu>();
    placeholders->Items = { item(QStringLiteral("Book title")), item(QStringLiteral("Page title")) };
    menu.Items = { item(QStringLiteral("Cut")), item(QStringLiteral("Copy")), item(QStringLiteral("Paste")),
        item(QStringLiteral("-")), item(QStringLiteral("Glossary entry")), item(QStringLiteral("Placeholders")),
        item(QStringLiteral("Keep styles")) };
    // The items are reached by position, and the "-" counts too: 0 is Cut, 4 Glossary entry, 5
    // Placeholders, 6 Keep styles. An item added in between shifts these numbers.
    menu.Items[0]->Enabled = false;
    menu.Items[4]->FontColor = QColor(0, 0, 170);
    menu.Items[4]->Style = QStringLiteral("italic");
    menu.Items[5]->Hierarchical = true;
    menu.Items[5]->HierMenu = placeholders;
    menu.Items[6]->Checked = true;
    QImage picture;
    // Stands in for the interactive tracking, so Open returns at once. Returning nullptr means
    // that nothing was chosen, which is what Open then reports.
    const HCMenu::Tracker previous = HCMenu::SetTracker([&picture](QMenu& m, const QPoint&, QAction*) -> QAction* {
        // Takes the size its items ask for, so that the picture shows the whole menu.
        m.resize(m.sizeHint());
        picture = m.grab().toImage();
        return nullptr;
    });
    EXPECT_EQ(menu.Open(100, 100), nullptr);
    // Put back before the ASSERT, which may leave the test: the tracker refers to the local
    // picture and must not outlive it.
    HCMenu::SetTracker(previous);
    ASSERT_FALSE(picture.isNull());
    const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("HCMenu.png"))));
    }
}

} // namespace
