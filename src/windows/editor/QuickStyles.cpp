/*
 * Puts named styles on the selection as a pair of tags plus character looks, and takes them away
 * again. ApplyStyleDef is the centre: raw-HTML text is handed to pSections, a selection inside an
 * existing style is widened to the whole chunk, and the text is then made plain or wrapped anew.
 * InStyle and InImage in the shared EditorState choose the path, so they must be current before a
 * call. Text::InStr counts from 1 and gives 0 for not found, while the area's offsets count from
 * 0, hence the +1 and -1 in the arithmetic. Edits run under IgnoreScope so that selection tracking
 * does not react to them.
 */
#include "windows/editor/QuickStyles.h"

#include "foundation/TextHelpers.h"
#include "model/LibraryStore.h"
#include "model/PageMarkup.h"
#include "windows/editor/PlainStyle.h"

#include <optional>

namespace {

bool IsBlank(QChar c) { return c.isSpace() || c == QChar(0x2028) || c == QChar(0x2029); }

} // namespace

// An empty optional means refusal, which differs from a region of length 0: an empty selection
// holds no anchor tag and gives { 0, 0 }.
std::optional<QuickStyles::Region> QuickStyles::StyledRegion(const QString& selected)
{
    const int size = int(selected.size());
    if (!Text::Contains(selected, PageMarkup::kAnchorStart) && !Text::Contains(selected, PageMarkup::kAnchorClose))
        return Region { 0, size };
    // One whole anchor, blanks around it left out: the style goes inside it.
    int first = 0;
    while (first < size && IsBlank(selected.at(first)))
        ++first;
    int last = size;
    while (last > first && IsBlank(selected.at(last - 1)))
        --last;
    const QString anchor = selected.mid(first, last - first);
    if (!Text::StartsWith(anchor, PageMarkup::kAnchorStart) || !Text::EndsWith(anchor, PageMarkup::kAnchorClose))
        return std::nullopt;
    // Example: an anchor of 30 characters with its tag end at 12 and a closing tag of 11 has
    // closeAt 20. The inner text then starts at 0-based 13 and is 20 - 1 - 13 = 6 long; two blanks
    // in front move the region's start to 15.
    const int openEnd = Text::InStr(anchor, PageMarkup::kTagEnd);
    const int closeAt = int(anchor.size() - PageMarkup::kAnchorClose.size()) + 1;
    // Searching from 2 skips the opener already matched, so a hit is a second anchor. The first
    // closing tag must also be the one at the end. The last test refuses an anchor with no text,
    // where the closing tag directly follows the two-character tag end.
    if (Text::InStr(2, anchor, PageMarkup::kAnchorStart) != 0
        || Text::InStr(anchor, PageMarkup::kAnchorClose) != closeAt || openEnd == 0 || openEnd + 2 >= closeAt)
        return std::nullopt;
    const int innerStart = openEnd + 1;
    return Region { first + innerStart, closeAt - 1 - innerStart };
}

bool QuickStyles::IsWholeQuickStyle(const QString& text)
{
    // A text one character shorter than the closing tag gives closeAt 0, the same value InStr
    // returns for not found. The test closeAt > 1 keeps those two zeros from passing as a match.
    const int closeAt = int(text.size() - PageMarkup::kQuickStyleClose.size()) + 1;
    return Text::StartsWith(text, PageMarkup::kQuickStyleStart) && closeAt > 1
        && Text::InStr(text, PageMarkup::kQuickStyleClose) == closeAt
        && Text::InStr(2, text, PageMarkup::kQuickStyleStart) == 0;
}

