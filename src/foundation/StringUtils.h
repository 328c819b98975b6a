#pragma once

#include <QString>

namespace StringUtils {

// The text with length characters from the 1-based start replaced.
QString ReplaceRange(const QString& text, int start, int length, const QString& replacement);

// Removes characters from the end while the last one occurs in the set (ignoring case).
QString RTrim(const QString& text, const QString& characterSet);

// The first line ending in the text ("\r\n", "\r" or "\n"); "\n" when the text holds none.
QString LineEnding(const QString& text);

} // namespace StringUtils
