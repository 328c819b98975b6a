#include "app/App.h"

#include "app/AboutWin.h"
#include "app/AppHelp.h"
#include "app/AppImages.h"
#include "app/AppMenuRules.h"
#include "app/AppUpdates.h"
#include "app/HelpWin.h"
#include "app/Logging.h"
#include "app/SingleInstance.h"
#include "app/SplashWin.h"
#include "app/TerminationSignal.h"
#include "app/UpdateCheck.h"
#include "foundation/CaughtStacks.h"
#include "foundation/Constants.h"
#include "foundation/UnhandledExceptions.h"
#include "model/ColorsFile.h"
#include "model/HierList.h"
#include "model/LibraryStore.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/SaveInfo.h"
#include "platform/desktop/RevealFolder.h"
#include "ui/AccessibleApplication.h"
#include "ui/ContextMenuKey.h"
#include "ui/DialogPrompts.h"
#include "ui/FloatingWindows.h"
#include "ui/FontFamilies.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuRefresher.h"
#include "ui/WindowFocusReturn.h"
#include "ui/WindowMenuBar.h"
#include "update/UpdaterEngine.h"
#include "update/ZVS_clsBugReporter.h"
#include "windows/find/FindWin.h"
#include "windows/library/ColorPaletteWin.h"
#include "windows/library/LibraryPaletteWin.h"
#include "windows/links/AnchorListWin.h"
#include "windows/links/LinksWin.h"
#include "windows/project/PageListContainer.h"
#include "windows/project/winMain.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QSaveFile>
#include <QSessionManager>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>
#include <unistd.h>

namespace {

// Quits as File > Quit does once the start-up is over and no modal box or menu is up: quitting
// under one would close windows that its caller still uses, so the request waits until the
// writer has answered.
void QuitOnTermination(App& app)
{
    if (app.bStartingUp || QApplication::activeModalWidget() != nullptr
        || QApplication::activePopupWidget() != nullptr) {
        QTimer::singleShot(250, &app, [&app] { QuitOnTermination(app); });
        return;
    }
    app._FileQuit_Action();
}

const QString kRecentItemsFile = QStringLiteral("ZOV Recent Items.xml");
const QString kSupportAddress = QStringLiteral("support@quillory.org");

// Clears the starting-up flag when a start-up stage ends by an exception, so that the user can
// still quit.
class StartingUpGuard {
public:
    explicit StartingUpGuard(bool& flag)
        : pFlag(flag)
        , pExceptions(std::uncaught_exceptions())
    {
    }
    ~StartingUpGuard()
    {
        if (std::uncaught_exceptions() > pExceptions)
            pFlag = false;
    }
    StartingUpGuard(const StartingUpGuard&) = delete;
    StartingUpGuard& operator=(const StartingUpGuard&) = delete;

private:
    bool& pFlag;
    int pExceptions;
};

QString ResourceText(const QString& name)
{
    const QString folder = Globals::ResourcesFolder();
    if (folder.isEmpty())
        return {};
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The readable name of an exception's type, and its message, for the log.
QString Describe(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        int status = 0;
        const char* mangled = typeid(error).name();
        char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        const QString name = QString::fromLatin1(status == 0 && readable != nullptr ? readable : mangled);
        std::free(readable);
        return name + QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("An unknown exception");
    }
}

QString RecentItemsFile()
{
    const QString support = Globals::GetSupportFolder();
    return support.isEmpty() ? QString() : QDir(support).filePath(kRecentItemsFile);
}

} // namespace

