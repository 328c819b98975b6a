/*
 * Turns selected text into links and edits, selects or clears them, keeping the text's look, the
 * records in PageLinks (keyed by link text) and the runs in LinkDetectArr in step. A creating
 * command checks the selection, asks about a link of the same text and gets the target. It then
 * drops the agreed old link, applies the look and stores the record, unless a raw-HTML section
 * takes the link. Consent travels in pReplacing from CheckForDuplicateLink to DropReplacedLink,
 * which uses it up. Selections count from 0, scanned runs from 1.
 */
#include "windows/editor/LinkCommands.h"

#include "foundation/Constants.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "ui/LinkDialogsHost.h"
#include "windows/editor/EditorUndoHistory.h"
#include "windows/editor/LinkRuns.h"
#include "windows/editor/RawHTMLLinks.h"
#include "windows/editor/SelectionTracking.h"
#include "windows/editor/TagSelection.h"

namespace {

const QString kSearchPrefix = QStringLiteral("Search Link: ");

} // namespace

// Works on the current selection, so callers select the link's text first. The colour matters
// most: ShowSelectionLink recognises a link by it alone.
void LinkCommands::SetLinkStyle()
{
    EditorTextArea& area = pContext.area;
    area.SetSelFont(pContext.state.BaseFont);
    area.SetSelSize(pContext.state.BaseSize);
    area.SetSelTextColor(Globals::LinkColor());
    area.SetSelBold(true);
    area.SetSelItalic(false);
    area.SetSelUnderline(true);
}

// The selection is narrowed to the trimmed text first, so start and length are read back only
// afterwards. A selection of blanks alone beeps and leaves both of them unset.
bool LinkCommands::SelectTrimmed(QString& text, int& start, int& length)
{
    text = pContext.area.SelText().trimmed();
    if (text.isEmpty() || !pTags.SelectTrimmedText(text)) {
        pContext.Beep();
        return false;
    }
    start = pContext.area.SelStart();
    length = pContext.area.SelLength();
    return true;
}

QList<LinkRef> LinkCommands::StoreLink(const LinkRef& link)
{
    auto& links = pContext.state.PageLinks;
    if (!links)
        links = LinkDict();
    // A link over text that held another takes its place: where the scan last found each link,
    // else where its record says it was, counted from 1 as the scan counts; the new link's start
    // is the selection's, counted from 0.
    const qint64 start = qint64(link.TextStart) + 1;
    // Ranges exclude their end, and a length of 0 counts as 1. A selection at 10 with 5 characters
    // becomes 11 to 16, so a link that begins at 16 only touches it and stays.
    const qint64 end = start + qMax(link.TextLen, 1);
    const auto rangeOf = [this](const LinkRef& other) {
        for (const LinkRef& found : std::as_const(pContext.state.LinkDetectArr)) {
            if (found.LinkText == other.LinkText)
                return std::pair<qint64, qint64>(found.TextStart, found.TextStart + qMax(found.TextLen, 1));
        }
        return std::pair<qint64, qint64>(other.TextStart, other.TextStart + qMax(other.TextLen, 1));
    };
    // Overlapped links are collected first and removed after the loop, because removing entries
    // could disturb the walk over the dictionary. An entry with the new link's own text is left
    // out, as SetValue overwrites it.
    QList<LinkRef> covered;
    for (const auto& [text, other] : *links) {
        const auto [otherStart, otherEnd] = rangeOf(other);
        if (text != link.LinkText && otherStart < end && start < otherEnd) {
            // Kept where its run is, counted from 1, for an undo to give it its look back.
            LinkRef replaced = other;
            replaced.TextStart = qint32(otherStart);
            replaced.TextLen = qint32(otherEnd - otherStart);
            covered.append(replaced);
        }
    }
    for (const LinkRef& other : std::as_const(covered))
        links->Remove(other.LinkText);
    links->SetValue(link.LinkText, link);
    return covered;
}

