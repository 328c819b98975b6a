#pragma once

// The window in which one page is edited: the style strip, a tool row, the link strip and the
// text area. The editing itself is PageEditorCore's; the window loads and saves the page, asks
// before a changed page closes, keeps the keyword palette bound and answers its menus.

#include "model/PageStore.h"
#include "ui/BooksHost.h"
#include "ui/CommandRouter.h"
#include "ui/EditorsHost.h"
#include "ui/FindHost.h"
#include "ui/GlossaryEditorHost.h"
#include "ui/ImagesHost.h"
#include "ui/LinkDialogsHost.h"
#include "ui/MenusHost.h"
#include "ui/PageEditorHost.h"
#include "ui/PageEditorWindow.h"
#include "ui/PageMetaDataHost.h"
#include "ui/ProjectHost.h"
#include "ui/WinCheckWin.h"
#include "ui/fields/Ticks.h"
#include "windows/editor/EditorFind.h"
#include "windows/editor/EditorLinkTargets.h"
#include "windows/editor/ImageCommands.h"
#include "windows/editor/LinkContainer.h"
#include "windows/editor/PageEditorCore.h"
#include "windows/editor/StyleStrip.h"
#include "windows/editor/TextEditTextArea.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QToolButton;
class QPushButton;
class TextWinEditField;
class LibraryStore;
class StyleDef;
class WindowMenuBar;
struct ModelContext;

// The hosts an editor is made with; each may be left empty.
struct TextWinHosts {
    ModelContext* model = nullptr;
    UserPrompts* prompts = nullptr;
    // The application's find request; null: the editor's finds touch none.
    FindHost* find = nullptr;
    PageClips* clips = nullptr;
    // The menu bar's (it takes both); without menus the window is in no Window menu.
    MenusHost* menus = nullptr;
    BooksHost* books = nullptr;
    ProjectHost* project = nullptr;
    PageEditorHost* editor = nullptr;
    // The image windows; null: the image commands that open one beep.
    ImagesHost* images = nullptr;
    // The application's libraries and the quick style applied last in any editor.
    LibraryStore* library = nullptr;
    std::shared_ptr<StyleDef>* lastStyle = nullptr;
    // The link dialogs; null: the commands that ask for a target do nothing.
    LinkDialogsHost* linkDialogs = nullptr;
    // Opens a link's target page.
    EditorsHost* editors = nullptr;
    // The glossary entry editor that selected text is added through; null offers none.
    GlossaryEditorHost* glossary = nullptr;
};

class TextWin final : public WinCheckWin,
                      public CommandTarget,
                      public FindEditor,
                      public EditorFindView,
                      public RegisteredWindow,
                      public PageEditorWindow,
                      public PageMetaDataHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextWin)
public:
    // No controls are made when the node's page file is missing.
    TextWin(FolderRefPtr ref, std::shared_ptr<BookSettings> book, TextWinHosts hosts, QWidget* parent = nullptr);
    ~TextWin() override;

    std::shared_ptr<BookSettings> book;
    QString PageTitle;

    // Loads the page into the editor. A page that cannot be read is told and the window closes;
    // false then, and the editor is of no further use.
    bool init();
    bool CloseMe();
    bool IsDirty() const override { return pCore && pCore->state.pIsDirty; }
    void IsDirty(bool value);

    TextWinEditField* ef() const { return pEf; }
    StyleStrip* StyleCont() const { return pStyleCont; }
    LinkContainer* linkCont() const { return pLinkCont; }
    PageEditorCore& Core() { return *pCore; }
    ImageCommands& Images() { return *pImages; }
    // The clock of typing runs and double clicks; tests set their own.
    void SetTickSource(Ticks::Source source) { pTicks = std::move(source); }

    // PageEditorWindow
    QWidget* EditorWidget() override { return pEf != nullptr && !pLoadFailed ? this : nullptr; }
    FolderRefPtr SourceRef() const override { return pSourceRef; }
    bool SaveFile() override;
    bool SaveFailureTold() const override { return pData.saveFailureTold; }
    bool AgreesToClose() override;
    void KeepChanges() override { pDiscardAtClose = false; }
    void SetTitle(const FolderRef& node) override;
    void TakeSourceRef(const FolderRefPtr& node) override;
    bool PageNumberTaken() const override { return pData.numberTaken; }
    PageMetaDataHost* MetaHost() override { return this; }
    void DetachProject() override { pHosts.project = nullptr; }
    void ShowBookLocked(bool locked) override;
    std::shared_ptr<StyleDef> GetCurrentStyle() override;
    // A quick style of the library changed: every chunk naming a quick style takes its looks
    // again. The text, the selection and the changed state stay as they were.
    void UpdateStyles();
    // Gives the selection a quick style: its tags and looks, or its looks alone.
    void ApplyStyleDef(const std::shared_ptr<StyleDef>& style, bool FormatOnly);
    // Inserts the tag of a placeholder of the library at the selection.
    void ApplyPlaceHolder(const QString& name) override;
    // Puts the selection between two markup texts, keeping its looks and links; one undo step.
    void WrapSelection(const QString& open, const QString& close);
    // A font the writer chose in the strip joins the book's document fonts.
    void AddDocumentFont(const QString& name);
    bool ColorSelection(Color color) override;
    FindEditor* Find() override { return pFind ? this : nullptr; }
    bool HasSelectedText() const override;
    bool SelectionInTag() const override;
    int LinkFieldWidth() const override;
    void LinkFromList() override;

    // FindEditor
    bool FindInWindow(const FindHandlerPtr& handler, int start) override;
    int FindText(const FindHandlerPtr& handler, int count) override;
    void HiliteText(const QString& text) override;
    const FindHandlerPtr& FindHdlr() const;

    // PageMetaDataHost
    MetaDataInfo* Meta() override { return pData.MetaData ? &*pData.MetaData : nullptr; }
    void MetaDirty(bool value) override;
    QString Title() const override { return pTitle; }
    std::optional<QString> PageDisplayName() const override;
    std::shared_ptr<BookSettings> CurrentBook() const override { return book; }
    QString RenderPageForKeywords(BookSettings& target) override;

    // RegisteredWindow
    QWidget* Widget() override { return this; }
    QString WindowMenuText() const override { return pMenuText; }
    bool IsDirtyEditor() const override { return IsDirty(); }
    PageEditorWindow* AsPageEditor() override { return this; }

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

