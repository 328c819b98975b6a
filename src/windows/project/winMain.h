#pragma once

// The project window: the list of open help books above the selected book's page tree, the main
// buttons, and a status strip. It owns the model context of the open book. Closing it quits the
// application.

#include "foundation/Progress.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "ui/AppHost.h"
#include "ui/CommandRouter.h"
#include "ui/WinCheckWin.h"

#include <QList>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AppHost;
class BookSettings;
class BuildRunner;
class FilesListContainer;
class HCMenu;
class HierList;
class PageEditorWindow;
class ObjectDragger;
class PageListContainer;
class ProgressDisplay;
class QLabel;
class QMimeData;
class QProgressBar;
class QPushButton;
class ShowHelpBtn;
class StyleDef;
class WindowMenuBar;

class winMain final : public WinCheckWin, public CommandTarget, public RegisteredWindow, public Progress {
    Q_OBJECT
public:
    winMain(AppHost& host, UserPrompts& prompts, QWidget* parent = nullptr);
    ~winMain() override;

    // Opens a book settings file, or selects it when it is listed already; with reload the
    // listed book's settings are replaced and the book is selected again.
    void HandleOpenFile(const QString& file, bool reload);
    // Loads the book of the selected row; false when the selection must go back.
    bool HandleFilesListChange();
    // Closes the selected book; with keepLastFile the next start reopens it. False when an
    // editor stayed open.
    bool CloseSrcFolder(bool keepLastFile);
    // Asks for a settings file and opens it.
    void OpenFile();
    // Saves the unsaved page editors, then builds the selected book for its target on a worker
    // thread; returns once the build has started. quiet skips the build's closing messages.
    void ExportFolder(bool quiet);
    // Writes the whole book into one RTF file on a worker thread.
    void SaveAllToRTF();
    // Whether a build or an export runs; the commands that change the book are off meanwhile.
    bool Building() const;
    BuildRunner& Builder() const { return *pBuild; }
    ProgressDisplay* progressDisplay() const { return pProgress; }

    std::shared_ptr<BookSettings> CurrentBook() const;
    // The quick style applied last in any page editor; Reapply Last QuickStyle applies it again.
    std::shared_ptr<StyleDef> LastStyle;
    bool HasBook() const;
    QString SelectedFileListing() const;
    // A book's row text: the settings file's name, then its source folder or that it is missing.
    static QString BookFileListing(const BookSettings& book);

    FilesListContainer* filesCont() const { return pFilesCont; }
    PageListContainer* PageCont() const { return pPageCont; }
    ObjectDragger* dragger() const { return pDragger; }
    HierList* PageList() const { return pPageList.get(); }
    ModelContext& Context() { return pContext; }
    WindowId Id() const { return pId; }

    // --- The open book's tree ---

    // Opens the book's index database, repairs its index page and loads its tree.
    bool OpenSourceFolderFiles(BookSettings* book);
    // The root of the tree shown (the index page); null without a book.
    FolderRefPtr BookRef() const;
    // The root and every chapter, read afresh from the database, depth first.
    QList<FolderRefPtr> ChapterRefs();
    FolderRefPtr GetRefFromID(qint32 id) const;
    // Marking the book changed saves its tree at once; a saved tree stamps the book's last update.
    bool DirtyFile() const { return pDirtyFile; }
    void SetDirtyFile(bool value);
    // Saves the tree shown; answers whether it was written.
    bool SaveFolder();
    // Saves every page editor with unsaved changes, then the tree.
    void SaveAll();

    // --- Settings files ---

    // Writes a copy of the selected book's settings under a chosen name and loads its tree.
    void HandleSaveSettingsAs();
    // After the settings window saved a book: closes the shown book when its source folder
    // changed, makes missing folders and opens the book's database. The flag has no effect.
    void HandlewinSettingsSave(const std::shared_ptr<BookSettings>& book, bool flag);

    // --- Commands on the tree ---

    void MakeNewPage();
    void MakeNewChapter();
    void RenameItem();
    void DeletePage(int row);
    void HandleCut(const FolderRefPtr& node);
    void HandlePaste();
    void ConvertSelected(bool toChapter);
    void ExpandAll(bool value);
    void ClearAllChecks();
    // Selects a node's row, expanding the chapters above it; the flag has no effect.
    void FindInList(const FolderRefPtr& node, bool flag);
    void CheckExpandBtn();
    QString AskPageName(const QString& kind);
    void ShowItemInfo();
    void HandlePageListChange(int row);
    // The contextual menu of the tree and its commands, by caption (case ignored).
    bool BuildContextualMenu(HCMenu& menu);
    bool HandleContextualMenuAction(const QString& caption);
    bool HandleKeyDownInList(const QString& key);
    bool HandleCellClicked(int row, int column, bool value);
    // Fills a dragged row's page link; false refuses the drag.
    bool HandleDragRow(QMimeData& data, int row);
    void HandleTextBtnAction(const QString& caption);

    // --- Page editors ---

