#include "windows/editor/TextWinEditField.h"

#include "ui/MenuCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

TextWinEditField::TextWinEditField(QWidget* parent)
    : QTextEdit(parent)
{
    setAccessibleName(QStringLiteral("Page Text"));
    setUndoRedoEnabled(false);
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

PageClipData TextWinEditField::ClipFromMime(const QMimeData& mime)
{
    PageClipData clip;
    clip.text = mime.text();
    clip.rtf = QString::fromUtf8(mime.data(QString::fromLatin1(PageClipboard::kRTFMimeType)));
    clip.link = QString::fromUtf8(mime.data(QString::fromLatin1(PageClipboard::kLinkMimeType)));
    clip.imag = QString::fromUtf8(mime.data(QString::fromLatin1(PageClipboard::kImageMimeType)));
    return clip;
}

QMimeData* TextWinEditField::MimeFromClip(const PageClipData& clip)
{
    auto* mime = new QMimeData;
    mime->setText(clip.text);
    const auto put = [mime](const char* type, const QString& value) {
        if (!value.isEmpty())
            mime->setData(QString::fromLatin1(type), value.toUtf8());
    };
    put(PageClipboard::kRTFMimeType, clip.rtf);
    put(PageClipboard::kLinkMimeType, clip.link);
    put(PageClipboard::kImageMimeType, clip.imag);
    return mime;
}

QString TextWinEditField::KeyText(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Delete:
        return QString(QChar(127));
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Tab:
        return QString(QChar(9));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        return event.text();
    }
}

bool TextWinEditField::IsWordOrLineDelete(const QKeyEvent& event)
{
    return event.matches(QKeySequence::DeleteEndOfWord) || event.matches(QKeySequence::DeleteStartOfWord)
        || event.matches(QKeySequence::DeleteEndOfLine) || event.matches(QKeySequence::DeleteCompleteLine);
}

bool TextWinEditField::IsSelectionMove(const QKeyEvent& event)
{
    for (const QKeySequence::StandardKey key : { QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar,
             QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord, QKeySequence::SelectNextLine,
             QKeySequence::SelectPreviousLine, QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
             QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock, QKeySequence::SelectStartOfDocument,
             QKeySequence::SelectEndOfDocument, QKeySequence::SelectNextPage, QKeySequence::SelectPreviousPage }) {
        if (event.matches(key))
            return true;
    }
    return false;
}

QString TextWinEditField::ClipboardCommand(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Cut))
        return MenuCommands::kEditCut;
    if (event.matches(QKeySequence::Copy))
        return MenuCommands::kEditCopy;
    if (event.matches(QKeySequence::Paste))
        return MenuCommands::kEditPaste;
    return QString();
}

void TextWinEditField::RunClipboardCommand(const QString& name)
{
    // As the Edit menu enables them: Cut and Copy need a selection, Paste something to paste.
    if (name == MenuCommands::kEditPaste) {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        if (mime == nullptr || !canInsertFromMimeData(mime))
            return;
    } else if (!textCursor().hasSelection()) {
        return;
    }
    pHandlers.Run(name, -1);
}

