/*
 * Turns a payload dropped on the strip into a link in the page's text. DropObject tells an anchor
 * from a page by the payload's form, sees to it that there is a selection to link, and hands over
 * to HandleAnchorDrop or HandleLinkDrop. Those check the target and the link text before
 * LinkCommands makes the link at the current selection, so the selection must be right by the time
 * they are called.
 */
#include "windows/editor/LinkStripDrops.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "windows/editor/LinkCommands.h"
#include "windows/editor/RawHTMLLinks.h"
#include "windows/editor/TagSelection.h"

namespace {

// Accepts ASCII digits only, with no sign or blanks. The limit of nine digits keeps the value, at
// most 999999999, within 32 bits.
bool IsNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

// "12: Intro: more" gives id 12 and name "Intro"; a bare "12" gives an empty name, which is enough
// to link a selection but not for a see-also line.
std::optional<LinkStripDrops::PagePayload> LinkStripDrops::ParsePagePayload(const QString& payload)
{
    const qsizetype colon = payload.indexOf(u':');
    const QString id = colon < 0 ? payload : payload.left(colon);
    if (!IsNumber(id) || Utilities::IntegerVal(id) <= 0)
        return std::nullopt;
    // The name runs to a second colon, as the see-also line takes it.
    const QString name = colon < 0 ? QString() : payload.mid(colon + 1).section(u':', 0, 0).trimmed();
    return PagePayload { Utilities::IntegerVal(id), name };
}

std::optional<LinkStripDrops::AnchorPayload> LinkStripDrops::ParseAnchorPayload(const QString& payload)
{
    const QStringList fields = payload.split(u'\t');
    // The size is tested first, so that fields[2] exists; further fields are ignored.
    if (fields.size() < 3 || !Text::Equals(fields[2], QStringLiteral("anchorlist")))
        return std::nullopt;
    return AnchorPayload { fields[0], fields[1] };
}

// Tries the payload as an anchor before anything else, because that decides whether a selection is
// needed at all.
LinkStripDrops::Outcome LinkStripDrops::DropObject(const QString& payload, bool seeAlso, const QString& seeAlsoText)
{
    if (payload.isEmpty())
        return Outcome::Ignored;
    EditorTextArea& area = pContext.area;
    // Read before the selection is narrowed; the same trimmed text later serves as the link's
    // text.
    const QString trimmed = area.SelText().trimmed();
    const auto anchor = ParseAnchorPayload(payload);
    // A see-also line is made for a page only: an anchor always links the selection.
    const bool seeAlsoLine = seeAlso && !anchor;
    if (!seeAlsoLine) {
        if (!pTags.SelectTrimmedText(trimmed)) {
            pContext.Beep();
            return Outcome::Ignored;
        }
        // Narrowing can succeed and still leave nothing selected, which gets a message of its own.
        if (area.SelLength() == 0) {
            pContext.prompts.myAlert(QStringLiteral("You must make a text selection to apply the link to."), true);
            return Outcome::Ignored;
        }
    }
    if (anchor)
        return HandleAnchorDrop(*anchor, trimmed);
    const auto page = ParsePagePayload(payload);
    if (!page) {
        pContext.Beep();
        return Outcome::Ignored;
    }
    return HandleLinkDrop(*page, trimmed, seeAlsoLine, seeAlsoText);
}

LinkStripDrops::Outcome LinkStripDrops::HandleLinkDrop(
    const PagePayload& page, const QString& linkText, bool seeAlso, const QString& seeAlsoText)
{
    const QString id = Utilities::FormatAsInteger(page.id);
    // A drop taken up by a raw HTML section ends here, before any styled link or see-also line is
    // made.
    if (pRawLinks.LinkWithinZOVHTMLSection(id, QString(), QString()))
        return Outcome::Ignored;
    EditorTextArea& area = pContext.area;
    QString text = linkText;
    if (seeAlso) {
        text = page.name;
        // Checked before the line is inserted, so that a missing name or a duplicate leaves the
        // page's text as it was.
        if (text.isEmpty() || !pLinks.CheckForDuplicateLink(text))
            return Outcome::Refused;
        const int start = area.SelStart();
        {
            const IgnoreScope ignore(pContext.state);
            area.SetSelText(seeAlsoText + u' ' + text + u'\r');
            // Selects just the name in the new line. With "See also" inserted at 20 and the name
            // "Intro", the selection is 20 + 8 + 1 = 29, length 5. The link is then made from this
            // selection.
            area.Select(start + int(seeAlsoText.size()) + 1, int(text.size()));
        }
    } else if (!pLinks.CheckForDuplicateLink(text)) {
        return Outcome::Refused;
    }
    if (!pLinks.CreateLinkFromID(id, area.SelStart(), area.SelLength(), text, QString(), QString()))
        return Outcome::Refused;
    pContext.SetDirty(true);
    return Outcome::Linked;
}

LinkStripDrops::Outcome LinkStripDrops::HandleAnchorDrop(const AnchorPayload& anchor, const QString& linkText)
{
    const QString name = anchor.name.trimmed();
    // An anchor name goes into a URL and a tag: none with blanks, quotes, "#" or "/".
    if (name.isEmpty() || name.contains(u'"') || name.contains(u'#') || name.contains(u'/') || name.contains(u' ')) {
        pContext.Beep();
        return Outcome::Refused;
    }
    const QString entry = anchor.entry;
    // The page entry starts with the id: "12 Intro" gives "12".
    const QString pageId = entry.section(u' ', 0, 0);
    // Angle brackets mark an entry of another book; all others are taken as a page of this one.
    const bool otherBook = entry.contains(u'<') || entry.contains(u'>') || name.contains(u'<') || name.contains(u'>');
    if (!otherBook && pRawLinks.LinkWithinZOVHTMLSection(pageId + u'#' + name, QString(), QString()))
        return Outcome::Ignored;
    EditorTextArea& area = pContext.area;
    if (!otherBook) {
        if (!pLinks.CheckForDuplicateLink(linkText))
            return Outcome::Refused;
        // Without targets set no anchor of this book can be linked, because the page's existence
        // cannot be confirmed.
        if (!IsNumber(pageId) || pTargets == nullptr || !pTargets->GetRefFromID(Utilities::IntegerVal(pageId)))
            return Outcome::Refused;
        if (!pLinks.CreateLinkFromID(pageId, area.SelStart(), area.SelLength(), linkText, name, QString()))
            return Outcome::Refused;
        pContext.SetDirty(true);
        return Outcome::Linked;
    }
    // "<book>id ": a plain book name and a page number.
    const QString book = entry.section(u'>', 0, 0).trimmed().remove(0, 1);
    // For "<Guide>12 " the part before ">" loses its first character and leaves "Guide", and the
    // rest is trimmed to "12".
    const QString otherId = entry.section(u'>', 1).trimmed();
    // Dropping that first character is right only if it was "<", hence the startsWith test. A
    // second ">" ends up in otherId and fails as a number.
    if (!entry.startsWith(u'<') || book.isEmpty() || book.contains(u'<') || book.contains(u'>') || !IsNumber(otherId)) {
        pContext.Beep();
        return Outcome::Refused;
    }
    if (!pLinks.CheckForDuplicateLink(linkText))
        return Outcome::Refused;
    pLinks.CreateExternalLink(entry, name, area.SelStart(), area.SelLength(), linkText);
    return Outcome::Linked;
}
