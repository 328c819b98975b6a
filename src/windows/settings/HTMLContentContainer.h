#pragma once

// The Contents Location page: a view of the contents rules, with the navigation header's link
// texts and its style sheet buttons.

#include "windows/settings/ContentsLocationRules.h"
#include "windows/settings/SettingsContainerInterface.h"

#include <QWidget>

#include <array>
#include <functional>

class FileOpeningPushbutton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SizePopupMenu;

class HTMLContentContainer final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HTMLContentContainer)
public:
    HTMLContentContainer(SettingsPageHost& host, QWidget* parent = nullptr);

    void init(BookSettings* book) override;
    // Frames or omission changed in the book.
    void SetHomeContents(BookSettings* book);

    // The window's side: frames turned off for the navigation header, the style sheet changed,
    // the preferences window at a tab.
    std::function<void()> TurnFramesOff;
    std::function<void()> NavCSSChanged;
    std::function<void(int tab)> ShowPrefsTab;

    const ContentsLocationRules& Rules() const { return pRules; }
    QCheckBox* Box(ContentsLocationRules::Control control) const { return pBoxes.at(size_t(control)); }
    QLineEdit* ContentsLinkEF() const { return pContentsLinkEF; }
    QLineEdit* NavHomeTxtFld() const { return pNavHomeTxtFld; }
    QLineEdit* NavContentsTxtFld() const { return pNavContentsTxtFld; }
    SizePopupMenu* HTMLSubIndexSizePop() const { return pSizePop; }
    QPushButton* DefaultNavCSSBtn() const { return pDefaultNavCSSBtn; }
    FileOpeningPushbutton* EditNavCSSBtn() const { return pEditNavCSSBtn; }

    void DefaultNavCSSBtn_Action();
    void EditNavCSSBtn_Action();

private:
    // Shows the rules' states in the controls.
    void Show();

    SettingsPageHost& pHost;
    ContentsLocationRules pRules;
    bool inited = false;
    std::array<QCheckBox*, ContentsLocationRules::ChapterIndex + 1> pBoxes {};
    QWidget* pNavStyleGroup;
    QWidget* pNavTextGroup;
    FileOpeningPushbutton* pEditNavCSSBtn;
    QPushButton* pDefaultNavCSSBtn;
    QLineEdit* pNavHomeTxtFld;
    QLineEdit* pNavContentsTxtFld;
    QLabel* pLinkLabel;
    QLineEdit* pContentsLinkEF;
    QLabel* pSizeLabel;
    SizePopupMenu* pSizePop;
};
