#include "ui/FloatingWindows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

FloatingWindows::FloatingWindows(QObject* parent)
    : QObject(parent)
{
}

bool FloatingWindows::Floats(const QWidget* window)
{
    return window != nullptr && window->isWindow() && window->windowType() == Qt::Tool
        && window->parentWidget() == nullptr;
}

void FloatingWindows::KeepAbove(QWidget* palette, bool above)
{
    // On the native window only: the widget's own flags would hide and show it again.
    QWindow* window = palette->windowHandle();
    if (window != nullptr && window->flags().testFlag(Qt::WindowStaysOnTopHint) != above)
        window->setFlag(Qt::WindowStaysOnTopHint, above);
}

bool FloatingWindows::eventFilter(QObject* watched, QEvent* event)
{
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (event->type() == QEvent::ApplicationStateChange) {
        for (QWidget* palette : QApplication::topLevelWidgets()) {
            if (Floats(palette))
                KeepAbove(palette, active);
        }
        return false;
    }
    if (event->type() != QEvent::WindowActivate && event->type() != QEvent::Show)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (window == nullptr || !window->isWindow())
        return false;
    if (event->type() == QEvent::Show && Floats(window)) {
        KeepAbove(window, active);
        return false;
    }
    if (window->windowType() != Qt::Window)
        return false;
    for (QWidget* palette : QApplication::topLevelWidgets()) {
        if (palette->isVisible() && Floats(palette))
            palette->raise();
    }
    return false;
}
