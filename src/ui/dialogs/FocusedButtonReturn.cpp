/*
 * Makes an unmodified Return or Enter press the push button that has the focus, through an event
 * filter on the window. The filter is a child of that window and is deleted with it.
 */
#include "ui/dialogs/FocusedButtonReturn.h"

#include <QKeyEvent>
#include <QPushButton>

FocusedButtonReturn::FocusedButtonReturn(QWidget* window)
    : QObject(window)
{
}

void FocusedButtonReturn::Install(QWidget* window) { window->installEventFilter(new FocusedButtonReturn(window)); }

bool FocusedButtonReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier, so that one is masked out; Shift, Ctrl or
    // others leave the key alone.
    if (!returnKey || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    auto* button = window != nullptr ? qobject_cast<QPushButton*>(window->focusWidget()) : nullptr;
    // Without a usable focused button the key goes on to the window's normal handling.
    if (button == nullptr || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    // Consuming the key keeps the window from also pressing its default button.
    return true;
}