bool TextWinEditField::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // These shortcuts belong to the Edit menu, whose handlers run the editor's own commands.
        if (key->modifiers().testFlag(Qt::ControlModifier)) {
            switch (key->key()) {
            case Qt::Key_Z:
            case Qt::Key_Y:
            case Qt::Key_X:
            case Qt::Key_C:
            case Qt::Key_V:
            case Qt::Key_A:
            case Qt::Key_Backspace:
                event->ignore();
                return true;
            default:
                break;
            }
        }
        // Qt would claim these for its own deletions; a menu shortcut on the same keys wins, and
        // without one the key does nothing.
        if (IsWordOrLineDelete(*key)) {
            event->ignore();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void TextWinEditField::keyPressEvent(QKeyEvent* event)
{
    // Tab types a tab into the page; with Ctrl it moves on to the window's other controls, as a
    // text area that takes Tab does on this desktop.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && event->modifiers().testFlag(Qt::ControlModifier)) {
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !event->modifiers().testFlag(Qt::ShiftModifier));
        event->accept();
        return;
    }
    // Deleting a word or a line would pass the markup guards and the history.
    if (IsWordOrLineDelete(*event)) {
        event->accept();
        return;
    }
    if (const QString command = ClipboardCommand(*event); !command.isEmpty()) {
        RunClipboardCommand(command);
        event->accept();
        return;
    }
    // Growing or shrinking the selection from the keyboard changes no text: the guards, which
    // would put the caret beside a selected tag first, have nothing to guard.
    if (IsSelectionMove(*event)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const QString key = KeyText(*event);
    if (Keydown && Keydown(key, event->modifiers().testFlag(Qt::ControlModifier))) {
        event->accept();
        return;
    }
    // Keys the guards let through with Option held (deleting a selected tag, a Return outside
    // it) are the plain keys to Qt, which ignores Backspace and Return with Alt; Shift+Return
    // would make a line break inside the paragraph, and the page knows only paragraphs.
    Qt::KeyboardModifiers dropped;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        dropped = Qt::ShiftModifier | Qt::AltModifier;
    } else if (event->key() == Qt::Key_Backspace && event->modifiers().testFlag(Qt::AltModifier)) {
        // Option-Backspace deletes a selected tag; without a selection it would pass the
        // bracket checks, so it does nothing.
        if (!textCursor().hasSelection()) {
            event->accept();
            return;
        }
        dropped = Qt::AltModifier;
    }
    if ((event->modifiers() & dropped) != Qt::NoModifier) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~dropped, event->text());
        QTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TextWinEditField::TypeText(const QString& text)
{
    if (Keydown && Keydown(text, false))
        return;
    insertPlainText(text);
}

void TextWinEditField::inputMethodEvent(QInputMethodEvent* event)
{
    const QTextLayout* layout = textCursor().block().layout();
    const bool composing = layout != nullptr && !layout->preeditAreaText().isEmpty();
    // Qt removes the selection as soon as text comes in: composing shows after it instead, and
    // the committed text is typed over the selection through the editor, as a key would be. The
    // editor is not told of the moves: it would widen a caret beside a tag to the whole tag, and
    // its flags still describe the selection the text will meet.
    if (!event->preeditString().isEmpty() && textCursor().hasSelection()) {
        const QSignalBlocker quiet(this);
        QTextCursor cursor = textCursor();
        pComposedOver = std::make_pair(cursor.anchor(), cursor.position());
        cursor.setPosition(cursor.selectionEnd());
        setTextCursor(cursor);
    }
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        if (event->preeditString().isEmpty()) {
            // Composing was given up: the selection comes back as it was.
            QInputMethodEvent ended;
            QTextEdit::inputMethodEvent(&ended);
            RestoreComposedOver();
            event->accept();
            return;
        }
        // Without the text around the caret that the input method asks to replace: that would
        // be deleted past the editor.
        QInputMethodEvent composed(event->preeditString(), event->attributes());
        QTextEdit::inputMethodEvent(&composed);
        event->setAccepted(composed.isAccepted());
        return;
    }
    if (composing) {
        QInputMethodEvent ended;
        QTextEdit::inputMethodEvent(&ended);
    }
    RestoreComposedOver();
    // Committed text is typed character by character, as keys are.
    for (int at = 0; at < committed.size();) {
        const int length = committed.at(at).isHighSurrogate() && at + 1 < committed.size() ? 2 : 1;
        TypeText(committed.mid(at, length));
        at += length;
    }
    if (!event->preeditString().isEmpty()) {
        QInputMethodEvent next(event->preeditString(), event->attributes());
        QTextEdit::inputMethodEvent(&next);
    }
    event->accept();
}