Q_SIGNALS:
    // The page and its link and anchor rows were written.
    void PageSaved();

protected:
    // Placement as the window is first shown.
    void Open() override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The action button opens its menu as it is pressed, where the mouse is.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // EditorFindView
    void ShowFront() override;
    void ScrollToLineOf(int position) override;
    void HandleSelChange() override;
    void SelectQuietly(int start, int length) override;
    void Beep() override;
    void ClearAppFind() override;

    void BuildControls();
    // Reads the page file into pData; the alert to show when it cannot be read.
    std::optional<QString> ReadPage();
    // Shows what ReadPage read: the page's rows, its text and looks, its checks, a clean state.
    void ShowReadPage();
    // The page as its file now holds it, in place of the window's text.
    void ReloadFromDisk();
    // The editor's state before its page is loaded; it takes its place in the project window.
    void OpenEditor();
    void ConnectControls();
    void AddMenuHandlers();
    void AddLinkHandlers();
    void ConnectLinks();
    // The link and anchor commands' menu items.
    void EnableLinkItems(MenuState& state);
    // Opens the linked page, or selects its row in the page list.
    void GoToSourcePage(qint32 pageId);
    void ShowSourceInList(qint32 pageId);
    // After the page is in the field: its raw-HTML page references checked and every problem with
    // its links told.
    void CheckLoadedLinks();
    void ShowMeta();
    // Asks to save before the close; true when the writer cancelled and the editor stays open.
    bool ConfirmSave();
    QString SaveQuestion() const;
    void Activate();
    PageEditorHooks Hooks();
    // The book's placeholder exclusion list and the library's placeholder styles, for the tagger.
    TranslationTagInputs TaggerInputs() const;
    ModelContext& Model() const { return *pHosts.model; }

    bool FileSave();
    // A build reads the book: the page is not written.
    bool BookLocked() const { return pHosts.project != nullptr && pHosts.project->BookLocked(); }
    // The preview's first steps: the page saved (asking with question unless the preferences
    // say to save), a book open, a page node and the page tree saved. False stops the preview.
    bool PrepareHTMLPreview(const QString& question);
    // force rebuilds the preview file even when it is current.
    void ShowHTMLPreview(bool force);
    bool _WindowHTMLPreview_Action();
    bool FileSaveAsHTML();
    bool FileSaveAsRTF();
    bool Copy(bool cut);
    bool PasteFromClipboard();
    // The contextual menu at a point of the text area, or under the action button.
    void ContextualClick(const QPoint& global, bool fromField);
    bool EditPreferences();
    // The caption of a Size item: its point size.
    QString SizeCaption(int index) const;
    static constexpr int kSizeItems = 13;

    TextWinHosts pHosts;
    Ticks::Source pTicks = Ticks::SystemTicks;
    // The window title without the modified mark's placeholder.
    QString pTitle = QStringLiteral("Untitled");
    // The Window menu's text: "ID 42: Name", the name alone for the index page.
    QString pMenuText = pTitle;
    FolderRefPtr pSourceRef;
    PageData pData;
    TextWinEditField* pEf = nullptr;
    std::unique_ptr<TextEditTextArea> pArea;
    std::unique_ptr<PageEditorCore> pCore;
    std::unique_ptr<EditorFind> pFind;
    std::unique_ptr<EditorLinkTargets> pLinkTargets;
    std::unique_ptr<ImageCommands> pImages;
    StyleStrip* pStyleCont = nullptr;
    LinkContainer* pLinkCont = nullptr;
    std::unique_ptr<EditorStripPair> pStrips;
    QCheckBox* pDontIndexCB = nullptr;
    QPushButton* pHTMLPreviewBtn = nullptr;
    QToolButton* pSpotter = nullptr;
    QToolButton* pToolBB = nullptr;
    WindowMenuBar* pMenuBar = nullptr;
    MenuHandlerTable pHandlers;
    WindowId pId = 0;
    bool pClosed = false;
    // The writer answered Don't Save to a quit's question: the close drops the changes unasked.
    bool pDiscardAtClose = false;
    bool pLoadFailed = false;
    // The page file holds bytes XML forbids, which the editor's text left out.
    bool pRepairedOnRead = false;
    // Where the window opens; none keeps its own place.
    std::optional<QPoint> pLoc;
};
