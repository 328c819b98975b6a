#pragma once

// A small floating window with one message, shown while a long step runs. It has no close
// button: its owner closes it.

#include <QWidget>

class QLabel;

class StatusWin final : public QWidget {
    Q_OBJECT
public:
    explicit StatusWin(QWidget* parent = nullptr);

    // Shows the message (in place of the last one) and the window, centred on the front window
    // the first time.
    void init(const QString& message);
    QLabel* st() const { return pLabel; }

private:
    QLabel* pLabel = nullptr;
    bool pPlaced = false;
};
