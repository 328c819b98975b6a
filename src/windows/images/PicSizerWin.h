#pragma once

// The "Resize Image" window: one picture at 10 % to 100 % in steps of 5 %, its scaled size, and
// Save, which writes the scaled picture as JPEG or PNG to a file the writer names. It changes
// nothing else; saving over the picture's own file is how an image takes the new size.

#include "ui/dialogs/ModalTypeWindow.h"

#include <QString>

class MenusHost;
class PictureCanvas;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class ShowHelpBtn;
class UserPrompts;

class PicSizerWin final : public ModalTypeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PicSizerWin)
public:
    // The largest picture the window opens, in pixels; a larger one is refused like an
    // unreadable one.
    static constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;

    PicSizerWin(UserPrompts& prompts, MenusHost* help, const QString& helpID, QWidget* parent = nullptr);

    // Opens the file's picture and runs the window modally. Without a file, or with a picture that
    // cannot be read, it beeps and is never shown.
    void init(const QString& file);
    // Loads the file's picture into the window without running it; false after the beep.
    bool Prepare(const QString& file);

    // The name offered in the save dialog: the file's name without its last extension, then "."
    // and the type in lower case.
    static QString SuggestedName(const QString& fileName, const QString& ext);

    QString file() const { return pFile; }
    PictureCanvas* PicCan() const { return pPicCan; }
    QComboBox* MagPop() const { return pMagPop; }
    QComboBox* SaveTypePop() const { return pSaveTypePop; }
    QPushButton* SaveBtn() const { return pSaveBtn; }
    QPushButton* DoneBtn() const { return pDoneBtn; }
    QLabel* st(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void MagPop_Change();
    void SaveBtn_Action();
    void SavePicture(const QString& ext);
    void ShowPictureDimensions();
    qint32 SelectedMagnification() const;

    UserPrompts& pPrompts;
    QString pFile;
    QFrame* pPicRect = nullptr;
    PictureCanvas* pPicCan = nullptr;
    QPushButton* pSaveBtn = nullptr;
    QLabel* pLbl = nullptr;
    QComboBox* pMagPop = nullptr;
    QLabel* pSt[4] = {};
    QComboBox* pSaveTypePop = nullptr;
    QPushButton* pDoneBtn = nullptr;
    ShowHelpBtn* pHelpBtn = nullptr;
};
