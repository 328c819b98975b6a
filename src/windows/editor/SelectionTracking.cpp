/*
 * Reacts to selection and text changes by refreshing the tag flags in EditorState and the strips.
 * ef_SelChange compares the selection with pSeen, drops echoes, and tells a fresh selection from
 * one being extended. TrackSelection clears flags and lets HandleSelChange look for links and
 * tags, which may move the selection, and then sets the link buttons from the result. While Ignore
 * is set, only pSeen is updated.
 */
#include "windows/editor/SelectionTracking.h"

#include "foundation/Constants.h"
#include "foundation/Utilities.h"

void SelectionTracking::ef_SelChange()
{
    EditorState& state = pContext.state;
    const SeenSelection now = Current();
    if (state.Ignore || now == pSeen) {
        // Recorded under Ignore too, so an event arriving after the scope has ended matches and is
        // dropped.
        pSeen = now;
        return;
    }
    // A changed text length means an edit rather than a move, and a negative start means no
    // selection has been seen yet.
    const bool extending
        = now.length > 0 && pSeen.start >= 0 && now.anchor == pSeen.anchor && now.textLength == pSeen.textLength;
    if (!extending) {
        TrackSelection();
        return;
    }
    // Must come before TrackSelection, which overwrites pSeen; the old moving end is needed to
    // tell the direction.
    ExtendOverTags(pSeen);
    TrackSelection(true);
}

void SelectionTracking::ExtendOverTags(const SeenSelection& before)
{
    const SeenSelection now = Current();
    int anchor = now.anchor;
    int moving = now.Moving();
    if (const auto [start, end] = pTags.TagAround(moving); start < end)
        moving = moving < before.Moving() ? start : end;
    // Done after the moving end is settled, as the side depends on it. An anchor at 15 in that tag
    // goes to 12 when the selection runs forwards and to 20 when it runs backwards.
    if (const auto [start, end] = pTags.TagAround(anchor); start < end)
        anchor = moving < anchor ? end : start;
    if (anchor == now.anchor && moving == now.Moving())
        return;
    IgnoreScope ignore(pContext.state);
    // The length is negative for a backward selection, which keeps the anchor at the end the user
    // started from.
    pContext.area.Select(anchor, moving - anchor);
}

void SelectionTracking::TrackSelection(bool extending)
{
    EditorState& state = pContext.state;
    if (state.Ignore)
        return;
    state.WithinTag = false;
    state.SelectionIsLink = false;
    HandleSelChange(extending);
    // Asked after HandleSelChange, since that may have selected a whole tag. A placeholder is the
    // one tag that still allows a link.
    pContext.strips.EnableLinkButtons(
        pContext.area.SelLength() > 0 && (!pTags.isInTag() || pContext.state.inPlaceholder));
}

void SelectionTracking::ef_TextChange()
{
    // Code that edits under Ignore has to call SetDirty itself.
    if (pContext.state.Ignore)
        return;
    pContext.strips.SetUserChange();
    pContext.SetDirty(true);
}

void SelectionTracking::HandleSelChange(bool extending)
{
    EditorState& state = pContext.state;
    if (state.Ignore || state.isClosing)
        return;
    bool onLink = false;
    if (pLinks.IsLinkStyle()) {
        const auto link = pLinks.LinkRefFromPosition(pContext.area.SelStart());
        onLink = link.has_value();
        pContext.strips.SetLink(link ? &*link : nullptr);
    } else {
        pContext.strips.SetLink(nullptr);
    }
    state.WithinTag = false;
    // The tag selectors below are skipped while extending, as they would replace the user's
    // selection. Their flags are therefore cleared here, or they would keep values from the
    // previous caret.
    if (extending) {
        state.InImage = false;
        state.inPlaceholder = false;
        state.inAnchor = false;
        state.isInTranslationTag = false;
        state.InStyle = false;
        pTags.WithinStyleTagsCheck();
    }
    const bool image = !extending && pTags.SelectImageTag();
    bool placeholder = false;
    // The first tag kind that matches ends the search: image, style tag, placeholder, then anchor.
    if (!image && !extending) {
        const bool styleTag = pTags.SelectOpenStyleTag() || pTags.SelectCloseStyleTag();
        if (!styleTag) {
            pTags.WithinStyleTagsCheck();
            placeholder = pTags.SelectPlaceholderTag();
            if (!placeholder)
                pTags.SelectAnchorTag();
        }
    }
    if (!state.WithinTag && !extending) {
        pTags.SelectTranslationTag(false);
        if (!state.isInTranslationTag)
            pTags.SelectTranslationTag(true);
    }
    // An image turns off the first of the two settings but not the second.
    pContext.strips.SetStyleEnabled(!image && !placeholder && !onLink, !placeholder && !onLink);
    pLinks.isWebLink();
    pLinks.isAHVLink();
    SetStyleBtns(state.SelectionIsLink, image, state.InStyle);
    // Stored last, after the tag selectors may have widened the selection, so the area's late
    // event for that change is recognised as an echo.
    pSeen = Current();
}

SelectionTracking::SeenSelection SelectionTracking::Current() const
{
    const EditorTextArea& area = pContext.area;
    return { area.SelStart(), area.SelLength(), area.Length(), area.SelAnchor() };
}

void SelectionTracking::SetStyleBtns(bool linkFlag, bool imageFlag, bool styleFlag)
{
    const EditorState& state = pContext.state;
    if (state.Ignore)
        return;
    EditorTextArea& area = pContext.area;
    EditorStrips& strips = pContext.strips;
    const int alignment = area.SelAlignment();
    // Values below 2 give 0; 2 gives 1 and 3 gives 2.
    strips.SetAlign(alignment < 2 ? 0 : alignment - 1);

    const auto style = area.SelStyle();
    // An empty text has no characters to take a font or size from, so the page's base look is
    // shown.
    if (area.Length() == 0) {
        strips.SetFontMenu(state.BaseFont);
        strips.SetSizeMenu(Utilities::FormatAsInteger(state.BaseSize));
    } else {
        strips.SetFontMenu(FontNameFromSelFontName(style.font));
        // Sizes are held in half points: 24 shows as 12.
        strips.SetSizeMenu(Utilities::FormatAsInteger(style.halfPoints / 2));
    }
    strips.SetColor(linkFlag || imageFlag ? Constants::gColors.value(0) : style.color);
    if (linkFlag || imageFlag || styleFlag)
        strips.SetStyleButttons(false, false, false);
    else
        strips.SetStyleButttons(style.bold, style.italic, style.underline);
}

QString SelectionTracking::FontNameFromSelFontName(const QString& name)
{
    // Names without a null character, the usual case, are returned without building a new string.
    return name.contains(QChar(0)) ? StripNulls(name) : name;
}

QString SelectionTracking::StripNulls(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.unicode() != 0)
            kept.append(ch);
    }
    return kept;
}
