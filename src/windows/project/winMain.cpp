#include "windows/project/winMain.h"

#include "export/BookBuild.h"
#include "foundation/BusyScope.h"
#include "foundation/ForwardingPrompts.h"
#include "foundation/Utilities.h"
#include "model/BookDatabaseFile.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/HierList.h"
#include "model/LibraryStore.h"
#include "model/PageDocument.h"
#include "model/PageIds.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"
#include "platform/FilesAndFolders.h"
#include "platform/Preferences.h"
#include "platform/SaveInfo.h"
#include "ui/AlertAskConfirmMethods.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/PageEditorWindow.h"
#include "ui/WindowMenuBar.h"
#include "ui/controls/ConItem.h"
#include "ui/controls/HCMenu.h"
#include "ui/controls/LockingDisclosureArrow.h"
#include "ui/controls/ObjectDragger.h"
#include "ui/controls/ShowHelpBtn.h"
#include "windows/project/BuildRunner.h"
#include "windows/project/FilesListContainer.h"
#include "windows/project/PageDragData.h"
#include "windows/project/PageListContainer.h"
#include "windows/project/PageTreeRules.h"
#include "windows/project/ProgressDisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The glossary that names typed in the tree expand from; empty before the libraries are read.
const LibraryStore::EntryDict& Glossary(const std::shared_ptr<const LibraryStore>& library)
{
    static const LibraryStore::EntryDict kNone;
    return library ? library->GlossaryDict : kNone;
}

const QString kTitle = QStringLiteral("Quillory");
const QString kLastFileOpened = QStringLiteral("lastfileopened");
const QString kDraggerPosition = QStringLiteral("MainDraggerPosition");
// Where the books list starts in the window; the stored splitter position is its bottom edge.
constexpr int kBooksListTop = 44;
constexpr int kBooksListMin = 40;
constexpr int kPageTreeMin = 100;
// The lists' distance to the window's sides, and the page tree's to the status strip.
constexpr int kPaneMargin = 20;
constexpr int kPaneGap = 12;
constexpr int kCheckColumn = 2;
constexpr int kCountColumn = 1;
constexpr int kNameColumn = 0;
// The cut list keeps the last sixteen cuts and pastes.
constexpr int kMaxUndos = 16;
// How often a long walk over the rows lets the window paint.
constexpr qint64 kYieldMilliseconds = 30;

QString ItemCountText(const FolderRef& node)
{
    return Utilities::FormatAsInteger(node.Count()) + QStringLiteral(" items");
}

QElapsedTimer& Clock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

} // namespace

// The model's questions go to the window's prompts; the window counts the alerts, so that a
// failed read the model said nothing about is still told.
class winMain::Prompts final : public ForwardingPrompts {
public:
    using ForwardingPrompts::ForwardingPrompts;
    void myAlert(const QString& message, bool beep) override
    {
        if (quiet)
            return;
        ++alerts;
        ForwardingPrompts::myAlert(message, beep);
    }

    int alerts = 0;
    // While set, the model's alerts are dropped: the window tells the failure in its own words.
    bool quiet = false;
};

winMain::winMain(AppHost& host, UserPrompts& prompts, QWidget* parent)
    : WinCheckWin(QStringLiteral("winMain"), parent)
    , pHost(host)
    , pPrompts(std::make_unique<Prompts>(prompts))
    , pPageList(std::make_unique<HierList>(&pContext))
{
    pContext.prompts = pPrompts.get();
    ProjectLoading::ConnectPageList(pContext, *pPageList);
    setObjectName(QStringLiteral("winMain"));
    setWindowTitle(kTitle + QStringLiteral("[*]"));
    resize(712, 596);
    setMinimumSize(500, 400);
    BuildControls();
    pBuild = std::make_unique<BuildRunner>(*pPrompts, *pProgress);
    pMenuBar = new WindowMenuBar(MenuDescription::AppMenu(), this, pHost);
    BindMenuHandlers();
    ConnectControls();
    ConnectPageCont();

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
    // The panel shows the page list; it goes before the list does.
    delete pPageCont;
    pPageCont = nullptr;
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
    pHelpBtn = new ShowHelpBtn(central);
    pHelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    pHelpBtn->setToolTip(QStringLiteral("Quillory Help"));
    pHelpBtn->setAccessibleName(QStringLiteral("Quillory Help"));
    connect(pHelpBtn, &ShowHelpBtn::Open, this, [this] { pHelpBtn->HelpID = QStringLiteral("0"); });
    buttons->addWidget(pHelpBtn);
    layout->addLayout(buttons);
    // The books list, the bar and the page tree are placed by hand (PlacePanes) in the space
    // between the buttons and the status strip.
    layout->addStretch(1);

    pFilesCont = new FilesListContainer(central);
    pFilesCont->setObjectName(QStringLiteral("filesCont"));
    pFilesCont->setGeometry(kPaneMargin, kBooksListTop, 672, 62);
    pPageCont = new PageListContainer(*pPageList, central);
    pPageCont->setObjectName(QStringLiteral("PageCont"));
    pPageCont->setGeometry(kPaneMargin, 129, 672, 408);
    pDragger = new ObjectDragger(central);
    pDragger->setObjectName(QStringLiteral("dragger"));
    pDragger->setGeometry(240, 112, 100, 12);
    connect(pDragger, &ObjectDragger::Open, this, &winMain::DraggerOpen);
    connect(pDragger, &ObjectDragger::ShowDraggable, this,
        [this](bool near) { pDragger->setCursor(near ? Qt::SizeVerCursor : Qt::ArrowCursor); });
    // The stored position is the books list's bottom edge, which the next opening brings back.
    connect(pDragger, &ObjectDragger::GetLeft, this,
        [](qint32 position) { Preferences::SetIntegerValue(kDraggerPosition, position - 4); });
    central->installEventFilter(this);

    auto* status = new QHBoxLayout;
    auto* infoBox = new QFrame(central);
    infoBox->setFrameShape(QFrame::Box);
    infoBox->setAutoFillBackground(true);
    QPalette white = infoBox->palette();
    white.setColor(QPalette::Window, Qt::white);
    infoBox->setPalette(white);
    auto* infoLayout = new QHBoxLayout(infoBox);
    infoLayout->setContentsMargins(6, 1, 6, 1);
    pInfoBox = infoBox;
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

void winMain::DraggerOpen()
{
    pDragger->Vertical = false;
    int position = Preferences::IntegerValue(kDraggerPosition, 0);
    if (position < 40) {
        position = 80;
        Preferences::SetIntegerValue(kDraggerPosition, position);
    }
    pFilesCont->resize(pFilesCont->width(), std::max(kBooksListMin, position - kBooksListTop));
    PlacePanes();
    pDragger->Init(pFilesCont, pPageCont, kBooksListMin, kPageTreeMin);
}

void winMain::PlacePanes()
{
    QWidget* central = centralWidget();
    const int width = central->width() - 2 * kPaneMargin;
    const int bottom = std::min(pInfoBox->y(), pProgress->y()) - kPaneGap;
    // Where the bar puts the page tree: the bar 4 below the books list, 8 thick, then 2 more.
    const int treeOffset = DraggerGeometry::kLeftGap + DraggerGeometry::kThickness + 2;
    // A window made too short for both lists takes the room from the books list first.
    const int filesHeight
        = std::max(kBooksListMin, std::min(pFilesCont->height(), bottom - kPageTreeMin - treeOffset - kBooksListTop));
    pFilesCont->setGeometry(kPaneMargin, kBooksListTop, width, filesHeight);
    const int treeTop = kBooksListTop + filesHeight + treeOffset;
    pPageCont->setGeometry(kPaneMargin, treeTop, width, std::max(0, bottom - treeTop));
    pDragger->setGeometry(kPaneMargin, treeTop - 2 - DraggerGeometry::kThickness, width, DraggerGeometry::kThickness);
    pDragger->ResetHeight();
}

bool winMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        PlacePanes();
    return WinCheckWin::eventFilter(watched, event);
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
    const auto bind = [this](const char* name, std::function<void()> action) {
        pHandlers.Bind(QLatin1String(name), [action = std::move(action)] {
            action();
            return true;
        });
    };
    bind("EditCut", [this] {
        if (TreeLocked() || pPageCont->ListIndex() < 0)
            return;
        if (const FolderRefPtr node = pPageCont->RowTag())
            HandleCut(node);
        else
            QApplication::beep();
    });
    bind("EditDelete", [this] { DeletePage(pPageCont->ListIndex()); });
    bind("EditPaste", [this] { HandlePaste(); });
    bind("NewNewChapterItem", [this] { MakeNewChapter(); });
    bind("NewNewPageItem", [this] { MakeNewPage(); });
    bind("ViewCollapseAll", [this] { ExpandAll(false); });
    bind("ViewExpandAll", [this] { ExpandAll(true); });
    // The application's items, taken here while the project window is in front.
    bind("FileSaveAll", [this] { SaveAll(); });
    bind("FileSaveSettingsAs", [this] { HandleSaveSettingsAs(); });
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
    pPageCont->view()->setFocus();
    if (pPageCont->ListCount() > 0)
        pPageCont->SetListIndex(0);
}

