#pragma once

// The runs of one kind of paired marker in a page text ("[[style=...]]text[[/style]]" and its
// like), each opening tag paired with its own closing tag, found in one reading of the text. The
// converter's marker passes rewrite the runs from here, so that a pass costs time in proportion
// to the text whatever the nesting: with one search per run for its closing tag, a page of
// thousands of nested runs took minutes.

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace MarkerRuns {

// The first occurrence of a needle (ignoring case) at or after a position. Asked with positions
// that never go back, it reads the text once however often it is asked.
class NextOccurrence {
public:
    NextOccurrence(QStringView text, QStringView needle);
    // The 0-based index of the first occurrence at or after from; -1 when there is none.
    qsizetype At(qsizetype from);

private:
    QStringView pText;
    QStringView pNeedle;
    qsizetype pFrom = -1;
    qsizetype pFound = -1;
};

// What an opening tag's reader found: where the run's text begins (just after the tag) and the
// tag's values.
struct OpeningTag {
    qsizetype innerStart = 0;
    QString name;
    QString type;
};

// One run: its opening tag from start to innerStart, its text up to closeStart, its closing tag
// up to end (all 0-based, end exclusive).
struct Run {
    qsizetype start = 0;
    qsizetype innerStart = 0;
    qsizetype closeStart = -1;
    qsizetype end = -1;
    QString name;
    QString type;
};

// Reads the opening tag whose marker starts at the index; nullopt when it is malformed.
using TagReader = std::function<std::optional<OpeningTag>(qsizetype start)>;

struct Pairing {
    // The runs to convert, in the order of their opening tags.
    std::vector<Run> runs;
    // Indexes into runs, in the order of their closing tags.
    std::vector<qsizetype> closings;
};

// The runs of the text whose opening tags start with marker and whose closing tag is close. A
// run ends at the first closing tag that is not the close of a run opened inside it. The first
// opening tag that is malformed or never closed ends the pass: it and every later one stay text
// (they still pair with closing tags, which then stay too).
Pairing Pair(QStringView text, QStringView marker, QStringView close, const TagReader& read);

// The text with each run's opening tag replaced by its prefix and its closing tag by its suffix,
// both given by the run's index.
QString Rewrite(QStringView text, const Pairing& pairing, const std::vector<QString>& prefixes,
    const std::vector<QString>& suffixes);

} // namespace MarkerRuns
