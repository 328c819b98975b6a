#pragma once

// The application object: start-up, quit, the application's menu commands and enabling, the
// open-window registry, recent books, and every exception that reaches the event loop. Windows
// reach it through the AppHost interface.

#include "app/RecentItems.h"
#include "app/WindowRegistry.h"
#include "foundation/OrderedDict.h"
#include "ui/AppHost.h"
#include "ui/BookSettingsHost.h"
#include "ui/ColorPaletteHost.h"
#include "ui/CommandRouter.h"
#include "ui/DialogPrompts.h"
#include "ui/DocumentFontsHost.h"
#include "ui/FindHost.h"
#include "ui/GlossaryEditorHost.h"
#include "ui/GlossaryHost.h"
#include "ui/LibraryPaletteHost.h"
#include "ui/LinkDialogsHost.h"
#include "ui/MenuState.h"
#include "ui/PageEditorHost.h"
#include "ui/PagePreviewHost.h"
#include "ui/PreferencesHost.h"
#include "ui/PreviewHost.h"
#include "ui/ReportsHost.h"
#include "ui/StyleTargetHost.h"
#include "ui/TranslationHost.h"
#include "windows/editor/MetaDataWin.h"
#include "windows/editor/PageClipboard.h"
#include "windows/library/LibraryEditorHosts.h"

#include <QApplication>
#include <QPointer>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>

class AppImages;
class AppUpdates;
class AnchorListWin;
class ColorPaletteWin;
class LinksWin;
class HelpWin;
class LibraryPaletteWin;
class LibraryTarget;
class LibraryStore;
class QMainWindow;
class QTimer;
class SingleInstance;
class UpdaterEngine;
class winMain;
class winPrefs;
class winSettings;
class HTMLPreviewWin;
class StatusWin;
class InfoReportWin;
class LogWindow;
class PreviewFiles;
class PreviewRenderQueue;
struct AppMenuFacts;

struct AppOptions {
    bool showSplash = true;
    // One instance per user; tests give their own socket name or none.
    bool singleInstance = true;
    QString instanceName;
    // The wait before the deferred start-up, in milliseconds.
    int launchDelay = 500;
    // Help opens in the application's help window; without it, in the web browser.
    bool helpViewer = true;
    // The web engine may start in this process. Without it no web view is made: help and release
    // notes open elsewhere and a preview is refused with its alert.
    bool webEngine = true;
    // The update engine, not owned; without one no update check is made.
    UpdaterEngine* updater = nullptr;
    // The installer's opening by the desktop; tests give their own.
    std::function<int(const QString& file)> openInstaller;
    // The prompts that answer the application's questions, not owned; without them, the dialogs.
    UserPrompts* prompts = nullptr;
};

