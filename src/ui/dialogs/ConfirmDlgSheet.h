#pragma once

// The kit's Yes/No question over a window: window-modal over its parent, application-modal
// without one. It can answer No by itself 5000 ms after it was shown; the timer belongs to the
// dialog and dies with it.

#include "ui/dialogs/ModalTypeWindow.h"

class OKCancelCC;
class QLabel;
class QTimer;

class ConfirmDlgSheet final : public ModalTypeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfirmDlgSheet)
public:
    static constexpr int kYes = 0;
    static constexpr int kNo = 1;
    static constexpr int kAutoNoMs = 5000;

    explicit ConfirmDlgSheet(QWidget* parent = nullptr);

    // Shows the question; with startTimer it answers No by itself after Timer1's period.
    int init(const QString& message, bool startTimer);
    // No as the default button, and no timer.
    int realinit(const QString& message);

    int Result() const { return pResult; }
    QLabel* prompt() const { return pPrompt; }
    OKCancelCC* btns() const { return pBtns; }
    QTimer* Timer1() const { return pTimer; }

public Q_SLOTS:
    void reject() override;

private:
    void Answer(int result);

    QLabel* pPrompt;
    OKCancelCC* pBtns;
    QTimer* pTimer;
    int pResult = kYes;
};