void TextWinEditField::RestoreComposedOver()
{
    if (!pComposedOver)
        return;
    const int length = document()->characterCount() - 1;
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(pComposedOver->first, 0, length));
    cursor.setPosition(std::clamp(pComposedOver->second, 0, length), QTextCursor::KeepAnchor);
    pComposedOver.reset();
    const QSignalBlocker quiet(this);
    setTextCursor(cursor);
}

void TextWinEditField::contextMenuEvent(QContextMenuEvent* event)
{
    if (ContextualClick)
        ContextualClick(event->pos());
    event->accept();
}

void TextWinEditField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && ClickIsDouble && ClickIsDouble(event->position().toPoint()) && DoubleClick)
        DoubleClick();
    const QTextCursor before = textCursor();
    QTextEdit::mousePressEvent(event);
    // Qt leaves the selection alone when a press inside it may start a drag.
    pDragFrom.reset();
    const int at = cursorForPosition(event->position().toPoint()).position();
    if (event->button() == Qt::LeftButton && before.hasSelection() && textCursor() == before
        && at >= before.selectionStart() && at <= before.selectionEnd())
        pDragFrom = event->position().toPoint();
}

void TextWinEditField::mouseMoveEvent(QMouseEvent* event)
{
    if (pDragFrom && event->buttons().testFlag(Qt::LeftButton)
        && (event->position().toPoint() - *pDragFrom).manhattanLength() >= QApplication::startDragDistance()) {
        // The drag is started here, as a copy only: Qt's own would let the place it is dropped
        // take the text out of the page, past the markup checks and the editor's history.
        pDragFrom.reset();
        auto* drag = new QDrag(this);
        drag->setMimeData(createMimeDataFromSelection());
        drag->exec(Qt::CopyAction, Qt::CopyAction);
        return;
    }
    QTextEdit::mouseMoveEvent(event);
}

void TextWinEditField::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !ClickIsDouble) {
        QTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    if (!ClickIsDouble(event->position().toPoint())) {
        // Too far from the first click by the editor's count: an ordinary press.
        QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(), event->globalPosition(),
            event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
        QTextEdit::mousePressEvent(&press);
        return;
    }
    if (DoubleClick)
        DoubleClick();
    QTextEdit::mouseDoubleClickEvent(event);
}

bool TextWinEditField::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() || source->hasFormat(QString::fromLatin1(PageClipboard::kRTFMimeType));
}

void TextWinEditField::insertFromMimeData(const QMimeData* source)
{
    // Pastes, drops and the X11 middle click all land here: never straight into the text.
    if (PasteTrap)
        PasteTrap(ClipFromMime(*source));
}

QMimeData* TextWinEditField::createMimeDataFromSelection() const
{
    if (AboutToCopy)
        return MimeFromClip(AboutToCopy());
    return QTextEdit::createMimeDataFromSelection();
}

namespace {

// A drop only ever copies: a drop the editor refuses then costs no text, in this field or in the
// program the text came from. Qt would otherwise remove a dragged selection of this field before
// the editor has seen the drop.
bool DropAsCopy(QDropEvent* event)
{
    if (!event->possibleActions().testFlag(Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    return true;
}

} // namespace

void TextWinEditField::dragEnterEvent(QDragEnterEvent* event)
{
    QTextEdit::dragEnterEvent(event);
    if (event->isAccepted())
        DropAsCopy(event);
}

void TextWinEditField::dragMoveEvent(QDragMoveEvent* event)
{
    QTextEdit::dragMoveEvent(event);
    if (event->isAccepted())
        DropAsCopy(event);
}

void TextWinEditField::dropEvent(QDropEvent* event)
{
    if (!DropAsCopy(event))
        return;
    QTextEdit::dropEvent(event);
    // Qt accepts the proposed action, which may be a move.
    event->setDropAction(Qt::CopyAction);
}