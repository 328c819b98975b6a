/*
 * Pairs opening and closing markers in one forward walk, then rebuilds the text with replacements
 * for the tags. Pair asks two NextOccurrence searchers for the next opener and the next closer,
 * handles whichever comes first, and keeps the open runs on a stack so that a closer goes to the
 * innermost one. The caller turns the resulting runs into one prefix and one suffix each and
 * passes them to Rewrite with the same text, because every position in a Pairing is an index into
 * it.
 */
#include "html/MarkerRuns.h"

#include "foundation/TextHelpers.h"

#include <algorithm>

namespace MarkerRuns {

NextOccurrence::NextOccurrence(QStringView text, QStringView needle)
    : pText(text)
    , pNeedle(needle)
{
}

qsizetype NextOccurrence::At(qsizetype from)
{
    from = std::max<qsizetype>(from, 0);
    // The last search's answer holds for every later start up to the occurrence it found.
    if (pFrom >= 0 && from >= pFrom && (pFound < 0 || pFound >= from))
        return pFound;
    pFrom = from;
    // A start beyond the text gives -1 without a search; that answer is remembered like any other.
    pFound = from > pText.size() ? -1 : Text::IndexOf(pText, pNeedle, from, Qt::CaseInsensitive);
    return pFound;
}

Pairing Pair(QStringView text, QStringView marker, QStringView close, const TagReader& read)
{
    NextOccurrence opens(text, marker);
    NextOccurrence closes(text, close);
    Pairing pairing;
    // The runs still open, innermost last; -1 for an opening tag that stays text.
    std::vector<qsizetype> open;
    bool ended = false;
    qsizetype at = 0;
    for (;;) {
        // For "[a]x[a]y[/a]z[/a]" the runs start at 0 and 4. The closer at 8 ends run 1 at 12, the
        // closer at 13 ends run 0 at 17, and closings becomes {1, 0}.
        const qsizetype o = opens.At(at);
        const qsizetype c = closes.At(at);
        if (o < 0 && c < 0)
            break;
        if (o >= 0 && (c < 0 || o < c)) {
            std::optional<OpeningTag> tag;
            if (!ended)
                tag = read(o);
            if (tag) {
                Run run;
                run.start = o;
                run.innerStart = tag->innerStart;
                run.name = std::move(tag->name);
                run.type = std::move(tag->type);
                pairing.runs.push_back(std::move(run));
                open.push_back(qsizetype(pairing.runs.size()) - 1);
                // Moves at least one character on, so the loop advances even if the reader returns
                // an innerStart that is not past the marker.
                at = std::max(tag->innerStart, o + 1);
            } else {
                // From here on the reader is not called again; later openers only push -1 to use
                // up their closers.
                ended = true;
                open.push_back(-1);
                at = o + marker.size();
            }
            continue;
        }
        // A closer with nothing open is skipped and stays text.
        if (!open.empty()) {
            const qsizetype index = open.back();
            open.pop_back();
            if (index >= 0) {
                pairing.runs[std::size_t(index)].closeStart = c;
                pairing.runs[std::size_t(index)].end = c + close.size();
                pairing.closings.push_back(index);
            }
        }
        at = c + close.size();
    }

    // The pass ends at the first run that never closes.
    const auto unclosed
        = std::find_if(pairing.runs.begin(), pairing.runs.end(), [](const Run& run) { return run.end < 0; });
    const qsizetype kept = unclosed - pairing.runs.begin();
    // Runs after the unclosed one go too, even if they closed. With run 0 closed, run 1 open and
    // run 2 closed, kept is 1 and closings shrinks from {0, 2} to {0}, so no index points past the
    // shortened list.
    if (kept < qsizetype(pairing.runs.size())) {
        pairing.runs.erase(unclosed, pairing.runs.end());
        pairing.closings.erase(std::remove_if(pairing.closings.begin(), pairing.closings.end(),
                                   [kept](qsizetype index) { return index >= kept; }),
            pairing.closings.end());
    }
    return pairing;
}

QString Rewrite(QStringView text, const Pairing& pairing, const std::vector<QString>& prefixes,
    const std::vector<QString>& suffixes)
{
    QString out;
    out.reserve(text.size());
    // Everything before this index is already in out or was replaced by a prefix or suffix.
    qsizetype copied = 0;
    std::size_t next = 0;
    std::size_t nextClosing = 0;
    // The opening tags and the closing tags, each in the order of the text, merged.
    while (next < pairing.runs.size() || nextClosing < pairing.closings.size()) {
        const Run* opening = next < pairing.runs.size() ? &pairing.runs[next] : nullptr;
        const qsizetype closing = nextClosing < pairing.closings.size() ? pairing.closings[nextClosing] : qsizetype(-1);
        const Run* closed = closing >= 0 ? &pairing.runs[std::size_t(closing)] : nullptr;
        if (opening != nullptr && (closed == nullptr || opening->start < closed->closeStart)) {
            out += text.mid(copied, opening->start - copied);
            out += prefixes[next];
            copied = opening->innerStart;
            ++next;
        } else {
            // closed is not null here: the loop condition leaves a closing whenever the openings
            // are used up.
            out += text.mid(copied, closed->closeStart - copied);
            out += suffixes[std::size_t(closing)];
            copied = closed->end;
            ++nextClosing;
        }
    }
    out += text.mid(copied);
    return out;
}

} // namespace MarkerRuns
