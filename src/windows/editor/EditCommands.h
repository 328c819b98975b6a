#pragma once

// The Edit menu's Delete, which takes away the tag the selection lies in (a placeholder, an
// image or movie, a quick style, a translation tag), and Select All.

#include "windows/editor/EditorContext.h"
#include "windows/editor/QuickStyles.h"

#include <optional>

class EditCommands {
public:
    EditCommands(EditorContext& context, QuickStyles& quickStyles)
        : pContext(context)
        , pQuickStyles(quickStyles)
    {
    }

    // Records no undo entry; reports the command handled.
    bool EditDelete();
    // Selects the whole text without the selection tracking noticing.
    bool EditSelectAll();

    // The page's record of an image tag, by the tag's id.
    static std::optional<ImageRef> ImageRefFromTag(const ImageDict& images, const QString& tagText);

private:
    void DeleteSelection();

    EditorContext& pContext;
    QuickStyles& pQuickStyles;
};