App::App(int& argc, char** argv, AppOptions options)
    : QApplication(argc, argv)
    , pOptions(std::move(options))
    , pDialogs([this] { return std::shared_ptr<const LibraryStore>(pLibrary); })
    , pPrompts(pOptions.prompts != nullptr ? *pOptions.prompts : pDialogs)
    , pAppMenuState(MenuDescription::AppMenu())
    , pPreviewMenuState(MenuDescription::PreviewMenu())
    , pLibrary(std::make_shared<LibraryStore>())
    , pUpdates(std::make_unique<AppUpdates>(
          pPrompts, [this] { _FileQuit_Action(); }, pOptions.helpViewer && WebViewerCanRun(), pOptions.openInstaller))
    , pImages(std::make_unique<AppImages>(*this, pPrompts))
{
    if (pOptions.updater != nullptr)
        pOptions.updater->SetHost(pUpdates.get());
    UnhandledExceptions::SetHandler(
        [this](const std::exception_ptr& exception) { Event_UnhandledException(exception); });
    setApplicationName(QStringLiteral("Quillory"));
    setOrganizationDomain(QStringLiteral("quillory.org"));
    setDesktopFileName(QStringLiteral("org.quillory.Quillory"));
    setWindowIcon(QIcon(QDir(Globals::ResourcesFolder()).filePath(QStringLiteral("picAppIcon.png"))));
    AccessibleApplication::Install();
    FontFamilies::InstallSubstitutions();
    installEventFilter(new ContextMenuKey(this));
    installEventFilter(new MenuRefresher(this));
    installEventFilter(new WindowFocusReturn(this));
    installEventFilter(new FloatingWindows(this));
    // The end of a desktop session is a quit.
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!CommitData())
            manager.cancel();
    });
    connect(this, &QGuiApplication::saveStateRequest, this, [] { Preferences::Save(); });
}

App::~App()
{
    // Windows still open (about boxes, the splash window) go before the application does. A
    // window with a parent (a combo box's popup, a dialog) goes with its parent: deleted on its
    // own first, it would leave the parent holding a dangling pointer.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : topLevelWidgets()) {
        if (window->parentWidget() == nullptr)
            windows.append(window);
    }
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    UnhandledExceptions::SetHandler({});
    if (pOptions.updater != nullptr) {
        pOptions.updater->Close();
        pOptions.updater->SetHost(nullptr);
    }
}

bool App::Start(const QStringList& files)
{
    const QString name = pOptions.instanceName.isEmpty() ? SingleInstance::DefaultName() : pOptions.instanceName;
    if (pOptions.singleInstance) {
        pInstance = new SingleInstance(name, this);
        if (pInstance->HandOver(files, 1000))
            return false;
        if (!pInstance->Refusal().isEmpty())
            pStartupProblems.append(pInstance->Refusal());
    }
    pStartupFiles = files;
    _ApplicationAddMenuHandlers();
    // A log-out or a kill ends the application as File > Quit does.
    connect(new TerminationSignal(this), &TerminationSignal::Requested, this, [this] { QuitOnTermination(*this); });
    Event_Open();
    // Only now can a later launch's books be taken: until the preferences are read and the
    // project window exists, they would wait on a start-up that may never end.
    if (pInstance != nullptr) {
        if (!pInstance->Listen())
            qCWarning(lcApp) << "Another instance holds" << name << "; running on our own";
        connect(pInstance, &SingleInstance::FilesReceived, this, &App::OpenDocuments);
    }
    return true;
}