bool QuickStyles::SelectStyledRegion()
{
    EditorTextArea& area = pContext.area;
    EditorState& state = pContext.state;
    // The selection is changed several times below, and also put back on refusal; tracking must
    // not widen it or reset flags in between.
    IgnoreScope ignore(state);
    const int start = area.SelStart();
    const int length = area.SelLength();
    // An anchor's tag alone, as a click into it selects it, stands for its anchor.
    const QString selected = area.SelText().trimmed();
    // The first tag end sits on the last two characters, so the selection is an opening tag with
    // no text behind it.
    const bool openingTag = Text::StartsWith(selected, PageMarkup::kAnchorStart)
        && Text::InStr(selected, PageMarkup::kTagEnd) == int(selected.size()) - 1;
    if (openingTag || Text::Equals(selected, PageMarkup::kAnchorClose)) {
        for (const PageMarkup::TagPair& pair :
            PageMarkup::PairTags(area.Text(), PageMarkup::kAnchorStart, PageMarkup::kAnchorClose)) {
            // The pair's positions count from 1, end is 0-based and exclusive. With openStart 11,
            // closeStart 30 and a closing tag of 11, end is 40 and the selection becomes offset
            // 10, length 30.
            const int end = pair.closeStart - 1 + int(PageMarkup::kAnchorClose.size());
            if (pair.openStart - 1 <= start && start < end) {
                area.Select(pair.openStart - 1, end - pair.openStart + 1);
                break;
            }
        }
    }
    // The text is read again because the loop may have widened the selection. If no pair was
    // found, the lone tag is still selected and is refused here.
    const std::optional<Region> region = StyledRegion(area.SelText());
    if (!region) {
        area.Select(start, length);
        pContext.prompts.myAlert(kHoldsAnchorAlert, true);
        return false;
    }
    // The region is relative to the current selection, which may start before the one the user
    // made, so SelStart() is asked anew instead of using start.
    area.Select(area.SelStart() + region->start, region->length);
    return true;
}

bool QuickStyles::IsDefaultStyle(const StyleDef& style) { return Text::Equals(style.StyleName, kDefaultStyleName); }

std::shared_ptr<StyleDef> QuickStyles::DefaultStyle() const
{
    // The lookup is repeated after creation, so a library that still has no such style falls
    // through to the one built below. That one is not added to the library and is a new object at
    // each call.
    if (pLibrary) {
        if (auto style = pLibrary->GetQuickStyle(kDefaultStyleName))
            return style;
        pLibrary->CreateDefaultStyle();
        if (auto style = pLibrary->GetQuickStyle(kDefaultStyleName))
            return style;
    }
    auto style = std::make_shared<StyleDef>(pContext.state.BaseFont, pContext.state.BaseSize);
    style->StyleName = kDefaultStyleName;
    style->UseBaseFont = true;
    style->UseBaseSize = true;
    return style;
}

void QuickStyles::ApplyQuickStyle(const std::shared_ptr<StyleDef>& style)
{
    if (!style || style->StyleName.isEmpty()) {
        pContext.Beep();
        return;
    }
    ApplyStyleDef(style, false);
}

