#pragma once

// The text area over the editor's QTextEdit: the widget's own cursor is the selection, so what
// the logic selects is what the user sees.

#include "windows/editor/DocumentTextArea.h"

class QTextEdit;

class TextEditTextArea final : public DocumentTextArea {
public:
    explicit TextEditTextArea(QTextEdit* edit);

    // Within a batch the selection moves on a cursor of its own, and the widget takes it once at
    // the end: each of the widget's moves scrolls to the cursor, which lays out its line.
    void BeginChanges() override;
    void EndChanges() override;

protected:
    QTextCursor Cursor() const override;
    void SetCursor(const QTextCursor& cursor) override;

private:
    QTextEdit* pEdit;
    int pBatches = 0;
    QTextCursor pHeld;
};
