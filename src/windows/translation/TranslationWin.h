#pragma once

// "Apply Translation": asks for the folder that holds the language files to apply to a book.
// The folder is remembered in the preference "lasttranslationsfolder" at every change and offered
// again next time. Only folders are taken, by the Choose button or by a drop on the path.

#include "ui/dialogs/ModalTypeWindow.h"

#include <QString>

#include <functional>
#include <memory>

class BookSettings;
class FilePathContainer;
class OKCancelCC;
class QLabel;
class QPushButton;
class UserPrompts;

class TranslationWin final : public ModalTypeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TranslationWin)
public:
    explicit TranslationWin(UserPrompts& prompts, QWidget* parent = nullptr);

    // The folder dialog of the Choose button: prompt, title and starting folder in, the chosen
    // folder out (empty when cancelled). Unset: the system's folder dialog.
    std::function<QString(const QString& prompt, const QString& title, const QString& start)> chooseFolder;

    // Runs the dialog for the book and gives the chosen folder; empty when cancelled, and at
    // once, with a beep, without a book.
    QString init(const std::shared_ptr<BookSettings>& book);
    // Makes the folder (empty: none) the choice and remembers it.
    void SetFolder(const QString& folder);
    QString Result() const { return pResult; }

    OKCancelCC* btns() const { return pBtns; }
    FilePathContainer* TransFolderPath() const { return pPath; }
    QPushButton* ChooseBtn() const { return pChooseBtn; }

    // The folder "lasttranslationsfolder" names, when it is still a folder; else empty.
    static QString RememberedFolder();

protected:
    // The close box keeps the folder chosen so far.
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ChooseBtn_Action();

    UserPrompts& pPrompts;
    std::shared_ptr<BookSettings> pBook;
    QString pResult;
    QLabel* pLbl = nullptr;
    FilePathContainer* pPath = nullptr;
    QPushButton* pChooseBtn = nullptr;
    OKCancelCC* pBtns = nullptr;
};
