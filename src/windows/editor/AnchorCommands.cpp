/*
 * Edits named anchors directly in the page text as tag pairs, and keeps the AnchorRef records in
 * step where a command changes them. Names are checked against both the records and the text
 * before a new tag goes in. Positions from the text area are 0-based while those from the markup
 * and Text helpers are 1-based, so most methods convert between the two. Edits and selections made
 * along the way run under IgnoreScope, and SelectEntireAnchor does no search while Ignore is set.
 */
#include "windows/editor/AnchorCommands.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "model/PageMarkup.h"
#include "ui/controls/HCMenu.h"
#include "windows/editor/LinkCommands.h"
#include "windows/editor/LinkRuns.h"

#include <algorithm>

namespace {

// Used both as the prompt's filter and in IsAllowedName; AddPageAnchor replaces the same
// characters with underscores.
const QString kRefused = QStringLiteral("\"#/ ");

QStringList TextAnchorNames(const QString& text)
{
    QStringList names;
    for (const auto& construct : PageMarkup::FindConstructs(text, PageMarkup::Kind::Anchor))
        names.append(construct.name);
    return names;
}

} // namespace

// An empty name is refused too, as is one with any kind of white space or a control character.
bool AnchorCommands::IsAllowedName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.isSpace() || c.category() == QChar::Other_Control || kRefused.contains(c))
            return false;
    }
    return true;
}

// Looks in the records and in the text, since either can hold a name that the other lacks:
// AddAnchorText, for one, writes tags without entering a record. The text search ignores case, so
// "Top" is taken when the text has "top".
bool AnchorCommands::NameTaken(const QString& name) const
{
    const auto& anchors = pContext.state.PageAnchors;
    if (anchors && anchors->HasKey(name))
        return true;
    return TextAnchorNames(pContext.area.Text()).contains(name, Qt::CaseInsensitive);
}

// Asks again until the name is allowed and free; an empty answer ends the command before anything
// has changed.
void AnchorCommands::AddAnchor()
{
    QString name;
    for (;;) {
        name = pContext.prompts.ask(QStringLiteral("Name for this anchor?"), QString(), kRefused, 0);
        if (name.isEmpty())
            return;
        // A pasted name is not filtered by the field.
        if (!IsAllowedName(name)) {
            pContext.prompts.myAlert(QStringLiteral("An anchor name cannot hold blanks, double quotes, \"#\" or "
                                                    "\"/\". Please try again."),
                true);
            continue;
        }
        if (!NameTaken(name))
            break;
        pContext.prompts.myAlert(QStringLiteral("You already have an anchor on this page named ")
                + Globals::Enquote(name) + QStringLiteral(". Please try again."),
            true);
    }
    // Its own step, so that Undo takes back the anchor and nothing typed before it.
    pHistory.FieldModified(QStringLiteral("Text Change"));
    // The text comes back with its line ends already made blanks, so the record holds what now
    // stands between the tags.
    const QString text = WrapInAnchor(name);
    auto& anchors = pContext.state.PageAnchors;
    if (!anchors)
        anchors = AnchorDict();
    anchors->SetValue(name, AnchorRef(name, text));
    // Tracks the record as read back from the dictionary, so that AnchorRecords can remove or
    // restore it when an undo or redo changes the text.
    pContext.state.editedAnchors.Track(anchors->Value(name));
}

QList<AnchorCommands::Span> AnchorCommands::StyleChunks(const QString& text)
{
    QList<Span> chunks;
    const auto add = [&](const QString& open, const QString& close) {
        // Turns 1-based tag positions into a 0-based span with its end excluded. An opening tag at
        // 11 and a closing tag of 6 characters at 31 give 10 to 36.
        for (const PageMarkup::TagPair& pair : PageMarkup::PairTags(text, open, close))
            chunks.append({ pair.openStart - 1, pair.closeStart - 1 + int(close.size()) });
    };
    add(PageMarkup::kQuickStyleStart, PageMarkup::kQuickStyleClose);
    add(PageMarkup::kCSSQuickStyleStart, PageMarkup::kCSSQuickStyleClose);
    // All quick styles come before all CSS quick styles here, so the list need not be in text
    // order.
    return chunks;
}

// Touching a chunk's edge is not overlap: with a chunk at 15 to 25, a caret at 15 stays put, while
// a caret at 18 grows to the whole chunk.
AnchorCommands::Span AnchorCommands::WidenOverStyles(const QString& text, Span selection)
{
    const QList<Span> chunks = StyleChunks(text);
    // One widening can reach a chunk that was already passed over, so the list is run through
    // again until nothing grows. With chunks 22 to 30 and 15 to 25 in that order, a selection of
    // 10 to 20 becomes 10 to 25 in the first pass and 10 to 30 in the second. It ends because the
    // selection only grows, and never past the outermost chunk.
    for (bool widened = true; widened;) {
        widened = false;
        for (const Span& chunk : chunks) {
            const bool overlaps = chunk.start < selection.end && selection.start < chunk.end;
            if (overlaps && (chunk.start < selection.start || chunk.end > selection.end)) {
                selection = { std::min(selection.start, chunk.start), std::max(selection.end, chunk.end) };
                widened = true;
            }
        }
    }
    return selection;
}