void App::_ApplicationAddMenuHandlers()
{
    pHandlers.Bind(MenuCommands::kEditFind, [this] { return _EditFind_Action(); });
    pHandlers.Bind(MenuCommands::kFileCloseAll, [this] {
        CloseAllTextWins();
        return true;
    });
    pHandlers.Bind(MenuCommands::kFileOpenHelpBook, [this] {
        if (MainWin != nullptr)
            MainWin->OpenFile();
        return true;
    });
    pHandlers.Bind(MenuCommands::kFileNewHelpBook, [this] {
        if (MainWin != nullptr)
            MainWin->Core().MakeNewSettingsBook();
        return true;
    });
    pHandlers.Bind(MenuCommands::kFileQuit, [this] { return _FileQuit_Action(); });
    pHandlers.Bind(MenuCommands::kFileSaveAll, [this] {
        if (MainWin != nullptr)
            MainWin->SaveAll();
        return true;
    });
    pHandlers.Bind(MenuCommands::kFileSaveSettingsAs, [this] {
        if (MainWin != nullptr)
            MainWin->Core().HandleSaveSettingsAs();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditCopyPageTitle, [this] {
        _EditCopyPageTitle_Action();
        return true;
    });
    pHandlers.Bind(MenuCommands::kWindowShowMetaDataPalette, [this] { return _WindowShowMetaDataPalette_Action(); });
    pHandlers.Bind(MenuCommands::kWindowShowColorPalette, [this] { return _WindowShowColorPalette_Action(); });
    pHandlers.Bind(MenuCommands::kWindowShowLinksWindow, [this] { return _WindowShowLinksWindow_Action(); });
    pHandlers.Bind(MenuCommands::kWindowShowAnchorsWindow, [this] { return _WindowShowAnchorsWindow_Action(); });
    pHandlers.Bind(MenuCommands::kWindowShowTools, [this] { return _WindowShowTools_Action(); });
    pHandlers.Bind(MenuCommands::kHelpAboutQuillory, [this] {
        auto* about = new AboutWin(*this);
        about->show();
        return false;
    });
    pHandlers.Bind(MenuCommands::kHelpEmailSupport, [this] {
        SendFeedback();
        return true;
    });
    pHandlers.Bind(MenuCommands::kHelpRevealPreferencesFile, [this] {
        RevealSupportFolderItem(QStringLiteral("Reveal Preferences File"));
        return true;
    });
    pHandlers.Bind(MenuCommands::kHelpRevealSupportFolder, [this] {
        RevealSupportFolderItem(QStringLiteral("Reveal Support Folder"));
        return true;
    });
    pHandlers.Bind(MenuCommands::kHelpQuilloryHelp, [this] {
        ShowAppHelp({}, {}, {});
        return true;
    });
    pHandlers.Bind(MenuCommands::kHelpQuilloryTutorial, [this] {
        ShowTutorial();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditPreferences, [this] {
        ShowPrefs();
        return true;
    });
    // The book-wide commands run on the project window while there is one.
    const auto onMainWin = [this](const QString& name, void (winMain::*command)()) {
        pHandlers.Bind(name, [this, command] {
            if (MainWin != nullptr)
                (MainWin->*command)();
            return true;
        });
    };
    onMainWin(MenuCommands::kBatchCheckAllPages, &winMain::PerformBatchFileCheck);
    onMainWin(MenuCommands::kBatchRemovedUnusedSourceFiles, &winMain::RemoveUnusedFiles);
    onMainWin(MenuCommands::kFileCreateContentsList, &winMain::CreateContentsList);
    onMainWin(MenuCommands::kFileCreateAnchorsList, &winMain::CreateAnchorsList);
    onMainWin(MenuCommands::kBatchSaveAllToRTFFile, &winMain::SaveAllToRTF);
    onMainWin(MenuCommands::kTranslationSaveTranslationFile, &winMain::SaveTranslationFile);
    onMainWin(MenuCommands::kTranslationApplyTranslations, &winMain::InitiateTranslations);
    // Check for Update stays off until there is an engine to check with.
    if (pOptions.updater != nullptr) {
        pHandlers.Bind(MenuCommands::kHelpCheckforUpdate, [this] {
            HandleCheckForUpdates(true);
            return true;
        });
    }
}

void App::Event_Open()
{
    StartingUpGuard guard(bStartingUp);
    // Closing the project window quits by its own code.
    setQuitOnLastWindowClosed(false);
    bStartingUp = true;
    Preferences::Load();
    if (const QString problem = Preferences::LoadProblem(); !problem.isEmpty())
        pStartupProblems.append(problem);
    if (pOptions.showSplash)
        (new SplashWin)->show();
    WinDict = std::make_unique<WindowRegistry>();
    Constants::InitColors();
    // The library files, the recent books and NavBar.css all live in the support folder: one
    // alert says that none of them can be had.
    const bool hasSupportFolder = !Globals::GetSupportFolder(&pPrompts).isEmpty();
    LibraryStore::TakeOverLegacyQuickStyles(LibraryStore::ExistingLibraryFolder());
    pLibrary->ReadLibraryFolder(LibraryStore::ExistingLibraryFolder());
    // The built-ins that the files lacked are kept at once; without the folder the alert above
    // has said so.
    if (hasSupportFolder) {
        for (const LibraryStore::WriteProblem& problem : pLibrary->WriteBuiltInsAdded(Globals::GetLibraryFilesFolder()))
            pStartupProblems.append(problem.message);
    }
    ColorsFile::ReadColors(LibraryStore::ExistingLibraryFolder(), Constants::gColors);
    ReadRecentItems();
    pAppMenuState.SetShortcut(MenuCommands::kEditPreferences, QKeySequence(QStringLiteral("Ctrl+,")));
    // The Font menu lists the installed fonts as it opens; its template stays hidden.
    pAppMenuState.SetVisible(MenuCommands::kFontName, false);
    CheckTimer = new QTimer(this);
    CheckTimer->setSingleShot(true);
    CheckTimer->setInterval(pOptions.launchDelay);
    connect(CheckTimer, &QTimer::timeout, this, [this] { Startup(false); });
    CheckTimer->start();
    // The project window opens once the open-window registry exists; it stays hidden until the
    // start-up shows it.
    _MakeDefaultView();
}

void App::_MakeDefaultView()
{
    if (MainWin == nullptr) {
        MainWin = new winMain(*this, pPrompts);
        MainWin->SetReports(this);
        MainWin->SetTranslationHost(this);
        MainWin->Core().SetSettingsOpener(this);
        MainWin->SetPreviewHost(this);
        InstallEditorFactory();
    }
}

void App::Startup(bool askTutorial)
{
    StartingUpGuard guard(bStartingUp);
    pAppMenuState.SetShortcut(MenuCommands::kViewCollapseAll, QKeySequence(QStringLiteral("Ctrl+Shift+Up")));
    pAppMenuState.SetShortcut(MenuCommands::kViewExpandAll, QKeySequence(QStringLiteral("Ctrl+Shift+Down")));
    WriteNavBarFile();
    InitHelpIDs();
    Preferences::SetBooleanValue(PreferenceKeys::kAppInited, true);
    if (askTutorial && pPrompts.MyConfirm(QStringLiteral("View Tutorial?"), false))
        ShowTutorial();
    AppInit();
}

void App::AppInit()
{
    StartingUpGuard guard(bStartingUp);
    OpenDocumentWindow();
    // Every start searches, silent unless a newer version is found. The start-up preference would
    // choose between an immediate and a background check; here both are the same search. Its getter
    // still stores the default.
    Preferences::BooleanValue(PreferenceKeys::kCheckUpdateAtStartup, false);
    if (pOptions.updater != nullptr)
        pOptions.updater->Init(UpdateFeedURL(), UpdaterEngine::CheckMode::Automatic);
    TellLibraryProblems();
    if (Preferences::BooleanValue(PreferenceKeys::kShowLibraryPalette, false) && ToolsPalette == nullptr)
        InitializeToolsWin();
    if (Preferences::BooleanValue(PreferenceKeys::kShowColorPalette, false) && ColorPalette == nullptr)
        _WindowShowColorPalette_Action();
    // The palettes reopened beside the book; the project window keeps the keys.
    if (MainWin != nullptr)
        MainWin->activateWindow();
    bStartingUp = false;
    // Books named on the command line open after the last book, so the one asked for is selected.
    OpenDocuments(pStartupFiles);
    pStartupFiles.clear();
    Q_EMIT StartupFinished();
}

void App::TellLibraryProblems()
{
    for (const QString& problem : std::as_const(pStartupProblems))
        pPrompts.myAlert(problem, true);
    pStartupProblems.clear();
    // The quit keeps an unreadable file: it is set aside before a new one is written.
    for (const LibraryStore::ReadProblem& problem : pLibrary->Problems())
        pPrompts.myAlert(QStringLiteral("The library file \"") + problem.fileName
                + QStringLiteral("\" could not be read, and its items are not available: ") + problem.reason,
            true);
}

void App::StampStyleSave() { pLibrary->StampStyleSave(); }

void App::WriteLibraries() const
{
    // Nothing is written without the support folder, and the user is told so.
    if (Globals::GetSupportFolder(&pPrompts).isEmpty())
        return;
    const QString folder = Globals::GetLibraryFilesFolder();
    if (folder.isEmpty()) {
        pPrompts.myAlert(QStringLiteral("The library files could not be saved: \"Library Files\" in the Application "
                                        "Support folder is not a folder."),
            true);
        return;
    }
    const auto tell = [this](const QString& message) { pPrompts.myAlert(message, false); };
    for (const LibraryStore::WriteProblem& problem : pLibrary->WriteLibraryFolder(folder, tell))
        pPrompts.myAlert(problem.message, false);
    if (const QString problem = ColorsFile::WriteColors(folder, Constants::gColors); !problem.isEmpty())
        pPrompts.myAlert(problem, false);
}

void App::OpenDocumentWindow()
{
    _MakeDefaultView();
    const QByteArray data
        = QByteArray::fromBase64(Preferences::StringValue(PreferenceKeys::kLastFileOpened, QString()).toLatin1());
    const bool optionHeld = queryKeyboardModifiers().testFlag(Qt::AltModifier);
    if (!data.isEmpty() && !optionHeld) {
        const QString file = SaveInfo::Resolve(data);
        if (!file.isEmpty() && QFileInfo(file).isFile())
            MainWin->HandleOpenFile(file, false);
    }
    MainWin->show();
}

bool App::HasMainWin() const { return MainWin != nullptr; }

void App::OpenDocuments(const QStringList& files)
{
    const quint64 settingsShown = pSettingsShown;
    for (const QString& file : files)
        Event_OpenDocument(file);
    if (MainWin != nullptr && !bStartingUp) {
        MainWin->show();
        MainWin->raise();
        MainWin->activateWindow();
        RaiseSettingsShownSince(settingsShown);
    }
}

void App::Event_OpenDocument(const QString& file)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    _MakeDefaultView();
    MainWin->HandleOpenFile(file, false);
}

bool App::Event_CancelClose()
{
    if (bStartingUp)
        return true;
    if (!abort && QuitRefusedByAWindow())
        return true;
    // The library palette comes back when it is open now, or was closed with its book.
    Preferences::SetBooleanValue(PreferenceKeys::kShowLibraryPalette, ToolsPalette != nullptr || ShowToolsOnLaunch);
    // The colour palette comes back when it is open now; closing it below does not change that.
    const bool colorPaletteOpen = ColorPalette != nullptr;
    bool refused = false;
    if (!abort) {
        pClosingWindows = true;
        for (QWidget* window : topLevelWidgets()) {
            if (window->isVisible() && !window->close())
                refused = true;
        }
        pClosingWindows = false;
        Preferences::SetBooleanValue(PreferenceKeys::kShowColorPalette, colorPaletteOpen);
        if (!isQuitting)
            SaveRecentItems();
        WriteLibraries();
    }
    Preferences::Save();
    if (refused)
        return true;
    abort = true;
    QuitInited = true;
    return false;
}

void App::Event_Close() { Preferences::Save(); }

bool App::RunQuit()
{
    if (pQuitRunning)
        return false;
    pQuitRunning = true;
    const bool goesOn = !Event_CancelClose();
    pQuitRunning = false;
    if (goesOn) {
        Event_Close();
        quit();
    }
    return goesOn;
}

void App::QuitApplication() { RunQuit(); }

void App::RepeatFind()
{
    // A copy: the search may replace or drop the held request while it runs.
    const FindHandlerPtr request = FindHdlr;
    FindWin::DoFind(request, *this, pPrompts);
}

void App::_EditCopyPageTitle_Action() const
{
    // The selected row's first column: the page's or chapter's display name.
    const HierList* list = MainWin != nullptr ? MainWin->PageList() : nullptr;
    if (list != nullptr && list->ListIndex() >= 0)
        clipboard()->setText(list->Cell(list->ListIndex(), 0));
}

bool App::_FileQuit_Action()
{
    QuitKeepingLastFile();
    return true;
}

bool App::QuitKeepingLastFile()
{
    if (QuitRefusedByAWindow())
        return false;
    // A running build is stopped first, before any editor is asked.
    if (!(HasMainWin() && MainWin->Building()) && !EditorsAgreeToQuit())
        return false;
    const bool wasQuitting = isQuitting;
    isQuitting = true;
    // The book stays named in "lastfileopened", so the next start reopens it.
    if ((HasMainWin() && !MainWin->CloseSrcFolder(true)) || !RunQuit()) {
        isQuitting = wasQuitting;
        EditorsKeepChanges();
        return false;
    }
    return true;
}

bool App::CommitData() { return QuitKeepingLastFile(); }

void App::Event_UnhandledException(const std::exception_ptr& exception)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, exception] { Event_UnhandledException(exception); }, Qt::QueuedConnection);
        return;
    }
    qCCritical(lcApp).noquote() << Describe(exception) << "occurred in App.UnhandledException";
    if (bAppCrashed)
        return;
    bAppCrashed = true;
    ZVS_clsBugReporter reporter(pPrompts, *pUpdates);
    reporter.sCompanyName = QStringLiteral("Zelvane Software Inc.");
    reporter.sProductName = applicationName();
    reporter.sEmailAddress = SupportEmailAddress();
    reporter.Report(exception, QStringLiteral("App.UnhandledException"), QString());
}

