/*
 * Lets selection moves inside nested change batches work on a held cursor: the outermost begin
 * copies the widget's cursor, and the end that returns the count to zero hands it back, so begins
 * and ends must pair up.
 */
#include "windows/editor/TextEditTextArea.h"

#include <QTextEdit>

TextEditTextArea::TextEditTextArea(QTextEdit* edit)
    : DocumentTextArea(edit->document())
    , pEdit(edit)
{
}

void TextEditTextArea::BeginChanges()
{
    if (pBatches++ == 0)
        pHeld = pEdit->textCursor();
    DocumentTextArea::BeginChanges();
}

void TextEditTextArea::EndChanges()
{
    // The text is laid out first, so the widget scrolls on the new layout.
    DocumentTextArea::EndChanges();
    if (--pBatches == 0)
        pEdit->setTextCursor(pHeld);
}

QTextCursor TextEditTextArea::Cursor() const { return pBatches > 0 ? pHeld : pEdit->textCursor(); }

void TextEditTextArea::SetCursor(const QTextCursor& cursor)
{
    if (pBatches > 0)
        pHeld = cursor;
    else
        pEdit->setTextCursor(cursor);
}
