/*
 * Puts a snapshot history, typing rules and Edit commands around QLineEdit. A key press is either
 * an Edit command or goes through HandleKey, which asks Keydown, checks the refused characters and
 * the length limit, and stores a Typing step before QLineEdit inserts anything. Cut, paste, clear
 * and drop store their step before they change the text; undo and redo swap a stored text with the
 * present one and move the entry to the other list. Changes must store their step first, because a
 * snapshot holds the text as it is at that moment.
 */
#include "ui/fields/UndoableEditfield.h"

#include "ui/LineSpelling.h"
#include "ui/MenuCommands.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"
#include "ui/fields/KeyCodes.h"
#include "ui/fields/SystemBeep.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// QLineEdit's own limit, which leaves any name a dialog asks for whole.
constexpr int kNoLimit = 32767;

} // namespace

UndoableEditfield::UndoableEditfield(QWidget* parent)
    : QLineEdit(parent)
    , pLengthLimit(kNoLimit)
{
    // QLineEdit keeps its widest limit, so it does not cut text to the field's own limit;
    // OverLimit checks that one and can refuse input with a beep.
    QLineEdit::setMaxLength(kNoLimit);
    pHandlers.Bind(MenuCommands::kEditUndo, [this] { return EditUndo(); });
    pHandlers.Bind(MenuCommands::kEditRedo, [this] { return EditRedo(); });
    pHandlers.Bind(MenuCommands::kEditCut, [this] { return EditCut(); });
    pHandlers.Bind(MenuCommands::kEditCopy, [this] { return EditCopy(); });
    pHandlers.Bind(MenuCommands::kEditPaste, [this] { return EditPaste(); });
    pHandlers.Bind(MenuCommands::kEditClear, [this] { return EditClear(); });
    // Every field selects all, also in a dialog without menus.
    pHandlers.Bind(MenuCommands::kEditSelectAll, [this] {
        selectAll();
        return true;
    });
}

void UndoableEditfield::FieldModified(const QString& actionName)
{
    // The hook gets the text as it is before the drop, and it runs before the snapshot, so a
    // change it makes to the text is part of the stored step.
    if (actionName == QStringLiteral("Drop Text") && OnPasteText)
        OnPasteText(text());
    pLists.AppendUndo(JQUndoAction(Snapshot(), actionName));
}

void UndoableEditfield::SetDontAllow(const QString& characters) { pDontAllow = characters; }

// Stores the limit without telling QLineEdit. Zero or a negative length means no limit of the
// field's own. The QLineEdit function is not virtual, so a call through a QLineEdit pointer does
// not come here.
void UndoableEditfield::setMaxLength(int length) { pLengthLimit = length > 0 ? length : kNoLimit; }

bool UndoableEditfield::RunEditCommand(const QString& name)
{
    // In a window with menus the command goes the way its menu item goes.
    if (WindowMenuBar* bar = WindowMenuBar::Of(window()))
        return bar->Route(name, -1);
    return pHandlers.Run(name, -1);
}

void UndoableEditfield::EnableMenuItems(MenuState& state)
{
    state.Enable(MenuCommands::kEditRedo, !pLists.Redos().empty());
    state.Enable(MenuCommands::kEditUndo, !pLists.Undos().empty());
    state.SetText(MenuCommands::kEditUndo, pLists.UndoItemText());
    state.SetText(MenuCommands::kEditRedo, pLists.RedoItemText());
    // The rest is what any text field offers.
    const bool selected = hasSelectedText();
    state.Enable(MenuCommands::kEditCut, selected && !isReadOnly());
    state.Enable(MenuCommands::kEditClear, selected && !isReadOnly());
    state.Enable(MenuCommands::kEditCopy, selected);
    // Reading another program's clipboard at every refresh could stall the keyboard; an empty
    // paste changes nothing.
    state.Enable(MenuCommands::kEditPaste, !isReadOnly());
    state.Enable(MenuCommands::kEditSelectAll, true);
    // The holder's hook comes last so that what it sets overrides the states above.
    if (OnEnableMenuItems)
        OnEnableMenuItems(state);
}

// ApplyUA hands back the text it replaced, which becomes the redo entry under the same name; Redo
// mirrors this.
void UndoableEditfield::Undo(const JQUndoAction& entry) { pLists.AppendRedo(JQUndoAction(ApplyUA(entry), entry.Type)); }

void UndoableEditfield::Redo(const JQUndoAction& entry) { pLists.AppendUndo(JQUndoAction(ApplyUA(entry), entry.Type)); }

std::shared_ptr<const JQTextClip> UndoableEditfield::ApplyUA(const JQUndoAction& entry)
{
    std::shared_ptr<const JQTextClip> replaced = Snapshot();
    const std::shared_ptr<const JQTextClip> clip = entry.TextClip();
    // Without a clip the text stays as it is, and the caller still gets a snapshot for the other
    // list.
    if (clip == nullptr)
        return replaced;
    // Read before the text is replaced, which moves the caret. QLineEdit holds a position beyond
    // the restored text to its end.
    const int start = SelStart();
    SetRTFData(clip->fldRTFData);
    setCursorPosition(start);
    return replaced;
}

