#pragma once

// Text in Windows-1252, the code page that the HTML Help compiler and viewer read the CHM
// project, contents and index files in.

#include <QByteArray>
#include <QString>

namespace Windows1252 {

// The code page's byte for a character; -1 when it has none.
int Byte(char16_t c);

// The text in the code page; a character it lacks becomes a decimal character reference (a
// whole surrogate pair one reference, a lone surrogate that of U+FFFD). For files that HTML
// rules apply to.
QByteArray WithReferences(const QString& text);

// The text in the code page; a character it lacks (a surrogate pair counting as one) becomes
// replacement; replaced, when given, tells whether that happened. For files that know no
// character references.
QByteArray WithReplacement(const QString& text, char replacement, bool* replaced = nullptr);

} // namespace Windows1252
