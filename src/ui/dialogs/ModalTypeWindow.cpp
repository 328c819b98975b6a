#include "ui/dialogs/ModalTypeWindow.h"

#include "ui/MovedWindowCheck.h"
#include "ui/dialogs/FocusedButtonReturn.h"

#include <QAbstractButton>
#include <QKeyEvent>

ModalTypeWindow::ModalTypeWindow(QWidget* parent)
    : QDialog(parent)
{
    // A dialog ignores minimising: it never offers it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FocusedButtonReturn::Install(this);
    new MovedWindowCheck(this);
}

void ModalTypeWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog placed where its last use left it may open out of reach.
    MovedWindowCheck::WinCheck(this);
}

void ModalTypeWindow::SetCancelButton(QAbstractButton* button) { pCancelButton = button; }

void ModalTypeWindow::SetDontButton(QAbstractButton* button) { pDontButton = button; }

void ModalTypeWindow::keyPressEvent(QKeyEvent* event)
{
    if (pDontButton != nullptr && (event->key() == Qt::Key_D || event->key() == Qt::Key_N)) {
        event->accept();
        pDontButton->click();
        return;
    }
    const bool cancelKey = event->key() == Qt::Key_Escape
        || (event->key() == Qt::Key_Period && event->modifiers().testFlag(Qt::ControlModifier));
    if (!cancelKey) {
        QDialog::keyPressEvent(event);
        return;
    }
    // QDialog would reject on Escape by itself; here only a cancel button answers it.
    event->accept();
    if (pCancelButton != nullptr && pCancelButton->isEnabled() && pCancelButton->isVisible())
        pCancelButton->click();
}
