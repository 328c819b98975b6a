/*
 * Finds the markup tag the caret stands in and widens the selection to it. Each Select method
 * reads the caret from the text area, looks up tag positions in the whole text, selects through
 * SelectQuietly(), and records the result in the shared EditorState. Most entry points stop early
 * while Ignore is set, which also keeps the selections made here from setting off the same search
 * again. The Within checks set InStyle without selecting, and TagAround() works from a given
 * offset and changes no state.
 */
#include "windows/editor/TagSelection.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"

namespace {

// Closing translation tags are looked for without the "-" after "str".
const QString kClosingTranslation = PageMarkup::kTranslationCloseStart.chopped(1);

QList<int> Positions(const QString& text, const QString& tag)
{
    QList<int> positions;
    Globals::BuildTagArray(text, tag, positions);
    return positions;
}

// A paired tag selected from its opening "[[" through the closing tag, for a caret from just
// after the opening "[" to just after the closing tag (and `overshoot` characters further).
bool FindPair(const QString& text, int caret, const QString& open, const QString& close, int& start, int& length,
    int overshoot = 0)
{
    // The early break needs the positions in rising order. With the opening at p = 5 and a
    // two-character closing text at c = 12, carets 5 to 13 match; start becomes 4 and length 9, so
    // the selection ends at offset 13, just after the closing text.
    for (const int p : Positions(text, open)) {
        if (caret < p)
            break;
        const int c = Text::InStr(p, text, close);
        if (c > 0 && caret < c + int(close.size()) + overshoot) {
            start = p - 1;
            length = c + int(close.size()) - p;
            return true;
        }
    }
    return false;
}

} // namespace

// Ignore is held just for the one Select() call, so a selection signal sent while it runs already
// finds the flag set. The caller's flag changes stay outside the guard.
void TagSelection::SelectQuietly(int start, int length)
{
    IgnoreScope ignore(pContext.state);
    pContext.area.Select(start, length);
}

// While Ignore is set the last answer is repeated, so a nested call neither searches nor clears
// InImage. Otherwise the flag is cleared before the search, and a caret outside every image tag
// leaves it false.
bool TagSelection::SelectImageTag()
{
    EditorState& state = pContext.state;
    if (state.Ignore)
        return state.InImage;
    state.InImage = false;
    int start = 0;
    int length = 0;
    if (!FindPair(pContext.area.Text(), pContext.area.SelStart(), PageMarkup::kImageLinkOpen,
            PageMarkup::kImageLinkClose, start, length))
        return false;
    SelectQuietly(start, length);
    state.InImage = true;
    state.WithinTag = true;
    return true;
}

// Works like SelectImageTag() with the placeholder's opening and closing texts. The selection runs
// from the first character of the opening text to the last of the closing text, whatever name
// stands between them.
bool TagSelection::SelectPlaceholderTag()
{
    EditorState& state = pContext.state;
    if (state.Ignore)
        return state.inPlaceholder;
    state.inPlaceholder = false;
    int start = 0;
    int length = 0;
    if (!FindPair(pContext.area.Text(), pContext.area.SelStart(), PageMarkup::kPlaceholderStart,
            PageMarkup::kPlaceholderClose, start, length))
        return false;
    state.inPlaceholder = true;
    SelectQuietly(start, length);
    state.WithinTag = true;
    return true;
}

// Selects either the opening or the closing anchor tag, whichever the caret is in, and never the
// text between them. One pass handles both by taking the closing tag of the same rank as the
// opening tag under test.
bool TagSelection::SelectAnchorTag()
{
    EditorState& state = pContext.state;
    if (state.Ignore)
        return state.inAnchor;
    state.inAnchor = false;
    const QString text = pContext.area.Text();
    const int caret = pContext.area.SelStart();
    const QList<int> opens = Positions(text, PageMarkup::kAnchorStart);
    const QList<int> closes = Positions(text, PageMarkup::kAnchorClose);
    for (int rank = 0; rank < opens.size(); ++rank) {
        int start = -1;
        int length = 0;
        const int p = opens.at(rank);
        const int e = Text::InStr(p, text, PageMarkup::kTagEnd);
        // The end mark is found at 1-based e, and the length reaches one character past it. With p
        // = 5 and e = 20, carets 5 to 19 match and the selection is offset 4 with length 17,
        // ending at offset 21.
        if (p <= caret && e > 0 && caret < e) {
            start = p - 1;
            length = e - p + 2;
        } else if (rank < closes.size()) {
            const int h = closes.at(rank);
            const int k = Text::InStr(h, text, PageMarkup::kTagEnd);
            if (h <= caret && k > 0 && caret < k) {
                start = h - 1;
                length = k - h + 2;
            }
        }
        if (start >= 0) {
            SelectQuietly(start, length);
            state.inAnchor = true;
            state.WithinTag = true;
            return true;
        }
    }
    return false;
}

