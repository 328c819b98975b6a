#include "windows/project/winMain.h"

#include "export/BookBuild.h"
#include "model/BookSettings.h"
#include "model/HierList.h"
#include "model/LibraryStore.h"
#include "platform/FilesAndFolders.h"
#include "platform/Preferences.h"
#include "platform/SaveInfo.h"
#include "ui/AlertAskConfirmMethods.h"
#include "ui/DialogPrompts.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"
#include "windows/project/BuildRunner.h"
#include "windows/project/FilesListContainer.h"
#include "windows/project/ProgressDisplay.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Quillory");
const QString kLastFileOpened = QStringLiteral("lastfileopened");
const QString kDraggerPosition = QStringLiteral("MainDraggerPosition");
// Where the books list starts in the window; the stored splitter position is its bottom edge.
constexpr int kBooksListTop = 44;

} // namespace

// The model's questions go to the user's dialogs; the window counts the alerts, so that a failed
// read the model said nothing about is still told.
class winMain::Prompts final : public UserPrompts {
public:
    void myAlert(const QString& message, bool beep) override
    {
        ++alerts;
        pDialogs.myAlert(message, beep);
    }
    bool MyConfirm(const QString& message, bool beep) override { return pDialogs.MyConfirm(message, beep); }
    bool MyConfirmExplained(const QString& message, const QString& explanation, bool beep) override
    {
        return pDialogs.MyConfirmExplained(message, explanation, beep);
    }
    qint32 ChooseFromList(const QString& prompt, const QStringList& items) override
    {
        return pDialogs.ChooseFromList(prompt, items);
    }
    QString ChooseSaveFile(const QString& prompt, const QString& suggestedName) override
    {
        return pDialogs.ChooseSaveFile(prompt, suggestedName);
    }
    QString DataIndexSearchInit(const QStringList& files) override { return pDialogs.DataIndexSearchInit(files); }
    void Beep() override { pDialogs.Beep(); }

    int alerts = 0;

private:
    DialogPrompts pDialogs;
};

winMain::winMain(AppHost& host, QWidget* parent)
    : WinCheckWin(QStringLiteral("winMain"), parent)
    , pHost(host)
    , pPrompts(std::make_unique<Prompts>())
{
    pContext.prompts = pPrompts.get();
    setObjectName(QStringLiteral("winMain"));
    setWindowTitle(kTitle);
    resize(712, 596);
    setMinimumSize(500, 400);
    BuildControls();
    pBuild = std::make_unique<BuildRunner>(*pPrompts, *pProgress);
    pMenuBar = new WindowMenuBar(MenuDescription::AppMenu(), this, pHost);
    BindMenuHandlers();
    ConnectControls();

    // The window opens with the application, hidden until the start-up shows it.
    if (pHost.HasQuitInited())
        return;
    pHost.SetMainWin(this);
    if (!pHost.HasWinDict()) {
        pHost.SetAbort();
        pHost.QuitApplication();
        return;
    }
    pId = pHost.RegisterWindow(this, true);
    pHost.AddToWindowMenu(pId);
}

winMain::~winMain()
{
    if (pId != 0)
        pHost.UnregisterWindow(pId);
}

