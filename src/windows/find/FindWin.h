#pragma once

// The find dialog: the search text, the scope ("Entire folder" or "Current window"), a chapter
// that restricts a book search, and Match case. Find hands a request to the search, which lists
// a book's hits in the results window or selects the next hit in the front editor.

#include "ui/CommandRouter.h"
#include "ui/FindHandler.h"

#include <QMainWindow>

class FindHost;
class MenusHost;
class ShowHelpBtn;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class SelectAllEditField;
class UserPrompts;

class FindWin final : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    // help and helpID: the "?" button's help and its topic; without help the button shows nothing.
    FindWin(FindHost& host, UserPrompts& prompts, MenusHost* help = nullptr, const QString& helpID = QString(),
        QWidget* parent = nullptr);
    ~FindWin() override;

    // The open find dialog; null when none is open.
    static FindWin* Open();

    // Prepares the controls for a new search and brings the dialog to the front.
    void init();
    // Whether a page editor exists: both scopes, or "Entire folder" alone.
    void HasTextWin(bool exists);

    // The search of a request: the front editor's next hit, or every hit of the book listed in
    // the results window. A beep for an empty request or when nothing is found.
    static void DoFind(const FindHandlerPtr& handler, FindHost& host, UserPrompts& prompts);

    SelectAllEditField* ef() const { return pField; }
    QRadioButton* rb(int index) const { return index == 0 ? pEntire : pCurrent; }
    QComboBox* ChapterScopePM() const { return pChapters; }
    QCheckBox* MatchCaseCB() const { return pMatchCase; }
    QPushButton* FindBtn() const { return pFindBtn; }
    QPushButton* CloseBtn() const { return pCloseBtn; }
    ShowHelpBtn* HelpBtn() const { return pHelpBtn; }

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void EnableRadios(int index);
    void rb_Action(int index);
    void btns_HandleOKPress();
    void btns_HandleCancelPress();

    FindHost& pHost;
    UserPrompts& pPrompts;
    int findType = FindHandler::kEntireFolder;
    SelectAllEditField* pField = nullptr;
    QRadioButton* pEntire = nullptr;
    QRadioButton* pCurrent = nullptr;
    QComboBox* pChapters = nullptr;
    QCheckBox* pMatchCase = nullptr;
    QPushButton* pFindBtn = nullptr;
    QPushButton* pCloseBtn = nullptr;
    ShowHelpBtn* pHelpBtn = nullptr;
    MenuHandlerTable pHandlers;
};
