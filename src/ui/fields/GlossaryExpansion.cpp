#include "ui/fields/GlossaryExpansion.h"

#include "foundation/TextHelpers.h"

#include <algorithm>

namespace GlossaryExpansion {

namespace {
bool EndsWordOnLeft(QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; }
bool EndsWordOnRight(QChar c) { return EndsWordOnLeft(c) || c == u'[' || c == u']'; }
} // namespace

Word WordAt(const QString& text, int caret, const QString& key)
{
    const int length = int(text.size());
    const int p = std::clamp(caret, 0, length);
    // 1-based positions: p is the character just before the caret.
    int s = 0;
    for (int i = p; i >= 1; --i) {
        if (EndsWordOnLeft(text[i - 1])) {
            s = i;
            break;
        }
    }
    int e = length + 1;
    for (int i = std::max(p, 1); i <= length; ++i) {
        if (EndsWordOnRight(text[i - 1])) {
            e = i;
            break;
        }
    }
    Word word;
    const int wordLength = e - 1 - s;
    if (wordLength > 0) {
        word.start = s;
        word.length = wordLength;
    } else {
        word.start = p;
    }
    word.candidate = QString(Text::Mid(text, s + 1, std::max(wordLength, 0)) + key).trimmed();
    return word;
}

} // namespace GlossaryExpansion