void winMain::HandleListChange(int previousRow)
{
    // The tree of the book left behind is saved first when a change of it is not yet stored.
    if (pDirtyFile && BookRef())
        SaveFolder();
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
    pPageList->DeleteAllRows();
    pPageCont->SyncSelection();
    if (Ignore)
        return true;
    CloseCurrentBook();
    if (book == nullptr) {
        pPageCont->EnableNewChapterBtn(false);
        pPageCont->EnableNewPageBtn(false);
        ShowProxyIcon(QString());
        CheckExpandBtn();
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
    pPageCont->EnableNewChapterBtn(selected);
    pPageCont->EnableNewPageBtn(selected);
    if (QuitInited || Ignore)
        return true;
    if (!selected) {
        pPageList->DeleteAllRows();
        Preferences::SetStringValue(kLastFileOpened, QString());
        CheckExpandBtn();
        return true;
    }
    pContext.CurrentBook = book;
    pContext.SourceFolder = SourceFolder;
    if (!OpenSourceFolderFiles(book.get())) {
        pContext.CurrentBook = nullptr;
        return false;
    }
    BookBuild::UseLibraryPlaceholders(pContext, pHost.Library());
    SetTitle(kTitle + QStringLiteral(" - ") + book->Title());
    CheckExpandBtn();
    return true;
}

bool winMain::OpenSourceFolderFiles(BookSettings* book)
{
    if (QuitInited || FolderClosing)
        return false;
    if (book == nullptr || book->SrcFolder().isEmpty())
        return false;
    // The file name comes from the book's title: it must stay one name inside the source folder.
    DataFile = book->GetDBFile();
    if (DataFile.isEmpty())
        return false;
    if (!QFileInfo::exists(DataFile)
        && !BookDatabaseFile::CheckSourceFolderForDBFile(book->SrcFolder(), book, pContext))
        return false;
    if (book->ImageFolder.isEmpty()) {
        AlertAskConfirmMethods::myAlert(QStringLiteral("Check your settings for this Help book and make sure an image "
                                                       "source folder has been selected."),
            true);
        return false;
    }
    const auto incorrectIndex = [] {
        AlertAskConfirmMethods::myAlert(QStringLiteral("There seems to be an incorrect data index file reference in "
                                                       "your settings file. Please try resetting your Source folder."),
            true);
        return false;
    };
    // A damaged database is told once: what the database manager would say of it (a table it
    // could not make) only confuses, and the settings' data index reference is not at fault.
    pPrompts->quiet = true;
    Database* const db = ProjectLoading::OpenDB(pContext, book);
    pPrompts->quiet = false;
    if (db == nullptr) {
        pContext.Alert(QStringLiteral("There was a problem opening the database."), false);
        return false;
    }
    PageIds::AssureIndexRef(book);
    FolderRefPtr index = book->IndexRef;
    if (!index)
        index = std::make_shared<FolderRef>(book->IndexFileID, book->IndexFileName, 0);
    // Marking the index row reloads the tree once; the read below is the one that counts.
    const auto readIndex = std::exchange(pContext.readIndex, [](BookSettings&) { return 1; });
    PageIds::SetIndexRef(pContext, index, book);
    pContext.readIndex = readIndex;
    const qint32 read = ProjectLoading::ReadIndex(pContext, book);
    if (read != ProjectLoading::kReadIndexDone)
        return incorrectIndex();
    if (!PageIds::BookIndexFileIsValid(*book)) {
        if (InvalidIndexWarned) {
            InvalidIndexWarned = false;
            pPageList->topNode = nullptr;
            pPageList->DeleteAllRows();
            pPageCont->SyncSelection();
            return false;
        }
        InvalidIndexWarned = true;
        AlertAskConfirmMethods::myAlert(QStringLiteral("There is an invalid reference for the index file for this Help "
                                                       "book. Please reset the index file for this Help book in the "
                                                       "Settings window."),
            true);
    }
    if (BookRef() && pFilesCont->ListIndex() >= 0)
        pFilesCont->SetRowText(pFilesCont->ListIndex(), BookFileListing(*book));
    indexID = book->IndexFileID;
    pPageCont->SyncSelection();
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

std::vector<std::function<bool()>> winMain::DirtyEditorSaves() const
{
    // Front window first (the last one brought forward), then the rest in the order they opened.
    QList<QPointer<QWidget>> order(pFrontWindow.crbegin(), pFrontWindow.crend());
    for (const EditorEntry& entry : EditWins) {
        if (!order.contains(entry.widget))
            order.append(entry.widget);
    }
    std::vector<std::function<bool()>> saves;
    for (const QPointer<QWidget>& widget : order) {
        for (const EditorEntry& entry : EditWins) {
            if (widget.isNull() || entry.widget != widget || !entry.editor->IsDirty())
                continue;
            saves.emplace_back([widget, editor = entry.editor] { return widget.isNull() || editor->SaveFile(); });
        }
    }
    return saves;
}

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
    if (BookRef())
        SaveFolder();
    SetDirtyFile(false);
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
    pPageList->SetBook(nullptr);
    pPageList->topNode = nullptr;
    pContext.CurrentBook = nullptr;
    pContext.BookRef = nullptr;
    pContext.SourceFolder.clear();
    indexID = 0;
}

void winMain::ShowProxyIcon(const QString& file)
{
    setWindowFilePath(file);
    if (!file.isEmpty())
        SetTitle(kTitle + QStringLiteral(" - ") + Utilities::NameWithoutExtension(file));
}

void winMain::SetTitle(const QString& title)
{
    // The mark of unsaved changes shows where the placeholder stands.
    setWindowTitle(title + QStringLiteral("[*]"));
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
    if (Building()) {
        BuildRunner::EnableMenuItemsWhileRunning(state);
        return;
    }
    PageTreeRules::MenuInputs in;
    in.quitInited = QuitInited;
    in.booksListHasFocus = focusWidget() == pFilesCont->list();
    in.bookRowSelected = pFilesCont->ListIndex() >= 0;
    in.pageRowCount = pPageCont->ListCount();
    in.pageListIndex = pPageCont->ListIndex();
    in.hasBook = HasBook();
    in.building = TreeLocked();
    if (const std::shared_ptr<BookSettings> book = CurrentBook()) {
        in.appleHelpTarget = book->Target().compare(u"Apple Help Viewer", Qt::CaseInsensitive) == 0;
        in.appleBundle = book->isAppleBundle;
        in.hasTitle = !book->Title().isEmpty();
        in.hasDestFolder = !book->DestFolder().isEmpty();
    }
    // Items whose commands are not built yet stay as the application sets them.
    for (const auto& [name, enabled] : PageTreeRules::MenuStates(in)) {
        if (pHandlers.Binds(name) || name == QStringLiteral("FileOpenHelpBook"))
            state.Enable(name, enabled);
    }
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

QString winMain::WindowMenuText() const { return QString(windowTitle()).remove(QStringLiteral("[*]")); }

// --- The page tree panel ---

void winMain::ConnectPageCont()
{
    PageListContainer* cont = pPageCont;
    connect(cont, &PageListContainer::Change, this, [this] {
        ShowItemInfo();
        HandlePageListChange(pPageCont->ListIndex());
    });
    connect(cont, &PageListContainer::DoubleClick, this, &winMain::OpenSelectedPage);
    connect(cont, &PageListContainer::TextBtnAction, this, &winMain::HandleTextBtnAction);
    connect(cont, &PageListContainer::ExpandButtonChange, this, [this](bool value) {
        if (value)
            ExpandRowsFrom(0);
        else
            CollapseRowsDownTo(1);
    });
    connect(cont, &PageListContainer::ExpandRow, this, &winMain::RowExpansionChanged);
    connect(cont, &PageListContainer::CollapseRow, this, &winMain::RowExpansionChanged);
    cont->RowsLocked = [this] { return TreeLocked(); };
    cont->KeyDownInList = [this](const QString& key) { return HandleKeyDownInList(key); };
    cont->CellClicked = [this](int row, int column, bool value) { return HandleCellClicked(row, column, value); };
    cont->DragRow = [this](QMimeData& carried, int row) { return HandleDragRow(carried, row); };
    cont->ShowContextualMenu = [this](HCMenu& menu) { return BuildContextualMenu(menu); };
    cont->HandleContextualMenuAction = [this](const QString& caption) { return HandleContextualMenuAction(caption); };
}

bool winMain::TreeLocked() const { return Building() || BusyScope::Busy(); }

void winMain::YieldNow()
{
    const qint64 now = Clock().elapsed();
    if (now - pLastYield < kYieldMilliseconds)
        return;
    pLastYield = now;
    QCoreApplication::processEvents();
}

FolderRefPtr winMain::BookRef() const { return pPageList->BookRef(); }

QList<FolderRefPtr> winMain::ChapterRefs() { return pPageList->ChapterRefs(CurrentBook().get()); }

FolderRefPtr winMain::GetRefFromID(qint32 id) const
{
    if (id == 0 || !pContext.RefDict.HasKey(id))
        return nullptr;
    return pContext.RefDict.Value(id);
}

void winMain::SetDirtyFile(bool value)
{
    pDirtyFile = value;
    setWindowModified(value);
    if (!value) {
        // The stamp goes to the book whose tree was saved, also while the selection moves on.
        BookSettings* book = pPageList->Book() != nullptr ? pPageList->Book() : CurrentBook().get();
        Database* db = book != nullptr ? book->DB() : nullptr;
        if (db != nullptr && db->IsConnected())
            db->SQLExecute(QStringLiteral("UPDATE FileInfoTable SET LastUpdate = ?"), { DBManager::SQLDateTimeNow() });
        return;
    }
    if (BookRef())
        SaveFolder();
}

bool winMain::SaveFolder()
{
    // The tree is written in one transaction; a failure leaves the book marked changed.
    const bool saved = pPageList->SaveList();
    if (saved)
        SetDirtyFile(false);
    ProjectLoading::SaveDocumentFonts(pContext);
    return saved;
}

void winMain::SaveAll()
{
    bool failed = false;
    // A save may run the event loop: an editor that closed meanwhile is passed over.
    for (const EditorEntry& entry : QList<EditorEntry>(EditWins)) {
        if (!entry.widget.isNull() && entry.editor->IsDirty() && !entry.editor->SaveFile())
            failed = true;
    }
    if (!SaveFolder() && BookRef())
        failed = true;
    if (failed)
        AlertAskConfirmMethods::myAlert(QStringLiteral("Not everything could be saved."), true);
}

void winMain::ShowItemInfo()
{
    const int row = pPageCont->ListIndex();
    const FolderRefPtr node = row >= 0 ? pPageList->RowTag(row) : nullptr;
    pInfo->setText(node ? QStringLiteral("Item ID: ") + Utilities::FormatAsInteger(node->id) : QString());
}

void winMain::HandlePageListChange(int row)
{
    pPageCont->EnableNewPageBtn(CurrentBook() != nullptr);
    pPageCont->EnableEditBtn(row >= 0);
    pPageCont->EnableDeleteBtn(row >= 0);
    pPageCont->EnableRenameBtn(row >= 0);
}

void winMain::HandleTextBtnAction(const QString& caption)
{
    const auto is
        = [&caption](const char* word) { return caption.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    if (is("Page")) {
        MakeNewPage();
    } else if (is("Chapter")) {
        MakeNewChapter();
    } else if (is("Edit")) {
        OpenSelectedPage();
    } else if (is("Delete")) {
        if (pPageCont->ListIndex() == 0)
            AlertAskConfirmMethods::myAlert(QStringLiteral("The index page cannot be deleted."), true);
        else
            DeletePage(pPageCont->ListIndex());
    } else if (is("Rename")) {
        RenameItem();
    }
}

void winMain::OpenSelectedPage()
{
    const FolderRefPtr node = pPageCont->RowTag();
    if (PageEditorWindow* editor = EditText(node))
        ShowEditor(editor);
}

bool winMain::HandleKeyDownInList(const QString& key)
{
    if (pPageCont->ListIndex() < 0 || key.isEmpty())
        return false;
    const ushort code = key.at(0).unicode();
    // The modifier is read from the keyboard, as the key event may come without it.
    const bool command
        = (QGuiApplication::queryKeyboardModifiers() | QGuiApplication::keyboardModifiers()) & Qt::ControlModifier;
    switch (code) {
    case 13:
    case 3:
        pPageCont->EditBtn()->click();
        return true;
    case 28:
        if (command)
            CollapseRowsDownTo(1);
        else
            pPageList->SetExpanded(pPageCont->ListIndex(), false);
        pPageCont->SyncSelection();
        CheckExpandBtn();
        return true;
    case 29:
        if (command)
            ExpandRowsFrom(0);
        else if (!TreeLocked())
            pPageList->SetExpanded(pPageCont->ListIndex(), true);
        CheckExpandBtn();
        return true;
    default:
        return false;
    }
}

void winMain::ExpandRowsFrom(int first)
{
    // Expanding adds rows: the count is read anew at every step. A second walk started from an
    // event handled in between is refused.
    if (pWalking || TreeLocked())
        return;
    pWalking = true;
    HoldArrowCheck();
    const QPointer<winMain> self(this);
    for (int row = first; row < pPageList->ListCount(); ++row) {
        pPageList->SetExpanded(row, true);
        YieldNow();
        if (self.isNull())
            return;
    }
    pWalking = false;
    ReleaseArrowCheck(false);
}

void winMain::CollapseRowsDownTo(int last)
{
    if (pWalking || TreeLocked())
        return;
    pWalking = true;
    HoldArrowCheck();
    const QPointer<winMain> self(this);
    for (int row = pPageList->ListCount() - 1; row >= last; --row) {
        pPageList->SetExpanded(std::min(row, pPageList->ListCount() - 1), false);
        YieldNow();
        if (self.isNull())
            return;
    }
    pWalking = false;
    ReleaseArrowCheck(false);
    pPageCont->SyncSelection();
}

void winMain::RowExpansionChanged()
{
    // Checking the arrow reads every row: a batch of rows has it done once, at its end.
    if (pArrowCheckHolds > 0)
        pArrowCheckDue = true;
    else
        CheckExpandBtn();
}

void winMain::HoldArrowCheck() { ++pArrowCheckHolds; }

void winMain::ReleaseArrowCheck(bool check)
{
    pArrowCheckDue = pArrowCheckDue || check;
    if (--pArrowCheckHolds == 0 && std::exchange(pArrowCheckDue, false))
        CheckExpandBtn();
}

void winMain::CheckExpandBtn()
{
    const int count = pPageList->ListCount();
    pPageCont->ExpandBtn()->setEnabled(count > 0);
    if (count == 0) {
        pPageCont->LockAndSet(false);
        return;
    }
    bool allOpen = true;
    for (int row = 0; row < count; ++row) {
        const FolderRefPtr node = pPageList->RowTag(row);
        if (node && node->directory && !pPageList->Expanded(row)) {
            allOpen = false;
            break;
        }
    }
    pPageCont->LockAndSet(allOpen);
}

void winMain::ExpandAll(bool value)
{
    if (pPageList->ListCount() == 0)
        return;
    if (pPageCont->ExpandBtnOpen() == value) {
        // The arrow already shows the state; the rows may not all follow it.
        if (value)
            ExpandRowsFrom(0);
        else
            CollapseRowsDownTo(1);
        CheckExpandBtn();
        return;
    }
    pPageCont->ExpandBtn()->setChecked(value);
}

bool winMain::HandleCellClicked(int row, int column, bool value)
{
    if (column != kCheckColumn)
        return false;
    if (TreeLocked())
        return true;
    if (const FolderRefPtr node = pPageCont->RowTag(row))
        node->checked = value;
    pPageList->SetCellCheck(row, kCheckColumn, !pPageList->CellCheck(row, kCheckColumn));
    SetDirtyFile(true);
    return true;
}

void winMain::ClearAllChecks()
{
    const FolderRefPtr root = BookRef();
    if (!root) {
        QApplication::beep();
        return;
    }
    for (int row = 0; row < pPageList->ListCount(); ++row)
        pPageList->SetCellCheck(row, kCheckColumn, false);
    QList<FolderRefPtr> nodes;
    root->HierarchyRefs(nodes);
    for (const FolderRefPtr& node : std::as_const(nodes))
        node->checked = false;
    SetDirtyFile(true);
}

void winMain::FindInList(const FolderRefPtr& node, bool /*flag*/)
{
    if (!node) {
        QApplication::beep();
        return;
    }
    FolderRefPtr parent = GetRefFromID(node->parent);
    if (!parent || node->isIndex) {
        pPageCont->SetListIndex(0);
        return;
    }
    QList<FolderRefPtr> chain { parent };
    // A loop of parents in a damaged book ends the walk at the first repeat.
    while (!chain.constLast()->isIndex && chain.size() <= pContext.RefDict.Count()) {
        const FolderRefPtr above = GetRefFromID(chain.constLast()->parent);
        if (!above)
            break;
        chain.append(above);
    }
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        const int row = pPageList->FindRowByID((*it)->id);
        if (row < 0) {
            QApplication::beep();
            return;
        }
        pPageList->SetExpanded(row, true);
    }
    const int row = pPageList->FindRowByID(node->id);
    if (row < 0)
        return;
    pPageCont->SetListIndex(row);
    CheckExpandBtn();
    show();
    raise();
}

QString winMain::AskPageName(const QString& kind)
{
    const std::shared_ptr<const LibraryStore> library = pHost.Library();
    return AlertAskConfirmMethods::GlossaryAsk(
        Glossary(library), kind + QStringLiteral(" name?"), QString(), QStringLiteral("\"/:"), 0);
}

// --- New pages and chapters ---

FolderRefPtr winMain::MakeRefForNewItem(const QString& name, const FolderRefPtr& parent, bool isChapter)
{
    if (!parent || name.isEmpty())
        return nullptr;
    const std::shared_ptr<BookSettings> book = CurrentBook();
    auto node = std::make_shared<FolderRef>(0, name, parent->id);
    node->sortOrder = parent->MaxSort();
    node->directory = isChapter;
    const qint32 wanted = PageIds::GetMaxRefID(pContext, book.get(), false);
    if (wanted < 1 || node->Save(book.get(), wanted) < 1) {
        AlertAskConfirmMethods::myAlert(isChapter ? QStringLiteral("There was a problem saving the new chapter")
                                                  : QStringLiteral("There was a problem saving the new page"),
            !isChapter);
        return nullptr;
    }
    if (!PageDocument::MakeFileForRef(pContext, node.get())) {
        // An item without its page file would be a page that cannot open: it goes again.
        Database* db = book->DB();
        if (db != nullptr)
            db->SQLExecute(QStringLiteral("DELETE FROM FolderRefs WHERE id = ?"), { node->id });
        AlertAskConfirmMethods::myAlert(
            QStringLiteral("There was a problem saving the source file for this page."), true);
        return nullptr;
    }
    parent->SetValue(node->id, node);
    pPageList->SaveList();
    ReloadTree();
    return node;
}

void winMain::MakeNewPage()
{
    if (TreeLocked() || !HasBook())
        return;
    int selected = pPageCont->ListIndex();
    if (selected < 0) {
        pPageCont->SetListIndex(0);
        selected = 0;
    }
    const QString name = AskPageName(QStringLiteral("Page"));
    if (name.isEmpty())
        return;
    const FolderRefPtr chosen = pPageCont->RowTag();
    if (!chosen) {
        AlertAskConfirmMethods::myAlert(QStringLiteral("There is a problem with the list hierarchy."), true);
        return;
    }
    selected = pPageCont->ListIndex();
    FolderRefPtr parent;
    if (selected == 0) {
        parent = BookRef();
    } else if (chosen->directory) {
        parent = chosen;
    } else {
        parent = pPageList->RowTag(pPageList->FindParentRow(chosen->id));
    }
    if (!parent)
        return;
    const int parentRow = pPageList->FindRowByID(parent->id);
    if (parentRow >= 0)
        pPageList->SetExpanded(parentRow, true);
    const FolderRefPtr node = MakeRefForNewItem(name, parent, false);
    if (!node)
        return;
    // The reload put the rows back as they were; the new row sits among its parent's children.
    const int made = pPageList->FindRowByID(node->id);
    if (made >= 0)
        pPageCont->SetListIndex(made);
    ShowNewItem(parent, NewTextWin(node, true));
}

void winMain::MakeNewChapter()
{
    if (TreeLocked() || !HasBook())
        return;
    const QString name = AskPageName(QStringLiteral("Chapter"));
    if (name.isEmpty())
        return;
    const int row = std::max(0, pPageCont->ListIndex());
    const FolderRefPtr chosen = pPageList->RowTag(row);
    if (!chosen)
        return;
    const FolderRefPtr parent = row == 0 ? BookRef() : pPageList->RowTag(pPageList->FindParentRow(chosen->id));
    if (!parent) {
        AlertAskConfirmMethods::myAlert(QStringLiteral("There is a problem with the list hierarchy."), true);
        return;
    }
    const FolderRefPtr node = MakeRefForNewItem(name, parent, true);
    if (!node)
        return;
    PageEditorWindow* editor = NewTextWin(node, true);
    const int made = pPageList->FindRowByID(node->id);
    if (made >= 0)
        pPageCont->SetListIndex(made);
    ShowNewItem(parent, editor);
}

void winMain::ShowNewItem(const FolderRefPtr& parent, PageEditorWindow* editor)
{
    CheckExpandBtn();
    const int shownParent = pPageList->FindRowByID(parent->id);
    if (shownParent >= 0 && pPageList->RowIsFolder(shownParent))
        pPageList->SetCell(shownParent, kCountColumn, ItemCountText(*parent));
    ShowItemInfo();
    if (editor != nullptr)
        ShowEditor(editor);
    SetDirtyFile(true);
}

// --- Rename, cut and paste ---

void winMain::RenameItem()
{
    const int row = pPageCont->ListIndex();
    if (row < 0 || TreeLocked())
        return;
    const FolderRefPtr node = pPageCont->RowTag();
    if (!node) {
        AlertAskConfirmMethods::myAlert(QStringLiteral("There is a problem reading the folder index."), true);
        return;
    }
    const std::shared_ptr<const LibraryStore> library = pHost.Library();
    const QString answer = AlertAskConfirmMethods::GlossaryAsk(
        Glossary(library), QStringLiteral("Item name?"), node->name, QStringLiteral(":/."), 0);
    if (answer.isEmpty())
        return;
    const std::shared_ptr<BookSettings> book = CurrentBook();
    const QString oldName = node->name;
    node->name = answer;
    if (node->Save(book.get(), -1) < 1) {
        node->name = oldName;
        AlertAskConfirmMethods::myAlert(QStringLiteral("There was a problem saving changes."), true);
        return;
    }
    if (PageEditorWindow* editor = GetOpenTextWin(node->id))
        editor->SetTitle(*node);
    if (node->isIndex && book != nullptr) {
        book->IndexFileName = answer;
        if (!book->Write(pContext))
            AlertAskConfirmMethods::myAlert(QStringLiteral("Couldn't save changes to Settings file"), true);
    }
    const QString shown = node->DisplayName(pContext);
    pPageList->SetCell(row, kNameColumn, shown);
    pPageList->SetCellTag(row, kNameColumn, shown.compare(node->name, Qt::CaseInsensitive) != 0);
    SetDirtyFile(true);
}

void winMain::AppendUndo(const FolderRefPtr& node, const QString& type)
{
    Undos.append({ node, type });
    while (Undos.size() > kMaxUndos)
        Undos.removeFirst();
}

void winMain::HandleCut(const FolderRefPtr& node)
{
    const int row = pPageCont->ListIndex();
    if (!node || row < 0 || TreeLocked())
        return;
    AppendUndo(node, QStringLiteral("Cut\t") + QString::number(row));
    pPageList->SetExpanded(row, false);
    pPageList->RemoveRow(row);
    pPageCont->SyncSelection();
    auto* cutData = new QMimeData;
    cutData->setData(QLatin1String(PageDragData::kCutType), PageDragData::CutData(node->id));
    QGuiApplication::clipboard()->setMimeData(cutData);
}

void winMain::HandlePaste()
{
    if (pPageCont->ListIndex() < 0) {
        AlertAskConfirmMethods::myAlert(QStringLiteral("Select a location to paste to."), true);
        return;
    }
    if (TreeLocked())
        return;
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    if (clip == nullptr || !clip->hasFormat(QLatin1String(PageDragData::kCutType)))
        return;
    const std::optional<qint32> id = PageDragData::ParseCutData(clip->data(QLatin1String(PageDragData::kCutType)));
    if (!id)
        return;
    FolderRefPtr cut;
    for (const UndoEntry& entry : std::as_const(Undos)) {
        if (entry.node && entry.node->id == *id) {
            cut = entry.node;
            break;
        }
    }
    if (!cut)
        return;
    // The tree may have been read again since the cut: the node that counts is the tree's own.
    const FolderRefPtr root = BookRef();
    FolderRefPtr node = root ? root->FindChildByID(cut->id) : nullptr;
    if (!node)
        node = cut;
    const std::optional<FolderRefPtr> parent = PageTreeRules::PasteParent(root, pPageCont->RowTag(), node);
    if (!parent || !PageTreeRules::PlaceUnder(root, *parent, node)) {
        QApplication::beep();
        return;
    }
    if (!pPageList->SaveList()) {
        AlertAskConfirmMethods::myAlert(QStringLiteral("There was a problem saving the tree."), true);
        ReloadTree();
        return;
    }
    ReloadTree();
    AppendUndo(node, QStringLiteral("Paste"));
    const int row = pPageList->FindRowByID(node->id);
    if (row >= 0)
        pPageCont->SetListIndex(row);
}

void winMain::ReloadTree()
{
    // Rows are numbered afresh by the read: what was open and selected is found again by node,
    // not by row number, since a moved, new or deleted row shifts every row below it.
    QList<qint32> expanded;
    for (int row = 0; row < pPageList->ListCount(); ++row) {
        const FolderRefPtr node = pPageList->RowTag(row);
        if (node && pPageList->Expanded(row))
            expanded.append(node->id);
    }
    const int selectedRow = pPageList->ListIndex();
    const FolderRefPtr selected = selectedRow >= 0 ? pPageList->RowTag(selectedRow) : nullptr;
    const int scroll = pPageList->ScrollPosition();
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (book == nullptr || ProjectLoading::ReadIndex(pContext, book.get()) != ProjectLoading::kReadIndexDone) {
        AlertAskConfirmMethods::myAlert(QStringLiteral("There was a problem reloading the list."), true);
        pPageCont->SyncSelection();
        return;
    }
    // Top down: a chapter's row exists once the chapter above it is open again.
    HoldArrowCheck();
    for (const qint32 id : std::as_const(expanded)) {
        const int row = pPageList->FindRowByID(id);
        if (row >= 0)
            pPageList->SetExpanded(row, true);
    }
    if (selected) {
        const int row = pPageList->FindRowByID(selected->id);
        pPageList->SetListIndex(row >= 0 ? row : std::min(selectedRow, pPageList->ListCount() - 1));
    }
    pPageList->SetScrollPosition(scroll);
    pPageCont->SyncSelection();
    ReleaseArrowCheck(true);
}

void winMain::ConvertSelected(bool toChapter)
{
    const FolderRefPtr node = pPageCont->RowTag();
    if (!node || TreeLocked())
        return;
    node->directory = toChapter;
    SaveFolder();
    ReloadTree();
    if (!toChapter)
        SetDirtyFile(true);
}

// --- Deleting ---

bool winMain::CloseEditorsOf(const QList<FolderRefPtr>& nodes)
{
    QSet<qint32> ids;
    for (const FolderRefPtr& node : nodes)
        ids.insert(node->id);
    for (const EditorEntry& entry : QList<EditorEntry>(EditWins)) {
        if (entry.widget.isNull())
            continue;
        const FolderRefPtr page = entry.editor->SourceRef();
        if (page && ids.contains(page->id) && !entry.widget->close())
            return false;
    }
    return true;
}

void winMain::DeletePage(int row)
{
    if (row < 0) {
        QApplication::beep();
        return;
    }
    if (TreeLocked())
        return;
    const FolderRefPtr node = pPageList->RowTag(row);
    if (!node)
        return;
    if (!AlertAskConfirmMethods::MyConfirm(node->directory
                ? QStringLiteral("Are you sure you want to delete this folder and its contents?")
                : QStringLiteral("Are you sure you want to delete this page?"),
            false))
        return;
    const PageTreeRules::DeletionSet set = PageTreeRules::CollectDeletion(node);
    // Every editor of a page that goes must close first, or the files it rewrites would come back.
    if (!CloseEditorsOf(set.nodes))
        return;
    const int rowsBefore = pPageList->ListCount();
    pPageList->DeleteRow(row);
    pPageCont->SyncSelection();
    if (pPageList->ListCount() == rowsBefore) {
        // The rows stayed in the database; the list told why. Nothing else goes.
        return;
    }
    if (const FolderRefPtr parent = GetRefFromID(node->parent); parent && parent->HasKey(node->id))
        parent->Remove(node->id);
    if (const FolderRefPtr holder = PageTreeRules::ParentOf(BookRef(), node->id))
        holder->Remove(node->id);
    if (!pPageList->SaveList())
        AlertAskConfirmMethods::myAlert(QStringLiteral("There was a problem saving the deletion."), true);
    if (Database* db = ProjectLoading::GetDB(pContext)) {
        QVariantList ids;
        for (const FolderRefPtr& each : set.nodes)
            ids.append(each->id);
        const QString marks = QStringLiteral("?,").repeated(ids.size()).chopped(1);
        Database::Transaction transaction(*db);
        db->SQLExecute(QStringLiteral("DELETE FROM LinksTable WHERE PageID IN (") + marks + u')', ids);
        db->SQLExecute(QStringLiteral("DELETE FROM AnchorsTable WHERE PageID IN (") + marks + u')', ids);
        transaction.Commit();
    }
    ReloadTree();
    if (AlertAskConfirmMethods::MyConfirm(PageTreeRules::TrashQuestion(set), false)) {
        QStringList left;
        const QPointer<winMain> self(this);
        for (const FolderRefPtr& each : set.nodes) {
            const QString file = each->SourceFile(pContext);
            if (!file.isEmpty() && QFileInfo::exists(file) && !Globals::MoveToTrash(file))
                left.append(QFileInfo(file).fileName());
            YieldNow();
            if (self.isNull())
                return;
        }
        if (!left.isEmpty())
            AlertAskConfirmMethods::myAlert(
                QStringLiteral("These page files could not be moved to the Trash:\n") + left.join(u'\n'), true);
    }
    pPageCont->SetListIndex(0);
    CheckExpandBtn();
}

// --- Dragging and the contextual menu ---

bool winMain::HandleDragRow(QMimeData& dragData, int row)
{
    if (!Editing) {
        pPageList->SetExpanded(row, false);
        pPageCont->SyncSelection();
        return false;
    }
    if (FrontWindow() == nullptr)
        return false;
    const FolderRefPtr node = pPageCont->RowTag();
    if (!node)
        return true;
    dragData.setData(
        QLatin1String(PageDragData::kLinkType), PageDragData::LinkData(node->id, pPageList->Cell(row, kNameColumn)));
    return true;
}

bool winMain::BuildContextualMenu(HCMenu& menu)
{
    const FolderRefPtr node = pPageCont->RowTag();
    const int row = pPageCont->ListIndex();
    // While a build runs only the preview, which changes nothing, stays on.
    const bool locked = TreeLocked();
    const auto add = [&menu, locked](const QString& caption) {
        auto item = std::make_shared<ConItem>(caption);
        item->Enabled = caption == u"-" || caption == u"Show HTML preview" || !locked;
        menu.Items.push_back(item);
    };
    add(QStringLiteral("New Page"));
    add(QStringLiteral("New Chapter"));
    if (node)
        add(QStringLiteral("Delete Item"));
    add(QStringLiteral("Rename item"));
    add(QStringLiteral("-"));
    bool convert = false;
    if (node && row >= 1 && node->directory && node->IsEmpty()) {
        add(QStringLiteral("Convert to page"));
        convert = true;
    } else if (node && !node->directory) {
        add(QStringLiteral("Convert to chapter"));
        convert = true;
    }
    if (convert)
        add(QStringLiteral("-"));
    add(QStringLiteral("Show HTML preview"));
    add(QStringLiteral("Clear all checks"));
    return true;
}

bool winMain::HandleContextualMenuAction(const QString& caption)
{
    if (caption.isEmpty())
        return true;
    const auto is
        = [&caption](const char* text) { return caption.compare(QLatin1String(text), Qt::CaseInsensitive) == 0; };
    const int row = pPageCont->ListIndex();
    if (is("Show HTML Preview")) {
        // The preview window comes later.
        QApplication::beep();
    } else if (is("New Page")) {
        MakeNewPage();
    } else if (is("New Chapter")) {
        MakeNewChapter();
    } else if (is("Delete Item")) {
        if (row == 0)
            AlertAskConfirmMethods::myAlert(QStringLiteral("The index page cannot be deleted."), true);
        else
            DeletePage(row);
    } else if (is("Rename Item")) {
        RenameItem();
    } else if (is("Convert to page")) {
        ConvertSelected(false);
    } else if (is("Convert to chapter")) {
        ConvertSelected(true);
    } else if (is("Clear all checks")) {
        ClearAllChecks();
    } else {
        return false;
    }
    return true;
}

// --- Page editors ---

QList<PageEditorWindow*> winMain::OpenEditors() const
{
    QList<PageEditorWindow*> editors;
    for (const EditorEntry& entry : EditWins) {
        if (!entry.widget.isNull())
            editors.append(entry.editor);
    }
    return editors;
}

PageEditorWindow* winMain::GetOpenTextWin(qint32 id) const
{
    for (PageEditorWindow* editor : OpenEditors()) {
        const FolderRefPtr page = editor->SourceRef();
        if (page && page->id == id)
            return editor;
    }
    return nullptr;
}

PageEditorWindow* winMain::GetTopTextWin() const
{
    const QList<PageEditorWindow*> editors = OpenEditors();
    return editors.isEmpty() ? nullptr : editors.constLast();
}

PageEditorWindow* winMain::EditText(const FolderRefPtr& node)
{
    if (!node)
        return nullptr;
    if (PageEditorWindow* open = GetOpenTextWin(node->id))
        return open;
    // Until a page editor is installed, a page opens no window.
    if (!pEditorFactory)
        return nullptr;
    PageEditorWindow* editor = pEditorFactory(node, CurrentBook());
    if (editor == nullptr) {
        AlertAskConfirmMethods::myAlert(QStringLiteral("There is a problem displaying this page."), true);
        return nullptr;
    }
    if (editor->EditorWidget() == nullptr) {
        delete editor;
        return nullptr;
    }
    return editor;
}

PageEditorWindow* winMain::EditText(qint32 id)
{
    if (const FolderRefPtr known = GetRefFromID(id))
        return EditText(known);
    return EditText(std::make_shared<FolderRef>(pContext, id));
}

PageEditorWindow* winMain::NewTextWin(const FolderRefPtr& node, bool save)
{
    PageEditorWindow* editor = EditText(node);
    if (editor == nullptr || !save || editor->SaveFile())
        return editor;
    // An editor that cannot save its new page is of no use hidden: it goes.
    if (QWidget* widget = editor->EditorWidget())
        widget->close();
    return nullptr;
}

void winMain::ShowEditor(PageEditorWindow* editor)
{
    QWidget* widget = editor != nullptr ? editor->EditorWidget() : nullptr;
    if (widget == nullptr)
        return;
    widget->show();
    widget->raise();
    widget->activateWindow();
}

std::optional<QPoint> winMain::EditWinLoc(PageEditorWindow* editor)
{
    QWidget* widget = editor != nullptr ? editor->EditorWidget() : nullptr;
    if (widget == nullptr)
        return std::nullopt;
    std::optional<QRect> previous;
    if (!EditWins.isEmpty() && !EditWins.constLast().widget.isNull())
        previous = EditWins.constLast().widget->frameGeometry();
    EditWins.append({ widget, editor });
    if (!previous)
        return std::nullopt;
    QScreen* screen = widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return PageTreeRules::CascadePosition(previous, widget->frameGeometry().size(), available);
}

PageEditorWindow* winMain::FrontWindow() const
{
    // The last editor brought forward that is still open: one that went away (closed, or
    // refused at opening) hands the place back to the one before it.
    for (auto front = pFrontWindow.crbegin(); front != pFrontWindow.crend(); ++front) {
        if (front->isNull())
            continue;
        for (const EditorEntry& entry : EditWins) {
            if (entry.widget == *front)
                return entry.editor;
        }
    }
    return nullptr;
}

void winMain::SetFrontWindow(PageEditorWindow* editor)
{
    QWidget* widget = editor != nullptr ? editor->EditorWidget() : nullptr;
    if (widget == nullptr)
        return;
    pFrontWindow.removeAll(QPointer<QWidget>(widget));
    pFrontWindow.removeAll(QPointer<QWidget>());
    pFrontWindow.append(widget);
}

void winMain::ClearTextWinRef(PageEditorWindow* editor)
{
    if (editor == nullptr)
        return;
    for (qsizetype i = 0; i < EditWins.size(); ++i) {
        if (EditWins.at(i).editor == editor) {
            EditWins.removeAt(i);
            return;
        }
    }
}

bool winMain::CheckForOpenTextWins()
{
    if (OpenEditors().isEmpty())
        return true;
    if (!AlertAskConfirmMethods::MyConfirm(QStringLiteral("Quillory needs to close all open text editing windows "
                                                          "before showing the Settings window.\n\nWould you like "
                                                          "to proceed?"),
            false))
        return false;
    return pHost.CloseAllTextWins();
}

// --- Settings files ---

void winMain::HandleSaveSettingsAs()
{
    if (pFilesCont->ListIndex() < 0) {
        QApplication::beep();
        return;
    }
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (book == nullptr || book->File().isEmpty()) {
        AlertAskConfirmMethods::myAlert(QStringLiteral("There is a problem accessing file data."), true);
        return;
    }
    QString name = QFileInfo(book->File()).fileName();
    if (name.right(4).compare(u"zo5i", Qt::CaseInsensitive) == 0) {
        name.chop(4);
        if (name.endsWith(u'.'))
            name.chop(1);
    }
    const QString chosen = AlertAskConfirmMethods::ChooseSaveFile(
        QStringLiteral("Save settings as..."), name + QStringLiteral(" copy.zo5i"));
    if (chosen.isEmpty())
        return;
    if (Globals::Equals(chosen, book->File())) {
        AlertAskConfirmMethods::myAlert(
            QStringLiteral("You cannot save a copy over the existing source file for the current settings."), true);
        return;
    }
    auto copy = std::make_shared<BookSettings>(chosen);
    copy->CopySettingsToSave(*book);
    if (!copy->Write(pContext)) {
        AlertAskConfirmMethods::myAlert(
            QStringLiteral("There was a problem saving the file \"") + QFileInfo(chosen).fileName() + u'"', true);
        return;
    }
    pContext.CurrentBook = copy;
    if (!OpenSourceFolderFiles(copy.get())) {
        pContext.CurrentBook = book;
        AlertAskConfirmMethods::myAlert(QStringLiteral("There was a problem opening the setting file copy."), false);
    }
}

void winMain::HandlewinSettingsSave(const std::shared_ptr<BookSettings>& book, bool /*flag*/)
{
    if (book == nullptr)
        return;
    // The folders are checked before anything closes, so that a refused setting costs no book.
    if (book->DestFolder().isEmpty() || book->SrcFolder().isEmpty()) {
        AlertAskConfirmMethods::myAlert(QStringLiteral("There was a problem with the source or destination folder you "
                                                       "specified in your book settings."),
            true);
        return;
    }
    if (!SourceFolder.isEmpty() && !Globals::Equals(SourceFolder, book->SrcFolder()) && !CloseSrcFolder(false))
        return;
    if (!QFileInfo(book->SrcFolder()).isDir())
        Globals::CreatePublicFolder(book->SrcFolder());
    if (!QFileInfo(book->DestFolder()).isDir())
        Globals::CreatePublicFolder(book->DestFolder());
    Database* db = ProjectLoading::GetDB(pContext);
    if (db == nullptr || !DBManager::VerifyStructure(db)) {
        if (ProjectLoading::OpenDB(pContext, book.get()) == nullptr)
            AlertAskConfirmMethods::myAlert(QStringLiteral("There is a problem with the Help book index file."), true);
    }
}
