/*
 * Moves page text in and out of an editor together with the records its link runs and image tags
 * depend on. Copy and Cut rescan the links, read the selection and save records in the shared
 * PageClips, against which Paste later checks what the clipboard brings. A paste keeps a fixed
 * order: the trap refuses it or enters records, the undo step is recorded, the text goes in, then
 * image tags and anchors inside the new range are renamed. Area positions are 0-based, while InStr
 * results and markup constructs are 1-based, hence the minus ones.
 */
#include "windows/editor/PageClipboard.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/PageMarkup.h"
#include "windows/editor/EditorTranslationTags.h"

namespace {

QString PlainForOtherPrograms(QString text)
{
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

} // namespace

QString PageClipboard::LinkData() const
{
    // The links are found by their recorded places, so a caller that needs current ones rescans
    // first, as Copy and Cut do. Flavours does not, since it must change nothing.
    QString data;
    for (const LinkRef& link : pLinks.LinksWithin(pContext.area.SelStart(), pContext.area.SelLength()))
        data += link.ToString() + kEndOfLine;
    return data;
}

QString PageClipboard::ImageData() const
{
    const QString selected = pContext.area.SelText();
    if (!Text::Contains(selected, PageMarkup::kImageLinkOpen) || !Text::Contains(selected, PageMarkup::kImageLinkClose))
        return QString();
    QStringList records;
    int p = Text::InStr(selected, PageMarkup::kImageLinkOpen);
    while (p >= 1 && p < selected.size()) {
        const int q = Text::InStr(p, selected, PageMarkup::kImageLinkClose);
        if (q == 0)
            break;
        // Both places are 1-based and the tag includes its closing mark: with p = 5 and q = 20 the
        // piece starts at index 4 and is 15 characters plus the mark long. A tag whose id has no
        // record adds nothing.
        const QString tag = selected.mid(p - 1, q + int(PageMarkup::kImageLinkClose.size()) - p);
        const qint32 id = ImageRef::TagId(tag);
        if (const ImageRef* image = pContext.state.imageDict.Find(id))
            records.append(image->ToString());
        p = Text::InStr(p + 1, selected, PageMarkup::kImageLinkOpen);
    }
    return records.join(kEndOfLine);
}

PageClipData PageClipboard::Flavours() const
{
    const EditorTextArea& area = pContext.area;
    return PageClipData { PlainForOtherPrograms(area.SelText()), area.SelRTFData(), LinkData(), ImageData() };
}

PageClipData PageClipboard::Copy()
{
    // The rescan brings the records' places up to date before they are copied.
    pLinks.ParseFieldForLinks(pContext.area.SelStart());
    const PageClipData data = Flavours();
    // Both are overwritten even when empty, so that records of an earlier copy no longer match in
    // Paste.
    pClips.LinkClip = data.link;
    pClips.ImageClip = data.imag;
    return data;
}

PageClipData PageClipboard::Cut()
{
    pLinks.ParseFieldForLinks(pContext.area.SelStart());
    pClips.LinkClip = LinkData();
    // The step is recorded and the text and link records are read while the selection still
    // exists; SetSelText below empties it.
    pHistory.FieldModified(QStringLiteral("Cut"));
    pContext.SetDirty(true);
    PageClipData data { PlainForOtherPrograms(pContext.area.SelText()), QString(), pClips.LinkClip, QString() };
    pContext.area.SetSelText(QString());
    return data;
}

void PageClipboard::Clear()
{
    pHistory.FieldModified(QStringLiteral("Cut"));
    pContext.SetDirty(true);
}

bool PageClipboard::Paste(const PageClipData& clip, bool recordsCarried)
{
    // Records of an older copy stay out of a paste of anything else.
    const QString linkData = recordsCarried || clip.link == pClips.LinkClip ? clip.link : QString();
    const QString imageData = recordsCarried || clip.imag == pClips.ImageClip ? clip.imag : QString();
    QList<QPair<QString, QString>> renames;
    // The trap adds the pasted links' records: the step keeps the page's as they were.
    const std::optional<LinkDict> linksBefore = pContext.state.PageLinks;
    // A refusal comes before the trap has entered any record and before the undo step, so a
    // refused paste leaves neither behind.
    if (ef_PasteTrap(clip.text, linkData, imageData, renames))
        return false;

    // Recorded before the paste, so that undoing it takes the pasted text and records out.
    pHistory.FieldModified(QStringLiteral("Paste"), pContext.area.RTFData(), linksBefore);
    EditorTextArea& area = pContext.area;
    const int start = area.SelStart();
    if (!clip.rtf.isEmpty()) {
        area.InsertRTF(clip.rtf);
    } else {
        EditorTranslationTags::TakeLookBesideTag(pContext);
        area.SetSelText(clip.text);
    }
    // The caret now stands behind the inserted text, so [start, end) is the pasted range. Tags are
    // searched only there, which spares an equal tag elsewhere on the page, and end follows each
    // change of length: a tag growing from 10 to 11 characters moves it by 1.
    int end = area.SelStart();
    for (const auto& [oldTag, newTag] : renames) {
        const int at = int(area.Text().mid(start, end - start).indexOf(oldTag, 0, Qt::CaseInsensitive));
        if (at < 0)
            continue;
        IgnoreScope ignore(pContext.state);
        area.Select(start + at, int(oldTag.size()));
        area.SetSelText(newTag);
        end += int(newTag.size() - oldTag.size());
    }
    end = AdoptPastedAnchors(start, end);
    area.Select(end, 0);
    pContext.SetDirty(true);
    return true;
}

int PageClipboard::AdoptPastedAnchors(int start, int end)
{
    EditorTextArea& area = pContext.area;
    EditorState& state = pContext.state;
    QList<PageMarkup::Construct> pasted;
    QStringList taken;
    for (const PageMarkup::Construct& anchor : PageMarkup::FindConstructs(area.Text(), PageMarkup::Kind::Anchor)) {
        // For a paste over [10, 30) an anchor with start 11 and end 31 still counts as pasted. One
        // that is only partly inside counts as the page's own and keeps its name.
        if (anchor.start - 1 >= start && anchor.end - 1 <= end)
            pasted.append(anchor);
        else
            taken.append(anchor.name);
    }
    if (pasted.isEmpty())
        return end;
    if (!state.PageAnchors)
        state.PageAnchors = AnchorDict();
    AnchorDict& anchors = *state.PageAnchors;
    // Renamed from the last on, so that the places of those before stay right.
    struct Rename {
        int at;
        int tagLength;
        QString name;
    };
    QList<Rename> renames;
    for (const PageMarkup::Construct& anchor : std::as_const(pasted)) {
        QString name = anchor.name;
        // A name that another anchor of the text holds gets a free one. A name that only a
        // record holds is free: that anchor left the text (moved by a cut and paste, or taken
        // out by an undo) and the pasted one takes its record.
        if (name.isEmpty() || taken.contains(name, Qt::CaseInsensitive)) {
            // If the page holds "top", a pasted "Top" becomes "Top1", or "Top2" when "Top1" is
            // taken as well; a nameless anchor starts at "anchor1".
            const QString base = name.isEmpty() ? QStringLiteral("anchor") : name;
            for (qint32 n = 1;; ++n) {
                name = base + Utilities::FormatAsInteger(n);
                if (!taken.contains(name, Qt::CaseInsensitive))
                    break;
            }
            renames.prepend({ anchor.start - 1, anchor.innerStart - anchor.start, name });
        }
        // Entered at once, so that two pasted anchors of the same name also end up different.
        taken.append(name);
        if (!anchors.HasKey(name)) {
            anchors.SetValue(name, AnchorRef(name, anchor.Inner(area.Text())));
            state.editedAnchors.Track(anchors.Value(name));
        }
    }
    const IgnoreScope ignore(state);
    for (const Rename& rename : std::as_const(renames)) {
        const QString tag = PageMarkup::AnchorOpenTag(rename.name);
        area.Select(rename.at, rename.tagLength);
        area.SetSelText(tag);
        end += int(tag.size()) - rename.tagLength;
    }
    return end;
}

bool PageClipboard::ef_PasteTrap(
    const QString& text, const QString& linkData, const QString& imageData, QList<QPair<QString, QString>>& renames)
{
    EditorState& state = pContext.state;
    if (state.WithinTag) {
        pContext.Beep();
        return true;
    }
    const QString page = pContext.area.Text();
    const int s = pContext.area.SelStart();
    if (!text.isEmpty()) {
        const QChar first = text.front();
        const QChar last = text.back();
        // At either end of the page the neighbour is a null QChar, which equals no bracket.
        const QChar after = s < page.size() ? page.at(s) : QChar();
        const QChar before = s > 0 ? page.at(s - 1) : QChar();
        if ((after == u'[' && last == u'[') || (before == u'[' && first == u'[') || (before == u']' && first == u']')
            || (after == u']' && last == u']')) {
            pContext.Beep();
            return true;
        }
    }

    if (!linkData.isEmpty()) {
        for (const QString& line : linkData.split(kEndOfLine)) {
            const LinkRef link(line);
            if (!link.LinkText.isEmpty() && state.PageLinks && !state.PageLinks->HasKey(link.LinkText))
                state.PageLinks->SetValue(link.LinkText, link);
        }
        pLinks.ParseFieldForLinks(s);
    }

    if (!imageData.isEmpty()) {
        QString rewritten = text;
        for (const QString& line : imageData.split(kEndOfLine)) {
            ImageRef image(line);
            // Only an id the page already uses needs a new number. The old tag is kept first,
            // because the call below changes image.id and with it what TextWinRef gives.
            if (!image.ImageName.isEmpty() && state.imageDict.HasKey(image.id)) {
                const QString oldTag = image.TextWinRef();
                const QString changed = ChangeClipboardImageReference(image, rewritten);
                if (changed != rewritten) {
                    renames.append({ oldTag, image.TextWinRef() });
                    rewritten = changed;
                }
            }
            // A renumbered image is entered under its new id. One whose tag does not occur in the
            // text keeps its id, and the page's own record of that id stays.
            if (!state.imageDict.HasKey(image.id))
                state.imageDict.SetValue(image.id, image);
        }
    }
    return false;
}

QString PageClipboard::ChangeClipboardImageReference(ImageRef& image, const QString& text) const
{
    const QString oldTag = image.TextWinRef();
    if (!Text::Contains(text, oldTag))
        return text;
    qint32 id = image.id;
    // With ids 3 and 4 on the page, a pasted image 3 becomes 5. The caller enters it before the
    // next record is handled, so a later image cannot be given 5 too.
    while (pContext.state.imageDict.HasKey(id))
        ++id;
    image.id = id;
    return Text::ReplaceFirst(text, oldTag, image.TextWinRef());
}
