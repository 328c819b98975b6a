#pragma once

// The text field of the dialogs: a one-line field with its own undo and redo history of whole-text
// snapshots, a set of characters refused from the keyboard, a length limit for typing, and the
// Edit menu's Undo, Redo, Cut, Copy, Paste, Clear and Select All commands. Used through its
// subclasses.
//
// Qt's own undo, context menu and editing shortcuts are switched off: the Edit keys reach the
// field's handlers through the window's menus (the field never claims a key that a menu of its
// window binds), or, in a window without menus, through the field's own routing. Refused
// characters and the length limit bind typed keys only: pasted and dropped text passes whole, so
// that the holder, which checks the whole text, can refuse it.

#include "ui/CommandRouter.h"
#include "ui/fields/JQTextClip.h"
#include "ui/fields/StyledTextArea.h"
#include "ui/fields/Ticks.h"
#include "ui/fields/UndoLists.h"
#include "ui/fields/UndoableItem.h"

#include <QClipboard>
#include <QLineEdit>

#include <functional>
#include <memory>

class LineSpelling;

class UndoableEditfield : public QLineEdit, public CommandTarget, public UndoableItem, public StyledTextArea {
    Q_OBJECT
public:
    explicit UndoableEditfield(QWidget* parent = nullptr);

    // What the holder may answer. A hook left empty answers false.
    // Edit > Copy: true sounds the alert and copies nothing.
    std::function<bool()> OnCopyBlock;
    // Edit > Cut: true ends the command there.
    std::function<bool()> OnCutTrap;
    // Edit > Paste and a middle-click paste, with the text to paste: true ends the command there.
    std::function<bool(const QString& clipboardText)> OnPasteTrap;
    // A drop is about to be recorded; gets the field's whole text.
    std::function<void(const QString& fieldText)> OnPasteText;
    // Every key first: true consumes it. Subclasses decide where in their key handling it runs.
    std::function<bool(const QString& key)> OnKeyDown;
    // The end of the field's menu update.
    std::function<void(MenuState& state)> OnEnableMenuItems;

    // Records an action: a snapshot of the whole text, under the action's name, on the undo list.
    void FieldModified(const QString& actionName);
    // Called just before a drop is recorded; does nothing here.
    virtual void HandleTextDrop() { }
    // The characters that typed keys may not add; empty refuses none.
    void SetDontAllow(const QString& characters);
    QString DontAllow() const { return pDontAllow; }
    // The longest text that typing may make; 0 or less means no limit. Hides QLineEdit's limit,
    // which would also cut pasted text: that stays off.
    void setMaxLength(int length);
    int maxLength() const { return pLengthLimit; }

    const UndoLists& History() const { return pLists; }
    // The clock that groups typed keys into steps; the system's by default.
    void SetTickSource(Ticks::Source source) { pTicks = std::move(source); }

    // Runs an Edit command as the menus do: along the route of the field's window (the field,
    // then its window, then the application), or through the field's own handlers when there is
    // no application. True when a handler took it.
    bool RunEditCommand(const QString& name);

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

    // Marks the misspelt words of the text from now on (the desktop's dictionary).
    void CheckSpelling();
    // The marks; null while the field does not check its spelling.
    LineSpelling* Spelling() const { return pSpelling; }

    // A one-line field's whole styled text is its text.
    std::optional<QString> RTFData() const override { return text(); }
    void SetRTFData(const QString& rtf) override { setText(rtf); }

Q_SIGNALS:
    // Cut, Paste, Undo or Redo changed the text.
    void HandleSelTextChange();

protected:
    void Undo(const JQUndoAction& entry) override;
    void Redo(const JQUndoAction& entry) override;

    // The field's Keydown: the first step of every key. Subclasses answer it; here it asks the
    // holder.
    virtual bool Keydown(const QString& key);
    // Runs after every key the field saw, handled or not.
    virtual void AfterKey() { }
    // Whether the Command key (Ctrl) is down for the key being handled.
    bool CommandKeyDown() const;
    qint64 TickCount() const { return pTicks(); }
    bool AskHostKeyDown(const QString& key) const { return OnKeyDown && OnKeyDown(key); }
    // The selection start, or the caret when nothing is selected.
    int SelStart() const;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Subclasses bind their own commands here too.
    MenuHandlerTable pHandlers;

private:
    bool HandleKey(const QString& key);
    // Whether typed text holds a refused character, or would make the text longer than the limit.
    bool HasRefused(const QString& typed) const;
    bool OverLimit(const QString& typed) const;
    bool EditUndo();
    bool EditRedo();
    bool EditCut();
    bool EditCopy();
    bool EditPaste() { return PasteFrom(QClipboard::Clipboard); }
    bool EditClear();
    bool PasteFrom(QClipboard::Mode mode);
    // Puts the entry's text in and returns the text it replaced.
    std::shared_ptr<const JQTextClip> ApplyUA(const JQUndoAction& entry);
    std::shared_ptr<const JQTextClip> Snapshot() const { return std::make_shared<const JQTextClip>(*this); }
    // Whether an action of the window holds the key as its shortcut; only enabled ones when asked.
    bool WindowBinds(const QKeyEvent& key, bool enabledOnly) const;
    void ShowEditMenu(const QPoint& globalPos);

    QString pDontAllow;
    int pLengthLimit;
    TypingRun pTyping;
    UndoLists pLists;
    Ticks::Source pTicks = Ticks::SystemTicks;
    bool pCommandHeld = false;
    LineSpelling* pSpelling = nullptr;
};
