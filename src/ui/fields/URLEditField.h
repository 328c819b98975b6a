#pragma once

// The web address field: several lines high, so that a long address shows whole, wrapping
// anywhere. Every key goes to the holder first (OnKeyDown); the first key typed into the empty
// field, h, m or f in either case, puts in "http://", "mailto:" or "ftp://" in its place. It
// selects its whole text when it gets the focus, leaves Tab to move the focus, and serves the
// Edit commands itself while it has the focus. Pasted line breaks stay in the text. A writer who
// goes on to type the scheme that was completed ("http://" then "ttps://") gets it once.
//
// Its history is the undoable edit field's: whole-text snapshots on lists of at most 17 entries,
// a run of keys with no gap over 45 ticks one "Typing" step, "Cut", "Paste" and "Drop Text"
// recorded before they change the text. That field is one line high, so this one keeps the
// history's parts rather than deriving from it.

#include "ui/CommandRouter.h"
#include "ui/fields/StyledTextArea.h"
#include "ui/fields/Ticks.h"
#include "ui/fields/UndoLists.h"
#include "ui/fields/UndoableItem.h"

#include <QPlainTextEdit>

#include <functional>

class URLEditField : public QPlainTextEdit, public CommandTarget, public UndoableItem, public StyledTextArea {
    Q_OBJECT
public:
    explicit URLEditField(QWidget* parent = nullptr);

    // Every key first, as a key string (ui/fields/KeyCodes.h): true consumes it.
    std::function<bool(const QString& key)> OnKeyDown;

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }
    int cursorPosition() const { return textCursor().position(); }
    // Selects the whole text.
    void SelectAll() { selectAll(); }

    // Records an action: a snapshot of the whole text, under the action's name.
    void FieldModified(const QString& actionName);
    const UndoLists& History() const { return pLists; }
    // The clock that groups typed keys into steps; the system's by default.
    void SetTickSource(Ticks::Source source) { pTicks = std::move(source); }

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

    std::optional<QString> RTFData() const override { return text(); }
    void SetRTFData(const QString& rtf) override { setText(rtf); }

Q_SIGNALS:
    // After every change of the text: typed, pasted, completed or set by code.
    void TextChange();

protected:
    void Undo(const JQUndoAction& entry) override;
    void Redo(const JQUndoAction& entry) override;

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Puts the writer's scheme once in place of a completed scheme they typed again.
    void CollapseRepeatedScheme();

    // The holder's answer, then the scheme completion: true when the key is used up.
    bool KeyDown(const QString& key);
    // Puts the entry's text in and returns the text it replaced.
    std::shared_ptr<const JQTextClip> ApplyUA(const JQUndoAction& entry);
    bool EditUndo();
    bool EditRedo();
    // Records the step, then makes the change.
    bool Edit(const QString& actionName, void (URLEditField::*change)());
    void RemoveSelection() { textCursor().removeSelectedText(); }
    // Along the route of the field's window, or through the field's own handlers.
    void RunEditCommand(const QString& name);

    MenuHandlerTable pHandlers;
    UndoLists pLists;
    TypingRun pTyping;
    Ticks::Source pTicks = Ticks::SystemTicks;
};
