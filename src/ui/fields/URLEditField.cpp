#include "ui/fields/URLEditField.h"

#include "ui/MenuCommands.h"
#include "ui/MenuState.h"
#include "ui/dialogs/AskerRules.h"
#include "ui/fields/KeyCodes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextCursor>

URLEditField::URLEditField(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // An address has no blanks to break at.
    setWordWrapMode(QTextOption::WrapAnywhere);
    connect(this, &QPlainTextEdit::textChanged, this, &URLEditField::TextChange);
    const auto handled = [this](void (URLEditField::*edit)()) {
        return [this, edit] {
            (this->*edit)();
            return true;
        };
    };
    pHandlers.Bind(MenuCommands::kEditUndo, handled(&URLEditField::undo));
    pHandlers.Bind(MenuCommands::kEditRedo, handled(&URLEditField::redo));
    pHandlers.Bind(MenuCommands::kEditCut, handled(&URLEditField::cut));
    pHandlers.Bind(MenuCommands::kEditCopy, handled(&URLEditField::copy));
    pHandlers.Bind(MenuCommands::kEditPaste, handled(&URLEditField::paste));
    pHandlers.Bind(MenuCommands::kEditClear, [this] {
        textCursor().removeSelectedText();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditSelectAll, [this] {
        SelectAll();
        return true;
    });
}

void URLEditField::EnableMenuItems(MenuState& state)
{
    const bool selected = textCursor().hasSelection();
    state.Enable(MenuCommands::kEditUndo, document()->isUndoAvailable());
    state.Enable(MenuCommands::kEditRedo, document()->isRedoAvailable());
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
    const QString key = KeyCodes::KeyString(*event);
    const bool command = event->modifiers().testFlag(Qt::ControlModifier);
    if (!key.isEmpty() && !command && KeyDown(key)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    CollapseRepeatedScheme();
}

void URLEditField::insertFromMimeData(const QMimeData* source)
{
    QPlainTextEdit::insertFromMimeData(source);
    CollapseRepeatedScheme();
}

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
