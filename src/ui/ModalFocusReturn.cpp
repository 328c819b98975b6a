/*
 * Watches modal windows being shown and hidden. A show records the window to go back to, and the
 * hide takes that record and queues a check that may activate it. The filter returns false
 * throughout, so the events still reach their receivers.
 */
#include "ui/ModalFocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

ModalFocusReturn::ModalFocusReturn(QObject* parent)
    : QObject(parent)
{
}

bool ModalFocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || !widget->isWindow() || !widget->isModal())
        return false;
    if (event->type() == QEvent::Show) {
        QWidget* before
            = widget->parentWidget() != nullptr ? widget->parentWidget()->window() : QApplication::activeWindow();
        if (before != nullptr && before != widget) {
            pReturnTo.insert(widget, before);
            // A dialog shown repeatedly keeps one connection. Forget drops the record of a
            // destroyed dialog, whose address a new object could reuse.
            connect(widget, &QObject::destroyed, this, &ModalFocusReturn::Forget, Qt::UniqueConnection);
        }
    } else {
        Closed(widget);
    }
    return false;
}

void ModalFocusReturn::Forget(QObject* dialog) { pReturnTo.remove(dialog); }

void ModalFocusReturn::Closed(QWidget* dialog)
{
    const QPointer<QWidget> target = pReturnTo.take(dialog);
    if (target.isNull())
        return;
    // After the hide has reached the window system: by then a window manager has chosen.
    QTimer::singleShot(0, target, [target] {
        const QWidget* modal = QApplication::activeModalWidget();
        // With dialog B opened from dialog A, closing B leaves A as the active modal and the
        // target, so A is activated; a different modal dialog prevents it.
        if (QApplication::activeWindow() == nullptr && (modal == nullptr || modal == target) && target->isVisible())
            target->activateWindow();
    });
}
