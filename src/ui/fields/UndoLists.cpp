/*
 * Works on both lists from the back, where the newest entry sits, and gives up the oldest at the
 * front.
 */
#include "ui/fields/UndoLists.h"

QString UndoLists::UndoItemText() const
{
    return pUndos.empty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + pUndos.back().Type;
}

QString UndoLists::RedoItemText() const
{
    return pRedos.empty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + pRedos.back().Type;
}

void UndoLists::Append(std::deque<JQUndoAction>& list, const JQUndoAction& entry)
{
    // Dropping before adding holds the bound: 17 entries become 16, then 17 again.
    if (list.size() >= kMaxEntries)
        list.pop_front();
    list.push_back(entry);
}

std::optional<JQUndoAction> UndoLists::TakeNewest(std::deque<JQUndoAction>& list)
{
    if (list.empty())
        return std::nullopt;
    JQUndoAction newest = list.back();
    list.pop_back();
    return newest;
}

bool TypingRun::KeyAt(qint64 now)
{
    // The gap runs from the previous key, not from the start of the run: keys at 0, 40 and 80
    // share a step, and one at 126 starts another.
    const bool starts = !gLastTimeTyped || now - *gLastTimeTyped > kMaxGap;
    gLastTimeTyped = now;
    return starts;
}
