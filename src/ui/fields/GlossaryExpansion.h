#pragma once

// The word that a typed key completes, as the glossary fields look it up: the whole word around
// the caret with the key added at its end.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class GlossaryEntry;
class StyleDef;

namespace GlossaryExpansion {

// The entry stored under a key; null when there is none.
using Lookup = std::function<const GlossaryEntry*(const QString& key)>;

struct Word {
    // The 0-based range that an expansion replaces; empty means the caret.
    int start = 0;
    int length = 0;
    // The word and the key, white space trimmed off both ends.
    QString candidate;
};

// The word starts after the last space or line end before the caret, and ends before the first
// space, line end, "[" or "]" from the character before the caret on: the word runs on past the
// caret, and a bracket ends it on the right only.
Word WordAt(const QString& text, int caret, const QString& key);

// What a typed key does: the entry's text in place of the word, the key itself not typed.
struct Expansion {
    int start = 0;
    int length = 0;
    QString text;
    // The entry's style; null for plain text.
    std::shared_ptr<StyleDef> style;
};

// The expansion that typing the key at the caret makes; nothing when the key completes no key
// of the glossary. Tab, the arrows and Command keys never expand.
std::optional<Expansion> Expand(const QString& text, int caret, const QString& key, bool command, const Lookup& lookup);

} // namespace GlossaryExpansion
