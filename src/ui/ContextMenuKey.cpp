#include "ui/ContextMenuKey.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace {

QAction* FirstChoosable(const QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator())
            return action;
    }
    return nullptr;
}

} // namespace

ContextMenuKey::ContextMenuKey(QObject* parent)
    : QObject(parent)
{
}

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    if (event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        // The menu shows while the event is handled; a control that shows none leaves no mark
        // for a later menu.
        pFromKeyboard = true;
        QTimer::singleShot(0, this, [this] { pFromKeyboard = false; });
        return false;
    }
    if (event->type() == QEvent::Show && pFromKeyboard) {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && menu->activeAction() == nullptr) {
            pFromKeyboard = false;
            if (QAction* first = FirstChoosable(*menu))
                menu->setActiveAction(first);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // An open menu keeps its own keys.
    if (widget->window()->windowType() == Qt::Popup)
        return false;
    // The menu opens where the Menu key would open it: at the control's caret or current item.
    const QPoint at = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &menu);
    return true;
}
