/*
 * Restores a step by swapping whole texts: the entry leaves its list, ApplyUA keeps the present
 * text and link records in pContent and pContentLinks before it puts the entry's text in the area,
 * and EditUndo or EditRedo appends what was replaced to the other list under the same action name.
 * An ordinary entry brings its link records back as a set, while one that carries a link changes
 * the records one by one. Typing is grouped by the tick of the last counted key.
 */
#include "windows/editor/EditorUndoHistory.h"

#include "foundation/Globals.h"
#include "windows/editor/EditorTextArea.h"

EditorUndoHistory::EditorUndoHistory(EditorTextArea& area, std::function<qint64()> ticks)
    : pArea(area)
    , pTicks(std::move(ticks))
{
}

void EditorUndoHistory::Append(QList<EditorUndoEntry>& list, EditorUndoEntry entry)
{
    if (list.size() >= kMaxEntries)
        list.removeFirst();
    list.append(std::move(entry));
}

std::optional<::LinkDict> EditorUndoHistory::CurrentLinks() const
{
    // An unset hook and a page without records both give nullopt, which ApplyUA takes to mean that
    // the present records are left as they are.
    const ::LinkDict* links = pEvents.LinkDict ? pEvents.LinkDict() : nullptr;
    return links ? std::optional(*links) : std::nullopt;
}

void EditorUndoHistory::Record(const QString& actionName, const QString& rtf, std::optional<::LinkDict> links)
{
    pType = actionName;
    Append(pUndos, EditorUndoEntry { actionName, rtf, std::nullopt, {}, std::move(links) });
}

void EditorUndoHistory::FieldModified(const QString& actionName)
{
    Record(actionName, pArea.RTFData(), CurrentLinks());
}

void EditorUndoHistory::FieldModified(const QString& actionName, const QString& rtfBefore)
{
    Record(actionName, rtfBefore, CurrentLinks());
}

// The snapshot is taken with the link already in the text, so restoring the text alone would undo
// nothing; ApplyUA uses the link carried here to strip its run afterwards.
void EditorUndoHistory::ApplyLinkUndo(const LinkRef& link, const QList<LinkRef>& covered)
{
    pType = QStringLiteral("Add Link");
    Append(pUndos, EditorUndoEntry { pType, pArea.RTFData(), link, covered, CurrentLinks() });
}

void EditorUndoHistory::UndoInit() { pUndos.clear(); }

namespace {

// Other control codes, such as Tab (9) or Escape (27), neither record a step nor move the time of
// the last key.
bool CountsAsTyping(int keyCode) { return keyCode == 8 || keyCode == 13 || keyCode > 31; }

} // namespace

bool EditorUndoHistory::TypingStepDue(int keyCode) const
{
    // The gap must be exceeded: after a key at tick 100, one at 160 joins the run and one at 161
    // starts a new one.
    return CountsAsTyping(keyCode) && (!gLastTimeTyped || pTicks() - *gLastTimeTyped > kTypingGap);
}

void EditorUndoHistory::KeyTyped(int keyCode, const std::optional<Snapshot>& before)
{
    if (!CountsAsTyping(keyCode))
        return;
    const qint64 now = pTicks();
    if (!gLastTimeTyped || now - *gLastTimeTyped > kTypingGap) {
        if (before)
            Record(QStringLiteral("Typing"), before->rtf, before->links);
        else
            Record(QStringLiteral("Typing"), pArea.RTFData(), CurrentLinks());
    }
    // Each counted key moves the time on, so the gap runs from the previous key and not from the
    // start of the run: steady typing stays one step however long it lasts.
    gLastTimeTyped = now;
}

std::optional<LinkRef> EditorUndoHistory::ApplyUA(const EditorUndoEntry& entry)
{
    const int caret = pArea.SelStart();
    pContent = pArea.RTFData();
    pContentLinks = CurrentLinks();
    pArea.SetRTFData(entry.fldRTFData);
    std::optional<LinkRef> carried = entry.BinaryData;
    ::LinkDict* records = pEvents.LinkDict ? pEvents.LinkDict() : nullptr;
    if (!carried && entry.Links && records) {
        // The text comes back with its links: the records its runs had go back too, or the
        // runs would be taken for links whose records are lost.
        *records = *entry.Links;
        if (pEvents.ParseLinks)
            pEvents.ParseLinks();
    }
    if (carried) {
        ::LinkDict* links = pEvents.LinkDict ? pEvents.LinkDict() : nullptr;
        // One path serves undo and redo: a record present under the link's text means the link is
        // to be taken away, an absent one that it is to be brought back.
        if (links && links->HasKey(carried->LinkText)) {
            // Taking the link back: the parse places its run, and the record as it stands now
            // (its row id after a save) is what a redo brings back.
            if (pEvents.ParseLinks)
                pEvents.ParseLinks();
            if (const LinkRef* current = links->Find(carried->LinkText))
                carried = *current;
            // TextStart is 1-based and the area counts from 0: a link at 5 with length 3 is
            // selected from offset 4.
            pArea.Select(carried->TextStart - 1, carried->TextLen);
            pArea.SetSelBold(false);
            pArea.SetSelUnderline(false);
            pArea.SetSelTextColor(Color(0));
            if (pEvents.RemoveLink)
                pEvents.RemoveLink(*carried);
            // The links it took the place of come back, their runs with the link look again.
            if (links && !entry.Covered.isEmpty()) {
                for (const LinkRef& covered : entry.Covered) {
                    links->SetValue(covered.LinkText, covered);
                    pArea.Select(covered.TextStart - 1, covered.TextLen);
                    pArea.SetSelTextColor(Globals::LinkColor());
                    pArea.SetSelBold(true);
                    pArea.SetSelUnderline(true);
                }
                if (pEvents.ParseLinks)
                    pEvents.ParseLinks();
            }
        } else {
            // Bringing it back: the record goes in before the parse, which would otherwise take
            // the run for one whose record is lost; the links it covers go again.
            if (links) {
                for (const LinkRef& covered : entry.Covered)
                    links->Remove(covered.LinkText);
                links->SetValue(carried->LinkText, *carried);
            }
            if (pEvents.ParseLinks)
                pEvents.ParseLinks();
            if (const LinkRef* current = links ? links->Find(carried->LinkText) : nullptr)
                carried = *current;
        }
    }
    pArea.Select(caret, 0);
    return carried;
}

bool EditorUndoHistory::EditUndo()
{
    if (pUndos.isEmpty())
        return true;
    const EditorUndoEntry entry = pUndos.takeLast();
    gLastTimeTyped.reset();
    std::optional<LinkRef> link = ApplyUA(entry);
    Append(pRedos, EditorUndoEntry { entry.Type, pContent, std::move(link), entry.Covered, pContentLinks });
    // pType follows the last entry left, which UndoMenuText shows; once the list is empty it keeps
    // its old value, which the menu text then does not read.
    if (!pUndos.isEmpty())
        pType = pUndos.last().Type;
    return true;
}

bool EditorUndoHistory::EditRedo()
{
    if (pRedos.isEmpty())
        return true;
    const EditorUndoEntry entry = pRedos.takeLast();
    gLastTimeTyped.reset();
    std::optional<LinkRef> link = ApplyUA(entry);
    Append(pUndos, EditorUndoEntry { entry.Type, pContent, std::move(link), entry.Covered, pContentLinks });
    pType = pUndos.last().Type;
    return true;
}

QString EditorUndoHistory::UndoMenuText() const
{
    return pUndos.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + pType;
}

QString EditorUndoHistory::RedoMenuText() const
{
    return pRedos.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + pRedos.last().Type;
}
