#pragma once

// Translation tags in page text ("[[str-N]]" ... "[[/str-N]]") and their marker comments in
// exported HTML ("<!--str-N-->" ... "<!--/str-N-->"), and the removal of the other page markup
// from a text before it goes to translators. Every function is pure and thread-safe: the page
// conversion, the whole-book RTF export thread and the translation jobs all call them.

#include <QString>

namespace Globals {

// Every tag becomes its marker comment, the text between its brackets kept as written; with
// strip, every tag is removed instead. Opening tags are done first, then closing tags.
QString ZOVConvertTranslationTags(const QString& text, bool strip);
QString ConvertTranslationOpenTags(const QString& text, bool strip);
QString ConvertTranslationCloseTags(const QString& text, bool strip);

// The text without marker comments. Closing markers go only when an opening one was there.
QString StripHTMLTranslationTags(const QString& text);

// Both tags removed, the text between kept.
QString StripAllAnchors(const QString& text);
QString StripAllStyleTags(const QString& text);
// Links to a page ("<a href=" + quote + "[") inside raw-HTML sections.
QString StripAllZOVLinks(const QString& text);
// Image tags go with everything between them.
QString StripAllImageTags(const QString& text);

} // namespace Globals
