#pragma once

// The book settings window: a target popup, the page chooser, the pages of the book's target,
// the help button and Save/Cancel. It edits a copy of the book's settings; Save checks and
// writes the settings file and has the project window read it again; Cancel drops the copy.
// There is one at a time, modeless, closed only by Save or Cancel.

#include "windows/settings/SettingsContainerInterface.h"
#include "windows/settings/SettingsSession.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class BookSettingsHost;
class FontSettingsBookContainer;
class HTMLContentsStyleCC;
class PageNavigationContainer;
class PreferencesHost;
class KeyWordAutoGenContainer;
class LinkFormatContainer;
class MenusHost;
class OKCancelCC;
class PendingDocumentFonts;
class QComboBox;
class QLabel;
class QStackedWidget;
class SettingsFolderContainer;
class SettingsOptionCC;
class ShowHelpBtn;
class StyleGlossaryContainer;

class winSettings final : public QWidget, public SettingsPageHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(winSettings)
public:
    winSettings(BookSettingsHost& host, MenusHost* help, DocumentFontsHost* fonts, UserPrompts& prompts,
        QWidget* parent = nullptr);
    ~winSettings() override;

    // Loads a copy of the book kept in the settings file and shows the window.
    void init(const QString& file);
    // Sets the window up for a new book named name in folder and shows it.
    void initNewBook(const QString& name, const QString& folder);
    // Shows the page of a chooser row, as a click on the row does.
    void SelectChooserRow(int row);

    // Replaces the dialogs the pages ask through (tests answer them).
    void SetDialogs(SettingsDialogs* dialogs) { pDialogs = dialogs; }
    // Where the pages send the writer to choose a text editor first.
    void SetPreferencesHost(PreferencesHost* prefs) { pPrefs = prefs; }
    // The palette that the colour picker of the Text page repaints.
    void SetColorPalette(ColorPaletteHost* palette) { pPalette = palette; }

    // The number of pages of the panel.
    static constexpr int kPageCount = 11;
    static const QString kTopics[kPageCount];

    SettingsSession& Session() { return *pSession; }
    BookSettings* Book() const { return pSession->Book(); }
    SettingsOptionCC* chooser() const { return pChooser; }
    QComboBox* TargetPop() const { return pTargetPop; }
    QStackedWidget* tp() const { return pTp; }
    OKCancelCC* btns() const { return pBtns; }
    ShowHelpBtn* HelpBtn() const { return pHelpBtn; }
    // Why Save is off, under the pages.
    QLabel* SaveRefusal() const { return pSaveRefusal; }
    QWidget* Page(int page) const;
    SettingsFolderContainer* FolderCont() const { return pFolderCont; }
    StyleGlossaryContainer* SettingsCont() const { return pSettingsCont; }
    FontSettingsBookContainer* TextCont() const { return pTextCont; }
    LinkFormatContainer* HTMLLinkCont() const { return pHTMLLinkCont; }
    KeyWordAutoGenContainer* KeywordAutoGenCont() const { return pKeywordAutoGenCont; }
    HTMLContentsStyleCC* HTMLContentsCC() const { return pHTMLContentsCC; }
    PageNavigationContainer* NavOptions() const { return pNavOptions; }
    QWidget* HTMLContentCont() const { return pHTMLContentCont; }
    QWidget* HTMLFormatCont() const { return pHTMLFormatCont; }

    // The six handlers of the pages' posts.
    void HandleCHMContainerSettings(const QString& key, const QVariant& value);
    void HandleFolderSettingsChange(const QString& key, const QVariant& value);
    void HandleFontSettingsChange(const QString& key, const QVariant& value);
    void HandleHTMLContainerSettings(const QString& key, const QVariant& value);
    void HandleLinkStyleContainerSettings(const QString& key, const QVariant& value);
    void HandleMetaDataAutoGenSettings(const QString& key, const QVariant& value);

    // SettingsPageHost.
    void HandleSettingsPost(SettingsPosts::Handler handler, const QString& key, const QVariant& value) override;
    UserPrompts& Prompts() override { return pPrompts; }
    SettingsDialogs& Dialogs() override;
    DocumentFontsHost* Fonts() override;
    ColorPaletteHost* Palette() override { return pPalette; }
    BookSettings* DatabaseBook() override { return pSession->DatabaseBook(); }
    const ModelContext& DatabaseContext() override { return pSession->DatabaseContext(); }
    QString IndexCommandRefusal() override { return pSession->IndexCommandRefusal(); }
    void IndexPageChosen(const IndexPages::Choice& choice) override { pSession->pendingIndex = choice; }
    void ShownValuesStored() override { pSession->ShownValuesStored(); }
    IndexPages::Pending PendingIndexPages() override { return { pSession->pendingIndex, pSession->pendingDeletions }; }
    void IndexPageDeleted(const IndexPages::Entry& entry) override;
    std::optional<QStringList> GetSetFiles(const QString& kind) override;

    // Save and Cancel, as the buttons press them.
    void btns_HandleOKPress();
    void btns_HandleCancelPress();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void TargetPop_Change();
    void SetOptions();
    void SetPopupIndex(const QString& text);
    void ShowInfoContainer();
    void SetUpPanel(int page, QWidget* container);
    // A new container of page 5 or 6 for the target shown.
    QWidget* MakeTargetPage(int page);
    void ShowPrefsTab(int tab);
    void tp_Change(int page);
    void CheckButton();
    void CheckIndexFile();
    void FillPages(bool newBook);
    void ShowWindow();
    void CloseWindow();
    QString TargetText() const;

    BookSettingsHost& pHost;
    MenusHost* pHelp;
    DocumentFontsHost* pFonts;
    UserPrompts& pPrompts;
    PreferencesHost* pPrefs = nullptr;
    ColorPaletteHost* pPalette = nullptr;
    std::unique_ptr<SettingsDialogs> pOwnDialogs;
    SettingsDialogs* pDialogs = nullptr;
    std::unique_ptr<SettingsSession> pSession;
    std::unique_ptr<PendingDocumentFonts> pPendingFonts;
    bool pClosingByButton = false;
    // The window told that the source or the destination folder is invalid: each is told once
    // while it stays open, whichever book it loads.
    bool pSourceTold = false;
    bool pDestinationTold = false;

    SettingsOptionCC* pChooser = nullptr;
    QLabel* pLbl = nullptr;
    QLabel* pSaveRefusal = nullptr;
    QComboBox* pTargetPop = nullptr;
    QStackedWidget* pTp = nullptr;
    OKCancelCC* pBtns = nullptr;
    ShowHelpBtn* pHelpBtn = nullptr;
    std::array<QWidget*, kPageCount> pPages {};
    SettingsFolderContainer* pFolderCont = nullptr;
    StyleGlossaryContainer* pSettingsCont = nullptr;
    FontSettingsBookContainer* pTextCont = nullptr;
    LinkFormatContainer* pHTMLLinkCont = nullptr;
    KeyWordAutoGenContainer* pKeywordAutoGenCont = nullptr;
    HTMLContentsStyleCC* pHTMLContentsCC = nullptr;
    PageNavigationContainer* pNavOptions = nullptr;
    QPointer<QWidget> pHTMLContentCont;
    QPointer<QWidget> pHTMLFormatCont;
};
