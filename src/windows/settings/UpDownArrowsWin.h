#pragma once

// The dialog that assigns the image files of the Up and Down buttons of collapsible contents.
// It only collects the two files; its caller decides what the book keeps.

#include <QDialog>

#include <utility>

class FilePathContainer;
class QPushButton;
class SettingsDialogs;
class UserPrompts;

class UpDownArrowsWin final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpDownArrowsWin)
public:
    UpDownArrowsWin(UserPrompts& prompts, SettingsDialogs& dialogs, QWidget* parent = nullptr);

    // Shows the two files, runs the dialog modally and answers the down file, then the up file;
    // the empty text where none is assigned.
    std::pair<QString, QString> init(const QString& up, const QString& down);

    FilePathContainer* UpFilePath() const { return pUpFilePath; }
    FilePathContainer* DnFilePath() const { return pDnFilePath; }
    QPushButton* UpChooseBtn() const { return pUpChooseBtn; }
    QPushButton* DnChooseBtn() const { return pDnChooseBtn; }
    QPushButton* UpClearBtn() const { return pUpClearBtn; }
    QPushButton* DnClearBtn() const { return pDnClearBtn; }
    QPushButton* DoneBtn() const { return pDoneBtn; }

    void HandleUpImgFileSelection(const QString& file);
    void HandleDnImgFileSelection(const QString& file);

protected:
    void done(int result) override;

private:
    UserPrompts& pPrompts;
    SettingsDialogs& pDialogs;
    QString UpImgFile;
    QString DnImgFile;
    FilePathContainer* pUpFilePath;
    FilePathContainer* pDnFilePath;
    QPushButton* pUpChooseBtn;
    QPushButton* pDnChooseBtn;
    QPushButton* pUpClearBtn;
    QPushButton* pDnClearBtn;
    QPushButton* pDoneBtn;
};