void LinkCommands::MakeLink()
{
    // Consent left by a command that was cancelled after the question must not carry over into
    // this one.
    pReplacing.reset();
    if (pTags.isInTag()) {
        pContext.Beep();
        return;
    }
    QString text;
    int start = 0;
    int length = 0;
    if (!SelectTrimmed(text, start, length) || !CheckForDuplicateLink(text))
        return;
    const QString answer = pDialogs != nullptr ? pDialogs->AskID(QStringLiteral("Item ID to link to:")) : QString();
    if (answer.isEmpty())
        return;
    const qint32 id = Utilities::IntegerVal(answer);
    if (pTargets == nullptr || !pTargets->GetRefFromID(id)) {
        pContext.prompts.myAlert(
            QStringLiteral("You do not have a file whose ID is ") + answer + QStringLiteral("."), true);
        return;
    }
    if (!pTargets->HasPageTree()) {
        pContext.Beep();
        return;
    }
    // A true result means the raw-HTML section has dealt with the link, so no styled run or record
    // is made as well.
    if (pRawLinks.LinkWithinZOVHTMLSection(answer, QString(), QString()))
        return;
    if (CreateLinkFromID(answer, start, length, text, QString(), QString()))
        pContext.SetDirty(true);
}

// Callers ask about duplicates beforehand: without consent in pReplacing, an old record of the
// same text is simply overwritten and its run elsewhere keeps the link look.
bool LinkCommands::CreateLinkFromID(const QString& id, int start, int length, const QString& linkText,
    const QString& anchor, const QString& externalBook)
{
    if (pTags.isInTag() && !pContext.state.inPlaceholder) {
        pContext.Beep();
        return false;
    }
    const FolderRefPtr page = pTargets != nullptr ? pTargets->GetRefFromID(Utilities::IntegerVal(id)) : nullptr;
    if (!page || linkText.isEmpty()) {
        pContext.Beep();
        return false;
    }
    // The old link has to go before the new look is applied. Dropping it strips the look from the
    // runs of this text that have it, which would include the new run if that were styled already.
    DropReplacedLink(linkText);
    {
        const IgnoreScope ignore(pContext.state);
        pContext.area.Select(start, length);
        SetLinkStyle();
    }
    LinkRef link(Utilities::FormatAsInteger(page->id), linkText, start, length, anchor, false);
    link.ExternalBook = externalBook.trimmed();
    link.PageID = pageId;
    // StoreLink finds the links that have to make way, so it runs before the history is told of
    // them and of the new link.
    const QList<LinkRef> covered = StoreLink(link);
    SwapLinkInDectArr(link);
    pHistory.ApplyLinkUndo(link, covered);
    pContext.SetDirty(true);
    ShowSelectionLink();
    pTracking.HandleSelChange();
    return true;
}

void LinkCommands::HandleLinkFromHilite()
{
    pReplacing.reset();
    if (pTags.isInTag() && !pContext.state.inPlaceholder) {
        pContext.Beep();
        return;
    }
    QString text;
    int start = 0;
    int length = 0;
    if (!SelectTrimmed(text, start, length) || !CheckForDuplicateLink(text))
        return;
    const FolderRefPtr page = pTargets != nullptr ? pTargets->HilitedPage() : nullptr;
    if (!page) {
        pContext.Beep();
        return;
    }
    const QString id = Utilities::FormatAsInteger(page->id);
    if (!pRawLinks.LinkWithinZOVHTMLSection(id, QString(), QString()))
        CreateLinkFromID(id, start, length, text, QString(), QString());
}

bool LinkCommands::CreateExternalLink(
    const QString& target, const QString& anchor, int start, int length, const QString& linkText)
{
    DropReplacedLink(linkText);
    {
        const IgnoreScope ignore(pContext.state);
        pContext.area.Select(start, length);
        SetLinkStyle();
    }
    // The target splits at ">": from <Guide>42 the first field is <Guide, which loses its bracket
    // to give the book Guide, and the second is 42, the page id. The id is not looked up, since it
    // belongs to another book.
    const QString book
        = Text::ReplaceFirst(Text::NthField(target, QStringLiteral(">"), 1).trimmed(), QStringLiteral("<"), QString());
    const QString page = Text::NthField(target, QStringLiteral(">"), 2).trimmed();
    LinkRef link(page, linkText, start, length, anchor, false);
    link.ExternalBook = book;
    link.PageID = pageId;
    StoreLink(link);
    SwapLinkInDectArr(link);
    pContext.SetDirty(true);
    ShowSelectionLink();
    pTracking.HandleSelChange();
    return true;
}

