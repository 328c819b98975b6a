#pragma once

// Gives the keyboard back to the window that held it last, once a window closes: a dialog or a
// palette that had the keys gives them to the window it came from, also where the window
// manager would choose another (some pass over palettes); any other window, when no window is
// active, to the latest one still open, as without a window manager (a bare X server, some kiosk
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
    void Closed(QWidget* window);
    void Unblocked(QWidget* window);
    // The window of ours that took the keys last; null while another application has them.
    QWidget* HadTheKeys() const;
    // The window a dialog or palette came from: its parent's window, else the window that had the
    // keys before it; null when none is open.
    QWidget* CameFrom(const QWidget* window) const;

    // The windows in the order they last took the keyboard, the latest last.
    QList<QPointer<QWidget>> pActivated;
};
