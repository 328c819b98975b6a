#include "windows/editor/SelectionWrap.h"

#include "windows/editor/EditorContext.h"
#include "windows/editor/PlainStyle.h"

namespace SelectionWrap {

void Wrap(EditorContext& context, const QString& open, const QString& close)
{
    EditorTextArea& area = context.area;
    EditorState& state = context.state;
    const int start = area.SelStart();
    const int length = area.SelLength();
    const IgnoreScope ignore(state);
    const ChangeBatch batch(area);
    // The closing text first, so that the selection's start still holds.
    area.Select(start + length, 0);
    area.SetSelText(close);
    area.Select(start + length, int(close.size()));
    PlainStyle::MakeTextSelectionPlain(area, state);
    area.Select(start, 0);
    area.SetSelText(open);
    area.Select(start, int(open.size()));
    PlainStyle::MakeTextSelectionPlain(area, state);
    area.Select(start + int(open.size()) + length + int(close.size()), 0);
}

} // namespace SelectionWrap
