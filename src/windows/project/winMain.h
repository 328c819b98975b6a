#pragma once

// The project window: the list of open help books above the selected book's page tree, the main
// buttons, and a status strip. It owns the model context of the open book. Closing it quits the
// application.

#include "foundation/Progress.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "ui/AppHost.h"
#include "ui/CommandRouter.h"
#include "ui/ProjectHost.h"
#include "ui/WinCheckWin.h"
#include "windows/project/ProjectCore.h"

#include <QList>
#include <QPixmap>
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
class ReportsHost;
class ShowHelpBtn;
class StyleDef;
class TranslationHost;
class WindowMenuBar;

class winMain final : public WinCheckWin,
                      public CommandTarget,
                      public RegisteredWindow,
                      public Progress,
                      public ProjectView,
                      public ProjectHost {
    Q_OBJECT
public:
    winMain(AppHost& host, UserPrompts& prompts, QWidget* parent = nullptr);
    ~winMain() override;

    // The window's logic: books, the page tree and its commands.
    ProjectCore& Core() { return *pCore; }

    void HandleOpenFile(const QString& file, bool reload) { pCore->HandleOpenFile(file, reload); }
    bool HandleFilesListChange() { return pCore->HandleFilesListChange(); }
    // Closes the selected book; with keepLastFile the next start reopens it. False when an
    // editor stayed open or a build runs.
    bool CloseSrcFolder(bool keepLastFile) { return pCore->CloseSrcFolder(keepLastFile); }
    // Asks for a settings file and opens it.
    void OpenFile();
    // Saves the unsaved page editors, then builds the selected book for its target on a worker
    // thread; returns once the build has started. quiet skips the build's closing messages.
    void ExportFolder(bool quiet);
    // Writes the whole book into one RTF file on a worker thread.
    void SaveAllToRTF();
    // Where build reports and the batch page check's report go; until set they are messages.
    void SetReports(ReportsHost* reports);

    // Book-wide commands: the imports from another book, the check of every page, the clean-up
    // of unused page files and the two lists of the tree.
    void ImportXMLFolder();
    void ImportXMLPage();
    void PerformBatchFileCheck();
    void RemoveUnusedFiles();
    void CreateContentsList();
    void CreateAnchorsList();

    // File > Translation: writes the book's translation file, or applies a folder of language
    // files to its built output, each on a worker thread.
    void SaveTranslationFile();
    void InitiateTranslations();
    void ApplyTranslations(const QString& folder);
    // Where the Apply Translation dialog comes from; unset, applying only beeps.
    void SetTranslationHost(TranslationHost* host) { pTranslation = host; }
    // Whether a build or an export runs; the commands that change the book are off meanwhile.
    bool Building() const override;
    BuildRunner& Builder() const { return *pBuild; }
    ProgressDisplay* progressDisplay() const { return pProgress; }

    std::shared_ptr<BookSettings> CurrentBook() const { return pCore->CurrentBook(); }
    // The quick style applied last in any page editor; Reapply Last QuickStyle applies it again.
    std::shared_ptr<StyleDef> LastStyle;
    bool HasBook() const { return pCore->HasBook(); }

    FilesListContainer* filesCont() const { return pFilesCont; }
    PageListContainer* PageCont() const { return pPageCont; }
    ObjectDragger* dragger() const { return pDragger; }
    HierList* PageList() const { return pPageList.get(); }
    ModelContext& Context() { return pContext; }
    WindowId Id() const { return pId; }

    FolderRefPtr BookRef() const { return pCore->BookRef(); }
    FolderRefPtr GetRefFromID(qint32 id) const { return pCore->GetRefFromID(id); }
    bool DirtyFile() const { return pCore->DirtyFile(); }
    void SetDirtyFile(bool value) { pCore->SetDirtyFile(value); }
    bool SaveFolder() { return pCore->SaveFolder(); }
    void SaveAll() override { pCore->SaveAll(); }
    void HandlewinSettingsSave(const std::shared_ptr<BookSettings>& book, bool flag)
    {
        pCore->HandlewinSettingsSave(book, flag);
    }
    void ExpandAll(bool value) { pCore->ExpandAll(value); }
    void FindInList(const FolderRefPtr& node, bool flag) { pCore->FindInList(node, flag); }
    bool HandleContextualMenuAction(const QString& caption) { return pCore->HandleContextualMenuAction(caption); }
    void ShowHTMLPreviewOfListSelection(int row) { pCore->ShowHTMLPreviewOfListSelection(row); }
    // The application's preview, which the tree's preview commands use.
    void SetPreviewHost(PagePreviewHost* preview) { pCore->SetPreviewHost(preview); }
    // Fills a dragged row's page link; false refuses the drag.
    bool HandleDragRow(QMimeData& data, int row);
    // What the drag of a row shows: its page link as text, as wide as the front editor's link
    // field it is meant for and one row high; none without a front editor.
    QPixmap DragPicture(int row);

    // --- Page editors ---

    // The editor open on the page (ids compared), else a new one; null without a window.
    PageEditorWindow* EditText(const FolderRefPtr& node) { return pHost.OpenPage(node, CurrentBook()); }
    PageEditorWindow* GetOpenTextWin(qint32 id) const { return pCore->GetOpenTextWin(id); }
    QList<PageEditorWindow*> OpenEditors() const { return pHost.OpenEditors(); }
    // Where a new editor goes, one step from the editor opened before it; none for the first one.
    std::optional<QPoint> EditWinLoc(PageEditorWindow* editor);
    // The editor activated last; null from its closing until another editor is activated.
    PageEditorWindow* FrontWindow() const { return pHost.FrontEditor(); }
    // The frontmost open editor; null when none is open.
    PageEditorWindow* GetTopTextWin() const;
    // Set by a page editor as it opens or comes to the front.
    bool Editing = false;

    // ProjectHost
    std::optional<QPoint> EditorOpened(PageEditorWindow* editor) override { return EditWinLoc(editor); }
    void EditorActivated(PageEditorWindow* editor) override;
    void FindInList(const FolderRefPtr& node) override { pCore->FindInList(node, false); }
    void TreeChanged() override { pCore->SetDirtyFile(true); }
    void PageSaved() override { pCore->PageSaved(); }
    void PageAddedToBook() override { pCore->PageAddedToBook(); }
    bool HasBookRoot() const override { return pCore->BookRef() != nullptr; }
    bool SaveTree() override { return pCore->SaveFolder(); }
    bool BookLocked() const override { return pCore->TreeLocked(); }

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;
    // The progress display shows a long job's step and how far it has come; the empty step hides it.
    void ShowProgress(const QString& step, qint64 done, qint64 total, const QString& message) override;

    QWidget* Widget() override { return this; }
    QString WindowMenuText() const override;

    // ProjectView
    int BookCount() const override;
    int SelectedBook() const override;
    void SelectBook(int row) override;
    std::shared_ptr<BookSettings> BookAt(int row) const override;
    void SetBookAt(int row, std::shared_ptr<BookSettings> book) override;
    QString BookFileAt(int row) const override;
    void AddBook(const QString& text, std::shared_ptr<BookSettings> book, const QString& file) override;
    void RemoveBook(int row) override;
    void SetBookText(int row, const QString& text) override;
    void ShowSelection() override;
    void ShowExpandArrow(bool enabled, bool allOpen) override;
    bool ExpandArrowOpen() const override;
    void TurnExpandArrow(bool open) override;
    void ShowItemInfo(const QString& text) override;
    void FocusPageTree() override;
    void EnableButton(Button button, bool enabled) override;
    void ShowTitle(const QString& title) override;
    void ShowBookFile(const QString& file) override;
    void ShowModified(bool modified) override;
    void BringToFront() override;
    void ShowEditor(PageEditorWindow* editor) override;
    void Paint() override;
    // On the window's job runner, as a build runs: the book's commands are off meanwhile.
    void UpdateFontsForAllPages(const FolderRefPtr& root) override;
    void CloseWhileBuilding() override;
    void PutCut(qint32 id) override;
    std::optional<qint32> CutOnClipboard() const override;

protected:
    void Open() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control kept in pKeysHolder takes the keys again, when the window has them.
    void GiveKeysBack();
    void BuildControls();
    // Binds the splitter once it opens, with the books list as high as it was left.
    void DraggerOpen();
    // Places the books list, the splitter and the page tree for the window's size.
    void PlacePanes();
    void BindMenuHandlers();
    // Edit > Copy Info plist Values: the book's two Info.plist entries, then a word that they
    // are on the clipboard; a beep for a book that has none to give.
    void CopyInfoplistKeys();
    // Edit > Copy: the selected row's page link.
    void CopySelectedRow();
    void ConnectControls();
    void ConnectPageCont();
    bool CancelClose();
    void SetBuilding(bool building);
    bool HandleKeyDownInList(const QString& key);
    // The other book's settings file for an import; empty when cancelled.
    QString ChooseImportSettingsFile();
    // Runs a long book command, letting the window paint but taking no input meanwhile.
    void RunBusy(const std::function<void()>& job);
    bool BuildContextualMenu(HCMenu& menu);

    AppHost& pHost;
    UserPrompts& pPrompts;
    ReportsHost* pReports = nullptr;
    ModelContext pContext;
    // The selected book's page tree; shown once the page side of the window exists.
    std::unique_ptr<HierList> pPageList;
    std::unique_ptr<ProjectCore> pCore;
    // After the context, tree and core a job reads, so that it goes first: a running job is
    // stopped and waited for when the window goes.
    std::unique_ptr<BuildRunner> pBuild;
    TranslationHost* pTranslation = nullptr;
    // What was enabled before a job turned it off.
    std::vector<std::pair<QWidget*, bool>> pEnabledBeforeBuild;
    // The control that had the keys when the window last gave them up, or when a job turned the
    // controls off: it takes them again once it can, rather than the next control along.
    QPointer<QWidget> pKeysHolder;
    // The user agreed to quit while a build ran; the quit goes on once it has ended.
    bool pQuitConfirmed = false;
    MenuHandlerTable pHandlers;
    WindowId pId = 0;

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
