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
    void TrackSelection();
    void ef_TextChange();
    void HandleSelChange();
    void SetStyleBtns(bool linkFlag, bool imageFlag, bool styleFlag);

    static QString FontNameFromSelFontName(const QString& name);
    static QString StripNulls(const QString& text);

private:
    struct SeenSelection {
        int start = -1;
        int length = 0;
        int textLength = 0;
        bool operator==(const SeenSelection&) const = default;
    };
    SeenSelection Current() const;

    EditorContext& pContext;
    SeenSelection pSeen;
    LinkRuns& pLinks;
    TagSelection& pTags;
};