void LinkCommands::MakeWebLink()
{
    pReplacing.reset();
    QString text;
    int start = 0;
    int length = 0;
    if (!SelectTrimmed(text, start, length) || !CheckForDuplicateLink(text) || pDialogs == nullptr)
        return;
    const auto answer = pDialogs->AskWebLink(QString(), QStringLiteral("Web link URL?"), false);
    if (!answer)
        return;
    if (pRawLinks.LinkWithinZOVHTMLSection(QString(), answer->url, answer->newWindow))
        return;
    // The start is read again after the dialog, and the length is that of the trimmed text, which
    // is also the record's key.
    CreateWebLink(pContext.area.SelStart(), int(text.size()), text, *answer);
}

void LinkCommands::CreateWebLink(int start, int length, const QString& linkText, const WebLinkAnswer& answer)
{
    // Its own step, so that Undo takes back the link's looks and nothing typed before them.
    pHistory.FieldModified(QStringLiteral("Text Change"));
    DropReplacedLink(linkText);
    {
        const IgnoreScope ignore(pContext.state);
        pContext.area.Select(start, length);
        SetLinkStyle();
    }
    LinkRef link(answer.url, linkText, start, length, QString(), true);
    link.ShowInNewWindow = Utilities::StringToBool(answer.newWindow);
    link.isWebLink = true;
    link.PageID = pageId;
    StoreLink(link);
    pContext.SetDirty(true);
    ShowSelectionLink();
}

// Replaces the record under its old key, so the link's text and look stay as they are. A position
// without a web link beeps, and a cancelled dialog changes nothing.
void LinkCommands::EditWebLinkAdddress(int position)
{
    QString linkText;
    const auto link = pLinks.LinkRefFromPosition(position, &linkText);
    if (!link || link->WebURL.isEmpty()) {
        pContext.Beep();
        return;
    }
    if (pDialogs == nullptr)
        return;
    const auto answer = pDialogs->AskWebLink(link->WebURL, QStringLiteral("Edit Web link"), link->ShowInNewWindow);
    if (!answer)
        return;
    auto& links = pContext.state.PageLinks;
    if (!links || !links->HasKey(linkText))
        return;
    EditorTextArea& area = pContext.area;
    LinkRef edited(answer->url, linkText, area.SelStart(), area.SelLength(), QString(), true);
    edited.ShowInNewWindow = Utilities::StringToBool(answer->newWindow);
    edited.isWebLink = true;
    edited.PageID = pageId;
    links->SetValue(linkText, edited);
    pContext.SetDirty(true);
    pLinks.ParseFieldForLinks(0);
    ShowSelectionLink();
}

void LinkCommands::SelectWebLink(int position)
{
    const auto link = pLinks.LinkRefFromPosition(position);
    const auto& links = pContext.state.PageLinks;
    if (!link || link->LinkText.isEmpty() || !links || !links->HasKey(link->LinkText) || link->WebURL.isEmpty())
        return;
    const IgnoreScope ignore(pContext.state);
    // Scanned positions count from 1 and selections from 0: a run found at 11 is selected from
    // offset 10.
    pContext.area.Select(link->TextStart - 1, int(link->LinkText.size()));
}

