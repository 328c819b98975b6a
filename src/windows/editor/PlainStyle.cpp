/*
 * Gives a selection the base font and size of the editor state and clears bold, italic, underline
 * and, unless told otherwise, colour.
 */
#include "windows/editor/PlainStyle.h"

#include "windows/editor/EditorContext.h"

namespace PlainStyle {

void MakeTextSelectionPlain(EditorTextArea& area, const EditorState& state)
{
    area.SetSelFont(state.BaseFont);
    area.SetSelSize(state.BaseSize);
    area.SetSelTextColor(Color(0));
    area.SetSelBold(false);
    area.SetSelItalic(false);
    area.SetSelUnderline(false);
}

void SetSelectionAsPlainText(EditorTextArea& area, const EditorState& state, bool keepColour)
{
    area.SetSelBold(false);
    area.SetSelItalic(false);
    area.SetSelUnderline(false);
    area.SetSelFont(state.BaseFont);
    area.SetSelSize(state.BaseSize);
    // Skipping the call is what keeps a selection of several colours intact, since setting one
    // would level them all.
    if (!keepColour)
        area.SetSelTextColor(Color(0));
}

} // namespace PlainStyle