// Selects one translation tag, opening or closing, not the text it encloses. It sets
// isInTranslationTag but neither WithinTag nor a flag read by isInTag(), so callers must look at
// isInTranslationTag itself.
void TagSelection::SelectTranslationTag(bool closing)
{
    EditorState& state = pContext.state;
    if (state.Ignore)
        return;
    state.isInTranslationTag = false;
    const QString text = pContext.area.Text();
    const int caret = pContext.area.SelStart();
    for (const int p : Positions(text, closing ? kClosingTranslation : PageMarkup::kTranslationStart)) {
        const int e = Text::InStr(p, text, PageMarkup::kTagEnd);
        if (p <= caret && e > 0 && caret <= e) {
            SelectQuietly(p - 1, e - p + 2);
            state.isInTranslationTag = true;
            return;
        }
    }
}

// Appends to the list it is given, and under Ignore leaves that list as it was. Named tags come
// first and CSS tags after them, so the whole list is not in text order, and a loop over it must
// not stop at the first position beyond the caret.
void TagSelection::BuildStyleOpenArray(QList<int>& positions, bool closing) const
{
    if (pContext.state.Ignore)
        return;
    const QString text = pContext.area.Text();
    Globals::BuildTagArray(text, closing ? PageMarkup::kQuickStyleClose : PageMarkup::kQuickStyleStart, positions);
    Globals::BuildTagArray(
        text, closing ? PageMarkup::kCSSQuickStyleClose : PageMarkup::kCSSQuickStyleStart, positions);
}

bool TagSelection::SelectOpenStyleTag()
{
    EditorState& state = pContext.state;
    if (state.Ignore)
        return state.InStyle;
    return SelectStyleTagAtCaret(false);
}

bool TagSelection::SelectCloseStyleTag() { return SelectStyleTagAtCaret(true); }

// Shared by the opening and closing variants; it selects the single tag around the caret, not the
// whole element. The first match wins, and a miss clears InStyle.
bool TagSelection::SelectStyleTagAtCaret(bool closing)
{
    EditorState& state = pContext.state;
    QList<int> positions;
    BuildStyleOpenArray(positions, closing);
    const QString text = pContext.area.Text();
    const int caret = pContext.area.SelStart();
    for (const int p : positions) {
        const int e = Text::InStr(p, text, PageMarkup::kTagEnd);
        if (e > 0 && p <= caret && caret <= e) {
            SelectQuietly(p - 1, e - p + 2);
            state.InStyle = true;
            state.WithinTag = true;
            return true;
        }
    }
    state.InStyle = false;
    return false;
}

// Selects the whole element, from its opening tag through the end of its closing tag, where
// SelectOpenStyleTag() takes just the opening tag.
bool TagSelection::SelectEntireStyleTag()
{
    EditorState& state = pContext.state;
    if (state.Ignore)
        return state.InStyle;
    const QString text = pContext.area.Text();
    const int caret = pContext.area.SelStart();
    QList<int> positions;
    BuildStyleOpenArray(positions, false);
    for (const int p : positions) {
        // The list mixes both kinds of tag, so the text at p is compared again to decide which
        // closing tag to search for.
        const bool css = text.mid(p - 1, PageMarkup::kCSSQuickStyleStart.size())
                             .compare(PageMarkup::kCSSQuickStyleStart, Qt::CaseInsensitive)
            == 0;
        const QString& close = css ? PageMarkup::kCSSQuickStyleClose : PageMarkup::kQuickStyleClose;
        const int c = Text::InStr(p, text, close);
        // A caret right before the opening tag counts too, hence the added 1. With p = 5 and the
        // closing tag at c = 30, carets 4 to 29 match, the last being just before the closing tag.
        if (c > 0 && p <= caret + 1 && caret < c) {
            SelectQuietly(p - 1, c + int(close.size()) - p);
            state.InStyle = true;
            state.WithinTag = true;
            return true;
        }
    }
    state.InStyle = false;
    return false;
}