// In text with the link look this edits a help link: the whole run is selected and the dialog
// starts with its current target, while other kinds of link are left alone. Elsewhere it makes a
// new link from the selection.
void LinkCommands::AddAppleHelpViewerLink()
{
    pReplacing.reset();
    EditorTextArea& area = pContext.area;
    if (pDialogs == nullptr)
        return;
    QString result;
    if (pLinks.IsLinkStyle()) {
        const auto link = pLinks.LinkRefFromPosition(area.SelStart());
        if (!link || !link->isAHVLink)
            return;
        {
            const IgnoreScope ignore(pContext.state);
            area.Select(link->TextStart - 1, link->TextLen);
        }
        result = pDialogs->AskHelpViewerLink(link->LinkID);
    } else {
        if (pRawLinks.LinkWithinZOVHTMLSection(QString(), QString(), QString()))
            return;
        if (!CheckForDuplicateLink(area.SelText().trimmed()))
            return;
        result = pDialogs->AskHelpViewerLink(QString());
    }
    const QString linkText = area.SelText();
    if (result.isEmpty() || linkText.isEmpty()) {
        pReplacing.reset();
        return;
    }
    // The prefix is optional in the answer: both Search Link: printing and plain printing end up
    // as help:search='printing'.
    const QString terms = Text::ReplaceFirst(result, kSearchPrefix, QString()).trimmed();
    // Trimmed as it was for CheckForDuplicateLink, because consent holds only for exactly the same
    // text.
    DropReplacedLink(linkText.trimmed());
    const int start = area.SelStart();
    const int length = area.SelLength();
    LinkRef link(QStringLiteral("help:search='") + terms + u'\'', linkText, start, length, QString(), false);
    link.isAHVLink = true;
    link.PageID = pageId;
    StoreLink(link);
    {
        const IgnoreScope ignore(pContext.state);
        area.Select(start, length);
        SetLinkStyle();
    }
    pLinks.ParseFieldForLinks(0);
    ShowSelectionLink();
    pContext.SetDirty(true);
}

// Returns true when the text is free or the user agrees to replace its link. Each call first
// withdraws the previous consent, so a refusal leaves none behind.
bool LinkCommands::CheckForDuplicateLink(const QString& linkText)
{
    pReplacing.reset();
    const auto& links = pContext.state.PageLinks;
    if (!links || !links->HasKey(linkText))
        return true;
    if (!pContext.prompts.MyConfirmExplained(QStringLiteral("Replace link?"),
            QStringLiteral("You already have a link on this page using the selected text. Would you like to replace "
                           "it with a link from the current selection?"),
            true))
        return false;
    pReplacing = linkText;
    return true;
}

void LinkCommands::DropReplacedLink(const QString& linkText)
{
    if (!pReplacing || *pReplacing != linkText) {
        pReplacing.reset();
        return;
    }
    pReplacing.reset();
    auto& links = pContext.state.PageLinks;
    if (!links || !links->HasKey(linkText))
        return;
    EditorTextArea& area = pContext.area;
    // Clearing the old look moves the selection through the page, so the new link's range is saved
    // here and put back at the end.
    const int start = area.SelStart();
    const int length = area.SelLength();
    pLinks.ClearLinkReferences(linkText);
    pContext.SetDirty(true);
    ClearExistingLinkTextStyle(linkText);
    const IgnoreScope ignore(pContext.state);
    area.Select(start, length);
}

bool LinkCommands::HasLinkLook(int offset)
{
    pContext.area.Select(offset, 1);
    const auto style = pContext.area.SelStyle();
    return LinkRuns::IsLinkRun(style);
}

