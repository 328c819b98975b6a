#pragma once

// The one matching rule of every find: a case-insensitive look-up from a 1-based position, and
// with MatchCase only hits spelled exactly as the search text count. Positions and lengths are
// UTF-16 units; each look-up after a hit starts one character after the hit's first character,
// so overlapping occurrences count separately. The book scan and the editor count alike.

#include <QString>

class FindHandler;

namespace FindMatching {

// The most characters a hit's display text holds.
inline constexpr int kDisplayLength = 100;

// Position of the first counting hit at or after start (below 1: from the first character); 0
// when there is none.
int NextHit(const QString& text, const FindHandler& handler, int start);
// Position of the count-th counting hit from the first character; 0 when there are fewer.
int NthHit(const QString& text, const FindHandler& handler, int count);
// The end of the line of the hit at position: the index of the first CR at or after it, or the
// text's length when none follows.
qsizetype LineEnd(const QString& text, int position);
// The hit at position and the rest of its line up to the next CR, at most kDisplayLength.
QString DisplayText(const QString& text, int position);
// The same with the line's end (LineEnd) known.
QString DisplayText(const QString& text, int position, qsizetype lineEnd);
// Whether a search text of a single "[" or "]" hit at position is part of a markup delimiter
// ("[[" or "]]"): the character before or after it is the same bracket.
bool InMarkupDelimiter(const QString& text, const QString& find, int position);

} // namespace FindMatching
