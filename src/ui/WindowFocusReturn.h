#pragma once

// Gives the keyboard back to the window that held it last, once a window closes and no window is
// active: a dialog's keys go back to the window under it, a closed search window's to the results
// it opened. A window manager normally does this; without one (a bare X server, some kiosk
// sessions) keys would go nowhere until the writer clicked a window. Installed on the application.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class WindowFocusReturn final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowFocusReturn)
public:
    explicit WindowFocusReturn(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Activated(QWidget* window);
    void Closed();

    // The windows in the order they last took the keyboard, the latest last.
    QList<QPointer<QWidget>> pActivated;
};
