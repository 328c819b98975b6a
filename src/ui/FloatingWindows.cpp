#include "ui/FloatingWindows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

FloatingWindows::FloatingWindows(QObject* parent)
    : QObject(parent)
{
}

bool FloatingWindows::Floats(const QWidget* window)
{
    return window != nullptr && window->isWindow() && window->windowType() == Qt::Tool
        && window->parentWidget() == nullptr;
}

bool FloatingWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::WindowActivate && event->type() != QEvent::Show)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (window == nullptr || !window->isWindow() || window->windowType() != Qt::Window)
        return false;
    for (QWidget* palette : QApplication::topLevelWidgets()) {
        if (palette->isVisible() && Floats(palette))
            palette->raise();
    }
    return false;
}
