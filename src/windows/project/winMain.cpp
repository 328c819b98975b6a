/*
 * Builds the project window and joins its books list, page tree, buttons, menus and status strip
 * to the ProjectCore and the BuildRunner. User actions arrive as signals, menu handlers or
 * callbacks and mostly go on to pCore, which changes the screen through the view methods near the
 * end. Exports, RTF saves and font updates run as jobs of pBuild, and SetBuilding locks the lists,
 * buttons and editors from the start of a job to its end. Closing this window quits the
 * application, so CancelClose first consults the host, the user, the editors and any running job.
 */
#include "windows/project/winMain.h"

#include "export/BookBuild.h"
#include "export/ExportCounters.h"
#include "export/ExportFolders.h"
#include "foundation/BusyScope.h"
#include "model/BatchPageCheck.h"
#include "model/BookFontUpdate.h"
#include "model/BookImport.h"
#include "model/BookLists.h"
#include "model/BookSettings.h"
#include "model/HierList.h"
#include "model/LibraryStore.h"
#include "model/PageStore.h"
#include "model/ProjectLoading.h"
#include "model/SourceCleanup.h"
#include "platform/Database.h"
#include "platform/FileStamp.h"
#include "platform/Preferences.h"
#include "rtf/PageCheckHooks.h"
#include "ui/FontFamilies.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/PageEditorWindow.h"
#include "ui/ReportsHost.h"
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
#include <QEventLoop>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kWindowTitle = QStringLiteral("Quillory");
// The help page about this window, looked up in the help-ID table by its title.
const QString kProjectWindowHelpTopic = QStringLiteral("The project window");
const QString kDraggerPosition = QStringLiteral("MainDraggerPosition");
// Where the books list starts in the window; the stored splitter position is its bottom edge.
constexpr int kBooksListTop = 44;
constexpr int kBooksListMin = 40;
constexpr int kPageTreeMin = 100;
// The lists' distance to the window's sides, and the page tree's to the status strip.
constexpr int kPaneMargin = 20;
constexpr int kPaneGap = 12;
constexpr int kMainNameColumn = 0;

} // namespace

winMain::winMain(AppHost& host, UserPrompts& prompts, QWidget* parent)
    : WinCheckWin(QStringLiteral("winMain"), parent)
    , pHost(host)
    , pPrompts(prompts)
    , pPageList(std::make_unique<HierList>(&pContext))
{
    ProjectLoading::ConnectPageList(pContext, *pPageList);
    setObjectName(QStringLiteral("winMain"));
    setWindowTitle(kWindowTitle + QStringLiteral("[*]"));
    resize(712, 596);
    setMinimumSize(500, 400);
    // The order of the next steps matters: pBuild needs the progress display made in
    // BuildControls, BindMenuHandlers takes a reference to *pCore, and ConnectControls connects to
    // pBuild.
    BuildControls();
    pCore = std::make_unique<ProjectCore>(pContext, *pPageList, pPrompts, *this, pHost, pHost, pHost);
    pBuild = std::make_unique<BuildRunner>(pPrompts, *pProgress);
    pMenuBar = new WindowMenuBar(MenuDescription::AppMenu(), this, pHost, pHost);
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
    // pId gets its value past both early returns above, which is why other methods test it against
    // 0 before they use it with the host.
    pId = pHost.RegisterWindow(this, true);
    pHost.AddToWindowMenu(pId);
}

winMain::~winMain()
{
    // Editors outlive the window as the application quits; they stop calling it.
    for (PageEditorWindow* editor : pHost.OpenEditors())
        editor->DetachProject();
    // The panel shows the page list; it goes before the list does.
    delete pPageCont;
    // A deleted child leaves its parent's list, so Qt does not delete the panel twice. Left to the
    // base class, it would go after pPageList, since members are destroyed before the base deletes
    // its child widgets.
    pPageCont = nullptr;
    if (pId != 0)
        pHost.UnregisterWindow(pId);
}

PageEditorWindow* winMain::GetTopTextWin() const
{
    // The list runs from front to back, so its first entry is the frontmost editor.
    const QList<PageEditorWindow*> editors = pHost.EditorsFrontToBack();
    return editors.isEmpty() ? nullptr : editors.first();
}