void winMain::BuildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(20, 10, 20, 12);
    layout->setSpacing(8);

    auto* buttons = new QHBoxLayout;
    auto* booksLbl = new QLabel(QStringLiteral("Books:"), central);
    buttons->addWidget(booksLbl);
    const auto button = [central, buttons](const QString& text, const QString& tip, bool enabled) {
        auto* b = new QPushButton(text, central);
        b->setToolTip(tip);
        b->setEnabled(enabled);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    // New and Settings wait for the book settings window, Export for the build from the window.
    pNewBtn = button(QStringLiteral("New"), QStringLiteral("Create a new Settings file"), false);
    pOpenBtn = button(QStringLiteral("Open"), QStringLiteral("Open a Settings file"), true);
    pCloseBtn = button(QStringLiteral("Close"), QStringLiteral("Close the selected Settings file"), false);
    pExportBtn = button(QStringLiteral("Export"), QStringLiteral("Export Help Book contents to HTML"), false);
    pSettingsBtn = button(QStringLiteral("Settings"), QStringLiteral("Edit Settings for current Help Book"), false);
    buttons->addStretch();
    pHelpBtn = new QToolButton(central);
    pHelpBtn->setText(QStringLiteral("?"));
    pHelpBtn->setToolTip(QStringLiteral("Quillory Help"));
    pHelpBtn->setAccessibleName(QStringLiteral("Quillory Help"));
    QFont bold = pHelpBtn->font();
    bold.setBold(true);
    pHelpBtn->setFont(bold);
    buttons->addWidget(pHelpBtn);
    layout->addLayout(buttons);

    auto* splitter = new QSplitter(Qt::Vertical, central);
    splitter->setObjectName(QStringLiteral("dragger"));
    splitter->setChildrenCollapsible(false);
    pFilesCont = new FilesListContainer(splitter);
    pFilesCont->setObjectName(QStringLiteral("filesCont"));
    pFilesCont->setMinimumHeight(40);
    pPageCont = new QTreeView(splitter);
    pPageCont->setObjectName(QStringLiteral("PageCont"));
    pPageCont->setAccessibleName(QStringLiteral("Pages"));
    pPageCont->header()->hide();
    pPageCont->setMinimumHeight(100);
    splitter->addWidget(pFilesCont);
    splitter->addWidget(pPageCont);
    int position = Preferences::IntegerValue(kDraggerPosition, 0);
    if (position < 40) {
        position = 80;
        Preferences::SetIntegerValue(kDraggerPosition, position);
    }
    splitter->setSizes({ std::max(40, position - kBooksListTop), 1000 });
    connect(splitter, &QSplitter::splitterMoved, this,
        [this](int, int) { Preferences::SetIntegerValue(kDraggerPosition, kBooksListTop + pFilesCont->height()); });
    layout->addWidget(splitter, 1);

    auto* status = new QHBoxLayout;
    auto* infoBox = new QFrame(central);
    infoBox->setFrameShape(QFrame::Box);
    infoBox->setAutoFillBackground(true);
    QPalette white = infoBox->palette();
    white.setColor(QPalette::Window, Qt::white);
    infoBox->setPalette(white);
    auto* infoLayout = new QHBoxLayout(infoBox);
    infoLayout->setContentsMargins(6, 1, 6, 1);
    pInfo = new QLabel(infoBox);
    pInfo->setObjectName(QStringLiteral("info"));
    infoLayout->addWidget(pInfo);
    infoBox->setMinimumWidth(329);
    status->addWidget(infoBox);
    pProgress = new ProgressDisplay(central);
    status->addWidget(pProgress, 1);
    layout->addLayout(status);
    setCentralWidget(central);
}

void winMain::BindMenuHandlers()
{
    pHandlers.Bind(QStringLiteral("FileExport"), [this] {
        ExportFolder(false);
        return false;
    });
    pHandlers.Bind(QStringLiteral("BatchSaveAllToRTFFile"), [this] {
        SaveAllToRTF();
        return true;
    });
    pHandlers.Bind(QStringLiteral("FileClose"), [this] {
        FolderClosing = true;
        if (!CloseSrcFolder(false))
            FolderClosing = false;
        return true;
    });
}