    // Makes a page editor for a node; until the page editor exists, none is made.
    using EditorFactory
        = std::function<PageEditorWindow*(const FolderRefPtr& node, std::shared_ptr<BookSettings> book)>;
    void SetEditorFactory(EditorFactory factory) { pEditorFactory = std::move(factory); }
    // The editor open on the page (ids compared), else a new one; null without a window.
    PageEditorWindow* EditText(const FolderRefPtr& node);
    PageEditorWindow* EditText(qint32 id);
    PageEditorWindow* GetOpenTextWin(qint32 id) const;
    PageEditorWindow* GetTopTextWin() const;
    QList<PageEditorWindow*> OpenEditors() const;
    // Where a new editor goes; none for the first one.
    std::optional<QPoint> EditWinLoc(PageEditorWindow* editor);
    PageEditorWindow* FrontWindow() const;
    void SetFrontWindow(PageEditorWindow* editor);
    void ClearTextWinRef(PageEditorWindow* editor);
    bool CheckForOpenTextWins();
    // Set by a page editor as it opens or comes to the front.
    bool Editing = false;

    // The selected book's source folder; empty when none.
    QString SourceFolder;
    bool QuitInited = false;
    bool FolderClosing = false;
    bool Ignore = false;

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;
    // The progress display shows a long job's step and how far it has come; the empty step hides it.
    void ShowProgress(const QString& step, qint64 done, qint64 total, const QString& message) override;

    QWidget* Widget() override { return this; }
    QString WindowMenuText() const override;

protected:
    void Open() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Prompts;

    void BuildControls();
    // Binds the splitter once it opens, with the books list as high as it was left.
    void DraggerOpen();
    // Places the books list, the splitter and the page tree for the window's size.
    void PlacePanes();
    void BindMenuHandlers();
    void ConnectControls();
    bool CancelClose();
    void CloseCurrentBook();
    void ShowProxyIcon(const QString& file);
    void SetTitle(const QString& title);
    void HandleListChange(int previousRow);
    void SetBookButtons(bool enabled);
    // The saves of the page editors with unsaved changes, front window first.
    std::vector<std::function<bool()>> DirtyEditorSaves() const;
    void SetBuilding(bool building);
    void ConnectPageCont();
    void OpenSelectedPage();
    bool CloseEditorsOf(const QList<FolderRefPtr>& nodes);
    void ReloadTree();
    void AppendUndo(const FolderRefPtr& node, const QString& type);
    FolderRefPtr MakeRefForNewItem(const QString& name, const FolderRefPtr& parent, bool isChapter);
    PageEditorWindow* NewTextWin(const FolderRefPtr& node, bool save);
    // Shows a new page or chapter: its parent's count, the item's info and its editor.
    void ShowNewItem(const FolderRefPtr& parent, PageEditorWindow* editor);
    void ShowEditor(PageEditorWindow* editor);
    void ExpandRowsFrom(int first);
    void CollapseRowsDownTo(int last);
    // While held, rows opened or closed leave the arrow alone; the last release checks it once
    // when a row moved meanwhile, or when any release asked for it.
    void RowExpansionChanged();
    void HoldArrowCheck();
    void ReleaseArrowCheck(bool check);
    // Lets the window paint during a long walk, a few times a second.
    void YieldNow();
    bool TreeLocked() const;

    struct EditorEntry {
        QPointer<QWidget> widget;
        PageEditorWindow* editor = nullptr;
    };
    struct UndoEntry {
        FolderRefPtr node;
        QString type;
    };

    AppHost& pHost;
    std::unique_ptr<Prompts> pPrompts;
    ModelContext pContext;
    // The selected book's page tree; shown once the page side of the window exists.
    std::unique_ptr<HierList> pPageList;
    // After the context and tree a job reads, so that it goes first: a running job is stopped and
    // waited for when the window goes.
    std::unique_ptr<BuildRunner> pBuild;
    // What was enabled before a job turned it off.
    std::vector<std::pair<QWidget*, bool>> pEnabledBeforeBuild;
    // The user agreed to quit while a build ran; the quit goes on once it has ended.
    bool pQuitConfirmed = false;
    MenuHandlerTable pHandlers;
    WindowId pId = 0;
    QString CurrentSource;
    qint32 indexID = 0;
    QString DataFile;
    bool InvalidIndexWarned = false;
    bool pDirtyFile = false;
    bool pWalking = false;
    int pArrowCheckHolds = 0;
    bool pArrowCheckDue = false;
    qint64 pLastYield = 0;
    QList<UndoEntry> Undos;
    QList<EditorEntry> EditWins;
    QList<QPointer<QWidget>> pFrontWindow;
    EditorFactory pEditorFactory;

    FilesListContainer* pFilesCont = nullptr;
    PageListContainer* pPageCont = nullptr;
    QPushButton* pNewBtn = nullptr;
    QPushButton* pOpenBtn = nullptr;
    QPushButton* pCloseBtn = nullptr;
    QPushButton* pExportBtn = nullptr;
    QPushButton* pSettingsBtn = nullptr;
    ShowHelpBtn* pHelpBtn = nullptr;
    ObjectDragger* pDragger = nullptr;
    QWidget* pInfoBox = nullptr;
    QLabel* pInfo = nullptr;
    ProgressDisplay* pProgress = nullptr;
    WindowMenuBar* pMenuBar = nullptr;
};
