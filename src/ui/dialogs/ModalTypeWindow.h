#pragma once

// The base of the kit's modal dialogs. Escape (and Ctrl+period) press the dialog's cancel button
// when it has one and do nothing otherwise; Return presses the button with the focus, else the
// default button while it is enabled. D and N, with any modifier, press the dialog's "no" button when it has one. The
// close box ends the dialog through reject(), which each dialog answers itself. A dialog moved out
// of reach comes back, as the program's windows do.

#include <QDialog>
#include <QPointer>

class QAbstractButton;

class ModalTypeWindow : public QDialog {
    Q_OBJECT
public:
    explicit ModalTypeWindow(QWidget* parent = nullptr);

protected:
    // The button the cancel keys press; null leaves those keys without effect.
    void SetCancelButton(QAbstractButton* button);
    // The button D and N press; null leaves those keys to the dialog.
    void SetDontButton(QAbstractButton* button);
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QAbstractButton> pCancelButton;
    QPointer<QAbstractButton> pDontButton;
};
