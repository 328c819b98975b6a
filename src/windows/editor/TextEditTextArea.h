#pragma once

// The text area over the editor's QTextEdit: the widget's own cursor is the selection, so what
// the logic selects is what the user sees.

#include "windows/editor/DocumentTextArea.h"

class QTextEdit;

class TextEditTextArea final : public DocumentTextArea {
public:
    explicit TextEditTextArea(QTextEdit* edit);

protected:
    QTextCursor Cursor() const override;
    void SetCursor(const QTextCursor& cursor) override;

private:
    QTextEdit* pEdit;
};