void TagSelection::WithinQuickStyleTagsCheck()
{
    EditorState& state = pContext.state;
    if (state.Ignore)
        return;
    // FindPair() needs somewhere to put the span, but this check uses just its yes or no.
    int start = 0;
    int length = 0;
    state.InStyle = FindPair(pContext.area.Text(), pContext.area.SelStart(), PageMarkup::kQuickStyleStart,
        PageMarkup::kQuickStyleClose, start, length);
}

void TagSelection::WithinCSSTagsCheck()
{
    EditorState& state = pContext.state;
    if (state.Ignore)
        return;
    int start = 0;
    int length = 0;
    // A caret just after the closing CSS tag still counts as within it.
    state.InStyle = FindPair(pContext.area.Text(), pContext.area.SelStart(), PageMarkup::kCSSQuickStyleStart,
        PageMarkup::kCSSQuickStyleClose, start, length, 1);
}

void TagSelection::WithinStyleTagsCheck()
{
    // Both checks overwrite InStyle, so the CSS check runs after the named one only when that
    // found nothing; otherwise it could erase a match.
    const QString text = pContext.area.Text();
    const bool named = Text::Contains(text, PageMarkup::kQuickStyleStart);
    const bool css = Text::Contains(text, PageMarkup::kCSSQuickStyleStart);
    if (named) {
        WithinQuickStyleTagsCheck();
        if (css && !pContext.state.InStyle)
            WithinCSSTagsCheck();
    } else if (css) {
        WithinCSSTagsCheck();
    }
}

std::pair<int, int> TagSelection::TagAround(int offset) const
{
    const QString text = pContext.area.Text();
    // Both comparisons are strict: an offset at either edge of a tag is outside it, since text put
    // there does not split the tag.
    const auto inside = [offset](int start, int end) { return start < offset && offset < end; };
    for (const auto& [open, close] : { std::pair { &PageMarkup::kImageLinkOpen, &PageMarkup::kImageLinkClose },
             std::pair { &PageMarkup::kPlaceholderStart, &PageMarkup::kPlaceholderClose } }) {
        for (const int p : Positions(text, *open)) {
            const int c = Text::InStr(p, text, *close);
            if (c > 0 && inside(p - 1, c - 1 + int(close->size())))
                return { p - 1, c - 1 + int(close->size()) };
        }
    }
    // These tags are taken one at a time, so an offset in the text between an opening and a
    // closing tag belongs to neither. With p = 5 and e = 20 the span is 4 to 21.
    for (const QString* tag : { &PageMarkup::kQuickStyleStart, &PageMarkup::kQuickStyleClose,
             &PageMarkup::kCSSQuickStyleStart, &PageMarkup::kCSSQuickStyleClose, &PageMarkup::kAnchorStart,
             &PageMarkup::kAnchorClose, &PageMarkup::kTranslationStart, &PageMarkup::kTranslationCloseStart }) {
        for (const int p : Positions(text, *tag)) {
            const int e = Text::InStr(p, text, PageMarkup::kTagEnd);
            if (e > 0 && inside(p - 1, e + 1))
                return { p - 1, e + 1 };
        }
    }
    return { offset, offset };
}

bool TagSelection::SelectTrimmedText(const QString& text)
{
    EditorTextArea& area = pContext.area;
    if (area.SelText() == text)
        return true;
    const int caret = area.SelStart();
    // The caret counts from 0 and InStr() from 1, so passing the caret unchanged starts one
    // character before it: caret 7 starts at the character with offset 6. Caret 0 is raised to 1,
    // the first valid position. A miss leaves the selection alone.
    const int p = Text::InStr(std::max(caret, 1), area.Text(), text);
    if (p == 0)
        return false;
    area.Select(p - 1, int(text.size()));
    return true;
}

// A translation tag does not count here, as isInTranslationTag is kept apart from these four
// flags.
bool TagSelection::isInTag() const
{
    const EditorState& state = pContext.state;
    return state.InImage || state.InStyle || state.inPlaceholder || state.inAnchor;
}