bool App::notify(QObject* receiver, QEvent* event)
{
    try {
        if (event->type() == QEvent::ShortcutOverride) {
            // The shortcut's item must have its state for the window before the key is matched.
            const auto* key = static_cast<QKeyEvent*>(event);
            auto* widget = qobject_cast<QWidget*>(receiver);
            if (widget != nullptr && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                if (WindowMenuBar* bar = WindowMenuBar::Of(widget->window()))
                    bar->Refresh();
            }
        }
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr exception = std::current_exception();
        CaughtStacks::Record(exception);
        Event_UnhandledException(exception);
    }
    return false;
}

MenuState& App::StateOf(const MenuBarDesc& bar)
{
    return &bar == &MenuDescription::PreviewMenu() ? pPreviewMenuState : pAppMenuState;
}

std::vector<CommandTarget*> App::TargetsFor(QWidget* window) const
{
    // The focused control and its containers first, then the window.
    std::vector<CommandTarget*> targets;
    QWidget* focus = window != nullptr ? window->focusWidget() : nullptr;
    for (QWidget* w = focus; w != nullptr && w != window; w = w->parentWidget()) {
        if (auto* target = dynamic_cast<CommandTarget*>(w))
            targets.push_back(target);
    }
    if (auto* target = dynamic_cast<CommandTarget*>(window))
        targets.push_back(target);
    return targets;
}

