#pragma once

// The undo and redo lists of a dialog edit field, oldest entry first. Each list keeps at most
// 17 entries: appending to a full list drops its oldest entry first. A new action never clears
// the redo list.

#include "ui/fields/JQUndoAction.h"

#include <deque>
#include <optional>

class UndoLists {
public:
    static constexpr std::size_t kMaxEntries = 17;

    const std::deque<JQUndoAction>& Undos() const { return pUndos; }
    const std::deque<JQUndoAction>& Redos() const { return pRedos; }

    void AppendUndo(const JQUndoAction& entry) { Append(pUndos, entry); }
    void AppendRedo(const JQUndoAction& entry) { Append(pRedos, entry); }
    // The newest entry, taken off its list; nothing when the list is empty.
    std::optional<JQUndoAction> TakeNewestUndo() { return TakeNewest(pUndos); }
    std::optional<JQUndoAction> TakeNewestRedo() { return TakeNewest(pRedos); }

    // The Edit menu's texts: "Undo " or "Redo " and the newest entry's action, or the bare word.
    QString UndoItemText() const;
    QString RedoItemText() const;

private:
    static void Append(std::deque<JQUndoAction>& list, const JQUndoAction& entry);
    static std::optional<JQUndoAction> TakeNewest(std::deque<JQUndoAction>& list);

    std::deque<JQUndoAction> pUndos;
    std::deque<JQUndoAction> pRedos;
};

// Groups typed keys into one "Typing" step: a key starts a new step when more than 45 ticks
// (1/60 s) passed since the previous key let through, or when it is the first one.
class TypingRun {
public:
    static constexpr qint64 kMaxGap = 45;

    // Notes a key let through at the tick count now; true when it starts a new step.
    bool KeyAt(qint64 now);

private:
    std::optional<qint64> gLastTimeTyped;
};
