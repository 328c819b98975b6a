// The application's side of the page editors: making them, the registry's view of them, closing
// them, and the keyword palette that follows the front editor.

#include "app/App.h"
#include "app/AppImages.h"
#include "model/GlossaryEntry.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"
#include "ui/MenuCommands.h"
#include "ui/PageEditorWindow.h"
#include "ui/fields/PlaceholderAwareGlossaryTextArea.h"
#include "windows/editor/QuickStyleCheck.h"
#include "windows/editor/TextWin.h"
#include "windows/library/LibraryPaletteWin.h"
#include "windows/links/AnchorListWin.h"
#include "windows/project/winMain.h"

// Fills pEditorFactory, which OpenPage calls for a page that has no editor yet. The lambda reads
// MainWin and the other members when a page is opened, not when it is installed, so a project
// window made later is still picked up. Without one it returns null.
void App::InstallEditorFactory()
{
    pEditorFactory = [this](const FolderRefPtr& node, std::shared_ptr<BookSettings> book) -> PageEditorWindow* {
        if (MainWin == nullptr)
            return nullptr;
        TextWinHosts hosts;
        hosts.model = &MainWin->Context();
        hosts.prompts = &pPrompts;
        hosts.find = this;
        hosts.clips = &pClips;
        hosts.menus = this;
        hosts.books = this;
        hosts.project = MainWin;
        hosts.editor = this;
        hosts.images = pImages.get();
        hosts.library = pLibrary.get();
        hosts.lastStyle = &MainWin->LastStyle;
        hosts.linkDialogs = this;
        hosts.editors = this;
        hosts.glossary = this;
        auto* editor = new TextWin(node, std::move(book), std::move(hosts));
        // An editor without a widget is deleted here and reported as null, which OpenPage answers
        // with its alert.
        if (editor->EditorWidget() == nullptr) {
            delete editor;
            return nullptr;
        }
        // The anchors palette shows a page's anchors as soon as the page is saved.
        connect(editor, &TextWin::PageSaved, this, [this] {
            // CurrentBook() is asked at the time of the save, so the palette lists the book
            // selected then.
            if (AnchorListWin* anchors = AnchorsWindow())
                anchors->LoadBookAnchors(CurrentBook(), false);
        });
        // A page that could not be loaded has closed its editor, which is then dropped.
        editor->init();
        // Returned even when init has closed the editor: OpenPage tests EditorWidget() again and
        // drops such an editor without a second message.
        return editor;
    };
}

// Gives the editor already open on the page, or makes one through the factory. Null means that no
// editor is open for the page. When an open editor is found, the book argument goes unused and the
// window is not raised here.
PageEditorWindow* App::OpenPage(const FolderRefPtr& node, std::shared_ptr<BookSettings> book)
{
    if (!node)
        return nullptr;
    // An editor whose number went to another page holds none of the book's pages.
    for (PageEditorWindow* open : OpenEditors()) {
        const FolderRefPtr page = open->SourceRef();
        // Pages are matched by id and not by pointer, so another reference to the same page still
        // finds its editor instead of opening a second one.
        if (page && page->id == node->id && !open->PageNumberTaken())
            return open;
    }
    // Until a page editor is installed, a page opens no window.
    if (!pEditorFactory)
        return nullptr;
    PageEditorWindow* editor = pEditorFactory(node, std::move(book));
    if (editor == nullptr) {
        pPrompts.myAlert(QStringLiteral("There is a problem displaying this page."), true);
        return nullptr;
    }
    if (editor->EditorWidget() == nullptr) {
        delete editor;
        return nullptr;
    }
    return editor;
}

// The registry can list editors whose widget is gone; these are left out. The result is a list of
// its own, so callers can close editors while walking it.
QList<PageEditorWindow*> App::OpenEditors() const
{
    QList<PageEditorWindow*> editors;
    if (WinDict != nullptr) {
        for (PageEditorWindow* editor : WinDict->Editors()) {
            if (editor->EditorWidget() != nullptr)
                editors.append(editor);
        }
    }
    return editors;
}

QList<PageEditorWindow*> App::EditorsFrontToBack() const
{
    QList<PageEditorWindow*> editors;
    if (WinDict != nullptr) {
        for (PageEditorWindow* editor : WinDict->EditorsFrontToBack()) {
            if (editor->EditorWidget() != nullptr)
                editors.append(editor);
        }
    }
    return editors;
}