CommandRouter App::RouterFor(QWidget* window) const
{
    std::vector<const MenuHandlerTable*> chain;
    for (CommandTarget* target : TargetsFor(window))
        chain.push_back(target->MenuHandlers());
    chain.push_back(&pHandlers);
    return CommandRouter(std::move(chain));
}

AppMenuFacts App::Facts() const
{
    AppMenuFacts facts;
    facts.quitInited = QuitInited;
    const Qt::KeyboardModifiers keys = queryKeyboardModifiers();
    facts.controlAndOptionHeld = keys.testFlag(Qt::ControlModifier) && keys.testFlag(Qt::AltModifier);
    facts.hasMainWin = MainWin != nullptr;
    facts.bookLoaded = MainWin != nullptr && MainWin->HasBook();
    facts.building = MainWin != nullptr && MainWin->BookLocked();
    if (MainWin != nullptr) {
        facts.pageRowCount = MainWin->PageCont()->ListCount();
        facts.pageSelectedRow = MainWin->PageCont()->ListIndex();
        facts.hasFrontEditor = MainWin->FrontWindow() != nullptr;
    }
    facts.colorPaletteOpen = ColorPalette != nullptr;
    facts.linksWinOpen = LinksWindow() != nullptr;
    facts.anchorsWinOpen = AnchorsWindow() != nullptr;
    facts.toolsPaletteOpen = ToolsPalette != nullptr;
    facts.dirtyEditorCount = WinDict != nullptr ? WinDict->DirtyCount() : 0;
    return facts;
}

