#pragma once

// The application preferences window: five tabs whose controls each show one preference and
// store it the moment it changes, so closing the window, by whichever way, only closes it. At
// most one is open; the application keeps it.

#include "ui/CommandRouter.h"
#include "ui/WinCheckWin.h"

#include <functional>

class AppHost;
class ColorRect;
class DocumentFontsHost;
class FontAndSizeCC;
class NumsOnlyEditField;
class OKCancelCC;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class ShowHelpBtn;

class winPrefs final : public WinCheckWin, public CommandTarget {
    Q_OBJECT
public:
    // The help page ID of a topic key; empty for an unknown key.
    using HelpIDLookup = std::function<QString(const QString& key)>;

    // fonts: the open book's document fonts, listed first in the font popups; null lists the
    // installed fonts only.
    winPrefs(AppHost& host, DocumentFontsHost* fonts, HelpIDLookup helpIDs, QWidget* parent = nullptr);

    // Selects the tab (0 "Text entry" to 4 "Updates") and brings the window to the front.
    void ShowTab(int index);
    // The moment of an update check just started, as SQL date-time text.
    void SetLastThisCheck(const QString& when);

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

    QTabWidget* tp = nullptr;
    QCheckBox* AutoSaveChk = nullptr;
    QLineEdit* SeeAlsoFld = nullptr;
    ColorRect* TranslationColorRect = nullptr;
    NumsOnlyEditField* TabFld = nullptr;
    QCheckBox* ConvertSpacesChk = nullptr;
    QCheckBox* TidyErrorsCB = nullptr;
    QCheckBox* TidyPreviewChk = nullptr;
    QCheckBox* InvisibleItemsChk = nullptr;
    QCheckBox* RTFTitlesCheck = nullptr;
    QCheckBox* TitleLabelCheck = nullptr;
    QCheckBox* RTFTIDsCheck = nullptr;
    QCheckBox* IDLabelCheck = nullptr;
    FontAndSizeCC* RTFHeadingFontSize = nullptr;
    QCheckBox* AddImageCB = nullptr;
    QCheckBox* LinkTargetsCB = nullptr;
    QLabel* HTMLEditorNameLbl = nullptr;
    QPushButton* HTMLEditorChooseBtn = nullptr;
    QCheckBox* chkSUCheckAtStartup = nullptr;
    QPushButton* btnUpdateCheck = nullptr;
    QLabel* lblLastThisCheck = nullptr;
    QProgressBar* progUpdates = nullptr;
    QLabel* lblLastChecked = nullptr;
    OKCancelCC* btns = nullptr;
    ShowHelpBtn* HelpBtn = nullptr;
    FontAndSizeCC* MacFontSize = nullptr;

protected:
    void Open() override;

private:
    struct CheckBinding {
        QCheckBox* box;
        QString key;
    };

    void BuildTextEntryTab(QWidget* page);
    void BuildHTMLTab(QWidget* page);
    void BuildRTFTab(QWidget* page);
    void BuildTroubleshootingTab(QWidget* page);
    void BuildUpdatesTab(QWidget* page);
    void ConnectControls();
    // Fills every control from the store, writing back each value as shown.
    void Load();
    void tp_Change(int index);
    void TranslationColorRect_MouseUp();
    void HTMLEditorChooseBtn_Action();

    AppHost& pHost;
    DocumentFontsHost* pFonts;
    HelpIDLookup pHelpIDs;
    std::vector<CheckBinding> pChecks;
    MenuHandlerTable pHandlers;
};
