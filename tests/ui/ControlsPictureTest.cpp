#include "ui/controls/FileOpeningPushbutton.h"
#include "ui/controls/LockingDisclosureArrow.h"
#include "ui/controls/MenuBevelButton.h"
#include "ui/controls/ObjectDragger.h"
#include "ui/controls/SelfAdjustingCheckBox.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/controls/TextAlignPop.h"
#include "ui/controls/cMinusButton.h"
#include "ui/controls/cPlusButton.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// A small window holding every custom control, placed by hand as the windows place them.
TEST(Controls, AllControlsShowInsideASmallWindow)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Controls"));
    window.resize(420, 330);

    auto* help = new ShowHelpBtn(&window);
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
    hide->SetCaption(QStringLiteral("Hide default CSS styles"));

    EXPECT_EQ(dragger->geometry(), QRect(20, 108, 380, 8));
    EXPECT_EQ(text->geometry().top(), 118);
    for (QWidget* w : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(window.rect().contains(w->geometry())) << w->metaObject()->className();

    const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(window.grab().save(QDir(folder).filePath(QStringLiteral("Controls.png"))));
    }
}

} // namespace
