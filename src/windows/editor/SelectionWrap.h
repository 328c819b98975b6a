#pragma once

// Putting the editor's selection between two markup texts, such as a pair of translation tags or
// an element's opening and closing tags. The selection is never retyped: its runs keep their
// looks, and link runs their text, so their link records stay.

#include <QString>

struct EditorContext;

namespace SelectionWrap {

// The two texts go in around the selection, grown over any link it cuts, in the page's plain look;
// the caret ends after close.
// Runs with Ignore set; records no undo step and leaves the dirty mark alone.
void Wrap(EditorContext& context, const QString& open, const QString& close);

} // namespace SelectionWrap
