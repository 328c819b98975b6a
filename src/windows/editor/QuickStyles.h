#pragma once

// Named quick styles in page text: "[[style="Name"]]" text "[[/style]]", the whole chunk in the
// style's looks. Applying one to the selection, "Default style" (which only takes quick-style
// tags away and makes the selection plain), removing the style around the caret, re-applying
// the last one and the Style menu's Plain command.

#include "model/StyleDef.h"
#include "windows/editor/EditorContext.h"
#include "windows/editor/EditorUndoHistory.h"
#include "windows/editor/RawHTMLSections.h"
#include "windows/editor/SelectionTracking.h"
#include "windows/editor/TagSelection.h"

#include <memory>
#include <optional>

class LibraryStore;

class QuickStyles {
public:
    static inline const QString kDefaultStyleName = QStringLiteral("Default style");
    static inline const QString kHoldsAnchorAlert = QStringLiteral(
        "A quick style cannot hold an anchor. Select the anchor's text, or the whole anchor on its own, and apply "
        "the style again.");

    QuickStyles(EditorContext& context, TagSelection& tags, RawHTMLSections& sections, EditorUndoHistory& history,
        SelectionTracking& tracking)
        : pContext(context)
        , pTags(tags)
        , pSections(sections)
        , pHistory(history)
        , pTracking(tracking)
    {
    }

    // The application's library and the quick style applied last in any editor. Without a
    // library "Default style" is made from the page's base look.
    void SetLibrary(LibraryStore* library, std::shared_ptr<StyleDef>* lastStyle)
    {
        pLibrary = library;
        pLastStyle = lastStyle;
    }
    LibraryStore* Library() const { return pLibrary; }
    std::shared_ptr<StyleDef> LastStyle() const { return pLastStyle ? *pLastStyle : nullptr; }

    // Beeps for no style or one without a name.
    void ApplyQuickStyle(const std::shared_ptr<StyleDef>& style);
    // Tags and looks on the selection; FormatOnly gives the looks alone. Records "Style Change",
    // "Text Change" for "Default style", nothing inside raw HTML.
    void ApplyStyleDef(const std::shared_ptr<StyleDef>& style, bool FormatOnly)
    {
        ApplyStyleDef(style, FormatOnly, true);
    }
    // The text between a chunk's opening tag and its first closing tag, text behind kept.
    static QString GetTextFromStyleChunk(const QString& chunk);
    // The style's looks on the selection, text unchanged.
    void SetTextInStyleDef(const StyleDef& style);
    // Takes out the quick-style chunks lying wholly inside the selection and makes it plain.
    void MakeDefaultStyle();
    void RemoveQuickStyleFromTextSelection();
    // The menus; both report the command handled.
    bool StylePlain();
    bool EditReapplyLastQuickStyle();
    // A glossary entry with a style was expanded: its looks, no tags.
    void ef_ApplyStyleDef(const StyleDef& style) { SetTextInStyleDef(style); }

    // Where in a selection a quick style goes: all of it when it holds no anchor tag, the text
    // of the one whole anchor it holds (blanks around that anchor left out), else nowhere.
    struct Region {
        int start = 0; // 0-based in the selection
        int length = 0;
    };
    static std::optional<Region> StyledRegion(const QString& selected);
    // One quick style from its opening tag to its closing tag, nothing else.
    static bool IsWholeQuickStyle(const QString& text);

    // The library's "Default style", made first when it lacks one.
    std::shared_ptr<StyleDef> DefaultStyle() const;
    static bool IsDefaultStyle(const StyleDef& style);

private:
    // recordDefault false: the caller has recorded the step that "Default style" is part of.
    void ApplyStyleDef(const std::shared_ptr<StyleDef>& style, bool FormatOnly, bool recordDefault);
    // Narrows the selection to where the style goes; tells the writer why and leaves the
    // selection when nowhere.
    bool SelectStyledRegion();

    EditorContext& pContext;
    TagSelection& pTags;
    RawHTMLSections& pSections;
    EditorUndoHistory& pHistory;
    SelectionTracking& pTracking;
    LibraryStore* pLibrary = nullptr;
    std::shared_ptr<StyleDef>* pLastStyle = nullptr;
};
