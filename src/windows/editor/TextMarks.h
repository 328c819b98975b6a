#pragma once

// Looks drawn over a document's text without becoming part of it, as a spelling checker draws
// its marks: the characters keep their own formats, so the stored RTF, the looks read back and
// copies never carry them. A finder gives the marks of one paragraph from its text; it is asked
// again for every paragraph that changes, so the marks follow the text through typing, undo and
// a text read in whole.

#include "windows/editor/EditorTextArea.h"

#include <QSyntaxHighlighter>

class TextMarks final : public QSyntaxHighlighter {
public:
    explicit TextMarks(QTextDocument* document);
    ~TextMarks() override;
    TextMarks(const TextMarks&) = delete;
    TextMarks& operator=(const TextMarks&) = delete;

    // Replaces the finder and draws every paragraph again; an empty one draws nothing.
    void SetFinder(EditorTextArea::MarkFinder finder);
    // What is drawn now, with document positions, in text order.
    QList<EditorTextArea::Mark> Marks() const;

protected:
    void highlightBlock(const QString& text) override;

private:
    EditorTextArea::MarkFinder pFinder;
};
