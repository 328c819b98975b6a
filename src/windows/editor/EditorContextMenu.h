#pragma once

// The page editor's contextual menu: built afresh from the caret and selection each time, shown,
// and the chosen item's command run. The menu's items and their enabling are plain data (an
// HCMenu); the commands of other areas (glossary, placeholders, links, anchors, images,
// translation) are the window's, given as functions that may be left empty. Cut, Copy and Paste
// go through the Edit commands, with their guards and undo entries.

#include "model/LinkRef.h"
#include "windows/editor/PageClipboard.h"

#include <QString>

#include <functional>
#include <memory>

class HCMenu;
class PageEditorCore;

// What the window knows at the click.
struct ContextMenuInputs {
    // A click in the text rather than the toolbar button: only it gets Cut, Copy and Paste.
    bool fromField = true;
    bool clipboardHasText = false;
    // The open book targets the help viewer, which adds its search links and movies.
    bool helpViewerBook = false;
    // The preference "HideLibraryDefaultItems".
    bool hideLibraryDefaultItems = false;
};

// The commands of other areas that the menu offers.
struct ContextMenuCommands {
    std::function<void(HCMenu& menu)> HandleCCMenuPlaceholderItems;
    std::function<void(HCMenu& menu, const LinkRef& link)> HandleCCMenuAnchors;
    std::function<void(int offset)> SelectWebLink;
    std::function<void(const QString& item)> HandleImageMenuSelections;
    std::function<void(const QString& text)> AddTextToGlossary;
    std::function<void()> AddAnchor;
    std::function<void()> DeleteAnchor;
    std::function<void(int offset)> EditWebLinkAdddress;
    std::function<void()> MakeWebLink;
    std::function<void()> EmbedQuickTimeMovieTag;
    std::function<void()> AddAppleHelpViewerLink;
    std::function<void()> AddTranslationTag;
    std::function<void(const QString& name)> ApplyPlaceHolder;
    std::function<void(const QString& anchor)> SetAnchor;
    // Opens or fronts the page's editor; selects the page's row in the page tree.
    std::function<void(qint32 pageId)> GoToSourcePage;
    std::function<void(qint32 pageId)> ShowSourceInList;
    // The system clipboard.
    std::function<void(const PageClipData& clip)> SetClipboard;
    std::function<PageClipData()> ClipboardData;
    // Redraws the window in full.
    std::function<void()> Refresh;
};

class EditorContextMenu {
public:
    explicit EditorContextMenu(PageEditorCore& core)
        : pCore(core)
    {
    }

    ContextMenuCommands commands;

    // Refreshes the tag flags and raw-HTML state, then builds the menu for the selection.
    std::shared_ptr<HCMenu> BuildMenu(const ContextMenuInputs& inputs);
    // Runs the chosen item of the menu (or submenu) that opening returned; null runs nothing.
    // True in every case.
    bool HandleEditFieldContextualSelection(HCMenu* menu);
    // Builds, opens through open (which gives the menu holding the choice, or null) and runs
    // the choice. True in every case: the click is handled.
    bool HandleEditFieldContextualClick(
        const ContextMenuInputs& inputs, const std::function<HCMenu*(HCMenu& menu)>& open);

private:
    void Redraw();

    PageEditorCore& pCore;
};
