#include "ui/AccessibleApplication.h"

#include <QGuiApplication>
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
    return object != nullptr && object == qApp ? new AccessibleApplication : nullptr;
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
