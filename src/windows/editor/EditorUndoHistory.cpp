#include "windows/editor/EditorUndoHistory.h"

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

void EditorUndoHistory::FieldModified(const QString& actionName) { FieldModified(actionName, pArea.RTFData()); }

void EditorUndoHistory::FieldModified(const QString& actionName, const QString& rtfBefore)
{
    pType = actionName;
    pRedos.clear();
    Append(pUndos, EditorUndoEntry { actionName, rtfBefore, std::nullopt });
}

void EditorUndoHistory::ApplyLinkUndo(const LinkRef& link)
{
    pType = QStringLiteral("Add Link");
    pRedos.clear();
    Append(pUndos, EditorUndoEntry { pType, pArea.RTFData(), link });
}

void EditorUndoHistory::UndoInit() { pUndos.clear(); }

void EditorUndoHistory::KeyTyped(int keyCode)
{
    if (keyCode != 8 && keyCode != 13 && keyCode <= 31)
        return;
    const qint64 now = pTicks();
    if (!gLastTimeTyped || now - *gLastTimeTyped > kTypingGap)
        FieldModified(QStringLiteral("Typing"));
    gLastTimeTyped = now;
}

void EditorUndoHistory::ApplyUA(const EditorUndoEntry& entry)
{
    const int caret = pArea.SelStart();
    pContent = pArea.RTFData();
    pArea.SetRTFData(entry.fldRTFData);
    if (entry.BinaryData) {
        if (pEvents.ParseLinks)
            pEvents.ParseLinks();
        ::LinkDict* links = pEvents.LinkDict ? pEvents.LinkDict() : nullptr;
        if (links) {
            const LinkRef& link = *entry.BinaryData;
            if (links->HasKey(link.LinkText)) {
                pArea.Select(link.TextStart - 1, link.TextLen);
                pArea.SetSelBold(false);
                pArea.SetSelUnderline(false);
                pArea.SetSelTextColor(Color(0));
                if (pEvents.RemoveLink)
                    pEvents.RemoveLink(link);
            } else {
                links->SetValue(link.LinkText, link);
            }
        }
    }
    pArea.Select(caret, 0);
}

bool EditorUndoHistory::EditUndo()
{
    if (pUndos.isEmpty())
        return true;
    const EditorUndoEntry entry = pUndos.takeLast();
    gLastTimeTyped.reset();
    ApplyUA(entry);
    Append(pRedos, EditorUndoEntry { entry.Type, pContent, std::nullopt });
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
    ApplyUA(entry);
    Append(pUndos, EditorUndoEntry { entry.Type, pContent, std::nullopt });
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