QString AnchorCommands::WrapInAnchor(const QString& name)
{
    EditorTextArea& area = pContext.area;
    EditorState& state = pContext.state;
    const IgnoreScope ignore(state);
    const ChangeBatch batch(area);
    // A quick style may lie inside an anchor but not hold one: a selection that reaches into
    // one takes in all of it.
    const Span span = WidenOverStyles(area.Text(), { area.SelStart(), area.SelStart() + area.SelLength() });
    const int length = span.end - span.start;
    // An anchor lies within one paragraph. The characters are changed one by one, so that the
    // rest keeps its looks.
    const QString selected = area.Text().mid(span.start, length);
    // Each line end is swapped for exactly one blank, so length and span.end stay right for the
    // steps below. A carriage return with a line feed becomes two blanks.
    for (int i = length - 1; i >= 0; --i) {
        const QChar c = selected.at(i);
        if (c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029)) {
            area.Select(span.start + i, 1);
            area.SetSelText(QStringLiteral(" "));
        }
    }
    const QString text = area.Text().mid(span.start, length);
    const QString open = PageMarkup::AnchorOpenTag(name);
    // The closing tag goes in first: inserting the opening tag before it would shift span.end.
    area.Select(span.end, 0);
    area.SetSelText(PageMarkup::AnchorCloseTag());
    area.Select(span.start, 0);
    area.SetSelText(open);
    const int innerStart = span.start + int(open.size());
    const int end = innerStart + length + int(PageMarkup::kAnchorClose.size());

    // The construct is black in the page's base font and size; a quick style inside keeps the
    // look of its style.
    int from = span.start;
    // Gives the anchor look to the stretch from the last styled chunk up to the given position. An
    // empty stretch is skipped, as when a chunk begins right after another.
    const auto anchorLook = [&](int to) {
        if (to <= from)
            return;
        area.Select(from, to - from);
        area.SetSelTextColor(Color(0));
        area.SetSelSize(state.BaseSize);
        area.SetSelFont(state.BaseFont);
    };
    // The chunks are found anew because the opening tag has moved them. They are sorted because
    // the loop below walks forward through the gaps between them.
    QList<Span> chunks = StyleChunks(area.Text());
    std::sort(chunks.begin(), chunks.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    for (const Span& chunk : chunks) {
        // Passes over chunks outside the new anchor and any that begin inside one already handled.
        // For an anchor from 10 to 70 with a chunk at 35 to 45, the look goes on 10 to 35 and then
        // on 45 to 70.
        if (chunk.start < innerStart || chunk.end > end || chunk.start < from)
            continue;
        anchorLook(chunk.start);
        from = chunk.end;
    }
    anchorLook(end);
    area.Select(innerStart, length);
    pContext.SetDirty(true);
    return text;
}

// Replaces the selection with a complete anchor and leaves all of it selected, tags included. The
// name is taken as given, without a check, so the caller has to bring one that is free.
void AnchorCommands::AddAnchorText(const QString& name, const QString& text)
{
    EditorTextArea& area = pContext.area;
    // Its own step, so that Undo takes back the anchor and nothing typed before it.
    pHistory.FieldModified(QStringLiteral("Text Change"));
    const IgnoreScope ignore(pContext.state);
    const int start = area.SelStart();
    const QString anchor = PageMarkup::AnchorOpenTag(name) + text + PageMarkup::AnchorCloseTag();
    area.SetSelText(anchor);
    area.Select(start, int(anchor.size()));
    area.SetSelTextColor(Color(0));
    area.SetSelSize(pContext.state.BaseSize);
    area.SetSelFont(pContext.state.BaseFont);
    pContext.SetDirty(true);
}

// Makes a name from the title, so "My Page/1" becomes "My_Page_1", and puts an anchor around three
// blanks at the very start of the text.
void AnchorCommands::AddPageAnchor()
{
    QString base;
    for (const QChar c : PageTitle)
        base += c.isSpace() || kRefused.contains(c) ? QChar(u'_') : c;
    const QString name = GetUniqueAnchorName(base);
    {
        const IgnoreScope ignore(pContext.state);
        pContext.area.Select(0, 0);
    }
    AddAnchorText(name, QStringLiteral("   "));
}

QString AnchorCommands::GetUniqueAnchorName(const QString& base) const
{
    if (!NameTaken(base))
        return base;
    // The number is always appended to the base itself, not to the last attempt. The loop ends
    // because a page holds a finite number of names.
    for (qint32 n = 1;; ++n) {
        const QString name = base + Utilities::FormatAsInteger(n);
        if (!NameTaken(name))
            return name;
    }
}

