#pragma once

// The Keyword Auto-gen page: the minimum length of an automatic keyword (3 to 8, set with the
// arrows), whether words that begin with an ampersand are skipped, and the book's keyword
// exclusion file, opened in the text editor chosen in the preferences.

#include "windows/settings/SettingsContainerInterface.h"

#include <QWidget>

#include <functional>

class FileOpeningPushbutton;
class QCheckBox;
class QLineEdit;
class QToolButton;

class KeyWordAutoGenContainer final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyWordAutoGenContainer)
public:
    KeyWordAutoGenContainer(SettingsPageHost& host, QWidget* parent = nullptr);

    void init(BookSettings* book) override;

    // Shows the preferences window at a tab; without it the editor tab is not shown.
    std::function<void(int tab)> ShowPrefsTab;

    QLineEdit* MinWordLenFld() const { return pMinWordLenFld; }
    QToolButton* UpArrow() const { return pUp; }
    QToolButton* DownArrow() const { return pDown; }
    QCheckBox* IgnoreAmpChk() const { return pIgnoreAmpChk; }
    FileOpeningPushbutton* OpenFileBtn() const { return pOpenFileBtn; }

    void UpDownArrows1_Up();
    void UpDownArrows1_Down();
    void OpenFileBtn_Action();

private:
    SettingsPageHost& pHost;
    BookSettings* book = nullptr;
    bool inited = false;
    QLineEdit* pMinWordLenFld;
    QToolButton* pUp;
    QToolButton* pDown;
    QCheckBox* pIgnoreAmpChk;
    FileOpeningPushbutton* pOpenFileBtn;
};