bool UndoableEditfield::Keydown(const QString& key) { return AskHostKeyDown(key); }

bool UndoableEditfield::CommandKeyDown() const
{
    // While a key press is handled, the flag carries that event's own modifiers; the live keyboard
    // state alone could differ if Ctrl was let go before the event was processed.
    return pCommandHeld || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool UndoableEditfield::HasRefused(const QString& typed) const
{
    // One refused character is enough to turn down the whole input, and letter case counts. Empty
    // input has none.
    return std::any_of(typed.begin(), typed.end(), [this](QChar c) { return pDontAllow.contains(c); });
}

bool UndoableEditfield::OverLimit(const QString& typed) const
{
    // The selection is subtracted because typing replaces it: with a limit of 10, a full field
    // with 3 characters selected takes 3 more (10 - 3 + 3 = 10) but not 4.
    return text().size() - selectedText().size() + typed.size() > pLengthLimit;
}

// selectionStart gives -1 when nothing is selected, so the caret stands in for it.
int UndoableEditfield::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

// True means the key is used up and must not reach QLineEdit. Refused keys return before KeyAt, so
// they neither store a step nor prolong a typing run.
bool UndoableEditfield::HandleKey(const QString& key)
{
    if (Keydown(key))
        return true;
    if (HasRefused(key)) {
        SystemBeep::Sound();
        return true;
    }
    const int code = KeyCodes::Code(key);
    // The limit concerns keys that add a character. Codes below 32, Delete and keys with Ctrl held
    // pass even when the field is full, or the user could not shorten the text.
    const bool types = code >= 32 && code != KeyCodes::kDelete && !CommandKeyDown();
    if (types && OverLimit(key)) {
        SystemBeep::Sound();
        return true;
    }
    if (pTyping.KeyAt(TickCount()))
        FieldModified(QStringLiteral("Typing"));
    return false;
}

bool UndoableEditfield::EditUndo()
{
    // Checked before the entry is taken off its list, so a read-only field keeps its history.
    if (isReadOnly())
        return false;
    const std::optional<JQUndoAction> entry = pLists.TakeNewestUndo();
    if (!entry || entry->IsEmpty())
        return false;
    Undo(*entry);
    Q_EMIT HandleSelTextChange();
    return true;
}

bool UndoableEditfield::EditRedo()
{
    if (isReadOnly())
        return false;
    const std::optional<JQUndoAction> entry = pLists.TakeNewestRedo();
    if (!entry || entry->IsEmpty())
        return false;
    Redo(*entry);
    Q_EMIT HandleSelTextChange();
    return true;
}

bool UndoableEditfield::EditCut()
{
    if (isReadOnly())
        return false;
    // A trap that answers true has dealt with the cut: nothing is copied, removed or stored here.
    if (OnCutTrap && OnCutTrap())
        return true;
    // Copied while the selection still exists; EditClear then removes it and stores the step under
    // "Cut".
    copy();
    return EditClear();
}

bool UndoableEditfield::EditCopy()
{
    if (OnCopyBlock && OnCopyBlock()) {
        SystemBeep::Sound();
        return true;
    }
    copy();
    return true;
}

bool UndoableEditfield::EditClear()
{
    if (isReadOnly())
        return false;
    FieldModified(QStringLiteral("Cut"));
    // Inserting an empty string replaces the selection with nothing.
    if (hasSelectedText())
        insert(QString());
    Q_EMIT HandleSelTextChange();
    return true;
}

// Serves both the clipboard and the X11 selection. The trap sees the text before anything is
// stored, so a paste it takes over leaves no step.
bool UndoableEditfield::PasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return false;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (OnPasteTrap && OnPasteTrap(pasted))
        return true;
    // Recorded before the paste, so that undoing it takes the pasted text out again.
    FieldModified(QStringLiteral("Paste"));
    insert(pasted);
    Q_EMIT HandleSelTextChange();
    return true;
}

