/*
 * Keeps two forms of each link in step: a styled run in the text, and a record in PageLinks filed
 * under that run's text. LinkSegments finds the runs by their look, and ParseFieldForLinks ties
 * them to records and refills the lists in the shared EditorState. Later lookups are answered from
 * LinkDetectArr while its entry still agrees with the text and the records, and parse again when
 * it does not. Records and lists count positions from 1 and the text area counts from 0, so one is
 * added or taken off wherever the two meet.
 */
#include "windows/editor/LinkRuns.h"

#include "foundation/Constants.h"
#include "foundation/Globals.h"
#include "foundation/Utilities.h"

bool LinkRuns::IsLinkRun(const StyledTextFormat::CharStyle& style)
{
    return style.color == kLinkColor && style.bold && style.underline;
}

// Stricter than the parse: a link run set in italic is still bound to its record, but isWebLink
// and isAHVLink turn it down here before looking it up.
bool LinkRuns::IsLinkStyle() const
{
    const auto style = pContext.area.SelStyle();
    return IsLinkRun(style) && !style.italic;
}

// Walks each link-styled run and cuts it at every paragraph end. A run at 10 holding "one\rtwo"
// gives the segments (10, 3) and (14, 3).
QList<LinkRuns::Segment> LinkRuns::LinkSegments() const
{
    const EditorTextArea& area = pContext.area;
    const QString text = area.Text();
    QList<Segment> segments;
    for (const auto& run : area.StyleRuns()) {
        if (!IsLinkRun(run.style))
            continue;
        // A paragraph end is never part of a link.
        int segmentStart = run.start;
        const int runEnd = run.start + run.length;
        while (segmentStart < runEnd) {
            int segmentEnd = segmentStart;
            while (segmentEnd < runEnd && text.at(segmentEnd) != u'\r')
                ++segmentEnd;
            // Two paragraph ends in a row, or one that opens the run, would give an empty segment;
            // it is dropped, so segments are never empty.
            if (segmentEnd > segmentStart)
                segments.append(
                    { segmentStart, segmentEnd - segmentStart, text.mid(segmentStart, segmentEnd - segmentStart) });
            segmentStart = segmentEnd + 1;
        }
    }
    return segments;
}

// Passes once over all segments, even after the position has been found, because the lists must be
// complete for the lookups that follow. Without PageLinks the three lists are left empty and
// nothing is returned.
std::optional<LinkRef> LinkRuns::ParseFieldForLinks(int position)
{
    EditorState& state = pContext.state;
    EditorTextArea& area = pContext.area;
    IgnoreScope ignore(state);
    // Put back as it was, direction included, so that Shift+arrows go on extending it.
    const int anchor = area.SelAnchor();
    // The caret is the end opposite the anchor. With anchor 8, start 5 and length 3 the selection
    // was extended backwards: the caret is 5, and the closing Select(8, -3) restores that
    // direction.
    const int caret = anchor == area.SelStart() ? anchor + area.SelLength() : area.SelStart();
    state.badLinks.clear();
    state.LinkStarts.clear();
    state.LinkDetectArr.clear();

    std::optional<LinkRef> result;
    bool moved = false;
    for (const Segment& segment : LinkSegments()) {
        if (!state.PageLinks)
            break;
        const int start = segment.start + 1;
        // The text is the key, so two runs with the same text share one record. That record keeps
        // the place of the later run, while LinkDetectArr has an entry for each.
        LinkRef* entry = state.PageLinks->Find(segment.text);
        if (!entry) {
            area.Select(segment.start, segment.length);
            moved = true;
            area.SetSelTextColor(Globals::MissingColor);
            state.badLinks.append(Globals::Enquote(segment.text));
            continue;
        }
        // Work on a copy: ClearLinkReferences below may take the record out of PageLinks, after
        // which entry must not be used.
        LinkRef link = *entry;
        link.TextStart = start;
        link.TextLen = segment.length;
        link.LinkText = segment.text;
        const bool pageLink = link.WebURL.isEmpty() && !link.isAHVLink && link.ExternalBook.isEmpty();
        // Only links to a page of this book are tested for their target; web, help-viewer and
        // other-book links are not. Without a pageExists hook the test is skipped.
        if (pageLink && pContext.hooks.pageExists && !pContext.hooks.pageExists(Utilities::IntegerVal(link.LinkID))) {
            state.badLinks.append(Globals::Enquote(segment.text));
            ClearLinkReferences(segment.text);
        } else {
            *entry = link;
        }
        state.LinkDetectArr.append(link);
        state.LinkStarts.append(start);
        // The end is exclusive here: a run at 5 with length 3 holds the positions 5 to 7.
        if (start <= position && position < start + segment.length)
            result = link;
        // A bound run keeps its colour: a link run is in the link colour already, and colouring
        // it again would only cost a change of the document per run.
    }
    // The selection was moved only to colour a run without a record, so it is put back only then.
    if (moved)
        area.Select(anchor, caret - anchor);
    return result;
}

