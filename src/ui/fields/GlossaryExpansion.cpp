/*
 * Turns a typed key into a possible glossary replacement without touching a widget. Expand drops
 * the keys that complete no word, WordAt finds the range around the caret and builds the
 * candidate, and the caller's lookup decides whether there is an entry for it. The result is only
 * a range, a text and a style, so the calling field makes the edit itself.
 */
#include "ui/fields/GlossaryExpansion.h"

#include "foundation/TextHelpers.h"
#include "model/GlossaryEntry.h"
#include "ui/fields/KeyCodes.h"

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
    // s is the 1-based separator on the left, or 0; e is the one on the right, or length + 1. For
    // "ab cd" with the caret at 5 and the key "e", s = 3 and e = 6: start 3, length 2, candidate
    // "cde".
    const int wordLength = e - 1 - s;
    if (wordLength > 0) {
        word.start = s;
        word.length = wordLength;
    } else {
        // Right after a space s and e are equal and wordLength is -1: the range is then the bare
        // caret and the key alone is the candidate.
        word.start = p;
    }
    word.candidate = QString(Text::Mid(text, s + 1, std::max(wordLength, 0)) + key).trimmed();
    return word;
}

std::optional<Expansion> Expand(const QString& text, int caret, const QString& key, bool command, const Lookup& lookup)
{
    const int code = KeyCodes::Code(key);
    // The range test relies on the four arrow codes being consecutive, from kLeft to kDown.
    if (!lookup || code == KeyCodes::kTab || (code >= KeyCodes::kLeft && code <= KeyCodes::kDown))
        return std::nullopt;
    // Control-letter keys edit the text; they complete no word.
    if (command)
        return std::nullopt;
    const Word word = WordAt(text, caret, key);
    const GlossaryEntry* entry = lookup(word.candidate);
    if (entry == nullptr)
        return std::nullopt;
    return Expansion { word.start, word.length, entry->FullText(), entry->Style };
}

} // namespace GlossaryExpansion