void QuickStyles::ApplyStyleDef(const std::shared_ptr<StyleDef>& style, bool FormatOnly, bool recordDefault)
{
    EditorTextArea& area = pContext.area;
    EditorState& state = pContext.state;
    // Kept before SelectEntireStyleTag moves the selection, so the CSS refusal below can restore
    // what the user had.
    const QString rememberedText = area.SelText();
    const int rememberedStart = area.SelStart();
    if (!style || state.InImage) {
        pContext.Beep();
        return;
    }
    // Refreshes isCustomHTML for this position; the flag may still describe an earlier caret.
    pSections.CheckWithinZOVHTMLSection(rememberedStart);
    if (state.isCustomHTML) {
        pSections.ApplyStyleToHTMLBlock(style->StyleName, QStringLiteral("span"));
        return;
    }
    // From here on a selection inside a style covers the whole chunk with both tags.
    // MakeDefaultStyle needs this to find the chunk, and the replacement below needs it to strip
    // the old tags.
    if (state.InStyle) {
        pTags.SelectEntireStyleTag();
        if (Text::StartsWith(area.SelText(), PageMarkup::kCSSQuickStyleStart)) {
            // A quick style is not put inside a CSS quick style.
            IgnoreScope ignore(state);
            area.Select(rememberedStart, int(rememberedText.size()));
            pContext.Beep();
            return;
        }
    }
    if (IsDefaultStyle(*style)) {
        // Its own step, so that Undo takes back the plain looks and nothing typed before them.
        if (recordDefault)
            pHistory.FieldModified(QStringLiteral("Text Change"));
        MakeDefaultStyle();
        return;
    }

    // A quick style may lie inside an anchor but not hold one. The one an anchor holds already
    // gives way to the new one.
    bool replaceTags = state.InStyle;
    // Refusal returns before FieldModified, so it adds no undo step. Inside a style the chunk is
    // already selected and the region test is skipped.
    if (!FormatOnly && !state.InStyle) {
        if (!SelectStyledRegion())
            return;
        replaceTags = IsWholeQuickStyle(area.SelText());
    }

    pHistory.FieldModified(QStringLiteral("Style Change"));
    // Read after the narrowing above, since rememberedStart may lie before the place the style
    // goes to.
    const int start = area.SelStart();
    const QString text = replaceTags ? GetTextFromStyleChunk(area.SelText()) : area.SelText();
    QString newText = text;
    if (!FormatOnly) {
        newText = PageMarkup::QuickStyleOpenTag(style->StyleName) + text + PageMarkup::kQuickStyleClose;
        state.InStyle = true;
    }
    {
        IgnoreScope ignore(state);
        area.SetSelText(newText);
        // Selects tags and text together, so the looks cover the whole chunk.
        area.Select(start, int(newText.size()));
        SetTextInStyleDef(*style);
    }
    // Runs after the IgnoreScope block because SetStyleBtns returns at once while Ignore is set.
    pTracking.SetStyleBtns(state.SelectionIsLink, state.InImage, state.InStyle);
    pContext.SetDirty(true);
    // "Default style" and raw-HTML text have returned earlier, so neither replaces the style that
    // the re-apply command uses.
    if (!style->StyleName.isEmpty() && pLastStyle)
        *pLastStyle = style;
}

// Example: in [[style="A"]]Hi[[/style]] the tag end is at 12, so the text starts at 0-based 13 and
// removing the closing tag leaves "Hi". A chunk with no tag end comes back unchanged.
QString QuickStyles::GetTextFromStyleChunk(const QString& chunk)
{
    const bool css = Text::Contains(chunk, u"CSSQuickStyle");
    const QString& opener = css ? PageMarkup::kCSSQuickStyleStart : PageMarkup::kQuickStyleStart;
    const QString& closer = css ? PageMarkup::kCSSQuickStyleClose : PageMarkup::kQuickStyleClose;
    const int open = Text::InStr(chunk, opener);
    const int end = Text::InStr(open + 1, chunk, PageMarkup::kTagEnd);
    if (end == 0)
        return chunk;
    return Text::ReplaceFirst(chunk.mid(end + 1), closer, QString());
}

void QuickStyles::SetTextInStyleDef(const StyleDef& style)
{
    EditorTextArea& area = pContext.area;
    const EditorState& state = pContext.state;
    // Base font and size are looked up at the time of applying; the style's own FontName or Size
    // is then ignored.
    area.SetSelFont(style.UseBaseFont ? state.BaseFont : style.FontName);
    area.SetSelSize(style.UseBaseSize ? state.BaseSize : style.Size);
    area.SetSelBold(style.Bold);
    area.SetSelItalic(style.Italic);
    area.SetSelUnderline(style.Underline);
    area.SetSelTextColor(style.FontColor);
}

