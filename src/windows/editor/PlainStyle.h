#pragma once

// The page's plain look: its base font and size, not bold, italic or underlined, black. Neither
// function changes the text, the selection, the dirty mark or the undo history.

class EditorTextArea;
struct EditorState;

namespace PlainStyle {

// The selection of the editor's own area, the translation-tag command's way.
void MakeTextSelectionPlain(EditorTextArea& area, const EditorState& state);
// Any area's selection; keepColour leaves each run's colour as it was.
void SetSelectionAsPlainText(EditorTextArea& area, const EditorState& state, bool keepColour);

} // namespace PlainStyle
