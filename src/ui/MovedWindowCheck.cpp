/*
 * Each move of a visible window restarts a settle timer, and its timeout runs WinCheck, which
 * compares the window's place with the current screens and moves it if needed. WinCheck is static,
 * so it also works without a watcher.
 */
#include "ui/MovedWindowCheck.h"

#include "ui/ScreenGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// How long a window must rest after a move before it is checked.
constexpr int kMoveSettleMs = 250;

} // namespace

MovedWindowCheck::MovedWindowCheck(QWidget* window)
    : QObject(window)
    , pWindow(window)
{
    pSettle.setSingleShot(true);
    pSettle.setInterval(kMoveSettleMs);
    connect(&pSettle, &QTimer::timeout, this, [this] { WinCheck(pWindow); });
    window->installEventFilter(this);
}

bool MovedWindowCheck::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pWindow && event->type() == QEvent::Move && pWindow->isVisible())
        pSettle.start();
    return QObject::eventFilter(watched, event);
}

void MovedWindowCheck::WinCheck(QWidget* window)
{
    // Minimised, maximised and full-screen windows keep the place their state gives them.
    if (window == nullptr || !window->isVisible() || window->isMinimized() || window->isMaximized()
        || window->isFullScreen())
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    QList<QRect> areas;
    for (const QScreen* screen : screens)
        areas.append(screen->geometry());
    if (areas.isEmpty())
        return;
    const QRect bounds = window->geometry();
    // Areas were appended in the order of screens, so an index into one fits the other.
    const QScreen* mine = screens.at(ScreenGeometry::GetMyScreen(bounds.topLeft(), areas));
    const ScreenGeometry::ScreenArea area { mine->geometry(), mine->availableGeometry().left() };
    const QPoint placed = ScreenGeometry::WinCheck(bounds, area, ScreenGeometry::ScreenRectOf(areas));
    // Setting the geometry is itself a move that restarts the timer, so an unchanged position must
    // not be set again.
    if (placed != bounds.topLeft())
        window->setGeometry(QRect(placed, bounds.size()));
}
