/*
 * Builds the about box as a fixed-size picture with two small labels laid over it, and answers the
 * Close command. The constructor binds Close in the window's own handler table, which the
 * application's router consults before its own; EnableMenuItems then keeps the item enabled on
 * each menu refresh.
 */
#include "app/AboutWin.h"

#include "app/AppVersion.h"
#include "app/SplashPicture.h"
#include "ui/AppHost.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"

#include <QLabel>
#include <QLayout>

namespace {

QLabel* SmallLabel(QWidget* parent, const QRect& bounds, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setGeometry(bounds);
    label->setAlignment(alignment);
    QFont font = label->font();
    font.setPointSize(8);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

AboutWin::AboutWin(AppHost& host, QWidget* parent)
    : WinCheckWin(QStringLiteral("AboutWin"), parent)
{
    setObjectName(QStringLiteral("AboutWin"));
    // The Help command that creates this window keeps no pointer to it, so closing must also
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Quillory"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* picture = new SplashPicture(this);
    picture->setFixedSize(399, 301);
    setCentralWidget(picture);
    // Placed by hand within the 399 by 301 picture: the right edge is 232 + 155 = 387, leaving 12
    // pixels.
    vst = SmallLabel(picture, QRect(232, 6, 155, 15), Qt::AlignRight | Qt::AlignVCenter);
    vst->setText(QStringLiteral("v. ") + Globals::VersionString());
    st = SmallLabel(picture, QRect(6, 256, 387, 25), Qt::AlignCenter);
    st->setText(Globals::LongVersion() + u'\n' + QStringLiteral("Free software: see the licence that comes with it."));
    new WindowMenuBar(MenuDescription::AppMenu(), this, host, host);
    pHandlers.Bind(MenuCommands::kFileClose, [this] {
        close();
        return false;
    });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutWin::EnableMenuItems(MenuState& state) { state.Enable(MenuCommands::kFileClose, true); }
