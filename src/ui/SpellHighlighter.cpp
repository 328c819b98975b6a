#include "ui/SpellHighlighter.h"

#include "ui/SpellChecker.h"

#include <QSignalBlocker>
#include <QTextDocument>

#include <algorithm>

namespace {

// The block states: whether a paragraph ends inside a raw HTML section. Outside is Qt's own "no
// state", so that the state shows in the document's HTML only where a section runs on.
constexpr int kOutsideRawHTML = -1;
constexpr int kInsideRawHTML = 1;

} // namespace

SpellHighlighter::SpellHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
    // Qt's own first pass, queued when a document is set, would tell the text area that its text
    // changed; this one takes its place and tells no one.
    Recheck();
}

void SpellHighlighter::SetChecker(std::shared_ptr<const SpellChecker> checker)
{
    pChecker = std::move(checker);
    pCheckerChosen = true;
    Recheck();
}

void SpellHighlighter::Recheck()
{
    QTextDocument* text = document();
    if (text == nullptr)
        return;
    // A full pass runs in an edit block, whose end reports a change of contents; only the layout
    // needs to hear of it, and it is told directly.
    const QSignalBlocker blocker(text);
    const bool modified = text->isModified();
    rehighlight();
    text->setModified(modified);
}

void SpellHighlighter::SetMarkFinder(MarkFinder finder)
{
    pMarks = std::move(finder);
    Recheck();
}

QTextCharFormat SpellHighlighter::MisspeltFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    // The dictionary is loaded only once there is something to check.
    if (!pCheckerChosen && !text.isEmpty()) {
        pChecker = SpellChecker::ForDesktop();
        pCheckerChosen = true;
    }
    if (pChecker) {
        bool inRawHTML = previousBlockState() == kInsideRawHTML;
        const QTextCharFormat misspelt = MisspeltFormat();
        for (const SpellWords::Range& word : pChecker->MisspeltRanges(text, &inRawHTML))
            setFormat(word.start, word.length, misspelt);
        setCurrentBlockState(inRawHTML ? kInsideRawHTML : kOutsideRawHTML);
    }
    DrawMarks(text);
}

void SpellHighlighter::DrawMarks(const QString& text)
{
    if (!pMarks)
        return;
    // Laid over what spelling drew, so that a misspelt word inside a mark keeps its underline.
    for (const QTextLayout::FormatRange& range : pMarks(text)) {
        const int end = std::min(range.start + range.length, int(text.size()));
        for (int at = std::max(range.start, 0); at < end; ++at) {
            QTextCharFormat look = format(at);
            look.merge(range.format);
            setFormat(at, 1, look);
        }
    }
}
