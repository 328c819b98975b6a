/*
 * Key presses, input method text and contextual clicks are handled here before or instead of
 * QPlainTextEdit. Selection and caret signals run SelectPlaceholderTag, which selects a whole tag
 * around the caret and notes that in inPlaceholder. HandleKey tries the selected tag first and the
 * glossary second, and a key that neither takes goes on to the base class. ignore turns the check
 * off while the field moves the selection itself, and pRecheck asks AfterKey to make up for it
 * after the key.
 */
#include "ui/fields/PlaceholderAwareGlossaryTextArea.h"

#include "ui/MenuCommands.h"
#include "ui/MenuState.h"
#include "ui/fields/KeyCodes.h"
#include "ui/fields/PlaceholderTags.h"
#include "ui/fields/PlaceholdersMenu.h"
#include "ui/fields/SystemBeep.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextBlock>

#include <algorithm>
#include <utility>

PlaceholderAwareGlossaryTextArea::PlaceholderAwareGlossaryTextArea(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // A caret move without a selection changes only the cursor position.
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] { SelectPlaceholderTag(); });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { SelectPlaceholderTag(); });

    // A handler returns true when it carried the command out. Undo, Redo, Cut and Paste return
    // false on a read-only field, and the first two also when the document has no step to take.
    pHandlers.Bind(MenuCommands::kEditUndo, [this] {
        if (isReadOnly() || !document()->isUndoAvailable())
            return false;
        undo();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditRedo, [this] {
        if (isReadOnly() || !document()->isRedoAvailable())
            return false;
        redo();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditCut, [this] {
        if (isReadOnly())
            return false;
        cut();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditCopy, [this] {
        copy();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditPaste, [this] {
        if (isReadOnly())
            return false;
        paste();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditSelectAll, [this] {
        selectAll();
        return true;
    });
}

void PlaceholderAwareGlossaryTextArea::EnableMenuItems(MenuState& state)
{
    const bool editable = !isReadOnly();
    const bool selected = textCursor().hasSelection();
    // Undo and Redo use the same conditions as their handlers, so an enabled item has a step to
    // take.
    state.Enable(MenuCommands::kEditUndo, editable && document()->isUndoAvailable());
    state.Enable(MenuCommands::kEditRedo, editable && document()->isRedoAvailable());
    state.Enable(MenuCommands::kEditCut, editable && selected);
    state.Enable(MenuCommands::kEditCopy, selected);
    state.Enable(MenuCommands::kEditPaste, editable);
    state.Enable(MenuCommands::kEditSelectAll, !document()->isEmpty());
}

void PlaceholderAwareGlossaryTextArea::keyPressEvent(QKeyEvent* event)
{
    // The standard editing keys go to the text area's own commands untouched.
    const QString key = KeyCodes::EditCommandFor(*event).isEmpty() ? KeyCodes::KeyString(*event) : QString();
    // A read-only field leaves its keys to the base class, so neither tag removal nor expansion
    // can change its text.
    if (key.isEmpty() || isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Qt reports the Command key as ControlModifier on macOS and the Ctrl key elsewhere, so one
    // test serves both.
    if (HandleKey(key, event->modifiers().testFlag(Qt::ControlModifier)))
        event->accept();
    else
        QPlainTextEdit::keyPressEvent(event);
    // Last, so that the check sees the caret where the key left it. After a consumed arrow key no
    // further caret signal comes, and only this call brings inPlaceholder up to date.
    AfterKey();
}

void PlaceholderAwareGlossaryTextArea::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    const bool composing = !event->preeditString().isEmpty();
    // One character committed by an input method or a dead key counts as typed.
    if (committed.size() == 1 && !composing && event->replacementLength() == 0 && !isReadOnly()) {
        // An accented letter made with a dead key arrives this way, so it too can complete an
        // abbreviation or act on a selected tag.
        if (HandleKey(committed, false))
            event->accept();
        else
            QPlainTextEdit::inputMethodEvent(event);
        AfterKey();
        return;
    }
    if (!isReadOnly() && inPlaceholder && textCursor().hasSelection() && (composing || !committed.isEmpty())) {
        // Qt would replace the selected tag with the composed text: the text goes after it.
        const QScopedValueRollback guard(ignore, true);
        SelectRange(textCursor().selectionEnd(), 0);
    }
    // The guard above has ended by now, so caret moves that the base class makes run the tag check
    // again.
    QPlainTextEdit::inputMethodEvent(event);
}

bool PlaceholderAwareGlossaryTextArea::HandleKey(const QString& key, bool command)
{
    // The order matters: a typed character on a selected tag first moves the caret off the tag and
    // returns false, and Expand then looks for a word at the new caret.
    return PlaceholderKeydown(key, command) || Expand(key, command);
}

bool PlaceholderAwareGlossaryTextArea::PlaceholderKeydown(const QString& key, bool command)
{
    if (!inPlaceholder)
        return false;
    // A copy, so SelectRange below does not change its selection. If the tag is removed, Qt
    // collapses the copy to the place where the tag began, which still finds the right line
    // further down.
    const QTextCursor cursor = textCursor();
    const int code = KeyCodes::Code(key);
    if ((code == KeyCodes::kReturn || code == KeyCodes::kEnter) && cursor.hasSelection()) {
        // This field takes line ends: one typed on a selected tag starts the line after the tag
        // instead of replacing it.
        const QScopedValueRollback guard(ignore, true);
        SelectRange(cursor.selectionEnd(), 0);
        pRecheck = true;
        // Not consumed: the base class still has to insert the line end, now behind the tag.
        return false;
    }
    const PlaceholderTags::KeyOutcome outcome = PlaceholderTags::KeyOnSelectedTag(
        cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), code, command);
    const QScopedValueRollback guard(ignore, true);
    if (outcome.beep)
        SystemBeep::Sound();
    if (outcome.remove) {
        SelectRange(outcome.remove->start, outcome.remove->Length());
        textCursor().removeSelectedText();
    }
    if (outcome.caret) {
        // Never past the end of the tag's own line.
        const QTextBlock block = document()->findBlock(cursor.selectionStart());
        // A block's length counts its line end. For a tag from 5 to 40 that ends a line starting
        // at 0, the outcome asks for 41 and the block length is 41, so the caret goes to 40.
        // Without the limit it would land on the next line, or outside the document on the last
        // one.
        SelectRange(std::min(*outcome.caret, block.position() + block.length() - 1), 0);
        pRecheck = true;
    }
    return outcome.consumed;
}

bool PlaceholderAwareGlossaryTextArea::Expand(const QString& key, bool command)
{
    // toPlainText() gives one character for each line break, so offsets in it are also positions
    // in the document.
    const std::optional<GlossaryExpansion::Expansion> expansion
        = GlossaryExpansion::Expand(toPlainText(), SelStart(), key, command, Glossary);
    if (!expansion)
        return false;
    // One step for Undo.
    QTextCursor cursor(document());
    cursor.setPosition(expansion->start);
    cursor.setPosition(expansion->start + expansion->length, QTextCursor::KeepAnchor);
    // Inserting over a selection replaces it; with an empty range the text just goes in at the
    // caret. For start 3, length 2 and a text of 10 characters, the caret ends at 13.
    cursor.insertText(expansion->text);
    const int length = int(expansion->text.size());
    if (expansion->style != nullptr) {
        // A directly connected receiver runs before the emit returns and finds the inserted text
        // selected; the selection must not be dropped until then.
        SelectRange(expansion->start, length);
        Q_EMIT ApplyStyleDef(expansion->style);
    }
    // ignore is off here, so an expansion that ends in a placeholder tag can leave that tag
    // selected.
    SelectRange(expansion->start + length, 0);
    return true;
}

void PlaceholderAwareGlossaryTextArea::AfterKey()
{
    // The request is cleared before the check runs, so it counts for one key only.
    if (std::exchange(pRecheck, false))
        SelectPlaceholderTag();
}

bool PlaceholderAwareGlossaryTextArea::SelectPlaceholderTag()
{
    if (ignore)
        return true;
    inPlaceholder = false;
    // Only the start of the selection counts: a selection that starts inside a tag is replaced by
    // the whole tag, while one that starts right before a tag stays as it is.
    const std::optional<PlaceholderTags::Span> tag = PlaceholderTags::TagAtCaret(toPlainText(), SelStart());
    if (!tag)
        return false;
    inPlaceholder = true;
    // The selection signals come at once; the check must not see its own selection.
    const QScopedValueRollback guard(ignore, true);
    SelectRange(tag->start, tag->Length());
    return true;
}

void PlaceholderAwareGlossaryTextArea::SelectRange(int start, int length)
{
    // textCursor() returns a copy, so the change shows only once it is set back. The anchor goes
    // to the start and the caret to the end; length 0 leaves a bare caret.
    QTextCursor cursor = textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void PlaceholderAwareGlossaryTextArea::contextMenuEvent(QContextMenuEvent* event)
{
    // A contextual click or the Menu key: the Placeholders menu, whether or not it shows.
    event->accept();
    // From the keyboard the menu belongs at the caret, not at the mouse; cursorRect() is in
    // viewport coordinates.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(cursorRect().center())
                                                                     : event->globalPos();
    ShowPlaceholdersMenu(at);
}

void PlaceholderAwareGlossaryTextArea::ShowPlaceholdersMenu(const QPoint& globalPos)
{
    // Inserting replaces the selection: a new tag takes the place of a selected one, and the empty
    // string that stands for removal deletes it.
    if (const std::optional<QString> chosen
        = PlaceholdersMenu::Choose(pPlaceholders, inPlaceholder, globalPos, window()))
        textCursor().insertText(*chosen);
}