// Compares the whole key combination with the shortcuts of the window's own actions. With
// enabledOnly set, it tells whether a menu item can fire; without it, whether an item holds the
// key at all.
bool UndoableEditfield::WindowBinds(const QKeyEvent& key, bool enabledOnly) const
{
    const QKeySequence pressed(key.keyCombination());
    const QList<QAction*> actions = window()->actions();
    for (const QAction* action : actions) {
        if ((!enabledOnly || action->isEnabled()) && action->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

bool UndoableEditfield::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Left unclaimed, a key that a menu binds reaches the menu, and through it the field's
        // own handlers; an Edit key nobody binds comes back as a key press.
        const auto* key = static_cast<QKeyEvent*>(event);
        // QLineEdit would claim editing keys such as Ctrl+Z for itself. Ignoring the event lets Qt
        // look for a shortcut, and returning true keeps QLineEdit from seeing the event here.
        if (!KeyCodes::EditCommandFor(*key).isEmpty() || WindowBinds(*key, true)) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void UndoableEditfield::keyPressEvent(QKeyEvent* event)
{
    const QString command = KeyCodes::EditCommandFor(*event);
    if (!command.isEmpty()) {
        event->accept();
        // A menu item that holds the key but did not fire is disabled: then nothing happens.
        if (!WindowBinds(*event, false))
            RunEditCommand(command);
        return;
    }
    const QString key = KeyCodes::KeyString(*event);
    // Keys without a key string skip the checks, the history and AfterKey.
    if (key.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Set just for the HandleKey call and cleared afterwards, so that later calls of
    // CommandKeyDown do not see an old Ctrl.
    pCommandHeld = event->modifiers().testFlag(Qt::ControlModifier);
    const bool handled = HandleKey(key);
    pCommandHeld = false;
    if (handled)
        event->accept();
    else
        QLineEdit::keyPressEvent(event);
    AfterKey();
}

void UndoableEditfield::inputMethodEvent(QInputMethodEvent* event)
{
    // Text that an input method commits counts as typed: one character as a key, more as a
    // run that the refused characters and the limit look at as a whole.
    const QString committed = event->commitString();
    // An event that also carries new composition text takes the path below, since using it up as a
    // single key would lose that text.
    if (committed.size() == 1 && event->preeditString().isEmpty() && !isReadOnly()) {
        if (HandleKey(committed))
            event->accept();
        else
            QLineEdit::inputMethodEvent(event);
        AfterKey();
        return;
    }
    if (!committed.isEmpty() && !isReadOnly()) {
        // The run is taken or refused whole. Keydown is not asked here; SelectAllEditField still
        // applies its key filter when the text changes.
        if (OverLimit(committed) || HasRefused(committed)) {
            SystemBeep::Sound();
            event->accept();
            return;
        }
        if (pTyping.KeyAt(TickCount()))
            FieldModified(QStringLiteral("Typing"));
    }
    QLineEdit::inputMethodEvent(event);
}

void UndoableEditfield::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    ShowEditMenu(event->globalPos());
}

void UndoableEditfield::ShowEditMenu(const QPoint& globalPos)
{
    // The field's own commands, so that its history stays whole.
    QMenu menu(this);
    // The items run the field's handlers directly, without the window's route, and are deleted
    // with the menu when this function returns.
    auto add = [this, &menu](const QString& caption, const QString& name, bool enabled) {
        QAction* action = menu.addAction(caption);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, name] { pHandlers.Run(name, -1); });
    };
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    add(pLists.UndoItemText(), MenuCommands::kEditUndo, editable && !pLists.Undos().empty());
    add(pLists.RedoItemText(), MenuCommands::kEditRedo, editable && !pLists.Redos().empty());
    menu.addSeparator();
    add(QStringLiteral("Cut"), MenuCommands::kEditCut, editable && selected);
    add(QStringLiteral("Copy"), MenuCommands::kEditCopy, selected);
    add(QStringLiteral("Paste"), MenuCommands::kEditPaste, editable && !QGuiApplication::clipboard()->text().isEmpty());
    add(QStringLiteral("Delete"), MenuCommands::kEditClear, editable && selected);
    menu.addSeparator();
    QAction* selectAllItem = menu.addAction(QStringLiteral("Select All"));
    selectAllItem->setEnabled(!text().isEmpty());
    connect(selectAllItem, &QAction::triggered, this, [this] {
        // If Run answers false, the field selects by itself; doing so after a handler already
        // selected everything changes nothing.
        if (!pHandlers.Run(MenuCommands::kEditSelectAll, -1))
            selectAll();
    });
    menu.exec(globalPos);
}

void UndoableEditfield::mouseReleaseEvent(QMouseEvent* event)
{
    // The X11 middle-click paste goes through the field's Paste, traps and history included.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
        // Dropping the selection first makes the paste insert at the caret instead of replacing
        // the selected text. Returning without the base call prevents a second paste by QLineEdit.
        deselect();
        PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void UndoableEditfield::CheckSpelling()
{
    // Created on the first call; later calls keep the same object, and until then painting skips
    // it.
    if (pSpelling == nullptr)
        pSpelling = new LineSpelling(this);
}

void UndoableEditfield::paintEvent(QPaintEvent* event)
{
    // The base paints first so that the spelling marks lie over the text. The caret's rectangle is
    // passed along because QLineEdit keeps cursorRect protected.
    QLineEdit::paintEvent(event);
    if (pSpelling != nullptr) {
        QPainter painter(this);
        pSpelling->Paint(painter, cursorRect());
    }
}

void UndoableEditfield::dropEvent(QDropEvent* event)
{
    // Recorded before the drop, so that undoing it takes the dropped text out again.
    if (!isReadOnly() && event->mimeData()->hasText()) {
        HandleTextDrop();
        // FieldModified compares this exact name to decide whether to call OnPasteText, so both
        // places must change together.
        FieldModified(QStringLiteral("Drop Text"));
    }
    QLineEdit::dropEvent(event);
}
