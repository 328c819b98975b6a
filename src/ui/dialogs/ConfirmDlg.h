#pragma once

// The kit's own Yes/No dialog: the question beside the application icon above a Yes/No strip,
// with a do-not-remind check box when asked for one. D and N, with any modifier, answer No. A
// fresh dialog for every question; the answer stays readable after it has closed.

#include "ui/dialogs/ModalTypeWindow.h"

class OKCancelCC;
class QLabel;
class QPushButton;
class SelfAdjustingCheckBox;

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
    // The question with a check box under it captioned `caption` (none when it is empty), which
    // keeps `key`. The box is the caller's to read: it changes neither the answer nor a preference.
    int DontRemindInit(const QString& message, const QString& caption, const QString& key);

    int Result() const { return pResult; }
    QLabel* prompt() const { return pPrompt; }
    OKCancelCC* btns() const { return pBtns; }
    SelfAdjustingCheckBox* cb() const { return pCb; }
    // A hidden button of the layout inside the strip, apart from the strip's own No button.
    QPushButton* CancelBtn() const { return pCancelBtn; }
    QString DontRemindKey() const { return pDontRemindKey; }

public Q_SLOTS:
    // Without a close box only the window manager closes it this way: that is no consent.
    void reject() override;

private:
    // The window's height; the check box and the strip keep to the bottom edge.
    void Layout(int height);
    void Answer(int result);

    QLabel* pPrompt;
    OKCancelCC* pBtns;
    SelfAdjustingCheckBox* pCb;
    QPushButton* pCancelBtn;
    QString pDontRemindKey;
    int pResult = kYes;
};