// Gives each run of the text that has the link look the style of the character before it, so it
// blends in with what it follows. The selection ends up elsewhere, and restoring it is the
// caller's part.
void LinkCommands::ClearExistingLinkTextStyle(const QString& linkText)
{
    EditorTextArea& area = pContext.area;
    const QString text = area.Text();
    const int length = int(linkText.size());
    if (length == 0)
        return;
    const IgnoreScope ignore(pContext.state);
    // Link texts are told apart by case, as PageLinks keys are: a run of SETUP is another link.
    for (int p = Text::InStrExact(text, linkText); p != 0; p = Text::InStrExact(p + 1, text, linkText)) {
        // The first and the last character of the hit, offsets counted from 0.
        if (!HasLinkLook(p - 1) || !HasLinkLook(p + length - 2))
            continue;
        // A hit gets this far only if both its ends have the link look: for 5 characters found at
        // position 5, those are offsets 4 and 8. The same words in plain text are passed over.
        StyledTextFormat::CharStyle look;
        if (p > 1) {
            area.Select(p - 2, 1);
            look = area.SelStyle();
        } else {
            // Nothing stands before it: the page's plain look.
            look.font = pContext.state.BaseFont;
            look.halfPoints = pContext.state.BaseSize * 2;
            look.color = Constants::gColors.value(0);
        }
        area.Select(p - 1, length);
        area.SetSelBold(look.bold);
        area.SetSelItalic(look.italic);
        area.SetSelUnderline(look.underline);
        // Half points are halved, so 24 becomes 12. A value of 0 or 1 would give 0, and the base
        // size is used instead.
        area.SetSelSize(look.halfPoints > 1 ? look.halfPoints / 2 : pContext.state.BaseSize);
        area.SetSelFont(SelectionTracking::FontNameFromSelFontName(look.font));
        area.SetSelTextColor(look.color);
    }
}

void LinkCommands::ClearLinkStyles()
{
    EditorTextArea& area = pContext.area;
    EditorState& state = pContext.state;
    const int start = area.SelStart();
    const int length = area.SelLength();
    // A fresh scan comes first, so that the runs cleared below match the text as it stands now.
    pLinks.ParseFieldForLinks(0);
    {
        const IgnoreScope ignore(state);
        const QList<LinkRef> runs = state.LinkDetectArr;
        for (const LinkRef& run : runs) {
            area.Select(run.TextStart - 1, run.TextLen);
            area.SetSelTextColor(Constants::gColors.value(0));
            area.SetSelBold(false);
            area.SetSelUnderline(false);
            area.SetSelFont(state.BaseFont);
            area.SetSelSize(state.BaseSize);
            pLinks.ClearLinkReferences(area.SelText());
        }
        area.Select(start, length);
    }
    // The whole dictionary is replaced, which also drops records whose run the scan did not find.
    state.PageLinks = LinkDict();
    pContext.SetDirty(true);
}

// Makes two separate tests: the strip shows a link if the selected text is exactly a key of
// PageLinks, while SelectionIsLink follows the colour alone. Link-coloured text without a record
// therefore leaves the strip empty.
void LinkCommands::ShowSelectionLink()
{
    EditorState& state = pContext.state;
    EditorTextArea& area = pContext.area;
    const QString selected = area.SelText();
    const LinkRef* link = nullptr;
    if (state.PageLinks && !selected.isEmpty())
        link = state.PageLinks->Find(selected);
    state.SelectionIsLink = area.SelStyle().color == Globals::LinkColor();
    pContext.strips.SetLink(link);
    pTracking.SetStyleBtns(state.SelectionIsLink, state.InImage, state.InStyle);
}

// Text with both angle brackets already names another book, as in <Guide> 42, and passes through
// unchanged. A bare id becomes id and name, such as 12: Setup. An unknown id gives an empty text
// and leaves SelectionIsLink as it was.
QString LinkCommands::FullLinkFromID(const QString& idText)
{
    if (idText.contains(u'<') && idText.contains(u'>')) {
        pContext.state.SelectionIsLink = true;
        return idText;
    }
    const FolderRefPtr page = pTargets != nullptr ? pTargets->GetRefFromID(Utilities::IntegerVal(idText)) : nullptr;
    if (!page)
        return {};
    pContext.state.SelectionIsLink = true;
    return Utilities::FormatAsInteger(page->id) + QStringLiteral(": ") + pTargets->DisplayName(*page);
}

void LinkCommands::SwapLinkInDectArr(const LinkRef& link)
{
    for (LinkRef& entry : pContext.state.LinkDetectArr) {
        if (entry.LinkText == link.LinkText) {
            entry = link;
            return;
        }
    }
}
