#pragma once

// The words of one paragraph that a spelling check looks at. Page markup, raw HTML, addresses,
// numbers and acronyms are never words to check: marking them would only be noise.

#include <QList>
#include <QString>

namespace SpellWords {

// A run of the text, in UTF-16 units.
struct Range {
    int start = 0;
    int length = 0;
    bool operator==(const Range&) const = default;
};

// The words to check, in order. inRawHTML says whether the paragraph starts inside a
// "<ZOVHTML>" section and is left saying whether it ends inside one; null treats the paragraph on
// its own.
QList<Range> CheckableWords(const QString& text, bool* inRawHTML = nullptr);

} // namespace SpellWords