void winMain::ConnectControls()
{
    connect(pOpenBtn, &QPushButton::clicked, this, &winMain::OpenFile);
    connect(pExportBtn, &QPushButton::clicked, this, [this] { ExportFolder(false); });
    connect(pCloseBtn, &QPushButton::clicked, this, [this] {
        FolderClosing = true;
        if (!CloseSrcFolder(false))
            FolderClosing = false;
    });
    connect(pHelpBtn, &QToolButton::clicked, this, [this] { pHost.ShowAppHelp(QStringLiteral("0"), {}, {}); });
    connect(pFilesCont, &FilesListContainer::ListChange, this, &winMain::HandleListChange);
    connect(pFilesCont, &FilesListContainer::NoSelection, this, [this] { SetBookButtons(false); });
    connect(pFilesCont, &FilesListContainer::ListDropObject, this,
        [this](const QStringList& files) { HandleOpenFile(files.first(), false); });
    connect(pBuild.get(), &BuildRunner::RunningChanged, this, &winMain::SetBuilding);
    connect(pProgress, &ProgressDisplay::StopClicked, this, [this] { pBuild->Cancel(); });
}

void winMain::Open() { AutoSizePosition = true; }

void winMain::SetBookButtons(bool enabled)
{
    pCloseBtn->setEnabled(enabled);
    pExportBtn->setEnabled(enabled);
    // Settings waits for the book settings window.
    pSettingsBtn->setEnabled(false);
}

QString winMain::BookFileListing(const BookSettings& book)
{
    if (book.File().isEmpty())
        return {};
    const QString name = QFileInfo(book.File()).fileName();
    const QString source = book.SrcFolder();
    if (!source.isEmpty() && QFileInfo(source).isDir())
        return name + QStringLiteral(" \u2014 ") + Globals::CleanShellPath(source);
    return name + QStringLiteral(" \u2014 Missing source folder");
}

std::shared_ptr<BookSettings> winMain::CurrentBook() const { return pFilesCont->RowTag(); }

bool winMain::HasBook() const { return !SourceFolder.isEmpty() && pContext.BookRef != nullptr; }

QString winMain::SelectedFileListing() const
{
    const int row = pFilesCont->ListIndex();
    return row < 0 ? QString() : pFilesCont->list()->item(row)->text();
}

void winMain::OpenFile()
{
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open Quillory book"), QString(), QStringLiteral("Quillory 5 Settings (*.zo5i)"));
    if (!file.isEmpty())
        HandleOpenFile(file, false);
}

void winMain::HandleOpenFile(const QString& file, bool reload)
{
    // Selecting a book would take the running build's book away.
    if (Building()) {
        QApplication::beep();
        return;
    }
    FolderClosing = false;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    auto book = std::make_shared<BookSettings>(QFileInfo(file).absoluteFilePath());
    const int alertsBefore = pPrompts->alerts;
    if (!book->Read(pContext)) {
        if (pPrompts->alerts == alertsBefore)
            AlertAskConfirmMethods::myAlert(
                QStringLiteral("There was a problem reading the Help Book settings file."), true);
        return;
    }
    CurrentSource = book->SrcFolder();

    for (int row = 0; row < pFilesCont->RowCount(); ++row) {
        if (!Globals::Equals(pFilesCont->RowFile(row), book->File()))
            continue;
        if (reload) {
            Ignore = false;
            pFilesCont->SetRowTag(row, book);
            pFilesCont->SetListIndex(row);
            HandleFilesListChange();
        } else {
            pFilesCont->SetListIndex(row);
            Ignore = false;
        }
        return;
    }

    const QString text = BookFileListing(*book);
    if (text.isEmpty()) {
        QApplication::beep();
        return;
    }
    if (!pHost.CloseAllTextWins())
        return;
    pFilesCont->AddRow(text, book, book->File());
    pFilesCont->SetListIndex(pFilesCont->RowCount() - 1);
    Ignore = false;
    HandleFilesListChange();
    pHost.AddToRecentItems(book->File());
    pPageCont->setFocus();
}

void winMain::HandleListChange(int previousRow)
{
    const int selected = pFilesCont->ListIndex();
    if (!HandleFilesListChange()) {
        pFilesCont->SetListIndex(previousRow);
        pCloseBtn->setEnabled(selected >= 0);
    }
}

