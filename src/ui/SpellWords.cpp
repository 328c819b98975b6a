#include "ui/SpellWords.h"

#include "model/PageMarkup.h"

#include <QTextBoundaryFinder>

namespace SpellWords {

namespace {

// The closing tag of a tag whose inner text is markup as well; empty for other tags.
QString PairedCloseTag(QStringView tag)
{
    if (tag.startsWith(PageMarkup::kImageLinkOpen))
        return PageMarkup::kImageLinkClose;
    if (tag.startsWith(PageMarkup::kPlaceholderOpen))
        return PageMarkup::kPlaceholderClose;
    return QString();
}

// The parts of the text that hold no words to check: "[[...]]" tags, raw HTML sections and
// non-blank runs that are web or mail addresses. Sorted, not overlapping.
QList<Range> SkippedRuns(const QString& text, bool* inRawHTML)
{
    QList<Range> skipped;
    const QString open = PageMarkup::ZOVHTMLOpenTag();
    const QString close = PageMarkup::ZOVHTMLCloseTag();
    bool raw = inRawHTML != nullptr && *inRawHTML;
    int at = 0;
    while (at < text.size()) {
        if (raw) {
            const int closeAt = text.indexOf(close, at, Qt::CaseInsensitive);
            const int end = closeAt < 0 ? int(text.size()) : closeAt + int(close.size());
            skipped.append({ at, end - at });
            raw = closeAt < 0;
            at = end;
            continue;
        }
        const QChar c = text.at(at);
        if (c == u'<' && QStringView(text).mid(at).startsWith(open, Qt::CaseInsensitive)) {
            raw = true;
            continue;
        }
        if (c == u'[' && at + 1 < text.size() && text.at(at + 1) == u'[') {
            // A tag still being typed runs to the end of the paragraph. An image's settings and
            // a placeholder's name stand between their two tags and are markup too.
            const QString pairClose = PairedCloseTag(QStringView(text).mid(at));
            const int closeAt = text.indexOf(pairClose.isEmpty() ? PageMarkup::kTagEnd : pairClose, at + 2);
            const int closeLength = pairClose.isEmpty() ? 2 : int(pairClose.size());
            const int end = closeAt < 0 ? int(text.size()) : closeAt + closeLength;
            skipped.append({ at, end - at });
            at = end;
            continue;
        }
        if (c.isSpace()) {
            ++at;
            continue;
        }
        int end = at;
        while (end < text.size() && !text.at(end).isSpace()
            && !QStringView(text).mid(end).startsWith(PageMarkup::kTagStart))
            ++end;
        const QStringView run = QStringView(text).mid(at, end - at);
        if (run.contains(u"://") || run.contains(u'@') || run.startsWith(u"www.", Qt::CaseInsensitive))
            skipped.append({ at, end - at });
        at = end;
    }
    if (inRawHTML != nullptr)
        *inRawHTML = raw;
    return skipped;
}

// A word worth checking has a lower-case letter (so acronyms are left alone) and no digit.
bool IsCheckable(QStringView word)
{
    bool lower = false;
    for (const QChar c : word) {
        if (c.isDigit())
            return false;
        lower = lower || c.isLower();
    }
    return lower;
}

} // namespace

QList<Range> CheckableWords(const QString& text, bool* inRawHTML)
{
    const QList<Range> skipped = SkippedRuns(text, inRawHTML);
    QList<Range> words;
    auto nextSkipped = skipped.cbegin();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int start = -1;
    for (int at = finder.position(); at >= 0; at = finder.toNextBoundary()) {
        const auto reasons = finder.boundaryReasons();
        if (start >= 0 && reasons.testFlag(QTextBoundaryFinder::EndOfItem)) {
            while (nextSkipped != skipped.cend() && nextSkipped->start + nextSkipped->length <= start)
                ++nextSkipped;
            const bool overlaps = nextSkipped != skipped.cend() && nextSkipped->start < at;
            if (!overlaps && IsCheckable(QStringView(text).mid(start, at - start)))
                words.append({ start, at - start });
            start = -1;
        }
        if (reasons.testFlag(QTextBoundaryFinder::StartOfItem))
            start = at;
    }
    return words;
}

} // namespace SpellWords
