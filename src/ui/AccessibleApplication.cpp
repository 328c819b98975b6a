#include "ui/AccessibleApplication.h"

#include <QAccessibleWidget>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QWindow>

void AccessibleApplication::Install()
{
    QAccessible::installFactory(&AccessibleApplication::Factory);
    // An interface asked for before this one was installed would stay in use.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(qApp);
        old != nullptr && dynamic_cast<AccessibleApplication*>(old) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
}

QAccessibleInterface* AccessibleApplication::Factory(const QString&, QObject* object)
{
    if (object == nullptr)
        return nullptr;
    if (object == qApp)
        return new AccessibleApplication;
    // A window built on a plain widget would be read as a "filler": it is a window, or a dialog
    // when it is made as one, and a screen reader names it by its title. Dialogs and main
    // windows have their own interfaces.
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow() || qobject_cast<QDialog*>(widget) != nullptr
        || qobject_cast<QMainWindow*>(widget) != nullptr || widget->windowType() == Qt::Popup
        || widget->windowType() == Qt::ToolTip || widget->windowType() == Qt::Desktop)
        return nullptr;
    const bool dialog = widget->windowType() == Qt::Dialog || widget->windowType() == Qt::Sheet;
    return new QAccessibleWidget(widget, dialog ? QAccessible::Dialog : QAccessible::Window);
}

QObjectList AccessibleApplication::Windows()
{
    QObjectList windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Popup || window->type() == Qt::Desktop
            || window->inherits("QQuickWidgetOffscreenWindow"))
            continue;
        if (QAccessibleInterface* root = window->accessibleRoot(); root != nullptr && root->object() != nullptr)
            windows.append(root->object());
    }
    return windows;
}

int AccessibleApplication::childCount() const { return int(Windows().size()); }

int AccessibleApplication::indexOfChild(const QAccessibleInterface* child) const
{
    return child == nullptr ? -1 : int(Windows().indexOf(child->object()));
}

QAccessibleInterface* AccessibleApplication::child(int index) const
{
    const QObjectList windows = Windows();
    return index >= 0 && index < windows.size() ? QAccessible::queryAccessibleInterface(windows.at(index)) : nullptr;
}