class App final : public QApplication,
                  public AppHost,
                  public PageEditorHost,
                  public StyleTargetHost,
                  public ColorPaletteHost,
                  public DocumentFontsHost,
                  public PreviewHost,
                  public TranslationHost,
                  public PagePreviewHost,
                  public FindHost,
                  public LibraryPaletteHost,
                  public LinkDialogsHost,
                  public GlossaryHost,
                  public GlossaryEditorHost,
                  public BookSettingsOpener,
                  public BookSettingsHost,
                  public PreferencesHost,
                  public ReportsHost {
    Q_OBJECT
public:
    App(int& argc, char** argv, AppOptions options = {});
    ~App() override;

    // Starts the application with the books named on the command line: false when a running
    // instance took them, and this one is to end.
    bool Start(const QStringList& files);

    bool notify(QObject* receiver, QEvent* event) override;

    // Start-up stages.
    void Event_Open();
    void Startup(bool askTutorial);
    void AppInit();
    void OpenDocumentWindow();
    bool HasMainWin() const override;
    void Event_OpenDocument(const QString& file);

    // Quit: true refuses it. The flags are set only when the quit goes ahead.
    bool Event_CancelClose();
    void Event_Close();
    // The first exception of a run that nothing handled is offered to the bug reporter; the run
    // goes on. Safe to call from any thread: a worker's comes to the main thread.
    void Event_UnhandledException(const std::exception_ptr& exception);
    bool _FileQuit_Action();
    // The end of the desktop session: the quit of File > Quit, which asks no "Quit?" and keeps
    // the open book for the next start. False when it was refused.
    bool CommitData();
    // Copies the display name of the project window's selected page row; nothing without one.
    void _EditCopyPageTitle_Action() const;

    // The tutorial opens with the system's program for web pages; without one, in the help window.
    void ShowTutorial();

    // The application's state.
    bool abort = false;
    bool bStartingUp = false;
    bool isQuitting = false;
    bool QuitInited = false;
    QPointer<winMain> MainWin;
    std::unique_ptr<WindowRegistry> WinDict;
    OrderedDict<QString, QString> HelpIDDict;
    // The help window while it is open.
    QPointer<HelpWin> HelpWindow;
    // The keyword palette while it is open.
    QPointer<MetaDataWin> MetaWin;
    // The floating colour palette while it is open.
    QPointer<ColorPaletteWin> ColorPalette;
    // The library palette while it is open.
    QPointer<LibraryPaletteWin> ToolsPalette;
    // Closing the book closed the open palette: selecting a book opens it again, and the quit
    // keeps it for the next start.
    bool ShowToolsOnLaunch = false;
    // The HTML preview window while it is open.
    QPointer<HTMLPreviewWin> PreviewWindow;
    // The preferences window while it is open.
    QPointer<winPrefs> PrefsWindow;
    // The last batch page check's report while it is open.
    QPointer<InfoReportWin> LinkCheckWin;
    // The log window that translation runs share, while it is open.
    QPointer<LogWindow> SharedLog;
    QPointer<LogWindow> pLatestLog;
    // The book settings window while it is open.
    QPointer<winSettings> SettingsWindow;
    // How often the settings window was put up for a book, so that an opening knows it did.
    quint64 pSettingsShown = 0;
    QPointer<StatusWin> pStatusWin;
    // The current find request; null until a search runs.
    FindHandlerPtr FindHdlr;

    RecentItems& Recent() { return pRecent; }

    // AppHost.
    MenuState& StateOf(const MenuBarDesc& bar) override;
    void RefreshMenus(QWidget* window, MenuState& state) override;
    bool RouteCommand(QWidget* window, const QString& name, int index) override;
    QStringList RecentItemsNewestFirst() const override { return pRecent.NewestFirst(); }
    void OpenRecentItem(const QString& file) override;
    std::vector<WindowMenuEntry> WindowMenuEntries() const override;
    void ShowWindow(WindowId window) override;
    WindowId RegisterWindow(RegisteredWindow* window, bool inWinDict) override;
    void UnregisterWindow(WindowId window) override;
    void AddToWindowMenu(WindowId window) override;
    void RemoveFromWindowMenu(WindowId window) override;
    void WindowActivated(WindowId window) override;
    bool HasQuitInited() const override { return QuitInited; }
    bool IsQuitting() const override { return isQuitting; }
    bool HasWinDict() const override { return WinDict != nullptr; }
    void SetAbort() override { abort = true; }
    void SetMainWin(QWidget* window) override;
    void QuitApplication() override;
    bool QuitRefusedByAWindow() override;
    bool EditorsAgreeToQuit() override;
    void EditorsKeepChanges() override;
    bool HoldsFindRequest() const override { return FindHdlr != nullptr; }
    void RepeatFind() override;
    void AddToRecentItems(const QString& file) override;
    void ShowAppHelp(const QString& pageID, const QString& anchor, const QString& third) override;
    std::shared_ptr<const LibraryStore> Library() const override { return pLibrary; }
    std::shared_ptr<LibraryStore> WritableLibrary() override { return pLibrary; }
    void OpenSettingsFiles(const std::shared_ptr<BookSettings>& book) override;
    void BookOpened() override;
    void BookSelected() override;
    void BookClosed() override;
    void BookDeselected() override;
    void TreeSaved() override;
    void StampStyleSave() override;
    void HandleCheckForUpdates(bool checkNow) override;

    // EditorsHost, over the registry of open windows.
    PageEditorWindow* OpenPage(const FolderRefPtr& node, std::shared_ptr<BookSettings> book) override;
    PageEditorWindow* FrontEditor() const override;
    QList<PageEditorWindow*> OpenEditors() const override;
    QList<PageEditorWindow*> EditorsFrontToBack() const override;
    bool CloseEditor(PageEditorWindow* editor) override;
    bool CloseAllTextWins() override;
    // Makes a page editor for a node, not yet shown; null when it could not be made.
    using EditorFactory
        = std::function<PageEditorWindow*(const FolderRefPtr& node, std::shared_ptr<BookSettings> book)>;
    // Replaces the maker of page editors; without one a page opens no window.
    void SetEditorFactory(EditorFactory factory) { pEditorFactory = std::move(factory); }

    // PageEditorHost.
    PageMetaDataPalette* KeywordPalette() const override { return MetaWin.data(); }
    void ShowHTMLPreview(const FolderRefPtr& node, bool force) override;
    // The preview window, made hidden when none is open; null, after its alert, where the web
    // engine cannot run.
    HTMLPreviewWin* PreviewWin();
    // Whether a web view may be made: the engine ends the whole process where it cannot run.
    bool WebViewerCanRun() const;
    // Shows the page in the help window, made at the help book when none is open; links into
    // otherFolder (when given) are followed there too.
    void ShowHelpWindow(const QUrl& url, const QString& otherFolder);
    // True, after the alert, when no preview window is open and none can be made.
    bool PreviewRefused();
    // Tidy's messages of the page a preview showed, when the writer asked for them.
    void ShowTidyErrors(const QString& key, const QString& title);

    // TranslationHost.
    QString ChooseTranslationsFolder(const std::shared_ptr<BookSettings>& book) override;
    // The Text page of the settings window gets its base language chooser and its placeholder
    // exclusion dialog.
    void InstallTranslationChoosers(winSettings& window);

    // PreviewHost.
    std::optional<PreviewHost::Page> PrepareHTMLPreview(const QUrl& url) override;
    bool RenderForLoad(const QUrl& url, std::function<void()> ready) override;
    QString PreviewFileFor(qint32 id, bool& index) override;
    // Renders the previews off the GUI thread, the newest request first.
    PreviewRenderQueue& PreviewRenders();
    bool EditPreviewedPage(qint32 id) override;

    // FindHost.
    ModelContext* FindModel() override;
    FindEditor* FrontFindEditor() override;
    FindEditor* OpenFindEditor(const FolderRefPtr& page) override;
    FindHandlerPtr& CurrentFind() override { return FindHdlr; }
    QList<FolderRefPtr> ChapterRefs() override;
    MenusHost* FindMenus() override { return this; }
    BooksHost* FindBooks() override { return this; }
    // Edit > Find: the find dialog, made when none is open, prepared and in front.
    bool _EditFind_Action();
    const GlossaryEntry* GlossaryEntryFor(const QString& abbreviation) const override;
    void CheckStyles(PageData& page) override;

    // BookSettingsOpener: the one settings window, made when none is open.
    void EditBookSettings(const QString& file, int row) override;
    void NewBookSettings(const QString& name, const QString& folder) override;
    winSettings* SettingsWin();

    // BookSettingsHost.
    ModelContext* ProjectModel() override;
    void HandlewinSettingsSave(const std::shared_ptr<BookSettings>& book, bool isNewBook) override;
    void HandleOpenFile(const QString& file, bool reload) override;
    void LoadAppleNavStyles() override { }
    QString GetHelpID(const QString& title) const override;

    // The links report and the anchors palette: the Window menu's toggles. Each is open while
    // the registry of open windows holds it.
    bool _WindowShowLinksWindow_Action();
    bool _WindowShowAnchorsWindow_Action();
    void ShowLinksWin();
    void CloseLinksWin();
    void ShowAnchorsWin();
    LinksWin* LinksWindow() const;
    AnchorListWin* AnchorsWindow() const;

    // LinkDialogsHost.
    QString AskID(const QString& prompt) override;
    std::optional<WebLinkAnswer> AskWebLink(const QString& url, const QString& prompt, bool newWindow) override;
    QString AskHelpViewerLink(const QString& existing) override;

    // PreferencesHost.
    void ShowPreferencesTab(int index) override;
    // The preferences window, made (on its first tab) when none is open.
    winPrefs* Prefs();
    // Edit > Preferences: the window in front, on the tab it shows.
    void ShowPrefs() override;

    // ReportsHost.
    void ShowLog(const QStringList& lines, const QString& title) override;
    void ShowSharedLog(const QStringList& lines, const QString& title) override;
    void FrontLatestLog() override;
    void ShowLinkCheckReport(const std::vector<ReportItem>& items) override;
    bool GoToReportedPage(qint32 id, const QString& text) override;
    void CloseStatus() override;
    // The status window: the open one, else a new one, hidden until it is given a message; and
    // whether one is open.
    StatusWin* StatusWindow();
    bool HasStatusWin() const;

    // The style editors' and the colour palette's hosts.
    bool HasPageEditor() const override;
    std::shared_ptr<StyleDef> FrontSelectionStyle() override;
    bool ColorFrontSelection(Color color) override;
    void ReloadColorPalette() override;
    QStringList DocumentFonts() const override;
    void AddDocumentFont(const QString& name) override;

    // The library item editors: the hosts they are made with, the glossary they store into (and
    // the selected book's glossary set they write), and the glossary editor of the page editors.
    LibraryEditorHosts LibraryEditors();
    bool StoreGlossaryEntry(const std::shared_ptr<GlossaryEntry>& entry, const QString& oldKey) override;
    std::shared_ptr<GlossaryEntry> EditGlossaryEntry(const std::shared_ptr<GlossaryEntry>& entry) override;

    // The library palette: made when none is open, given the book's default sets and the kind
    // shown last.
    void InitializeToolsWin();
    // Shows a palette with the application's shortcuts; at start-up without the keys.
    void ShowPalette(QMainWindow* palette);
    // LibraryPaletteHost.
    LibraryTarget* FrontWindow() override;
    std::shared_ptr<BookSettings> CurrentBook() const override;
    bool WriteBookSettings(BookSettings& book) override;
    QString LibraryFolder() const override;
    void ShowHelpFor(const QString& key) override;

    // The update check's and the bug reporter's windows.
    AppUpdates& Updates() { return *pUpdates; }
    // The appcast's address and the bug reports' recipient, as set in the preferences.
    static QUrl UpdateFeedURL();
    static QString SupportEmailAddress();

Q_SIGNALS:
    // The deferred start-up has finished.
    void StartupFinished();
    // The user asked for an update check at this time (SQL date-time text), for the preferences
    // window's label.
    void LastUpdateCheckChanged(const QString& when);

private:
    void _ApplicationAddMenuHandlers();
    void _MakeDefaultView();
    // Page editors: their maker and the keyword palette that follows them.
    void InstallEditorFactory();
    bool _WindowShowMetaDataPalette_Action();
    bool _WindowShowColorPalette_Action();
    bool _WindowShowTools_Action();
    // The application's glossary, as the editors and the keyword palette look keys up in it.
    GlossaryExpansion::Lookup GlossaryLookup() const;
    std::vector<CommandTarget*> TargetsFor(QWidget* window) const;
    CommandRouter RouterFor(QWidget* window) const;
    AppMenuFacts Facts() const;
    void ReadRecentItems();
    void SaveRecentItems() const;
    void InitHelpIDs();
    void WriteNavBarFile() const;
    void RevealSupportFolderItem(const QString& which) const;
    void SendFeedback() const;
    void OpenDocuments(const QStringList& files);
    // Brings the settings window in front when it was put up for a book since the count was shown.
    void RaiseSettingsShownSince(quint64 shown);
    void TellLibraryProblems();
    void WriteLibraries() const;
    bool RunQuit();
    // File > Quit: false when the quit was refused.
    bool QuitKeepingLastFile();

    AppOptions pOptions;
    DialogPrompts pDialogs;
    // Every window made here asks through these.
    UserPrompts& pPrompts;
    MenuState pAppMenuState;
    MenuState pPreviewMenuState;
    MenuHandlerTable pHandlers;
    // The records of the last copy in any page editor.
    PageClips pClips;
    RecentItems pRecent;
    std::shared_ptr<LibraryStore> pLibrary;
    std::unique_ptr<AppUpdates> pUpdates;
    // The image windows of the page editors.
    std::unique_ptr<AppImages> pImages;
    QTimer* CheckTimer = nullptr;
    SingleInstance* pInstance = nullptr;
    // Told once the project window shows: a preferences file that was not read, a socket of
    // another user's.
    QStringList pStartupProblems;
    QStringList pStartupFiles;
    bool pQuitRunning = false;
    bool bAppCrashed = false;
    OrderedDict<QString, QString> pHelpAnchors;
    EditorFactory pEditorFactory;
    // Tidy's messages of each page's last preview rendering in this run, by book and page.
    QHash<QString, QStringList> pPreviewTidyErrors;
    // The books list's row of the book whose page the preview window was last given: the
    // settings window's Save replaces the book's object, never its row.
    QString pPreviewBookListing;
    // The text of the books list's selected row; empty when none is selected.
    QString SelectedFileListing() const;
    static QString PreviewTidyKey(const BookSettings& book, qint32 id);
    void KeepTidyErrors(const PreviewFiles& files);
    // Shows a page whose preview file is written in the window, with its Tidy messages.
    void ShowPreviewFile(const FolderRefPtr& node, const QString& title);
    PreviewRenderQueue* pPreviewRenders = nullptr;
    // The front editor as the library palette acts on it.
    std::unique_ptr<LibraryTarget> pLibraryTarget;
    // The quit closes the windows: the palette's closing then keeps it for the next start.
    bool pClosingWindows = false;
    // The settings the settings window saved last, which the project window may still point at.
    std::shared_ptr<BookSettings> pSavedSettings;
};

// Tests name the class Application, where the name App may mean other things.
using Application = class App;