std::optional<QPoint> winMain::EditWinLoc(PageEditorWindow* editor)
{
    QWidget* widget = editor != nullptr ? editor->EditorWidget() : nullptr;
    if (widget == nullptr)
        return std::nullopt;
    // The anchor of the cascade: the editor that opened last before this one and is still open.
    const QList<PageEditorWindow*> editors = pHost.OpenEditors();
    // The first editor has index 0 and one not in the list has -1. Neither has a predecessor to
    // cascade from, so both end in no position.
    const qsizetype at = editors.indexOf(editor);
    QWidget* previous = at > 0 ? editors.at(at - 1)->EditorWidget() : nullptr;
    if (previous == nullptr)
        return std::nullopt;
    QScreen* screen = widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Measured on the windows' content, as the new editor is placed, so that the frame does not count.
    return PageTreeRules::CascadePosition(previous->geometry(), widget->size(), available);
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
    // Makes one button of the top row and adds it to the layout, so the order of the calls below
    // is the order on screen. Auto-default is off so that Return does not press whichever button
    // has the focus.
    const auto button = [central, buttons](const QString& text, const QString& tip, bool enabled) {
        auto* b = new QPushButton(text, central);
        b->setToolTip(tip);
        b->setEnabled(enabled);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    // Settings and Export wait for a book to be selected.
    pNewBtn = button(QStringLiteral("New"), QStringLiteral("Create a new Settings file"), true);
    pOpenBtn = button(QStringLiteral("Open"), QStringLiteral("Open a Settings file"), true);
    pCloseBtn = button(QStringLiteral("Close"), QStringLiteral("Close the selected Settings file"), false);
    pExportBtn = button(QStringLiteral("Export"), QStringLiteral("Export Help Book contents to HTML"), false);
    pSettingsBtn = button(QStringLiteral("Settings"), QStringLiteral("Edit Settings for current Help Book"), false);
    buttons->addStretch();
    pHelpBtn = new ShowHelpBtn(&pHost, central);
    pHelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    pHelpBtn->setToolTip(QStringLiteral("Quillory Help"));
    pHelpBtn->setAccessibleName(QStringLiteral("Quillory Help"));
    connect(pHelpBtn, &ShowHelpBtn::Open, this, [this] { pHelpBtn->HelpID = kProjectWindowHelpTopic; });
    buttons->addWidget(pHelpBtn);
    layout->addLayout(buttons);
    // The books list, the bar and the page tree are placed by hand (PlacePanes) in the space
    // between the buttons and the status strip.
    layout->addStretch(1);

    pFilesCont = new FilesListContainer(central);
    pFilesCont->setObjectName(QStringLiteral("filesCont"));
    // Starting geometry for the two lists and the bar. DraggerOpen sets the books list's height
    // from the stored position, and PlacePanes then derives the rest from it.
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
    // The lists and the bar are in no layout, so eventFilter has to catch the resizing of central
    // and place them again.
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
    // A position that was not stored comes back as the default 0 and is replaced by 80. That gives
    // the list 80 - 44 = 36, raised to the minimum of 40. A stored 106 gives 106 - 44 = 62.
    if (position < 40) {
        position = 80;
        Preferences::SetIntegerValue(kDraggerPosition, position);
    }
    pFilesCont->resize(pFilesCont->width(), std::max(kBooksListMin, position - kBooksListTop));
    PlacePanes();
    pDragger->Init(pFilesCont, pPageCont, kBooksListMin, kPageTreeMin);
}

// Takes the books list's present height as the wish and fits everything else around it, so a
// caller that wants another height resizes pFilesCont first, as DraggerOpen does. With bottom at
// 528 and a list 62 high, the tree starts at 44 + 62 + 14 = 120 and is 408 high, and the bar sits
// at 120 - 2 - 8 = 110.
void winMain::PlacePanes()
{
    QWidget* central = centralWidget();
    const int width = central->width() - 2 * kPaneMargin;
    // The strip's two widgets may start at different heights; the upper one sets the limit.
    const int bottom = std::min(pInfoBox->y(), pProgress->y()) - kPaneGap;
    // Where the bar puts the page tree: the bar 4 below the books list, 8 thick, then 2 more.
    const int treeOffset = DraggerGeometry::kLeftGap + DraggerGeometry::kThickness + 2;
    // A window made too short for both lists takes the room from the books list first.
    const int filesHeight
        = std::max(kBooksListMin, std::min(pFilesCont->height(), bottom - kPageTreeMin - treeOffset - kBooksListTop));
    // In a short window with bottom at 180, the list may have 180 - 100 - 14 - 44 = 22, which is
    // raised to 40. The tree then starts at 98 and gets 82, less than its own minimum. The max
    // with 0 below keeps its height from going negative when even that room is gone.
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
    // The resize is only observed here; whether an event is swallowed stays the base class's
    // decision.
    return WinCheckWin::eventFilter(watched, event);
}

void winMain::BindMenuHandlers()
{
    // Bound directly because its handler answers false, while those made by the bind helper below
    // answer true.
    pHandlers.Bind(MenuCommands::kFileExport, [this] {
        ExportFolder(false);
        return false;
    });
    const auto bind = [this](const QString& name, std::function<void()> action) {
        pHandlers.Bind(name, [action = std::move(action)] {
            action();
            return true;
        });
    };
    bind(MenuCommands::kFileImportXMLFolder, [this] { ImportXMLFolder(); });
    bind(MenuCommands::kFileImportXMLPage, [this] { ImportXMLPage(); });
    // Capturing this reference by reference binds the lambdas to the ProjectCore itself, not to
    // the local name, so they remain valid after this function returns. They would dangle if pCore
    // were ever replaced by another object.
    ProjectCore& core = *pCore;
    bind(MenuCommands::kEditCut, [&core] { core.CutSelected(); });
    bind(MenuCommands::kEditDelete, [&core] { core.DeletePage(core.SelectedRow()); });
    bind(MenuCommands::kEditPaste, [&core] { core.HandlePaste(); });
    bind(MenuCommands::kNewNewChapterItem, [&core] { core.MakeNewChapter(); });
    bind(MenuCommands::kNewNewPageItem, [&core] { core.MakeNewPage(); });
    bind(MenuCommands::kViewCollapseAll, [&core] { core.ExpandAll(false); });
    bind(MenuCommands::kViewExpandAll, [&core] { core.ExpandAll(true); });
    bind(MenuCommands::kFileClose, [&core] { core.CloseSelectedBook(); });
    bind(MenuCommands::kFileEditHelpBookSettings, [&core] { core.EditSettings(0); });
    bind(MenuCommands::kWindowHTMLPreview, [&core] { core.ShowHTMLPreviewOfListSelection(core.SelectedRow()); });
    bind(MenuCommands::kEditCopyInfoplistKeys, [this] { CopyInfoplistKeys(); });
    bind(MenuCommands::kEditCopy, [this] { CopySelectedRow(); });
    bind(MenuCommands::kEditFindAgain, [this] { pHost.RepeatFind(); });
}

void winMain::CopyInfoplistKeys()
{
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (!book)
        return;
    // With no book nothing happens at all. With a book that yields no text there is a beep, and
    // the clipboard keeps what it held.
    const QString text = ExportCounters::InfoplistKeysText(book.get());
    if (text.isEmpty()) {
        pPrompts.Beep();
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    pPrompts.myAlert(QStringLiteral("The info.plist text has been copied to the clipboard."), false);
}

void winMain::CopySelectedRow()
{
    // The row as its drag carries it: its page link, which reads as text elsewhere too.
    const int row = pPageList->ListIndex();
    // Both row 0 and a missing selection count as having nothing to copy and end in the beep.
    const FolderRefPtr node = row > 0 ? pPageList->RowTag(row) : nullptr;
    if (!node) {
        pPrompts.Beep();
        return;
    }
    const QByteArray link = PageDragData::LinkData(node->id, pPageList->Cell(row, kMainNameColumn));
    // The clipboard takes ownership of this object in setMimeData, so it must not be deleted here.
    auto* clip = new QMimeData;
    clip->setData(QLatin1String(PageDragData::kLinkType), link);
    // The same bytes go in twice: under the link type for code that knows it, and as plain text
    // for other targets.
    clip->setText(QString::fromUtf8(link));
    QGuiApplication::clipboard()->setMimeData(clip);
}

void winMain::ConnectControls()
{
    connect(pOpenBtn, &QPushButton::clicked, this, &winMain::OpenFile);
    connect(pNewBtn, &QPushButton::clicked, this, [this] { pCore->MakeNewSettingsBook(); });
    connect(pSettingsBtn, &QPushButton::clicked, this, [this] { pCore->EditSettings(0); });
    // A negative row means the double-click hit no book.
    connect(pFilesCont, &FilesListContainer::DoubleClickList, this, [this](int row) {
        if (row >= 0)
            pCore->EditSettings(0);
    });
    connect(pExportBtn, &QPushButton::clicked, this, [this] { ExportFolder(false); });
    connect(pCloseBtn, &QPushButton::clicked, this, [this] { pCore->CloseSelectedBook(); });
    connect(pFilesCont, &FilesListContainer::ListChange, this,
        [this](int previousRow) { pCore->HandleListChange(previousRow); });
    connect(pFilesCont, &FilesListContainer::NoSelection, this, [this] {
        pCloseBtn->setEnabled(false);
        pExportBtn->setEnabled(false);
        pSettingsBtn->setEnabled(false);
    });
    // Just the first of the dropped files is opened. The signal must carry at least one, as
    // first() needs a list that is not empty.
    connect(pFilesCont, &FilesListContainer::ListDropObject, this,
        [this](const QStringList& files) { HandleOpenFile(files.first(), false); });
    connect(pBuild.get(), &BuildRunner::RunningChanged, this, &winMain::SetBuilding);
    connect(pProgress, &ProgressDisplay::StopClicked, this, [this] { pBuild->Cancel(); });
}

void winMain::ConnectPageCont()
{
    PageListContainer* cont = pPageCont;
    connect(cont, &PageListContainer::Change, this, [this] { pCore->HandlePageListChange(); });
    connect(cont, &PageListContainer::DoubleClick, this, [this] { pCore->OpenSelectedPage(); });
    connect(cont, &PageListContainer::TextBtnAction, this,
        [this](const QString& caption) { pCore->HandleTextBtnAction(caption); });
    connect(cont, &PageListContainer::ExpandButtonChange, this, [this](bool open) { pCore->ExpandButtonChange(open); });
    connect(cont, &PageListContainer::ExpandRow, this, [this] { pCore->RowExpansionChanged(); });
    connect(cont, &PageListContainer::CollapseRow, this, [this] { pCore->RowExpansionChanged(); });
    connect(cont, &PageListContainer::HelpChosen, this, [this] { pHost.ShowAppHelp(kProjectWindowHelpTopic, {}, {}); });
    // The panel's questions are set as callables and not connected as signals, because each of
    // them hands a result back. They capture this window, so the panel must not call them once the
    // window has gone; the destructor deletes the panel first.
    cont->RowsLocked = [this] { return pCore->TreeLocked(); };
    cont->KeyDownInList = [this](const QString& key) { return HandleKeyDownInList(key); };
    cont->CellClicked
        = [this](int row, int column, bool value) { return pCore->HandleCellClicked(row, column, value); };
    cont->DragRow = [this](QMimeData& carried, int row) { return HandleDragRow(carried, row); };
    cont->DragPicture = [this](int row) { return DragPicture(row); };
    cont->ShowContextualMenu = [this](HCMenu& menu) { return BuildContextualMenu(menu); };
    cont->HandleContextualMenuAction
        = [this](const QString& caption) { return pCore->HandleContextualMenuAction(caption); };
}

void winMain::Open() { AutoSizePosition = true; }

void winMain::SetReports(ReportsHost* reports)
{
    // Kept for the link check's report and passed on to the build runner. It may be null, in which
    // case PerformBatchFileCheck shows no report.
    pReports = reports;
    pBuild->SetReports(reports);
}

QString winMain::ChooseImportSettingsFile()
{
    return QFileDialog::getOpenFileName(
        this, QStringLiteral("Select settings file"), QString(), QStringLiteral("Quillory 5 Settings (*.zo5i)"));
}

// Runs the job on this thread, inside the scope, and returns when it is done, so callers may
// capture their locals by reference. User input is left out of the event handling: a click or key
// press cannot start another action halfway through the job, and Qt delivers it later. If the
// scope is not entered, the job is not run and there is a beep.
void winMain::RunBusy(const std::function<void()>& job)
{
    BusyScope busy([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    if (!busy.Entered()) {
        pPrompts.Beep();
        return;
    }
    job();
}

void winMain::ImportXMLFolder()
{
    // A running build reads pContext on its worker, and an import changes it.
    if (Building())
        return;
    RunBusy([this] { BookImport::ImportXMLFolder(pContext, [this] { return ChooseImportSettingsFile(); }); });
    // The import selected a row of the reloaded list; the tree shows it.
    ShowSelection();
}

void winMain::ImportXMLPage()
{
    if (Building())
        return;
    RunBusy([this] { BookImport::ImportXMLPage(pContext, [this] { return ChooseImportSettingsFile(); }); });
    ShowSelection();
}

void winMain::PerformBatchFileCheck()
{
    // The check needs an unlocked book, its tree and its source folder. If one of them is missing
    // it beeps and leaves everything as it was.
    if (BookLocked() || !CurrentBook() || !BookRef() || pContext.SourceFolder.isEmpty()) {
        pPrompts.Beep();
        return;
    }
    const BatchPageCheck::Result result
        = BatchPageCheck::CheckAllPages(pContext, PageCheckHooks::For(pContext, pHost.Library()), this);
    if (!result.unreadable.isEmpty()) {
        pPrompts.myAlert(QStringLiteral("The following page(s) had errors that prevented reading:\n\n")
                + result.unreadable.join(u'\n'),
            true);
    }
    // Unreadable pages and found problems are separate results. Two unreadable pages and no
    // problems give just the alert above, both kinds give the alert and then the report, and the
    // good news below needs both lists to be empty.
    if (result.items.empty()) {
        if (result.unreadable.isEmpty())
            pPrompts.myAlert(QStringLiteral("All pages checked out. No broken internal links, missing images, or "
                                            "missing placeholders found."),
                false);
        return;
    }
    if (pReports != nullptr)
        pReports->ShowLinkCheckReport(result.items);
}

void winMain::RemoveUnusedFiles()
{
    if (Building())
        return;
    SourceCleanup::Params params;
    params.sourceFolder = pContext.SourceFolder;
    params.root = BookRef();
    params.db = CurrentBook() ? CurrentBook()->DB() : nullptr;
    // A page open in an editor counts as used, so its id goes on the list of ids whose files are
    // kept.
    for (PageEditorWindow* editor : pHost.OpenEditors()) {
        if (const FolderRefPtr node = editor->SourceRef())
            params.moreUsedIds.append(QString::number(node->id));
    }
    if (const std::optional<qint32> cut = CutOnClipboard()) {
        // The cut item's rows are gone until it is pasted; its files stay with it.
        if (const FolderRefPtr node = GetRefFromID(*cut)) {
            node->HierarchyIDStrings(params.moreUsedIds);
        } else {
            // The node can no longer be found by its id, so the id alone is kept and nothing below
            // it can be collected.
            params.moreUsedIds.append(QString::number(*cut));
        }
    }
    RunBusy([&] { SourceCleanup::RemoveUnusedFiles(params, pPrompts); });
}

void winMain::CreateContentsList()
{
    if (BookLocked()) {
        pPrompts.Beep();
        return;
    }
    BookLists::CreateContentsList(pContext);
}

void winMain::CreateAnchorsList()
{
    if (BookLocked()) {
        pPrompts.Beep();
        return;
    }
    BookLists::CreateAnchorsList(pContext);
}

void winMain::OpenFile()
{
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open Quillory book"), QString(), QStringLiteral("Quillory 5 Settings (*.zo5i)"));
    // An empty name means the dialog was cancelled.
    if (!file.isEmpty())
        HandleOpenFile(file, false);
}

// Runs in a fixed order: check the selection, bring the book in line with its files, save the
// changed editors, fetch the book again, prepare the destination, then start the worker. A step
// that fails ends the export before anything is built.
void winMain::ExportFolder(bool quiet)
{
    if (pFilesCont->ListIndex() < 0) {
        QApplication::beep();
        return;
    }
    if (CurrentBook() == nullptr || !HasBook()) {
        pPrompts.myAlert(QStringLiteral("There is a problem accessing the settings data."), true);
        return;
    }
    // The book built is the one its files hold now, never what was read before a pull or a
    // switch of branch.
    if (Building() || !pCore->BookAsOnDisk()
        || !BuildRunner::SaveDirtyEditors(BuildRunner::DirtySaves(pHost), pPrompts))
        return;
    // Fetched after the disk check and the saves, and tested again, so that the build gets the
    // book that is current now and not one held from before them.
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (book == nullptr || !HasBook())
        return;
    // Looked for now, not when the book opened: the folder may have been made since, or is made now.
    ExportFolders::PrepareDestination(*book);
    const std::shared_ptr<const LibraryStore> library = pHost.Library();
    // The parameters hold bare pointers. The shared pointers handed to StartBuild next to them are
    // what keeps the book and the library alive while the worker reads them.
    BuildBookParams params;
    params.book = book.get();
    params.model = &pContext;
    params.library = library.get();
    params.quiet = quiet;
    // Asked on the worker at the end: the book it holds lives until then.
    Database* db = book->DB();
    // The file's stamp and the database version are copied now, at the start, so the later call
    // compares the disk with the state the build began from. Without a database the version is -1
    // and is not looked at.
    params.changedOnDisk = [file = book->File(), stamp = book->FileAsRead, db,
                               version = db != nullptr ? db->DataVersion() : -1]() -> QString {
        QStringList what;
        if (FileStamp::Of(file) != stamp)
            what.append(QStringLiteral("its settings file"));
        if (db != nullptr && (db->FileReplaced() || db->DataVersion() != version))
            what.append(QStringLiteral("its index database"));
        // Empty when nothing has changed. With both changed it reads "its settings file and its
        // index database".
        return what.join(QStringLiteral(" and "));
    };
    if (!pBuild->StartBuild(params, { book, library }))
        QApplication::beep();
}

void winMain::SaveAllToRTF()
{
    if (Building()) {
        QApplication::beep();
        return;
    }
    // The export reads the links of the database file now on disk.
    pCore->CheckBookOnDisk();
    // Stays empty when the host has no library; the export is started all the same.
    RTFPlaceholderTable placeholders;
    if (const std::shared_ptr<const LibraryStore> library = pHost.Library())
        placeholders = PlaceholderTableOf(library->PlaceholderDict);
    pBuild->StartSaveAllToRTF(pContext, placeholders);
}

void winMain::UpdateFontsForAllPages(const FolderRefPtr& root)
{
    // The parameters are gathered on this thread and moved into the job, which therefore touches
    // no local of this function.
    BookFontUpdate::Params params = BookFontUpdate::ParamsFor(pContext, root);
    const bool started = pBuild->StartJob(QStringLiteral("BookFontUpdate"),
        [params = std::move(params)](UserPrompts& prompts, Progress& progress, const std::atomic_bool& cancel) mutable {
            // Prompts, progress and the cancel flag are known only when the job runs, so they are
            // filled into the lambda's own copy of the parameters. That is why the lambda is
            // mutable.
            params.prompts = &prompts;
            params.progress = &progress;
            params.cancel = &cancel;
            BookFontUpdate::UpdateFontsForAllPages(params);
        });
    if (!started)
        QApplication::beep();
}

bool winMain::Building() const { return pBuild->Running(); }

// Called at both ends of a job. The start saves the list state, the focus and the enabled state of
// the controls, and the end restores them, so the two calls must come in pairs.
void winMain::SetBuilding(bool building)
{
    pProgress->SetStoppable(building);
    // Every window that writes the book holds off while the build reads it.
    for (PageEditorWindow* editor : pHost.OpenEditors())
        editor->ShowBookLocked(building);
    if (building) {
        if (pContext.saveListState)
            pContext.saveListState();
        // The build reads the book, its tree and its node cache as they stand.
        pEnabledBeforeBuild.clear();
        // Noted before the loop below, because Qt takes the focus away from a widget that is
        // disabled. If the window is not active, changeEvent has already stored the holder.
        if (QWidget* holder = focusWidget(); holder != nullptr && isActiveWindow())
            pKeysHolder = holder;
        for (QWidget* control : std::initializer_list<QWidget*> {
                 pFilesCont, pPageCont, pNewBtn, pOpenBtn, pCloseBtn, pExportBtn, pSettingsBtn }) {
            // The state is stored for each control and not simply set to true later: an Export
            // button that was off before the build is off again after it.
            pEnabledBeforeBuild.emplace_back(control, control->isEnabled());
            control->setEnabled(false);
        }
        return;
    }
    // The exchange empties the member at once, while the loop goes on over the old entries.
    for (const auto& [control, enabled] : std::exchange(pEnabledBeforeBuild, {}))
        control->setEnabled(enabled);
    // Comes after the controls are enabled again, because GiveKeysBack passes over a disabled
    // widget.
    GiveKeysBack();
    if (pContext.restoreListState)
        pContext.restoreListState();
}

void winMain::ShowProgress(const QString& step, qint64 done, qint64 total, const QString& message)
{
    pProgress->ShowProgress(step, done, total, message);
}

void winMain::EnableMenuItems(MenuState& state)
{
    // During a build the runner alone decides which items are on; the usual rules are not
    // consulted.
    if (Building()) {
        BuildRunner::EnableMenuItemsWhileRunning(state);
        return;
    }
    // The rules are told whether the books list has the keyboard, since the same commands can
    // concern a book or a page.
    PageTreeRules::MenuInputs in = pCore->MenuInputs(focusWidget() == pFilesCont->list());
    in.findRequestHeld = pHost.HoldsFindRequest();
    // The rules hold for the application's items as well as this window's.
    for (const auto& [name, enabled] : PageTreeRules::MenuStates(in))
        state.Enable(name, enabled);
}

// True keeps the window open. The checks go from cheap to final: a quit already under way, a
// window that refuses, the user, the editors, a running build, and last the closing of the book,
// which runs only when the others have agreed.
bool winMain::CancelClose()
{
    if (pHost.HasQuitInited())
        return false;
    if (pHost.QuitRefusedByAWindow())
        return true;
    // The question is left out when the whole application is quitting or when the user has already
    // said yes to a close that had to wait for a build.
    if (!pHost.IsQuitting() && !pQuitConfirmed
        && !pPrompts.MyConfirmExplained(QStringLiteral("Quit?"),
            QStringLiteral("Closing the project window quits Quillory. Would you like to quit now?"), false))
        return true;
    // With a build running the editors are not asked yet. They are asked when the window closes a
    // second time, after the build has ended.
    if (!Building() && !pHost.EditorsAgreeToQuit())
        return true;
    if (Building()) {
        // The build stops first; the window closes once it has ended, without asking again.
        pQuitConfirmed = true;
        // close() comes back through CancelClose with the confirmation still set. It is cleared
        // afterwards, so that if an editor refuses this time, a later close asks the user again.
        pBuild->QuitWhenDone([this] {
            close();
            pQuitConfirmed = false;
        });
        return true;
    }
    // Only File > Quit keeps the book for the next start; it has closed the book before this.
    if (!CloseSrcFolder(false)) {
        // The editors had agreed to quit, but the book did not close, so they are told to hold on
        // to their changes and the window stays.
        pHost.EditorsKeepChanges();
        return true;
    }
    pCore->SetQuitInited();
    return false;
}

void winMain::closeEvent(QCloseEvent* event)
{
    if (CancelClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The host forgets the window before the delayed quit. That call captures the host and not
    // this window, which may be deleted by the time it runs.
    pHost.SetMainWin(nullptr);
    // The application's quit runs once this window has gone.
    QTimer::singleShot(0, qApp, [host = &pHost] { host->QuitApplication(); });
}

void winMain::changeEvent(QEvent* event)
{
    WinCheckWin::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        // A control turned off while another window has the keys hands its focus on along the
        // chain (the tree's to the New buttons): the one that held them is kept.
        if (QWidget* holder = focusWidget(); holder != nullptr && !Building())
            pKeysHolder = holder;
        return;
    }
    // Handles a build that ended while another window was active: GiveKeysBack did nothing then,
    // and the holder was left in place for this moment.
    GiveKeysBack();
    if (pId != 0)
        pHost.WindowActivated(pId);
    // Not inside the activation: what it tells is a window of its own.
    QTimer::singleShot(0, this, [this] { pCore->CheckBookOnDisk(); });
}

void winMain::EditorActivated(PageEditorWindow* /*editor*/)
{
    // Editing is what lets HandleDragRow carry a page link; without it a drag just collapses the
    // row. The disk check is put off until the event loop runs again, as in changeEvent.
    Editing = true;
    QTimer::singleShot(0, this, [this] { pCore->CheckBookOnDisk(); });
}

// Does nothing while the window is inactive or the holder is disabled, hidden or already focused.
// The holder is not cleared, so a call that came too early can be made up for by a later one.
void winMain::GiveKeysBack()
{
    QWidget* holder = pKeysHolder.data();
    if (holder == nullptr || !isActiveWindow() || focusWidget() == holder || !holder->isEnabled()
        || !holder->isVisible())
        return;
    holder->setFocus(Qt::ActiveWindowFocusReason);
}

// Works on a copy, as remove changes the string it is called on. "Quillory[*]" becomes "Quillory",
// so the placeholder does not show in the menu.
QString winMain::WindowMenuText() const { return QString(windowTitle()).remove(QStringLiteral("[*]")); }

// --- The page tree panel ---

bool winMain::HandleKeyDownInList(const QString& key)
{
    // The keys act on the selected row, so without one they are left alone, as are keys that come
    // with no text. The result is true just for the codes handled below.
    if (pCore->SelectedRow() < 0 || key.isEmpty())
        return false;
    const ushort code = key.at(0).unicode();
    // The modifier is read from the keyboard, as the key event may come without it.
    const bool command
        = (QGuiApplication::queryKeyboardModifiers() | QGuiApplication::keyboardModifiers()) & Qt::ControlModifier;
    switch (code) {
    case 13:
    case 3:
        // Goes through the button so that key and button agree: click() does nothing while the
        // button is disabled.
        pPageCont->EditBtn()->click();
        return true;
    case 28:
        pCore->CollapseKey(command);
        return true;
    case 29:
        pCore->ExpandKey(command);
        return true;
    default:
        return false;
    }
}

bool winMain::HandleDragRow(QMimeData& dragData, int row)
{
    // Until an editor has been activated a drag has no target for a link, so the row is closed,
    // the selection shown again and no data added.
    if (!Editing) {
        pPageList->SetExpanded(row, false);
        pPageCont->SyncSelection();
        return false;
    }
    if (FrontWindow() == nullptr)
        return false;
    // RowTag takes no row, while the title below is read from the row passed in. The link is right
    // as long as the two mean the same row.
    const FolderRefPtr node = pPageCont->RowTag();
    if (!node)
        return true;
    dragData.setData(QLatin1String(PageDragData::kLinkType),
        PageDragData::LinkData(node->id, pPageList->Cell(row, kMainNameColumn)));
    return true;
}

QPixmap winMain::DragPicture(int row)
{
    PageEditorWindow* front = FrontWindow();
    const FolderRefPtr node = pPageCont->RowTag();
    // An empty picture is the answer when there is no editor in front, no page or no width to draw
    // in.
    if (front == nullptr || !node || front->LinkFieldWidth() <= 0)
        return {};
    const QString text = QString::fromUtf8(PageDragData::LinkData(node->id, pPageList->Cell(row, kMainNameColumn)));
    const QFont font = FontFamilies::SmallSystem();
    const QFontMetrics metrics(font);
    QPixmap picture(front->LinkFieldWidth(), pPageCont->view()->verticalHeader()->defaultSectionSize());
    // A new pixmap holds undefined content until it is filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(font);
    // The y value given to drawText is the baseline, so it is the font's ascent. At 0 the letters
    // would lie above the picture and be cut off.
    painter.drawText(2, metrics.ascent(), text);
    return picture;
}

bool winMain::BuildContextualMenu(HCMenu& menu)
{
    // The core decides the captions and their state. A chosen item comes back as its caption
    // through HandleContextualMenuAction, so the captions must match what the core expects there.
    for (const auto& [caption, enabled] : pCore->ContextualMenu()) {
        auto item = std::make_shared<ConItem>(caption);
        item->Enabled = enabled;
        menu.Items.push_back(item);
    }
    return true;
}

// --- The view of the core ---

int winMain::BookCount() const { return pFilesCont->RowCount(); }
int winMain::SelectedBook() const { return pFilesCont->ListIndex(); }
void winMain::SelectBook(int row) { pFilesCont->SetListIndex(row); }
std::shared_ptr<BookSettings> winMain::BookAt(int row) const { return pFilesCont->RowTag(row); }
// The pointer comes by value and is moved on, which hands over the caller's share without another
// count.
void winMain::SetBookAt(int row, std::shared_ptr<BookSettings> book) { pFilesCont->SetRowTag(row, std::move(book)); }
QString winMain::BookFileAt(int row) const { return pFilesCont->RowFile(row); }

void winMain::AddBook(const QString& text, std::shared_ptr<BookSettings> book, const QString& file)
{
    pFilesCont->AddRow(text, std::move(book), file);
}

void winMain::RemoveBook(int row) { pFilesCont->RemoveRow(row); }
void winMain::SetBookText(int row, const QString& text) { pFilesCont->SetRowText(row, text); }
void winMain::ShowSelection() { pPageCont->SyncSelection(); }

void winMain::ShowExpandArrow(bool enabled, bool allOpen)
{
    pPageCont->ExpandBtn()->setEnabled(enabled);
    pPageCont->LockAndSet(allOpen);
}

bool winMain::ExpandArrowOpen() const { return pPageCont->ExpandBtnOpen(); }
void winMain::TurnExpandArrow(bool open) { pPageCont->ExpandBtn()->setChecked(open); }
void winMain::ShowItemInfo(const QString& text) { pInfo->setText(text); }
void winMain::FocusPageTree() { pPageCont->view()->setFocus(); }

void winMain::EnableButton(Button button, bool enabled)
{
    // There is no default case: a value added to Button needs a case of its own here, or the call
    // has no effect.
    switch (button) {
    case Button::Close:
        // Settings goes with the selected book, as Close does.
        pCloseBtn->setEnabled(enabled);
        pSettingsBtn->setEnabled(enabled);
        break;
    case Button::Export:
        pExportBtn->setEnabled(enabled);
        break;
    case Button::NewChapter:
        pPageCont->EnableNewChapterBtn(enabled);
        break;
    case Button::NewPage:
        pPageCont->EnableNewPageBtn(enabled);
        break;
    case Button::Edit:
        pPageCont->EnableEditBtn(enabled);
        break;
    case Button::Delete:
        pPageCont->EnableDeleteBtn(enabled);
        break;
    case Button::Rename:
        pPageCont->EnableRenameBtn(enabled);
        break;
    }
}

void winMain::ShowTitle(const QString& title)
{
    // The mark of unsaved changes shows where the placeholder stands.
    setWindowTitle(title + QStringLiteral("[*]"));
    // The entry is taken out and added again so that the window menu picks up the title just set.
    // Before registration pId is 0 and there is no entry to renew.
    if (pId != 0) {
        pHost.RemoveFromWindowMenu(pId);
        pHost.AddToWindowMenu(pId);
    }
}

void winMain::ShowBookFile(const QString& file) { setWindowFilePath(file); }
void winMain::ShowModified(bool modified) { setWindowModified(modified); }

void winMain::BringToFront()
{
    // Shows and raises the window without activating it, unlike ShowEditor, which also asks for
    // the keyboard.
    show();
    raise();
}

void winMain::ShowEditor(PageEditorWindow* editor)
{
    // A null editor and one without a widget are both passed over quietly.
    QWidget* widget = editor != nullptr ? editor->EditorWidget() : nullptr;
    if (widget == nullptr)
        return;
    widget->show();
    widget->raise();
    widget->activateWindow();
}

// Handles all waiting events, user input included, unlike the event handling in RunBusy. A caller
// must expect that other actions of this window may run before it returns.
void winMain::Paint() { QCoreApplication::processEvents(); }

// Outside a quit this does nothing, and the build goes on. In a quit the whole Quit command is
// sent again after the build, so its checks run afresh and no longer find a job running.
void winMain::CloseWhileBuilding()
{
    // A quit stops the build and comes back once it has ended.
    if (pHost.IsQuitting())
        pBuild->QuitWhenDone([this] { pHost.RouteCommand(this, MenuCommands::kFileQuit, -1); });
}

// A cut is held on the clipboard as the page's id. RemoveUnusedFiles reads it back to keep the
// files of an item that has been cut but not yet pasted.
void winMain::PutCut(qint32 id) { PageDragData::PutCutOnClipboard(id); }
std::optional<qint32> winMain::CutOnClipboard() const { return PageDragData::CutOnClipboard(); }