// When the registry's front editor has lost its widget the answer is null, not the next editor
// behind it.
PageEditorWindow* App::FrontEditor() const
{
    PageEditorWindow* editor = WinDict != nullptr ? WinDict->FrontEditor() : nullptr;
    return editor != nullptr && editor->EditorWidget() != nullptr ? editor : nullptr;
}

// True when nothing is left to close, which includes a null editor. False means that the widget
// refused the close.
bool App::CloseEditor(PageEditorWindow* editor)
{
    QWidget* widget = editor != nullptr ? editor->EditorWidget() : nullptr;
    return widget == nullptr || widget->close();
}

bool App::CloseAllTextWins()
{
    // From the back-most window to the front-most: the one the writer worked in last goes last.
    const QList<PageEditorWindow*> editors = EditorsFrontToBack();
    for (auto it = editors.rbegin(); it != editors.rend(); ++it) {
        // The list was taken before the first close, so an editor may have gone since. It is
        // looked up in a fresh OpenEditors() before its pointer is used. With A in front of B in
        // front of C, C closes first; if B then refuses, A is not asked and C stays closed.
        if (OpenEditors().contains(*it) && !CloseEditor(*it))
            return false;
    }
    return true;
}

// Asks each editor in the same back-to-front order but closes none. The first refusal ends the
// round, and KeepChanges then goes to all open editors, including those that had already agreed.
bool App::EditorsAgreeToQuit()
{
    const QList<PageEditorWindow*> editors = EditorsFrontToBack();
    for (auto it = editors.rbegin(); it != editors.rend(); ++it) {
        if (OpenEditors().contains(*it) && !(*it)->AgreesToClose()) {
            EditorsKeepChanges();
            return false;
        }
    }
    return true;
}

void App::EditorsKeepChanges()
{
    for (PageEditorWindow* editor : OpenEditors())
        editor->KeepChanges();
}

// The caller borrows the entry and must not delete it. An unknown abbreviation gives null.
const GlossaryEntry* App::GlossaryEntryFor(const QString& abbreviation) const
{
    return pLibrary->GlossaryDict.HasKey(abbreviation) ? pLibrary->GlossaryDict.Value(abbreviation).get() : nullptr;
}

void App::CheckStyles(PageData& page)
{
    QuickStyleCheck::Library access;
    std::shared_ptr<LibraryStore> library = pLibrary;
    access.GetQuickStyle = [library](const QString& name) { return library->GetQuickStyle(name); };
    bool added = false;
    access.SetQuickStyle = [library, &added](const QString& name, const std::shared_ptr<StyleDef>& style) {
        library->SetQuickStyle(name, style);
        added = true;
    };
    QuickStyleCheck(access, &pPrompts).CheckStyles(page, true);
    // Styles the page brought join the palette's list.
    if (added && ToolsPalette != nullptr)
        ToolsPalette->UpdateList(LibrarySets::kQuickStyle);
}

// The returned function looks in the glossary at each call, so it sees entries added later. It
// holds a plain pointer to the application and must not outlive it.
GlossaryExpansion::Lookup App::GlossaryLookup() const
{
    return [this](const QString& abbreviation) { return GlossaryEntryFor(abbreviation); };
}

bool App::_WindowShowMetaDataPalette_Action()
{
    const QString item = MenuCommands::kWindowShowMetaDataPalette;
    if (MetaWin != nullptr) {
        MetaWin->close();
        pAppMenuState.SetText(item, QStringLiteral("Show Keyword Palette"));
        return true;
    }
    MetaWin
        = new MetaDataWin(pPrompts, GetHelpID(QStringLiteral("Adding keywords for indexing")), GlossaryLookup(), this);
    MetaWin->DescFld->SetPlaceholders(&pLibrary->PlaceholderDict);
    // Covers the palette being closed from its own window, where this action does not run and the
    // menu item would go on offering to hide it.
    connect(MetaWin, &MetaDataWin::Closed, this,
        [this, item] { pAppMenuState.SetText(item, QStringLiteral("Show Keyword Palette")); });
    MetaWin->show();
    pAppMenuState.SetText(item, QStringLiteral("Hide Keyword Palette"));
    // With no front editor, or one without a metadata host, the palette opens without being given
    // a page.
    if (PageMetaDataHost* page = FrontEditor() != nullptr ? FrontEditor()->MetaHost() : nullptr)
        MetaWin->init(page);
    return true;
}
