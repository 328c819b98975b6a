#include "ui/WindowFocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

// A window that can take the keyboard: not a menu, a tip or a splash picture.
bool TakesKeys(const QWidget* widget)
{
    if (widget == nullptr || !widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

} // namespace

WindowFocusReturn::WindowFocusReturn(QObject* parent)
    : QObject(parent)
{
}

bool WindowFocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowActivate && type != QEvent::Hide && type != QEvent::WindowUnblocked)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!TakesKeys(widget))
        return false;
    if (type == QEvent::WindowActivate)
        Activated(widget);
    else if (type == QEvent::Hide)
        Closed(widget);
    else
        Unblocked(widget);
    return false;
}

void WindowFocusReturn::Unblocked(QWidget* window)
{
    // A modal dialog that still has the keys is going: the window it came from asks for them
    // before the dialog leaves the screen, so that the window manager has no window to choose.
    QWidget* going = HadTheKeys();
    const bool dialog = going != nullptr && going != window
        && (going->windowType() == Qt::Dialog || going->windowType() == Qt::Sheet);
    if (dialog && going->isVisible() && CameFrom(going) == window)
        window->activateWindow();
}

void WindowFocusReturn::Activated(QWidget* window)
{
    pActivated.removeIf([window](const QPointer<QWidget>& known) { return known.isNull() || known == window; });
    pActivated.append(window);
}

void WindowFocusReturn::Closed(QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    if ((type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool) && HadTheKeys() == window) {
        // Asked at once: the window manager's own choice, made as the window went, comes first
        // and is overruled; a window that the closing code brings to the front later still wins.
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* back = modal != nullptr && modal != window ? modal : CameFrom(window);
        if (back != nullptr) {
            back->activateWindow();
            return;
        }
    }
    // After the hide has reached the window system: by then a window manager has chosen.
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activeWindow() != nullptr)
            return;
        // A dialog still open keeps the keyboard to itself.
        QWidget* modal = QApplication::activeModalWidget();
        for (qsizetype i = pActivated.size() - 1; i >= 0; --i) {
            QWidget* latest = pActivated.at(i);
            if (latest == nullptr || !latest->isVisible() || (modal != nullptr && latest != modal))
                continue;
            latest->activateWindow();
            return;
        }
    });
}

QWidget* WindowFocusReturn::HadTheKeys() const
{
    // Qt lets a window go of the keys just before it hides, or hands them on itself: the one
    // that took them last is the one going.
    // A writer at work in another application keeps the keys there.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive || pActivated.isEmpty())
        return nullptr;
    return pActivated.constLast().data();
}

QWidget* WindowFocusReturn::CameFrom(const QWidget* window) const
{
    if (QWidget* parent = window->parentWidget(); parent != nullptr && parent->window()->isVisible())
        return parent->window();
    for (qsizetype i = pActivated.size() - 1; i >= 0; --i) {
        QWidget* known = pActivated.at(i);
        if (known != nullptr && known != window && known->isVisible())
            return known;
    }
    return nullptr;
}
