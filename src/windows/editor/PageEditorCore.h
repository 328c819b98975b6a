#pragma once

// The whole editing logic of one page editor, headless: its state, undo history, link runs, tag
// selection, markup guards, raw-HTML sections, character formatting and clipboard, wired
// together over one text area. The window owns one, forwards its events here and keeps only
// widgets and wiring of its own.

#include "model/GlossaryEntry.h"
#include "windows/editor/AnchorCommands.h"
#include "windows/editor/CSSQuickStyles.h"
#include "windows/editor/CharacterFormatting.h"
#include "windows/editor/EditCommands.h"
#include "windows/editor/EditorContext.h"
#include "windows/editor/EditorContextMenu.h"
#include "windows/editor/EditorTranslationTags.h"
#include "windows/editor/EditorUndoHistory.h"
#include "windows/editor/LinkCommands.h"
#include "windows/editor/LinkRuns.h"
#include "windows/editor/LinkStripDrops.h"
#include "windows/editor/MarkupGuards.h"
#include "windows/editor/PageClipboard.h"
#include "windows/editor/PlaceholderCommands.h"
#include "windows/editor/QuickStyles.h"
#include "windows/editor/RawHTMLLinks.h"
#include "windows/editor/RawHTMLSections.h"
#include "windows/editor/SelectionTracking.h"
#include "windows/editor/TagSelection.h"

#include <functional>
#include <optional>

class HCMenu;
class LibraryStore;
class StyleDef;
class UserDefCSS;

// What the editor's menus show for the current selection.
struct EditorMenuState {
    bool deleteEnabled = false;
    QString deleteText; // "Remove QuickStyle" on a quick-style tag, else "Delete"
    bool reapplyLastQuickStyleEnabled = false;
    QString checkedSize; // the Size item's caption to check
    QString checkedFont; // the FontName item's caption to check
    bool plain = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool undoEnabled = false;
    QString undoText;
    bool redoEnabled = false;
    QString redoText;
    // Insert Image off an image tag: not on the link look and not inside a tag.
    bool insertImageEnabled = false;
    // Add Translation Tag: off inside an image tag, on with a selection; none leaves it alone.
    std::optional<bool> addTranslationTagEnabled;
};

class PageEditorCore {
public:
    // The application's glossary: the entry under an abbreviation, or null.
    using GlossaryLookup = std::function<const GlossaryEntry*(const QString& abbreviation)>;

    // ticks: the tick count (1/60 s) now.
    PageEditorCore(EditorTextArea& area, UserPrompts& prompts, EditorStrips& strips, PageClips& clips,
        std::function<qint64()> ticks);
    PageEditorCore(const PageEditorCore&) = delete;
    PageEditorCore& operator=(const PageEditorCore&) = delete;

    EditorState state;
    EditorContext context;
    EditorUndoHistory history;
    LinkRuns links;
    TagSelection tags;
    SelectionTracking tracking;
    MarkupGuards guards;
    RawHTMLSections sections;
    RawHTMLLinks rawLinks;
    LinkCommands linkCommands;
    AnchorCommands anchors;
    LinkStripDrops drops;
    CharacterFormatting formatting;
    PageClipboard clipboard;
    QuickStyles quickStyles;
    CSSQuickStyles cssStyles;
    PlaceholderCommands placeholders;
    EditCommands editCommands;
    EditorContextMenu contextMenu;
    EditorTranslationTags translation;

    // Raised with the inserted text selected after a glossary entry with a style expanded; gives
    // the text the style's looks unless the window answers it otherwise.
    std::function<void(const StyleDef& style)> ApplyStyleDef;

    void init(GlossaryLookup glossary) { pGlossary = std::move(glossary); }
    // The application's libraries and the quick style applied last in any editor.
    void SetLibrary(LibraryStore* library, std::shared_ptr<StyleDef>* lastStyle)
    {
        quickStyles.SetLibrary(library, lastStyle);
    }

    // A key about to reach the text: the guards, then glossary expansion, then the typing
    // rule. True consumes the key. Keys with Command (Ctrl) held are shortcuts and pass.
    bool KeyDown(const QString& key, bool commandDown);

    // The Edit commands that change the text as a whole: each runs with Ignore set, then marks
    // the page changed and tracks the resulting selection once, as after a change by the user.
    bool EditUndo();
    bool EditRedo();
    PageClipData EditCut();
    PageClipData EditCopy();
    bool EditPaste(const PageClipData& clip, bool recordsCarried = false);
    // Records "Cut" and deletes the selection.
    bool EditClear();
    bool EditDelete() { return editCommands.EditDelete(); }
    bool EditSelectAll() { return editCommands.EditSelectAll(); }

    // Quick styles and CSS quick styles.
    void ApplyQuickStyle(const std::shared_ptr<StyleDef>& style) { quickStyles.ApplyQuickStyle(style); }
    // The library palette's Apply: the style's tags and looks, or its looks alone.
    void ApplyStyle(const std::shared_ptr<StyleDef>& style, bool FormatOnly)
    {
        quickStyles.ApplyStyleDef(style, FormatOnly);
    }
    void RemoveQuickStyleFromTextSelection() { quickStyles.RemoveQuickStyleFromTextSelection(); }
    bool StylePlain() { return quickStyles.StylePlain(); }
    bool EditReapplyLastQuickStyle() { return quickStyles.EditReapplyLastQuickStyle(); }
    void ApplyCSSQuickStyle(const QString& name) { cssStyles.ApplyCSSQuickStyle(name); }
    void ApplyCSSStyleTags(const UserDefCSS& css) { cssStyles.ApplyCSSStyleTags(css); }
    // The library palette's wrap in an element: the selection between open and close with its
    // looks and link runs kept, as one step that Undo takes back whole.
    void WrapSelection(const QString& open, const QString& close);

    // The contextual menu; open shows it and gives the menu holding the choice, or null.
    bool HandleEditFieldContextualClick(
        const ContextMenuInputs& inputs, const std::function<HCMenu*(HCMenu& menu)>& open)
    {
        return contextMenu.HandleEditFieldContextualClick(inputs, open);
    }
    bool HandleEditFieldContextualSelection(HCMenu* menu)
    {
        return contextMenu.HandleEditFieldContextualSelection(menu);
    }

    // The menus' enabling, texts and check marks; also tests the selection start for a raw-HTML
    // section. lastStyle: a quick style was applied in some editor.
    EditorMenuState MenuState(bool lastStyle);

    enum class Click { Single, Double };
    // A mouse-down within the double-click interval and 5 pixels of the last single click is a
    // double click; the first click's time and place stay for a third.
    Click MouseDown(int x, int y, qint64 doubleClickTicks);
    // A double click on an image tag opens the image's settings; an image the page has no
    // record of beeps. Elsewhere it does nothing.
    void DoubleClick();

private:
    void AfterEdit();
    bool ExpandGlossary(const QString& key);

    std::function<qint64()> pTicks;
    GlossaryLookup pGlossary;
    qint64 lastClickTicks = 0;
    int lastClickX = 0;
    int lastClickY = 0;
};
