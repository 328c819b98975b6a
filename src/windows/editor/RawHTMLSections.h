#pragma once

// The raw-HTML sections of the page text, "<ZOVHTML>" to "</ZOVHTML>": where they are, whether a
// caret lies in one, the check before a save, and quick styles written as HTML inside them.

#include "windows/editor/EditorContext.h"

class RawHTMLSections {
public:
    explicit RawHTMLSections(EditorContext& context)
        : pContext(context)
    {
    }

    static constexpr const char* kSaveAlert
        = "You appear to have a \"ZOVHTML\" opening tag without a matching closing tag, or possibly embedded "
          "ZOVHTML tags. Please fix this problem or remove the opening tag.";

    // Rebuilds ZOVSections when the page is dirty or force is set.
    void ParseFieldForZOVTags(bool force);
    // Sets isCustomHTML for a 0-based caret offset.
    void CheckWithinZOVHTMLSection(int position);
    // The save check: every section closed and none nested; each section gets the plain look
    // with its colours kept. On failure the caret goes before the offending opening tag and the
    // user is told. The selection is put back on success.
    bool PreprocessZOVHTML(EditorTextArea& area);
    // A quick style inside a section: the selection wrapped in an element of the style's class;
    // "Default style" takes the first element's tags out of the selection, and leaves a
    // selection that does not hold both tags unchanged.
    void ApplyStyleToHTMLBlock(const QString& styleName, const QString& elementName);

private:
    EditorContext& pContext;
};
