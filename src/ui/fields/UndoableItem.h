#pragma once

// An object that undoes and redoes one entry: it restores the state the entry holds and records
// the state it replaced on the opposite list.

class JQUndoAction;

class UndoableItem {
public:
    virtual ~UndoableItem() = default;
    virtual void Redo(const JQUndoAction& entry) = 0;
    virtual void Undo(const JQUndoAction& entry) = 0;
};