void App::RefreshMenus(QWidget* window, MenuState& state)
{
    const CommandRouter router = RouterFor(window);
    state.ResetEnabling([&router](const QString& name) { return router.Binds(name); });
    // The focused control names the step to undo or redo; without one the items read as described.
    state.RestoreText(MenuCommands::kEditUndo);
    state.RestoreText(MenuCommands::kEditRedo);
    AppMenuRules::Apply(pAppMenuState, &pPreviewMenuState, Facts());
    if (QuitInited)
        return;
    const std::vector<CommandTarget*> targets = TargetsFor(window);
    // The window's rules, then the focused control's.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        (*it)->EnableMenuItems(state);
    // Until every command is written, an item that nothing takes stays disabled.
    MenuDescription::ForEachItem(state.Bar(), [&state, &router](const MenuItemDesc& item) {
        MenuItemState* itemState = state.Item(item.name, item.index);
        if (item.kind != MenuItemKind::Submenu && itemState != nullptr && !router.Binds(item.name))
            itemState->enabled = false;
    });
}

bool App::RouteCommand(QWidget* window, const QString& name, int index) { return RouterFor(window).Route(name, index); }

void App::ShowPalette(QMainWindow* palette)
{
    // A palette shows no menu bar, but the application's shortcuts work in it as in any window:
    // its bar, kept hidden, holds the same items.
    if (WindowMenuBar::Of(palette) == nullptr) {
        new WindowMenuBar(MenuDescription::AppMenu(), palette, *this, *this);
        palette->menuBar()->hide();
    }
    // Reopened at start-up, it leaves the keys to the project window.
    palette->setAttribute(Qt::WA_ShowWithoutActivating, bStartingUp);
    palette->show();
}

