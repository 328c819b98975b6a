#pragma once

// The work after every selection change of the editor: the link under the caret for the link
// strip, a caret inside a tag widened to the whole tag with its flag set, the style strip
// enabled or not and brought up to date with the selection's looks.

#include "windows/editor/EditorContext.h"
#include "windows/editor/LinkRuns.h"
#include "windows/editor/TagSelection.h"

class SelectionTracking {
public:
    SelectionTracking(EditorContext& context, LinkRuns& links, TagSelection& tags)
        : pContext(context)
        , pLinks(links)
        , pTags(tags)
    {
    }

    // The area's selection-change and text-change events; both do nothing under Ignore. A
    // selection change that reports the selection as the editor last saw it is an echo of the
    // editor's own change, which the text area may send after the editor has answered it.
    void ef_SelChange();
    // What a selection change starts, for a change the editor made itself.
    void TrackSelection(bool extending = false);
    void ef_TextChange();
    // extending: the user grew or shrank the selection from its anchor (Shift with an arrow, a
    // click or a drag), which keeps the selection as the user made it rather than taking the tag
    // at its start.
    void HandleSelChange(bool extending = false);
    void SetStyleBtns(bool linkFlag, bool imageFlag, bool styleFlag);

    static QString FontNameFromSelFontName(const QString& name);
    static QString StripNulls(const QString& text);

private:
    struct SeenSelection {
        int start = -1;
        int length = 0;
        int textLength = 0;
        int anchor = -1;
        bool operator==(const SeenSelection&) const = default;
        // The end that moves while the selection is extended.
        int Moving() const { return anchor == start ? start + length : start; }
    };
    SeenSelection Current() const;
    // The selection's moving end, and an anchor, that stand inside a tag are moved out of it:
    // the moving end to the tag's edge in the direction it moved, the anchor so that the tag
    // is taken whole.
    void ExtendOverTags(const SeenSelection& before);

    EditorContext& pContext;
    SeenSelection pSeen;
    LinkRuns& pLinks;
    TagSelection& pTags;
};