QList<LinkRef> LinkRuns::LinksWithin(int start, int length) const
{
    QList<LinkRef> links;
    const auto& records = pContext.state.PageLinks;
    if (!records)
        return links;
    for (const Segment& segment : LinkSegments()) {
        const LinkRef* entry = records->Find(segment.text);
        // Both ends must lie in the span: for start 10 and length 5, a run from 12 to 15 counts
        // and one from 12 to 16 does not.
        if (entry == nullptr || segment.start < start || segment.start + segment.length > start + length)
            continue;
        LinkRef link = *entry;
        link.TextStart = segment.start + 1;
        link.TextLen = segment.length;
        link.LinkText = segment.text;
        links.append(link);
    }
    return links;
}

std::optional<LinkRef> LinkRuns::SearchFieldLinks(int position) const
{
    // The end is inclusive, unlike in the parse: a run at 5 with length 3 also answers for 8, the
    // caret just behind its last character.
    for (const LinkRef& link : pContext.state.LinkDetectArr) {
        if (link.TextStart <= position && position <= link.TextStart + link.TextLen)
            return link;
    }
    return std::nullopt;
}

std::optional<LinkRef> LinkRuns::LinkRefFromPosition(int offset, QString* linkText)
{
    if (!pContext.state.PageLinks)
        return std::nullopt;
    std::optional<LinkRef> link = SearchFieldLinks(offset + 1);
    const LinkRef* record = link ? pContext.state.PageLinks->Find(link->LinkText) : nullptr;
    // A listed run is believed only if its record still exists and the text at its place is
    // unchanged. Typing ahead of it shifts the text, the comparison fails, and a fresh parse finds
    // the new place. A position on no listed run also ends in a parse.
    if (!record || pContext.area.Text().mid(link->TextStart - 1, link->TextLen) != link->LinkText) {
        link = ParseFieldForLinks(offset + 1);
    } else {
        // The listed run gives the place; the record, which commands change in place (an
        // anchor set, an address edited), gives the rest.
        const int start = link->TextStart;
        const int length = link->TextLen;
        link = *record;
        link->TextStart = start;
        link->TextLen = length;
    }
    if (link && linkText)
        *linkText = link->LinkText;
    return link;
}

bool LinkRuns::isWebLink()
{
    if (!IsLinkStyle())
        return false;
    const auto link = LinkRefFromPosition(pContext.area.SelStart());
    if (!link || link->WebURL.isEmpty())
        return false;
    // SelectionIsLink is only ever set here and in isAHVLink; a negative answer leaves it as it
    // was.
    pContext.state.SelectionIsLink = true;
    return true;
}

bool LinkRuns::isAHVLink()
{
    if (!IsLinkStyle())
        return false;
    const auto link = LinkRefFromPosition(pContext.area.SelStart());
    if (!link || !link->isAHVLink)
        return false;
    pContext.state.SelectionIsLink = true;
    return true;
}

void LinkRuns::ClearLinkReferences(const QString& linkText)
{
    auto& links = pContext.state.PageLinks;
    if (links)
        links->Remove(linkText);
}

void LinkRuns::HandleLinkDelete()
{
    EditorState& state = pContext.state;
    const int caret = pContext.area.SelStart();
    const int end = caret + pContext.area.SelLength();
    // Brings the places up to date before they are compared with the selection; the position 0
    // matches no run, since runs count from 1.
    ParseFieldForLinks(0);
    if (!state.PageLinks)
        return;
    bool removed = false;
    for (const LinkRef& link : state.LinkDetectArr) {
        // Runs count from 1, the selection from 0.
        const int first = link.TextStart - 1;
        // Remove stands first so that it runs for every match; the other way round, the first
        // success would skip the rest. With an empty selection nothing matches, as no run is
        // empty.
        if (first >= caret && first + link.TextLen <= end)
            removed = state.PageLinks->Remove(link.LinkText) || removed;
    }
    // Other runs with the same text have now lost their record too, and this parse marks them.
    if (removed)
        ParseFieldForLinks(0);
}

void LinkRuns::ClearLink()
{
    EditorTextArea& area = pContext.area;
    const auto link = LinkRefFromPosition(area.SelStart());
    if (link) {
        ClearLinkReferences(link->LinkText);
        IgnoreScope ignore(pContext.state);
        // Takes in the whole run, so that the look is removed from all of it and not just from the
        // selected part. The selection stays on the run afterwards; a caller that needs the old
        // one must set it again, as TypingBlockCheck does.
        area.Select(link->TextStart - 1, link->TextLen);
    }
    IgnoreScope ignore(pContext.state);
    area.SetSelFont(pContext.state.BaseFont);
    area.SetSelSize(pContext.state.BaseSize);
    area.SetSelBold(false);
    area.SetSelUnderline(false);
    area.SetSelTextColor(Constants::gColors.value(0));
    pContext.SetDirty(true);
}
