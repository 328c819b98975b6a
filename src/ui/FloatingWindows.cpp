/*
 * Watches application and window events and adjusts how ownerless tool windows stack. Two means
 * work together: a stay-on-top flag, recomputed when the application's state changes or a modal or
 * splash window comes or goes, and a plain raise when a document window is shown or activated. The
 * filter always returns false, so the events reach their receivers.
 */
#include "ui/FloatingWindows.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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
    // The handle is null until the native window exists; such a palette gets its flag when it is
    // shown. An unchanged flag is not set again.
    if (window != nullptr && window->flags().testFlag(Qt::WindowStaysOnTopHint) != above)
        window->setFlag(Qt::WindowStaysOnTopHint, above);
}

bool FloatingWindows::ModalOpen()
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal->isVisible();
}

bool FloatingWindows::SplashOpen()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
        [](const QWidget* window) { return window->windowType() == Qt::SplashScreen && window->isVisible(); });
}

bool FloatingWindows::PalettesFloat()
{
    // The one rule for the flag; callers that restore it ask here, so closing one modal window
    // while another is open leaves the palettes lowered.
    return QGuiApplication::applicationState() == Qt::ApplicationActive && !ModalOpen() && !SplashOpen();
}

void FloatingWindows::KeepPalettesAbove(bool above)
{
    for (QWidget* palette : QApplication::topLevelWidgets()) {
        if (Floats(palette))
            KeepAbove(palette, above);
    }
}

bool FloatingWindows::eventFilter(QObject* watched, QEvent* event)
{
    // Tested before the cast to a widget, because the application object receives this event.
    if (event->type() == QEvent::ApplicationStateChange) {
        KeepPalettesAbove(PalettesFloat());
        return false;
    }
    if (event->type() != QEvent::WindowActivate && event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (window == nullptr || !window->isWindow())
        return false;
    // A question the application asks, and the splash window, are never covered by a palette.
    if (window->isModal() || window->windowType() == Qt::SplashScreen) {
        if (event->type() == QEvent::Show)
            KeepPalettesAbove(false);
        else if (event->type() == QEvent::Hide)
            // The window leaves the modal or visible ones once it is hidden.
            QTimer::singleShot(0, this, [this] { KeepPalettesAbove(PalettesFloat()); });
        return false;
    }
    // Hiding matters just for the modal and splash windows handled above.
    if (event->type() == QEvent::Hide)
        return false;
    // A palette opened while a question is open, or while the application is inactive, starts
    // without the flag.
    if (event->type() == QEvent::Show && Floats(window)) {
        KeepAbove(window, PalettesFloat());
        return false;
    }
    // Palettes are tool windows and stop here, so activating one does not reorder the others.
    if (window->windowType() != Qt::Window || ModalOpen())
        return false;
    for (QWidget* palette : QApplication::topLevelWidgets()) {
        if (palette->isVisible() && Floats(palette))
            palette->raise();
    }
    return false;
}
