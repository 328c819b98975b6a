#include "ui/AccessibleApplication.h"

#include "ui/AccessibleControls.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

// A widget of a class of ours built on QWidget alone. Qt reads it as a filler, also when it is a
// window; here a window reads as a window, or a dialog when it is made as one, and a screen
// reader names it by its title. The role is taken each time it is asked for: the widget may have
// been a window, without a parent yet, when its interface was made.
class AccessiblePlainWidget final : public QAccessibleWidget {
public:
    explicit AccessiblePlainWidget(QWidget* widget)
        : QAccessibleWidget(widget)
    {
    }

    QAccessible::Role role() const override
    {
        const QWidget* shown = widget();
        if (!shown->isWindow())
            return QAccessibleWidget::role();
        switch (shown->windowType()) {
        case Qt::Dialog:
        case Qt::Sheet:
            return QAccessible::Dialog;
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::Desktop:
            return QAccessibleWidget::role();
        default:
            return QAccessible::Window;
        }
    }
};

// A window's name is its title with its mark of unsaved changes; Qt tells a reader of neither
// change. A shown window's new name is told here, once for each change of what a reader hears.
class WindowNameWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::WindowTitleChange || type == QEvent::ModifiedChange) && watched->isWidgetType())
            NameMayHaveChanged(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    static void NameMayHaveChanged(QWidget* window)
    {
        if (!window->isWindow() || !QAccessible::isActive())
            return;
        QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(window);
        if (reading == nullptr)
            return;
        const QString name = reading->text(QAccessible::Name);
        static const char* const kToldName = "quilloryToldName";
        const QVariant told = window->property(kToldName);
        window->setProperty(kToldName, name);
        if (!window->isVisible() || (told.isValid() && told.toString() == name))
            return;
        QAccessibleEvent named(window, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
};

} // namespace

void AccessibleApplication::Install()
{
    QAccessible::installFactory(&AccessibleApplication::Factory);
    AccessibleControls::Install();
    static const bool watching = [] {
        qApp->installEventFilter(new WindowNameWatch(qApp));
        return true;
    }();
    Q_UNUSED(watching);
    // An interface asked for before this one was installed would stay in use.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(qApp);
        old != nullptr && dynamic_cast<AccessibleApplication*>(old) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
}

QAccessibleInterface* AccessibleApplication::Factory(const QString& className, QObject* object)
{
    if (object == nullptr)
        return nullptr;
    if (object == qApp)
        return new AccessibleApplication;
    // Qt asks for each class of the object from the most derived one up: only a widget whose
    // classes have no interface of their own gets as far as QWidget. Every other widget keeps
    // the interface of its kind (a button, a menu), whatever it was when first asked for. A
    // widget that is a mere QWidget is left to Qt: a plain container, or any widget while it is
    // being destroyed, which Qt must not give an interface that would outlive it.
    auto* widget = qobject_cast<QWidget*>(object);
    if (className != QLatin1String("QWidget") || widget == nullptr
        || widget->metaObject() == &QWidget::staticMetaObject)
        return nullptr;
    return new AccessiblePlainWidget(widget);
}

QObjectList AccessibleApplication::Windows()
{
    QObjectList windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Desktop || window->inherits("QQuickWidgetOffscreenWindow"))
            continue;
        QAccessibleInterface* root = window->accessibleRoot();
        if (root == nullptr || root->object() == nullptr)
            continue;
        // A menu of a menu bar or of another menu hangs on its item. A menu that pops up on its
        // own, a context menu, names the application as its parent: the application lists it
        // while it shows, so that a reader finds it where it looks.
        if (window->type() == Qt::Popup) {
            const QAccessibleInterface* parent = root->parent();
            if (!window->isVisible() || parent == nullptr || parent->object() != qApp)
                continue;
        }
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
