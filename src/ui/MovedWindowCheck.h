#pragma once

// Keeps a window within reach: once a move has settled, a window left too far off the screens is
// brought back (WinCheck). The program's windows and its dialogs share it.

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

class MovedWindowCheck final : public QObject {
    Q_OBJECT
public:
    // Watches window's moves; the check lives as long as the window.
    explicit MovedWindowCheck(QWidget* window);

    // Brings window back when too little of it remains on the screens to reach it.
    static void WinCheck(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> pWindow;
    // A move is checked once it has settled, so that a drag in progress is not fought.
    QTimer pSettle;
};
