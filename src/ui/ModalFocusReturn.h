#pragma once

// Gives the keyboard back to the window that was active before a modal dialog, once the dialog
// closes and no window is active. A window manager normally does this; without one (a bare X
// server, some kiosk sessions) keys would go nowhere until the writer clicked a window.
// Installed on the application.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

class ModalFocusReturn final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModalFocusReturn)
public:
    explicit ModalFocusReturn(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void Forget(QObject* dialog);

private:
    void Closed(QWidget* dialog);

    // Each shown modal dialog's window to return to.
    QHash<QObject*, QPointer<QWidget>> pReturnTo;
};
