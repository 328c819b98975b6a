#pragma once

// The project window's logic without a display: opening, switching and closing books, the
// commands on the page tree, the tree's unsaved state, and which commands are on. It works on
// the window's model context and page list, asks through the user prompts, and shows what
// changed through a small view that the window implements.

#include "foundation/UserPrompts.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "windows/project/PageTreeRules.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>

class BookSettingsOpener;
class OpenBookMark;
class BooksHost;
class EditorsHost;
class HierList;
class LibrariesHost;
class PageEditorWindow;
class PagePreviewHost;
struct ModelContext;

// What the core shows and reads of the window.
class ProjectView {
public:
    enum class Button { Close, Export, NewChapter, NewPage, Edit, Delete, Rename };

    virtual ~ProjectView() = default;

    // The books list: one row per open book. Selecting a row tells the core of the change as a
    // click does, before it returns.
    virtual int BookCount() const = 0;
    virtual int SelectedBook() const = 0;
    virtual void SelectBook(int row) = 0;
    virtual std::shared_ptr<BookSettings> BookAt(int row) const = 0;
    virtual void SetBookAt(int row, std::shared_ptr<BookSettings> book) = 0;
    virtual QString BookFileAt(int row) const = 0;
    virtual void AddBook(const QString& text, std::shared_ptr<BookSettings> book, const QString& file) = 0;
    virtual void RemoveBook(int row) = 0;
    virtual void SetBookText(int row, const QString& text) = 0;

    // The page tree shows the page list's rows; these show what the list does not hold.
    virtual void ShowSelection() = 0;
    virtual void ShowExpandArrow(bool enabled, bool allOpen) = 0;
    virtual bool ExpandArrowOpen() const = 0;
    // Turns the arrow as a click does, which opens or closes every row.
    virtual void TurnExpandArrow(bool open) = 0;
    virtual void ShowItemInfo(const QString& text) = 0;
    virtual void FocusPageTree() = 0;
    virtual void EnableButton(Button button, bool enabled) = 0;

    // The window.
    virtual void ShowTitle(const QString& title) = 0;
    virtual void ShowBookFile(const QString& file) = 0;
    virtual void ShowModified(bool modified) = 0;
    virtual void BringToFront() = 0;
    virtual void ShowEditor(PageEditorWindow* editor) = 0;
    // Lets the window paint during a long walk; the core may be gone when it returns.
    virtual void Paint() = 0;
    // A build or an export runs.
    virtual bool Building() const = 0;
    // Gives every page below root the application's base font, then tells the pages that failed.
    virtual void UpdateFontsForAllPages(const FolderRefPtr& root) = 0;
    // A book was to close while a build runs; it stays open.
    virtual void CloseWhileBuilding() = 0;

    // The clipboard's cut tree item.
    virtual void PutCut(qint32 id) = 0;
    virtual std::optional<qint32> CutOnClipboard() const = 0;
};

class ProjectCore final {
public:
    ProjectCore(ModelContext& context, HierList& list, UserPrompts& prompts, ProjectView& view, EditorsHost& editors,
        BooksHost& books, LibrariesHost& libraries);
    ~ProjectCore();
    ProjectCore(const ProjectCore&) = delete;
    ProjectCore& operator=(const ProjectCore&) = delete;

    // A book's row text: the settings file's name, then its source folder or that it is missing.
    static QString BookFileListing(const BookSettings& book);

    // --- Books ---

    // Opens a book settings file, or selects it when it is listed already; with reload the
    // listed book's settings are replaced and the book is selected again.
    void HandleOpenFile(const QString& file, bool reload);
    // The books list's selection moved away from the row.
    void HandleListChange(int previousRow);
    // Loads the book of the selected row; false when the selection must go back.
    bool HandleFilesListChange();
    // Closes the selected book; with keepLastFile the next start reopens it. False when an
    // editor stayed open or a build runs.
    bool CloseSrcFolder(bool keepLastFile);
    // Asks whether to change the settings of a book whose source folder, or whose destination
    // folder where its target needs one, is missing: 1 when the user chose to, -1 when not, 0
    // when nothing was missing or all of it was said since the last book loaded.
    qint32 CheckFolderLocations(const BookSettings& book);
    // Where a folder was looked for, as a sentence for the folder question.
    static QString FolderLookedFor(const BookSettings& book, BookSettings::Folder folder);
    // Close as the window's button and menu item ask it.
    void CloseSelectedBook();
    // Opens the book's index database, repairs its index page and loads its tree.
    bool OpenSourceFolderFiles(BookSettings* book);
    // Writes a copy of the selected book's settings under a chosen name and loads its tree.
    void HandleSaveSettingsAs();
    // After the settings window saved a book: closes the shown book when its source folder
    // changed, makes missing folders and opens the book's database. The flag has no effect.
    void HandlewinSettingsSave(const std::shared_ptr<BookSettings>& book, bool flag);
    // The selected book's settings, at the settings page given.
    void EditSettings(int page);
    // File > New Help Book: asks where the settings file goes and opens the settings window on it.
    void MakeNewSettingsBook();
    // Where the settings window opens; without one the settings commands do nothing.
    void SetSettingsOpener(BookSettingsOpener* opener) { pSettings = opener; }
    // Asks before the settings window shows, then closes every editor.
    bool CheckForOpenTextWins();

