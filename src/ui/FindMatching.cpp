/*
 * Finds hits by repeated look-ups and cuts out the text shown for them. Positions are 1-based with
 * 0 for no hit, while line ends are 0-based indexes, so the functions subtract 1 where they index
 * the text.
 */
#include "ui/FindMatching.h"

#include "foundation/TextHelpers.h"
#include "ui/FindHandler.h"

namespace FindMatching {

int NextHit(const QString& text, const FindHandler& handler, int start)
{
    if (handler.FindStr.isEmpty())
        return 0;
    int from = qMax(start, 1);
    while (true) {
        const int hit = Text::InStr(from, text, handler.FindStr);
        if (hit == 0)
            return 0;
        // With MatchCase, "ab" in "Abab" first hits at 1, is spelled differently, and the look-up
        // from 2 returns 3.
        if (!handler.MatchCase || QStringView(text).mid(hit - 1, handler.FindStr.size()) == handler.FindStr)
            return hit;
        from = hit + 1;
    }
}

int NthHit(const QString& text, const FindHandler& handler, int count)
{
    int hit = 0;
    for (int n = 0; n < count; ++n) {
        // For "aa" in "aaa" the second hit is 2, as the look-up restarts at 2; a count of 0 gives
        // 0.
        hit = NextHit(text, handler, hit + 1);
        if (hit == 0)
            return 0;
    }
    return hit;
}

qsizetype LineEnd(const QString& text, int position)
{
    const qsizetype end = text.indexOf(u'\r', position - 1);
    return end < 0 ? text.size() : end;
}

QString DisplayText(const QString& text, int position) { return DisplayText(text, position, LineEnd(text, position)); }

QString DisplayText(const QString& text, int position, qsizetype lineEnd)
{
    const qsizetype from = position - 1;
    // Position 3 with a line end of 10 takes 8 characters from index 2.
    return text.mid(from, qMin<qsizetype>(kDisplayLength, lineEnd - from));
}

bool InMarkupDelimiter(const QString& text, const QString& find, int position)
{
    if (find.size() != 1 || (find[0] != u'[' && find[0] != u']') || position < 1)
        return false;
    const qsizetype at = position - 1;
    return (at > 0 && text[at - 1] == find[0]) || (at + 1 < text.size() && text[at + 1] == find[0]);
}

} // namespace FindMatching
