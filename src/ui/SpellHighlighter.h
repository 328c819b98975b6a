#pragma once

// Marks the misspelt words of a text area with a red wavy underline as the user types, a
// paragraph at a time. The marks live in the text's layout only: the document's own formats, its
// undo history and its change signals never see them.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <memory>

class SpellChecker;

class SpellHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpellHighlighter)
public:
    // Belongs to the document. Until SetChecker is called, the desktop's dictionary is loaded
    // when the first paragraph with text is checked.
    explicit SpellHighlighter(QTextDocument* document);

    // Checks with this checker from now on; null checks nothing. The whole text is checked again.
    void SetChecker(std::shared_ptr<const SpellChecker> checker);
    // Checks the whole text again, telling no one that the text changed.
    void Recheck();

    static QTextCharFormat MisspeltFormat();

protected:
    void highlightBlock(const QString& text) override;

private:
    std::shared_ptr<const SpellChecker> pChecker;
    bool pCheckerChosen = false;
};