    std::shared_ptr<BookSettings> CurrentBook() const;
    bool HasBook() const;
    FolderRefPtr BookRef() const;
    FolderRefPtr GetRefFromID(qint32 id) const;
    // After the tree was read again: each open editor takes its page's new node.
    void GiveEditorsTheirNodes();
    // The window quits: nothing opens a book any more.
    void SetQuitInited() { QuitInited = true; }

    // --- The tree's unsaved state ---

    // Marking the book changed saves its tree at once; a saved tree stamps the book's last update.
    bool DirtyFile() const { return pDirtyFile; }
    void SetDirtyFile(bool value);
    // Saves the tree shown; answers whether it was written.
    // Without askAboutConflicts, rows that another program changed as well stay unsaved unasked.
    bool SaveFolder(bool askAboutConflicts = true);
    // A page editor saved its page: the book is marked changed and its tree saved, asking
    // nothing about rows of other pages.
    void PageSaved();
    // As PageSaved, then the tree is read again to show the page whose row the save added.
    void PageAddedToBook();
    // Saves every page editor with unsaved changes, then the tree; nothing while a build runs.
    void SaveAll();

    // --- The book on disk ---

    // The window came to the front: an index database that another program replaced is read again.
    void CheckBookOnDisk();
    // Brings the tree up to date with another program's change of the index database before a
    // command starts from it: the rows changed here go in too, and a row changed both here and
    // there is asked about. False when the tree still shows the database as it was.
    bool TakeInChangesElsewhere();
    // Before a build: when another program changed the book's settings file or index database
    // since it was read, asks, then reads the book again as its files now hold it. False when
    // nothing may be built: the writer declined, or the book could not be read again.
    bool BookAsOnDisk();

    // --- Commands on the tree ---

    void MakeNewPage();
    void MakeNewChapter();
    void RenameItem();
    // The node's new name in the tree and in its editor's title; the book is marked changed, and
    // its tree saved when saveTree.
    void ShowRenamed(const FolderRef& node, bool saveTree);
    void DeletePage(int row);
    // Delete from a button or the contextual menu, which refuses the index page.
    void DeleteSelected();
    void CutSelected();
    void HandleCut(const FolderRefPtr& node);
    void HandlePaste();
    void ConvertSelected(bool toChapter);
    void ClearAllChecks();
    // A click in a cell; true when it was the check column's.
    bool HandleCellClicked(int row, int column, bool value);
    // Selects a node's row, expanding the chapters above it; the flag has no effect.
    void FindInList(const FolderRefPtr& node, bool flag);
    // Opens the selected page in its editor, then checks the page's font.
    void OpenSelectedPage();
    // When the page of a just shown editor names another font than the application's base font,
    // tells the writer, closes the editor and has every page of the book rewritten.
    void CheckPageFont(PageEditorWindow* editor);
    // Previews the page of the row: its open editor saved first (asking unless the writer chose
    // to save before previews), then the tree, then the page rendered when stale and shown.
    void ShowHTMLPreviewOfListSelection(int row);
    // The application's preview; without one a preview only beeps.
    void SetPreviewHost(PagePreviewHost* preview) { pPreview = preview; }
    // The open editor of a page id; null when none is open.
    PageEditorWindow* GetOpenTextWin(qint32 id) const;
    // Shows a new page editor, or none when it could not save its new page.
    PageEditorWindow* NewTextWin(const FolderRefPtr& node, bool save);

    // --- Expanding ---

    void ExpandAll(bool value);
    // The arrow was turned: every row opens, or every row below the root closes.
    void ExpandButtonChange(bool open);
    // The left and right arrow keys on the selected row; with all, every row.
    void CollapseKey(bool all);
    void ExpandKey(bool all);
    void RowExpansionChanged();
    void CheckExpandBtn();

    // --- Enabling ---

