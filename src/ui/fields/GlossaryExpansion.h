#pragma once

// The word that a typed key completes, as the glossary fields look it up: the whole word around
// the caret with the key added at its end.

#include <QString>

namespace GlossaryExpansion {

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

} // namespace GlossaryExpansion