void QuickStyles::MakeDefaultStyle()
{
    EditorTextArea& area = pContext.area;
    EditorState& state = pContext.state;
    IgnoreScope ignore(state);
    const int w = area.SelStart();
    int length = area.SelLength();
    const QString s = area.SelText();

    struct Chunk {
        int start; // 0-based in the area
        int length;
    };
    QList<Chunk> chunks;
    int pos = 1;
    while (pos > 0 && pos < int(s.size())) {
        pos = Text::InStr(pos, s, PageMarkup::kQuickStyleStart);
        if (pos == 0)
            break;
        const int c = Text::InStr(pos, s, PageMarkup::kQuickStyleClose);
        // Example: with w = 5 and ab[[style="A"]]Hi[[/style]] selected, the opener is at 3 and the
        // closing tag at 18. The row is start 7, length 18 + 10 - 3 = 25.
        if (c > 0)
            chunks.append({ w + pos - 1, c + int(PageMarkup::kQuickStyleClose.size()) - pos });
        // One step past the opener's start, not past its chunk, so nested openers get a row too.
        ++pos;
    }

    // From the last chunk to the first, so the starts of earlier ones stay valid. An opener
    // nested in a chunk shares that chunk's closing tag; once the inner chunk is gone, the
    // outer row no longer ends in a closing tag and is left as it is rather than reaching past
    // the selection.
    for (qsizetype k = chunks.size() - 1; k >= 0; --k) {
        const Chunk chunk = chunks.at(k);
        // length shrinks with each removal, so this compares with the selection's present end.
        if (chunk.start + chunk.length > w + length)
            continue;
        area.Select(chunk.start, chunk.length);
        const QString chunkText = area.SelText();
        if (!Text::StartsWith(chunkText, PageMarkup::kQuickStyleStart)
            || !Text::EndsWith(chunkText, PageMarkup::kQuickStyleClose))
            continue;
        const QString inner = GetTextFromStyleChunk(chunkText);
        area.SetSelText(inner);
        // In the example 25 - 2 = 23 characters go, and the selection shrinks from 27 to 4.
        // Without this the later selections would reach into text behind it.
        const int removed = chunk.length - int(inner.size());
        length -= removed;
        for (qsizetype j = 0; j < k; ++j) {
            Chunk& outer = chunks[j];
            // Of the earlier rows, those reaching this chunk's end enclose it and lose the same
            // characters; rows ending before it keep their length.
            if (outer.start + outer.length >= chunk.start + chunk.length)
                outer.length -= removed;
        }
        area.Select(w, length);
        PlainStyle::SetSelectionAsPlainText(area, state, false);
    }
    // Needed also when no chunk was taken out, as the loop then sets no looks.
    area.Select(w, length);
    PlainStyle::SetSelectionAsPlainText(area, state, false);
}

// Adds no undo step itself and passes recordDefault false, so the caller records one first, as
// StylePlain does.
void QuickStyles::RemoveQuickStyleFromTextSelection()
{
    EditorTextArea& area = pContext.area;
    EditorState& state = pContext.state;
    const int start = area.SelStart();
    if (!pTags.SelectEntireStyleTag()) {
        pContext.Beep();
        return;
    }
    const int chunkStart = area.SelStart();
    const QString inner = GetTextFromStyleChunk(area.SelText());
    IgnoreScope ignore(state);
    area.SetSelText(inner);
    // The chunk is gone; its text is made plain.
    state.InStyle = false;
    state.WithinTag = false;
    area.Select(chunkStart, int(inner.size()));
    ApplyStyleDef(DefaultStyle(), false, false);
    pContext.SetDirty(true);
    area.Select(start, 0);
}

bool QuickStyles::StylePlain()
{
    EditorState& state = pContext.state;
    // One step recorded before either branch, so a single Undo covers both tag removal and plain
    // looks.
    pHistory.FieldModified(QStringLiteral("Style Change"));
    if (state.InStyle)
        RemoveQuickStyleFromTextSelection();
    else
        ApplyStyleDef(DefaultStyle(), false, false);
    // The "Default style" path leaves ApplyStyleDef before its own strip update and dirty mark, so
    // both are done here.
    pTracking.SetStyleBtns(state.SelectionIsLink, state.InImage, state.InStyle);
    pContext.SetDirty(true);
    return true;
}

bool QuickStyles::EditReapplyLastQuickStyle()
{
    // With no style applied yet LastStyle() is null, and ApplyQuickStyle beeps for that case.
    if (pContext.area.SelText().isEmpty())
        pContext.Beep();
    else
        ApplyQuickStyle(LastStyle());
    return true;
}
