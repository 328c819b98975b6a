#pragma once

// The kit's own Yes/No dialog: the question beside the application icon above a Yes/No strip.
// D and N, with any modifier, answer No. A fresh dialog for every question; the answer stays
// readable after it has closed.

#include "ui/dialogs/ModalTypeWindow.h"

class OKCancelCC;
class QLabel;

class ConfirmDlg final : public ModalTypeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfirmDlg)
public:
    static constexpr int kYes = 0;
    static constexpr int kNo = 1;

    explicit ConfirmDlg(QWidget* parent = nullptr);

    // Shows the question modally; 0 for Yes, 1 for No. The flag has no effect.
    int init(const QString& message, bool unused = true);
    // The same with No as the default button, so that Return answers No.
    int realinit(const QString& message);

    int Result() const { return pResult; }
    QLabel* prompt() const { return pPrompt; }
    OKCancelCC* btns() const { return pBtns; }

public Q_SLOTS:
    // Without a close box only the window manager closes it this way: that is no consent.
    void reject() override;

private:
    void Answer(int result);

    QLabel* pPrompt;
    OKCancelCC* pBtns;
    int pResult = kYes;
};
