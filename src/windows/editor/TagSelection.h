#pragma once

// Widens a caret inside a tag to the whole tag and sets the matching flag of the editor, so that
// a tag is typed over, pasted over and deleted only as one unit. Positions found in the text are
// 1-based; the caret c is the 0-based selection start.

#include "windows/editor/EditorContext.h"

#include <QList>

#include <utility>

class TagSelection {
public:
    explicit TagSelection(EditorContext& context)
        : pContext(context)
    {
    }

    bool SelectImageTag();
    bool SelectPlaceholderTag();
    bool SelectAnchorTag();
    void SelectTranslationTag(bool closing);

    bool SelectOpenStyleTag();
    bool SelectCloseStyleTag();
    bool SelectEntireStyleTag();
    // Named-style tags, then CSS quick-style tags, opening or closing.
    void BuildStyleOpenArray(QList<int>& positions, bool closing) const;

    // InStyle for a caret inside a style element, selecting nothing.
    void WithinStyleTagsCheck();
    void WithinQuickStyleTagsCheck();
    void WithinCSSTagsCheck();

    // The tag (or the whole image or placeholder) that the 0-based offset lies strictly inside,
    // as 0-based start and end (end excluded); start == end when there is none.
    std::pair<int, int> TagAround(int offset) const;

    // Narrows the selection to text found from the character before the caret on.
    bool SelectTrimmedText(const QString& text);
    bool isInTag() const;

private:
    // Selects without the selection-change work noticing: Qt reports a selection change at once,
    // and the tracking must run once per change the user made.
    void SelectQuietly(int start, int length);
    // Selects the opening (or closing) named or CSS style tag the caret stands in.
    bool SelectStyleTagAtCaret(bool closing);

    EditorContext& pContext;
};