    // The selected page row changed.
    void HandlePageListChange();
    // The project window's menu rules, read from the core's state.
    PageTreeRules::MenuInputs MenuInputs(bool booksListHasFocus) const;
    // The contextual menu of the tree: captions ("-" a separator) and whether each is on.
    QList<std::pair<QString, bool>> ContextualMenu();
    // A contextual menu command by caption (case ignored); false when it is none of them.
    bool HandleContextualMenuAction(const QString& caption);
    // A button of the tree panel by its caption (case ignored): Page, Chapter, Edit, Delete, Rename.
    void HandleTextBtnAction(const QString& caption);
    // A build runs or an export reads the tree: nothing may change it.
    bool TreeLocked() const;

    int SelectedRow() const;

private:
    class Prompts;
    struct UndoEntry {
        FolderRefPtr node;
        QString type;
        // The settings file of the book whose tree held the node: ids repeat from book to book.
        QString book;
    };

    void CloseCurrentBook();
    // A selected book whose tree could not be read: closed, with no page list and no command
    // that acts on one.
    void LeaveBookUnread();
    // After a refused switch: selects the earlier book's row again and shows its tree.
    void RestoreBook(const std::shared_ptr<BookSettings>& previous);
    // The books list's row of this very book; -1 when it has none.
    int RowOfBook(const std::shared_ptr<BookSettings>& book) const;
    // The settings window on a book that could not be loaded.
    void OpenSettingsOf(const BookSettings& book);
    // The book whose tree the list shows, by its title.
    QString TreeBookName() const;
    // The selected book's tree was written: the windows that list what its pages hold list again.
    void TellTreeSaved();
    // Keeps the book marked changed and tells the failure, once until a save succeeds.
    void TreeNotSaved();
    // Whether to drop a tree that could not be saved, for the action named.
    QString UnsavedTreeQuestion(const QString& action) const;
    void ShowProxyIcon(const QString& file);
    void EnableBookButtons(bool enabled);
    void SelectRow(int row);
    // The selected row's node; with no row selected, the first row is selected and its node given.
    FolderRefPtr SelectedNode();
    FolderRefPtr RowNode(int row);
    void ShowItemInfo();
    QString AskPageName(const QString& kind);
    FolderRefPtr MakeRefForNewItem(const QString& name, const FolderRefPtr& parent, bool isChapter);
    void ShowNewItem(const FolderRefPtr& parent, PageEditorWindow* editor);
    bool CloseEditorsOf(const QList<FolderRefPtr>& nodes);
    void AppendUndo(const FolderRefPtr& node, const QString& type);
    void ReloadTree();
    // Where the writer is in the tree, found again by node after the rows are read afresh: the
    // open chapters, the selected row and the scroll position.
    struct TreePlace {
        QList<qint32> expanded;
        qint32 selectedId = -1;
        int selectedRow = -1;
        int scroll = 0;
    };
    TreePlace KeptTreePlace() const;
    void RestoreTreePlace(const TreePlace& place);
    void ExpandRowsFrom(int first);
    void CollapseRowsDownTo(int last);
    void HoldArrowCheck();
    void ReleaseArrowCheck(bool check);
    // Lets the window paint a few times a second; false when the core went meanwhile.
    bool YieldNow();

    ModelContext& pContext;
    HierList& pList;
    std::unique_ptr<Prompts> pPrompts;
    ProjectView& pView;
    EditorsHost& pEditors;
    BooksHost& pBooks;
    LibrariesHost& pLibraries;
    BookSettingsOpener* pSettings = nullptr;
    PagePreviewHost* pPreview = nullptr;
    // Lives as long as the core: a walk that lets the window paint checks it afterwards.
    std::shared_ptr<int> pAlive = std::make_shared<int>(0);

    // The selected book's source folder; empty when none.
    QString SourceFolder;
    QString CurrentSource;
    QString DataFile;
    qint32 indexID = 0;
    bool QuitInited = false;
    bool FolderClosing = false;
    bool Ignore = false;
    bool InvalidIndexWarned = false;
    bool pDirtyFile = false;
    bool pTreeFailureTold = false;
    // The folder question said that the folder is missing; cleared when a book loads or opens.
    bool SourceFolderMissingAlertDisplayed = false;
    bool DestFolderMissingAlertDisplayed = false;
    bool pRestoringBook = false;
    bool pWalking = false;
    int pArrowCheckHolds = 0;
    bool pArrowCheckDue = false;
    qint64 pLastYield = 0;
    QList<UndoEntry> Undos;

    // Each listed book's mark that this process holds it, by settings file.
    std::map<QString, std::unique_ptr<OpenBookMark>> pMarks;
    // Whether a book that another Quillory process holds open is opened here all the same: the
    // writer is told which process and where, and chooses. True when no other holds it.
    bool MayOpenHeldBook(const QString& file);
    void MarkBookHeld(const QString& file);
    // Lets go of the marks of books no longer listed.
    void ReleaseMarksOfClosedBooks();
};