bool winMain::HandleFilesListChange()
{
    const std::shared_ptr<BookSettings> book = pFilesCont->RowTag();
    if (!pHost.CloseAllTextWins())
        return false;
    SetTitle(kTitle);
    if (Ignore)
        return true;
    CloseCurrentBook();
    if (book == nullptr) {
        ShowProxyIcon(QString());
        return true;
    }
    if (book->LastPlatformSave.compare(u"mac", Qt::CaseInsensitive) != 0) {
        const int answer = Globals::Alert(Globals::AlertTypes::Caution, QStringLiteral("Invalid File/Folder Settings"),
            QStringLiteral("The folder and file information saved in the Settings file is invalid because it was "
                           "saved on a different platform.\nWould you like to edit them or close the Settings file?"),
            QStringLiteral("Edit Settings"), QStringLiteral("Close File"), QString(), this);
        if (answer != 1) {
            CloseCurrentBook();
            pFilesCont->RemoveRow(pFilesCont->ListIndex());
        }
        return false;
    }
    SourceFolder = book->SrcFolder();
    if (!book->File().isEmpty())
        Preferences::SetStringValue(kLastFileOpened, QString::fromLatin1(SaveInfo::Make(book->File()).toBase64()));
    ShowProxyIcon(book->File());
    const bool selected = pFilesCont->ListIndex() >= 0;
    if (SourceFolder.isEmpty() || !QFileInfo(SourceFolder).isDir()) {
        pCloseBtn->setEnabled(selected);
        return true;
    }
    SetBookButtons(selected);
    if (QuitInited || Ignore)
        return true;
    if (!selected) {
        Preferences::SetStringValue(kLastFileOpened, QString());
        return true;
    }
    // The page tree is loaded for the commands that need it; the window shows it once its page
    // side exists.
    LoadPageTree(book);
    return true;
}

bool winMain::LoadPageTree(const std::shared_ptr<BookSettings>& book)
{
    // Opening the database of a book that has none would make one.
    if (book->DBFile().isEmpty() || !QFileInfo(book->DBFile()).isFile())
        return false;
    if (pPageList == nullptr)
        pPageList = std::make_unique<HierList>(&pContext);
    if (!BookBuild::LoadPageTree(pContext, *pPageList, book))
        return false;
    BookBuild::UseLibraryPlaceholders(pContext, pHost.Library());
    return true;
}

void winMain::ExportFolder(bool quiet)
{
    if (pFilesCont->ListIndex() < 0) {
        QApplication::beep();
        return;
    }
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (book == nullptr || !HasBook()) {
        pPrompts->myAlert(QStringLiteral("There is a problem accessing the settings data."), true);
        return;
    }
    if (Building() || !BuildRunner::SaveDirtyEditors(DirtyEditorSaves(), *pPrompts))
        return;
    const std::shared_ptr<const LibraryStore> library = pHost.Library();
    BuildBookParams params;
    params.book = book.get();
    params.model = &pContext;
    params.library = library.get();
    params.quiet = quiet;
    if (!pBuild->StartBuild(params, { book, library }))
        QApplication::beep();
}

std::vector<std::function<bool()>> winMain::DirtyEditorSaves() const { return {}; }

void winMain::SaveAllToRTF()
{
    if (Building()) {
        QApplication::beep();
        return;
    }
    RTFPlaceholderTable placeholders;
    if (const std::shared_ptr<const LibraryStore> library = pHost.Library())
        placeholders = PlaceholderTableOf(library->PlaceholderDict);
    pBuild->StartSaveAllToRTF(pContext, placeholders);
}

bool winMain::Building() const { return pBuild->Running(); }

