#pragma once

// The Save, Don't Save and Cancel buttons of SaveConfirm. The strip only tells its host which
// button was pressed; keys it does not take go on to the host window.

#include <QWidget>

class QPushButton;

class SaveCancelCC final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaveCancelCC)
public:
    explicit SaveCancelCC(QWidget* parent = nullptr);

    QPushButton* OKBtn() const { return pOKBtn; }
    QPushButton* CancelBtn() const { return pCancelBtn; }
    QPushButton* DontSaveBtn() const { return pDontSaveBtn; }

Q_SIGNALS:
    void HandleOKPress();
    void HandleDontSavePress();
    void HandleCancelPress();

private:
    QPushButton* pOKBtn;
    QPushButton* pCancelBtn;
    QPushButton* pDontSaveBtn;
};