void App::OpenRecentItem(const QString& file)
{
    _MakeDefaultView();
    if (!QFileInfo(file).isFile()) {
        pPrompts.myAlert(QStringLiteral("There was a problem reading the Help Book settings file."), true);
        return;
    }
    MainWin->HandleOpenFile(file, false);
}

std::vector<WindowMenuEntry> App::WindowMenuEntries() const
{
    std::vector<WindowMenuEntry> entries
        = WinDict != nullptr ? WinDict->WindowMenuEntries() : std::vector<WindowMenuEntry>();
    // Every other open window of ours follows, by its title: the palettes, the reports, the
    // search results, so that each can be reached from the keyboard.
    QSet<const QWidget*> listed;
    for (const WindowMenuEntry& entry : entries) {
        if (RegisteredWindow* window = WinDict->Find(entry.window))
            listed.insert(window->Widget());
    }
    std::vector<WindowMenuEntry> others;
    for (QWidget* window : topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        const bool kind = type == Qt::Window || type == Qt::Tool || type == Qt::Dialog;
        if (!kind || !window->isVisible() || window->isModal() || window->windowTitle().isEmpty()
            || listed.contains(window))
            continue;
        others.push_back({ 0, window->windowTitle(), false, window });
    }
    std::sort(others.begin(), others.end(), [](const WindowMenuEntry& a, const WindowMenuEntry& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    entries.insert(entries.end(), others.begin(), others.end());
    return entries;
}

void App::ShowWindow(WindowId window)
{
    if (WinDict == nullptr)
        return;
    if (RegisteredWindow* registered = WinDict->Find(window)) {
        QWidget* widget = registered->Widget();
        widget->show();
        widget->raise();
        widget->activateWindow();
    }
}

WindowId App::RegisterWindow(RegisteredWindow* window, bool inWinDict)
{
    return WinDict != nullptr ? WinDict->Register(window, inWinDict) : 0;
}

void App::UnregisterWindow(WindowId window)
{
    if (WinDict != nullptr)
        WinDict->Unregister(window);
    if (ToolsPalette != nullptr)
        ToolsPalette->FrontWindowChanged();
}

void App::AddToWindowMenu(WindowId window)
{
    if (WinDict != nullptr)
        WinDict->AddToWindowMenu(window);
}

void App::RemoveFromWindowMenu(WindowId window)
{
    if (WinDict != nullptr)
        WinDict->RemoveFromWindowMenu(window);
}

void App::WindowActivated(WindowId window)
{
    if (WinDict != nullptr) {
        WinDict->Activated(window);
        // A page editor in front gives the find dialog its current-window scope.
        RegisteredWindow* registered = WinDict->Find(window);
        if (FindWin* find = FindWin::Open();
            find != nullptr && registered != nullptr && registered->AsPageEditor() != nullptr)
            find->HasTextWin(true);
    }
    if (ToolsPalette != nullptr)
        ToolsPalette->FrontWindowChanged();
}

void App::SetMainWin(QWidget* window) { MainWin = qobject_cast<winMain*>(window); }

void App::ReadRecentItems()
{
    const QString file = RecentItemsFile();
    if (!file.isEmpty())
        pRecent.Read(file);
}

void App::SaveRecentItems() const
{
    const QString file = RecentItemsFile();
    if (!file.isEmpty() && !pRecent.Save(file))
        qCWarning(lcApp) << "The recent books could not be written to" << file;
}

void App::AddToRecentItems(const QString& file)
{
    pRecent.Add(file);
    SaveRecentItems();
}

void App::InitHelpIDs()
{
    HelpIDDict = AppHelp::ParseHelpIDs(ResourceText(AppHelp::kHelpIDsFile));
    pHelpAnchors = AppHelp::ParseAnchors(ResourceText(AppHelp::kAnchorsFile));
}

QString App::GetHelpID(const QString& title) const { return HelpIDDict.Value(title); }

void App::WriteNavBarFile() const
{
    const QString file = Globals::AppleNavBarFile();
    if (file.isEmpty() || QFileInfo::exists(file))
        return;
    QString text = ResourceText(QStringLiteral("NavBar.css"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(text.toUtf8());
        out.commit();
    }
}

void App::ShowAppHelp(const QString& pageID, const QString& anchor, const QString& /*third*/)
{
    const AppHelp::HelpTarget target = AppHelp::ShowAppHelpTarget(AppHelp::ResolvePageID(pageID, HelpIDDict), anchor);
    const QString resources = Globals::ResourcesFolder();
    const QString book = resources.isEmpty() ? QString() : QDir(resources).filePath(AppHelp::kHelpBookFolder);
    const QUrl url = AppHelp::HelpPageUrl(book, target, pHelpAnchors);
    if (url.isEmpty()) {
        pPrompts.myAlert(QStringLiteral("Unable to locate the help files."), true);
        return;
    }
    if (!pOptions.helpViewer || !WebViewerCanRun()) {
        QDesktopServices::openUrl(url);
        return;
    }
    ShowHelpWindow(url, QString());
}

void App::ShowHelpWindow(const QUrl& url, const QString& otherFolder)
{
    if (HelpWindow == nullptr) {
        const QString resources = Globals::ResourcesFolder();
        HelpWindow = new HelpWin(QDir(resources).filePath(AppHelp::kHelpBookFolder), *this);
    }
    if (!otherFolder.isEmpty())
        HelpWindow->FollowLinksIn(otherFolder);
    HelpWindow->ShowPage(url);
    HelpWindow->show();
    HelpWindow->raise();
    HelpWindow->activateWindow();
}

bool App::WebViewerCanRun() const
{
    return pOptions.webEngine
        && AppHelp::ViewerCanRun(
            ::geteuid() == 0, qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
}

QUrl App::UpdateFeedURL()
{
    return QUrl(Preferences::StringValue(PreferenceKeys::kUpdateFeedURL, UpdateCheck::AppcastURL().toString()));
}

QString App::SupportEmailAddress()
{
    return Preferences::StringValue(PreferenceKeys::kSupportEmailAddress, kSupportAddress);
}

void App::HandleCheckForUpdates(bool checkNow)
{
    const QString when = UpdateCheck::SQLDateTime(QDateTime::currentDateTime());
    setOverrideCursor(Qt::WaitCursor);
    // The user's check tells what it found; the start-up's shows only an offer.
    const UpdaterEngine::CheckMode mode
        = checkNow ? UpdaterEngine::CheckMode::Manual : UpdaterEngine::CheckMode::Automatic;
    if (pOptions.updater != nullptr)
        pOptions.updater->Init(UpdateFeedURL(), mode);
    Preferences::SetStringValue(PreferenceKeys::kLastUpdateCheck, when);
    Q_EMIT LastUpdateCheckChanged(when);
    restoreOverrideCursor();
}

void App::ShowTutorial()
{
    const QString resources = Globals::ResourcesFolder();
    const QString folder = QDir(resources).filePath(QStringLiteral("Quillory 5.0 Tutorial"));
    const QString file = QDir(folder).filePath(QStringLiteral("ZOV5Tutorial.html"));
    if (resources.isEmpty() || !QFileInfo(folder).isDir() || !QFileInfo(file).isFile()) {
        pPrompts.myAlert(QStringLiteral("Can't access the Tutorial folder."), true);
        return;
    }
    const QUrl url = QUrl::fromLocalFile(file);
    if (QDesktopServices::openUrl(url))
        return;
    // No program here opens web pages: the help window shows the tutorial, or the alert says
    // where its file is.
    if (!pOptions.helpViewer || !WebViewerCanRun()) {
        pPrompts.myAlert(QStringLiteral("No program on this computer opens web pages, so Quillory cannot show the "
                                        "tutorial. Open its file in a web browser: \"")
                + QDir::toNativeSeparators(file) + QStringLiteral("\"."),
            true);
        return;
    }
    pPrompts.myAlert(
        QStringLiteral("No program on this computer opens web pages, so the tutorial opens in Quillory's help window."),
        false);
    ShowHelpWindow(url, folder);
}

void App::RevealSupportFolderItem(const QString& which) const
{
    QString item;
    if (which.compare(u"Reveal Preferences File", Qt::CaseInsensitive) == 0)
        item = Preferences::GetPreferenceFile();
    else if (which.compare(u"Reveal Support Folder", Qt::CaseInsensitive) == 0)
        item = Globals::GetSupportFolder(&pPrompts);
    if (item.isEmpty() || !QFileInfo::exists(item)) {
        beep();
        return;
    }
    Globals::RevealFolder(item);
}

void App::SendFeedback() const
{
    QUrl url(QStringLiteral("mailto:") + SupportEmailAddress());
    url.setQuery(
        QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Quillory Feedback"))),
        QUrl::StrictMode);
    QDesktopServices::openUrl(url);
}
