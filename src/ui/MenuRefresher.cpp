/*
 * The event filter does no refreshing itself: it starts a single-shot timer, whose timeout runs
 * RefreshAll over the visible top-level windows that have a WindowMenuBar.
 */
#include "ui/MenuRefresher.h"

#include "foundation/BusyScope.h"
#include "ui/WindowMenuBar.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

constexpr int kRefreshDelayMs = 50;

} // namespace

MenuRefresher::MenuRefresher(QObject* parent)
    : QObject(parent)
{
    pTimer.setSingleShot(true);
    pTimer.setInterval(kRefreshDelayMs);
    connect(&pTimer, &QTimer::timeout, this, &MenuRefresher::RefreshAll);
}

void MenuRefresher::RefreshAll()
{
    // A skipped refresh is not queued; the next listed event starts the timer again.
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr
        || BusyScope::Busy())
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (WindowMenuBar* bar = WindowMenuBar::Of(window))
            bar->Refresh();
    }
}

bool MenuRefresher::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        // A running timer is left alone, so steady typing cannot postpone the refresh: keys at 0,
        // 20 and 40 ms share the one due at about 50 ms.
        if (!pTimer.isActive())
            pTimer.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
