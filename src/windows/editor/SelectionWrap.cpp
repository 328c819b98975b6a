#include "windows/editor/SelectionWrap.h"

#include "windows/editor/EditorContext.h"
#include "windows/editor/LinkRuns.h"
#include "windows/editor/PlainStyle.h"

namespace {

// A tag inside a link's text would cut its run in two, and the link's record, bound to the run's
// text, would find neither half: the span grows over every link run it cuts, within its paragraph.
void TakeLinksWhole(const EditorTextArea& area, int& start, int& length)
{
    const QString text = area.Text();
    int end = start + length;
    for (const auto& run : area.StyleRuns()) {
        if (!LinkRuns::IsLinkRun(run.style))
            continue;
        const int runEnd = run.start + run.length;
        while (start > run.start && start < runEnd && text.at(start - 1) != u'\r')
            --start;
        while (end > run.start && end < runEnd && text.at(end) != u'\r')
            ++end;
    }
    length = end - start;
}

} // namespace

namespace SelectionWrap {

void Wrap(EditorContext& context, const QString& open, const QString& close)
{
    EditorTextArea& area = context.area;
    EditorState& state = context.state;
    int start = area.SelStart();
    int length = area.SelLength();
    TakeLinksWhole(area, start, length);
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
