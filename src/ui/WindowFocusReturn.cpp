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
    if (event->type() != QEvent::WindowActivate && event->type() != QEvent::Hide)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!TakesKeys(widget))
        return false;
    if (event->type() == QEvent::WindowActivate)
        Activated(widget);
    else
        Closed();
    return false;
}

void WindowFocusReturn::Activated(QWidget* window)
{
    pActivated.removeIf([window](const QPointer<QWidget>& known) { return known.isNull() || known == window; });
    pActivated.append(window);
}

void WindowFocusReturn::Closed()
{
    // After the hide has reached the window system: by then a window manager has chosen.
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activeWindow() != nullptr)
            return;
        // A dialog still open keeps the keyboard to itself.
        QWidget* modal = QApplication::activeModalWidget();
        for (qsizetype i = pActivated.size() - 1; i >= 0; --i) {
            QWidget* window = pActivated.at(i);
            if (window == nullptr || !window->isVisible() || (modal != nullptr && window != modal))
                continue;
            window->activateWindow();
            return;
        }
    });
}
