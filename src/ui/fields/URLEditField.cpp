/*
 * Edits an address with a history of whole-text snapshots: typing, cuts, pastes and drops store
 * the old text first, and undo or redo swaps a stored text with the present one. A key press is
 * tried as an Edit command, then by the holder and the scheme completion, and what is left goes to
 * QPlainTextEdit. The Edit commands are bound in pHandlers, which the context menu runs directly.
 * pLists and pTyping are shared by all these paths, so a change that goes round them cannot be
 * undone by itself.
 */
#include "ui/fields/URLEditField.h"

#include "ui/MenuCommands.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"
#include "ui/dialogs/AskerRules.h"
#include "ui/fields/JQTextClip.h"
#include "ui/fields/JQUndoAction.h"
#include "ui/fields/KeyCodes.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>

URLEditField::URLEditField(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // An address has no blanks to break at.
    setWordWrapMode(QTextOption::WrapAnywhere);
    // The field keeps its own history.
    setUndoRedoEnabled(false);
    connect(this, &QPlainTextEdit::textChanged, this, &URLEditField::TextChange);
    pHandlers.Bind(MenuCommands::kEditUndo, [this] { return EditUndo(); });
    pHandlers.Bind(MenuCommands::kEditRedo, [this] { return EditRedo(); });
    pHandlers.Bind(MenuCommands::kEditCut, [this] { return Edit(QStringLiteral("Cut"), &URLEditField::cut); });
    pHandlers.Bind(MenuCommands::kEditCopy, [this] {
        copy();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditPaste, [this] { return Edit(QStringLiteral("Paste"), &URLEditField::paste); });
    // Clear is stored under the name "Cut" as well, so the menu then offers "Undo Cut".
    pHandlers.Bind(
        MenuCommands::kEditClear, [this] { return Edit(QStringLiteral("Cut"), &URLEditField::RemoveSelection); });
    pHandlers.Bind(MenuCommands::kEditSelectAll, [this] {
        SelectAll();
        return true;
    });
}

void URLEditField::FieldModified(const QString& actionName)
{
    pLists.AppendUndo(JQUndoAction(std::make_shared<const JQTextClip>(*this), actionName));
}

// The member pointer gives Cut, Paste and Clear one order: refuse when read-only, store the step,
// then change. Stored after the change, the snapshot would make undo put back the changed text.
bool URLEditField::Edit(const QString& actionName, void (URLEditField::*change)())
{
    if (isReadOnly())
        return false;
    FieldModified(actionName);
    (this->*change)();
    return true;
}

// The text that ApplyUA takes out goes on the opposite list under the same name, so undoing
// "Typing" leaves "Redo Typing" on offer.
void URLEditField::Undo(const JQUndoAction& entry) { pLists.AppendRedo(JQUndoAction(ApplyUA(entry), entry.Type)); }

void URLEditField::Redo(const JQUndoAction& entry) { pLists.AppendUndo(JQUndoAction(ApplyUA(entry), entry.Type)); }

std::shared_ptr<const JQTextClip> URLEditField::ApplyUA(const JQUndoAction& entry)
{
    // Taken before anything else, since SetRTFData overwrites the text that the opposite list
    // needs.
    auto replaced = std::make_shared<const JQTextClip>(*this);
    const std::shared_ptr<const JQTextClip> clip = entry.TextClip();
    if (clip == nullptr)
        return replaced;
    // Replacing the text sends the caret to the start, so its place is read before and put back
    // after, cut to the new length: a caret at 12 lands at 7 when the restored text has 7
    // characters.
    const int start = textCursor().selectionStart();
    SetRTFData(clip->fldRTFData);
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::min(start, int(text().size())));
    setTextCursor(cursor);
    return replaced;
}

bool URLEditField::EditUndo()
{
    const std::optional<JQUndoAction> entry = pLists.TakeNewestUndo();
    if (isReadOnly() || !entry || entry->IsEmpty())
        return false;
    Undo(*entry);
    return true;
}

bool URLEditField::EditRedo()
{
    const std::optional<JQUndoAction> entry = pLists.TakeNewestRedo();
    if (isReadOnly() || !entry || entry->IsEmpty())
        return false;
    Redo(*entry);
    return true;
}

void URLEditField::RunEditCommand(const QString& name)
{
    // In a window without a menu bar the field's own table answers, so the Edit keys work there
    // too.
    if (WindowMenuBar* bar = WindowMenuBar::Of(window()))
        bar->Route(name, -1);
    else
        pHandlers.Run(name, -1);
}

void URLEditField::EnableMenuItems(MenuState& state)
{
    const bool selected = textCursor().hasSelection();
    state.Enable(MenuCommands::kEditRedo, !pLists.Redos().empty());
    state.Enable(MenuCommands::kEditUndo, !pLists.Undos().empty());
    state.SetText(MenuCommands::kEditUndo, pLists.UndoItemText());
    state.SetText(MenuCommands::kEditRedo, pLists.RedoItemText());
    state.Enable(MenuCommands::kEditCut, selected);
    state.Enable(MenuCommands::kEditClear, selected);
    state.Enable(MenuCommands::kEditCopy, selected);
    state.Enable(MenuCommands::kEditPaste, true);
    state.Enable(MenuCommands::kEditSelectAll, true);
}

