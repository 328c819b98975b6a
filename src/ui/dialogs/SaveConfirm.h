#pragma once

// Asks, before a changed page closes, what to do with the changes: 0 Save, 1 Don't Save,
// 2 Cancel. D and N, with any modifier, answer Don't Save; Escape and the window's close box
// answer Cancel. A new dialog for every question; the answer stays readable after it closed.

#include "ui/dialogs/ModalTypeWindow.h"

class QLabel;
class SaveCancelCC;

class SaveConfirm final : public ModalTypeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaveConfirm)
public:
    static constexpr int kSave = 0;
    static constexpr int kDontSave = 1;
    static constexpr int kCancel = 2;

    explicit SaveConfirm(QWidget* parent = nullptr);

    int init(const QString& message);

    int result() const { return pResult; }
    QLabel* ST() const { return pST; }
    SaveCancelCC* btns() const { return pBtns; }

public Q_SLOTS:
    void reject() override;

private:
    void Answer(int result);

    QLabel* pST;
    SaveCancelCC* pBtns;
    int pResult = kSave;
};