// Finds the anchor around the selection's start and selects it with both tags. While Ignore is set
// it moves nothing and repeats the last answer.
bool AnchorCommands::SelectEntireAnchor()
{
    EditorState& state = pContext.state;
    if (state.Ignore)
        return state.inAnchor;
    state.inAnchor = false;
    EditorTextArea& area = pContext.area;
    const QString text = area.Text();
    const int c = area.SelStart();
    const int closeLength = int(PageMarkup::kAnchorClose.size());
    for (int l = Text::InStr(text, PageMarkup::kAnchorStart); l != 0;
         l = Text::InStr(l + 1, text, PageMarkup::kAnchorStart)) {
        // The caret is 0-based and l is 1-based, so l - 1 is the place just before the opening
        // tag, which still counts as inside.
        if (c < l - 1)
            continue;
        const int m = Text::InStr(l, text, PageMarkup::kAnchorClose);
        if (m == 0)
            continue;
        // The place right after the closing tag counts as well. With l = 11, m = 41 and a closing
        // tag of 10 characters, carets from 10 to 50 match, and the selection starts at 10 with
        // length 40. Between two adjoining anchors the first one wins.
        if (c < m + closeLength) {
            const IgnoreScope ignore(state);
            area.Select(l - 1, m + closeLength - l);
            state.inAnchor = true;
            state.WithinTag = true;
            return true;
        }
    }
    return false;
}

// Relies on SelectEntireAnchor having selected the whole construct, then takes it apart and puts
// the inner text in its place.
void AnchorCommands::DeleteAnchor()
{
    if (!SelectEntireAnchor()) {
        pContext.Beep();
        return;
    }
    EditorTextArea& area = pContext.area;
    const QString selected = area.SelText();
    // p is the position of the quote that opens the name and q that of the one that closes it.
    // With p = 15 and q = 19 the name is the 3 characters from 16.
    const int p = Text::InStr(selected, PageMarkup::kAnchorStart) + int(PageMarkup::kAnchorStart.size());
    const int q = Text::InStr(p + 1, selected, QStringLiteral("\""));
    const QString name = q > p ? Text::Mid(selected, p + 1, q - p - 1) : QString();
    // r is the first character after the opening tag and e the start of the closing tag; equal
    // values mean an anchor without text.
    const int r = Text::InStr(q + 1, selected, PageMarkup::kTagEnd) + 2;
    const int e = Text::InStr(r, selected, PageMarkup::kAnchorClose);
    const QString inner = e >= r ? Text::Mid(selected, r, e - r) : QString();
    // Its own step, so that Undo brings back the anchor and nothing else.
    pHistory.FieldModified(QStringLiteral("Text Change"));
    {
        const IgnoreScope ignore(pContext.state);
        // Has to come before the replacement, while the old anchor is still what is selected.
        area.SetSelBold(false);
        area.SetSelText(inner);
    }
    pContext.SetDirty(true);
    auto& anchors = pContext.state.PageAnchors;
    // Tracked before it is removed, because the record is read through a pointer into the
    // dictionary. The tracked copy lets an undo bring back the row along with the anchor.
    if (const AnchorRef* record = anchors ? anchors->Find(name) : nullptr) {
        pContext.state.editedAnchors.Track(*record);
        anchors->Remove(name);
    }
    pLinkCommands.ShowSelectionLink();
}

void AnchorCommands::HandleCCMenuAnchors(HCMenu& menu, const LinkRef& link)
{
    // An anchor of another book is not among this book's stored anchors.
    if (!link.ExternalBook.isEmpty() || !link.WebURL.isEmpty() || link.isAHVLink)
        return;
    // No answer, or no targets object, gives a beep; a page that simply has no stored anchors adds
    // no submenu and makes no sound.
    const std::optional<QStringList> stored
        = pTargets != nullptr ? pTargets->StoredAnchorNames(Utilities::IntegerVal(link.LinkID)) : std::nullopt;
    if (!stored) {
        pContext.Beep();
        return;
    }
    QStringList names;
    for (const QString& name : *stored) {
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    if (names.isEmpty())
        return;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return Text::Compare(a, b) < 0; });
    auto submenu = std::make_shared<HCMenu>();
    submenu->FontSize = 11;
    for (const QString& name : names) {
        auto item = std::make_shared<ConItem>(name);
        item->Font = QStringLiteral("SmallSystem");
        item->UserData = QStringLiteral("setanchor");
        submenu->Items.push_back(item);
    }
    auto item = std::make_shared<ConItem>(QStringLiteral("Anchor Links"));
    item->Hierarchical = true;
    item->HierMenu = submenu;
    menu.Items.push_back(item);
}

// Changes the link record in place, so the text itself is untouched. The record is looked up by
// the link's text at the selection's start.
void AnchorCommands::SetAnchor(const QString& name)
{
    if (!pLinks.IsLinkStyle())
        return;
    QString linkText;
    const LinkRef* changed = nullptr;
    if (pLinks.LinkRefFromPosition(pContext.area.SelStart(), &linkText)) {
        auto& links = pContext.state.PageLinks;
        if (LinkRef* record = links ? links->Find(linkText) : nullptr) {
            record->anchor = name;
            changed = record;
        }
    }
    pLinkCommands.ShowSelectionLink();
    // With the caret in the link and nothing selected, the strip shows the link just changed.
    if (changed != nullptr && pContext.area.SelLength() == 0)
        pContext.strips.SetLink(changed);
    pContext.SetDirty(true);
}
