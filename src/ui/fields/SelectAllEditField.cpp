#include "ui/fields/SelectAllEditField.h"

#include "ui/MenuCommands.h"
#include "ui/MenuState.h"
#include "ui/fields/KeyCodes.h"
#include "ui/fields/SystemBeep.h"

#include <QFocusEvent>

SelectAllEditField::SelectAllEditField(QWidget* parent)
    : UndoableEditfield(parent)
{
    pHandlers.Bind(MenuCommands::kEditSelectAll, [this] {
        SelectAll();
        // The window and the application see the command as well.
        return false;
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!keyfilter.isEmpty())
            CheckText();
        Q_EMIT TextChange();
    });
}

void SelectAllEditField::SetFilter(const QString& filter) { keyfilter = filter; }

void SelectAllEditField::SelectAll() { setSelection(0, int(text().size())); }

void SelectAllEditField::EnableMenuItems(MenuState& state)
{
    // The base raises the holder's hook last; Select All must be on before it.
    state.Enable(MenuCommands::kEditSelectAll, true);
    UndoableEditfield::EnableMenuItems(state);
}

bool SelectAllEditField::Keydown(const QString& key)
{
    const int code = KeyCodes::Code(key);
    const bool exempt = CommandKeyDown() || code == KeyCodes::kEnter || code == KeyCodes::kBackspace
        || code == KeyCodes::kTab || code == KeyCodes::kReturn
        || (code >= KeyCodes::kEscape && code <= KeyCodes::kDown);
    if (!exempt && !keyfilter.isEmpty() && !keyfilter.contains(key, Qt::CaseInsensitive)) {
        SystemBeep::Sound();
        return true;
    }
    return KeyDown(key);
}

bool SelectAllEditField::KeyDown(const QString& key) { return AskHostKeyDown(key); }

void SelectAllEditField::focusInEvent(QFocusEvent* event)
{
    UndoableEditfield::focusInEvent(event);
    // Back from a menu of its own or from another window, the field keeps the user's caret:
    // text chosen from a menu goes where the user left it.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    Q_EMIT GotFocus();
    Hilite();
}

void SelectAllEditField::CheckText()
{
    const QString original = text();
    QString cleaned = original;
    for (qsizetype i = original.size() - 1; i >= 0; --i) {
        const QChar c = original.at(i);
        if (!keyfilter.contains(c, Qt::CaseInsensitive))
            cleaned.remove(c);
    }
    if (cleaned == original)
        return;
    SystemBeep::Sound();
    // Setting the text changes it once more; that check finds nothing to remove.
    setText(cleaned);
    setCursorPosition(int(cleaned.size()));
}
