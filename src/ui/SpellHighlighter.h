#pragma once

// Marks the misspelt words of a text area with a red wavy underline as the user types, a
// paragraph at a time, and draws the text area's other marks with them (a document has one set of
// layout formats, so one highlighter draws them all). The marks live in the text's layout only:
// the document's own formats, its undo history and its change signals never see them.

#include <QList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextLayout>

#include <functional>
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

    // Marks other than spelling: for one paragraph's text, the ranges and the looks laid over
    // them, which are asked again whenever the paragraph changes.
    using MarkFinder = std::function<QList<QTextLayout::FormatRange>(const QString& paragraph)>;
    // Draws this finder's marks from now on (none for an empty one); the whole text is drawn again.
    void SetMarkFinder(MarkFinder finder);

    static QTextCharFormat MisspeltFormat();

protected:
    void highlightBlock(const QString& text) override;

private:
    void DrawMarks(const QString& text);

    std::shared_ptr<const SpellChecker> pChecker;
    bool pCheckerChosen = false;
    MarkFinder pMarks;
};