void winMain::SetBuilding(bool building)
{
    pProgress->SetStoppable(building);
    if (building) {
        if (pContext.saveListState)
            pContext.saveListState();
        // The build reads the book, its tree and its node cache as they stand.
        pEnabledBeforeBuild.clear();
        for (QWidget* control : std::initializer_list<QWidget*> {
                 pFilesCont, pPageCont, pNewBtn, pOpenBtn, pCloseBtn, pExportBtn, pSettingsBtn }) {
            pEnabledBeforeBuild.emplace_back(control, control->isEnabled());
            control->setEnabled(false);
        }
        return;
    }
    for (const auto& [control, enabled] : std::exchange(pEnabledBeforeBuild, {}))
        control->setEnabled(enabled);
    if (pContext.restoreListState)
        pContext.restoreListState();
}

bool winMain::CloseSrcFolder(bool keepLastFile)
{
    if (Building()) {
        // A quit stops the build and comes back once it has ended.
        if (pHost.IsQuitting())
            pBuild->QuitWhenDone([this] { pHost.RouteCommand(this, QStringLiteral("FileQuit"), -1); });
        return false;
    }
    const int row = pFilesCont->ListIndex();
    if (row < 0)
        return true;
    if (!pHost.CloseAllTextWins())
        return false;
    if (!keepLastFile)
        Preferences::SetStringValue(kLastFileOpened, QString());
    FolderClosing = false;
    if (row < pFilesCont->RowCount())
        pFilesCont->RemoveRow(row);
    return true;
}

void winMain::CloseCurrentBook()
{
    SourceFolder.clear();
    if (pPageList != nullptr)
        pPageList->SetBook(nullptr);
    pContext.CurrentBook = nullptr;
    pContext.BookRef = nullptr;
}

void winMain::ShowProxyIcon(const QString& file)
{
    setWindowFilePath(file);
    if (!file.isEmpty())
        SetTitle(kTitle + QStringLiteral(" - ") + Utilities::NameWithoutExtension(file));
}

void winMain::SetTitle(const QString& title)
{
    setWindowTitle(title);
    if (pId != 0) {
        pHost.RemoveFromWindowMenu(pId);
        pHost.AddToWindowMenu(pId);
    }
}

void winMain::ShowProgress(const QString& step, qint64 done, qint64 total, const QString& message)
{
    pProgress->ShowProgress(step, done, total, message);
}

void winMain::EnableMenuItems(MenuState& state)
{
    if (QuitInited)
        return;
    if (Building()) {
        BuildRunner::EnableMenuItemsWhileRunning(state);
        return;
    }
    state.Enable(QStringLiteral("FileOpenHelpBook"), true);
    state.Enable(QStringLiteral("FileClose"), focusWidget() == pFilesCont->list() && pFilesCont->ListIndex() >= 0);
    state.Enable(QStringLiteral("FileExport"), HasBook());
}

bool winMain::CancelClose()
{
    if (pHost.HasQuitInited())
        return false;
    if (!pHost.IsQuitting() && !pQuitConfirmed
        && !AlertAskConfirmMethods::MyConfirm(QStringLiteral("Quit?"),
            QStringLiteral("Closing the winMain window quits Quillory. Would you like to quit now?"), false))
        return true;
    if (Building()) {
        // The build stops first; the window closes once it has ended, without asking again.
        pQuitConfirmed = true;
        pBuild->QuitWhenDone([this] {
            close();
            pQuitConfirmed = false;
        });
        return true;
    }
    if (!CloseSrcFolder(false))
        return true;
    QuitInited = true;
    return false;
}

void winMain::closeEvent(QCloseEvent* event)
{
    if (CancelClose()) {
        event->ignore();
        return;
    }
    event->accept();
    pHost.SetMainWin(nullptr);
    // The application's quit runs once this window has gone.
    QTimer::singleShot(0, qApp, [host = &pHost] { host->QuitApplication(); });
}

void winMain::changeEvent(QEvent* event)
{
    WinCheckWin::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && pId != 0)
        pHost.WindowActivated(pId);
}
