#pragma once

// The Edit menu's Delete, which takes away the tag the selection lies in (a placeholder, an
// image or movie, a quick style, a translation tag), and Select All.

#include "windows/editor/EditorContext.h"
#include "windows/editor/EditorUndoHistory.h"
#include "windows/editor/QuickStyles.h"
#include "windows/editor/SelectionTracking.h"

#include <optional>

class EditCommands {
public:
    EditCommands(
        EditorContext& context, QuickStyles& quickStyles, SelectionTracking& tracking, EditorUndoHistory& history)
        : pContext(context)
        , pQuickStyles(quickStyles)
        , pTracking(tracking)
        , pHistory(history)
    {
    }

    // A change it makes is one "Delete" step that Undo takes back; reports the command handled.
    // A deleted tag leaves the selection tracked anew.
    bool EditDelete();
    // Selects the whole text without the selection tracking noticing; the selection then lies
    // in no tag, so Delete has no tag to take away.
    bool EditSelectAll();

    // The page's record of an image tag, by the tag's id. With folders, a record whose file is
    // missing or is a folder comes back without its image name.
    static std::optional<ImageRef> ImageRefFromTag(
        const ImageDict& images, const QString& tagText, const BookFolderState* folders = nullptr);

private:
    void DeleteSelection();

    void DeleteTag();

    EditorContext& pContext;
    QuickStyles& pQuickStyles;
    SelectionTracking& pTracking;
    EditorUndoHistory& pHistory;
};