bool URLEditField::KeyDown(const QString& key)
{
    if (OnKeyDown && OnKeyDown(key))
        return true;
    // Completion needs an empty field: an "m" typed into "abc" stays an ordinary letter.
    if (!text().isEmpty())
        return false;
    const QString lower = key.toLower();
    QString scheme;
    if (lower == u"h")
        scheme = QStringLiteral("http://");
    else if (lower == u"m")
        scheme = QStringLiteral("mailto:");
    else if (lower == u"f")
        scheme = QStringLiteral("ftp://");
    if (scheme.isEmpty())
        return false;
    setText(scheme);
    moveCursor(QTextCursor::End);
    return true;
}

void URLEditField::keyPressEvent(QKeyEvent* event)
{
    // Edit keys are taken out before QPlainTextEdit sees them: its own cut and paste would change
    // the text without storing a step.
    if (const QString command = KeyCodes::EditCommandFor(*event); !command.isEmpty()) {
        event->accept();
        RunEditCommand(command);
        return;
    }
    const QString key = KeyCodes::KeyString(*event);
    // With Ctrl held neither the holder nor the completion is asked, so a shortcut on h, m or f
    // cannot fill an empty field.
    const bool command = event->modifiers().testFlag(Qt::ControlModifier);
    if (!key.isEmpty() && !command && KeyDown(key)) {
        event->accept();
        return;
    }
    // Every key let through counts, the arrows too: the step holds the text before the key.
    if (!key.isEmpty() && !isReadOnly() && pTyping.KeyAt(pTicks()))
        FieldModified(QStringLiteral("Typing"));
    // The base inserts the character first; only then can the text show a scheme typed twice.
    QPlainTextEdit::keyPressEvent(event);
    CollapseRepeatedScheme();
}

// KeyAt stands last in the condition because it also notes the time: a composition update without
// committed text, or input to a read-only field, must not prolong a typing run.
void URLEditField::inputMethodEvent(QInputMethodEvent* event)
{
    // Text that an input method commits counts as typed.
    if (!event->commitString().isEmpty() && !isReadOnly() && pTyping.KeyAt(pTicks()))
        FieldModified(QStringLiteral("Typing"));
    QPlainTextEdit::inputMethodEvent(event);
}

void URLEditField::dropEvent(QDropEvent* event)
{
    // Recorded before the drop, so that undoing it takes the dropped text out again.
    if (!isReadOnly() && event->mimeData()->hasText())
        FieldModified(QStringLiteral("Drop Text"));
    QPlainTextEdit::dropEvent(event);
}

void URLEditField::contextMenuEvent(QContextMenuEvent* event)
{
    // The field's own commands, so that its history stays whole.
    event->accept();
    QMenu menu(this);
    const auto add = [this, &menu](const QString& caption, const QString& name, bool enabled) {
        QAction* action = menu.addAction(caption);
        action->setEnabled(enabled);
        // The name is captured by copy, since the parameter is gone by the time the item is
        // chosen.
        connect(action, &QAction::triggered, this, [this, name] { pHandlers.Run(name, -1); });
    };
    const bool editable = !isReadOnly();
    const bool selected = textCursor().hasSelection();
    add(pLists.UndoItemText(), MenuCommands::kEditUndo, editable && !pLists.Undos().empty());
    add(pLists.RedoItemText(), MenuCommands::kEditRedo, editable && !pLists.Redos().empty());
    menu.addSeparator();
    add(QStringLiteral("Cut"), MenuCommands::kEditCut, editable && selected);
    add(QStringLiteral("Copy"), MenuCommands::kEditCopy, selected);
    add(QStringLiteral("Paste"), MenuCommands::kEditPaste, editable && !QGuiApplication::clipboard()->text().isEmpty());
    add(QStringLiteral("Delete"), MenuCommands::kEditClear, editable && selected);
    menu.addSeparator();
    add(QStringLiteral("Select All"), MenuCommands::kEditSelectAll, !text().isEmpty());
    menu.exec(event->globalPos());
}

// Pasted and dropped text both come in through here, so an address put in after a completed scheme
// is checked like a typed one.
void URLEditField::insertFromMimeData(const QMimeData* source)
{
    QPlainTextEdit::insertFromMimeData(source);
    CollapseRepeatedScheme();
}

// Overwrites the first characters of the text, as many as the match is long, and leaves the rest
// alone. It stores no step of its own: undoing the typing or paste that led to it takes it back
// too.
void URLEditField::CollapseRepeatedScheme()
{
    const std::optional<RepeatedScheme> repeated = FindRepeatedScheme(text());
    if (!repeated)
        return;
    // One edit of the document, so the caret keeps its place after the scheme.
    QTextCursor cursor(document());
    cursor.setPosition(0);
    cursor.setPosition(repeated->length, QTextCursor::KeepAnchor);
    cursor.insertText(repeated->scheme);
}

void URLEditField::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    // Back from a menu or another window the field keeps the writer's caret.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        SelectAll();
}
