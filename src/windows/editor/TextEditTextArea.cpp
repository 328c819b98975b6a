#include "windows/editor/TextEditTextArea.h"

#include <QTextEdit>

TextEditTextArea::TextEditTextArea(QTextEdit* edit)
    : DocumentTextArea(edit->document())
    , pEdit(edit)
{
}

QTextCursor TextEditTextArea::Cursor() const { return pEdit->textCursor(); }

void TextEditTextArea::SetCursor(const QTextCursor& cursor) { pEdit->setTextCursor(cursor); }
