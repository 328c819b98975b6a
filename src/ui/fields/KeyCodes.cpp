/*
 * Translates Qt key events into the one-character key strings that the edit fields compare, and
 * into Edit command names. KeyString tries the fixed codes for special keys first, then the typed
 * text, then the key's own character; Code reads a key string back as a number. EditCommandFor is
 * separate, so a field can ask for it first and leave those keys alone.
 */
#include "ui/fields/KeyCodes.h"

#include "ui/MenuCommands.h"

#include <QKeyEvent>

namespace KeyCodes {

QString KeyString(int qtKey, const QString& text, bool shift)
{
    auto code = [](char16_t c) { return QString(QChar(c)); };
    switch (qtKey) {
    case Qt::Key_Enter:
        return code(kEnter);
    case Qt::Key_Return:
        return code(kReturn);
    case Qt::Key_Backspace:
        return code(kBackspace);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return code(kTab);
    case Qt::Key_Escape:
        return code(kEscape);
    case Qt::Key_Left:
        return code(kLeft);
    case Qt::Key_Right:
        return code(kRight);
    case Qt::Key_Up:
        return code(kUp);
    case Qt::Key_Down:
        return code(kDown);
    case Qt::Key_Delete:
        return code(kDelete);
    case Qt::Key_Home:
        return code(1);
    case Qt::Key_End:
        return code(4);
    case Qt::Key_PageUp:
        return code(11);
    case Qt::Key_PageDown:
        return code(12);
    default:
        break;
    }
    // Control characters must not pass as text: Ctrl+A types code 1, which would read as Home.
    if (!text.isEmpty() && text.front().unicode() >= 32 && text.front().unicode() != kDelete)
        return text;
    // Qt numbers its Latin-1 keys by character, with letters in upper case. Ctrl+A therefore gives
    // "a", and "A" with Shift.
    if (qtKey >= Qt::Key_Space && qtKey <= Qt::Key_ydiaeresis) {
        const QChar c(qtKey);
        return shift ? QString(c) : QString(c.toLower());
    }
    return {};
}

QString KeyString(const QKeyEvent& event)
{
    return KeyString(event.key(), event.text(), event.modifiers().testFlag(Qt::ShiftModifier));
}

int Code(const QString& key) { return key.isEmpty() ? 0 : key.front().unicode(); }

QString EditCommandFor(const QKeyEvent& event)
{
    // matches() follows the platform's own key bindings, so no key combination is fixed here.
    if (event.matches(QKeySequence::Undo))
        return MenuCommands::kEditUndo;
    if (event.matches(QKeySequence::Redo))
        return MenuCommands::kEditRedo;
    if (event.matches(QKeySequence::Cut))
        return MenuCommands::kEditCut;
    if (event.matches(QKeySequence::Copy))
        return MenuCommands::kEditCopy;
    if (event.matches(QKeySequence::Paste))
        return MenuCommands::kEditPaste;
    if (event.matches(QKeySequence::SelectAll))
        return MenuCommands::kEditSelectAll;
    return {};
}

} // namespace KeyCodes
