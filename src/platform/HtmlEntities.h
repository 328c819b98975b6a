#pragma once

// The HTML entity codec, and the Globals encoders built on it. What EncodeForHTML gives is valid
// both in HTML and inside an XML attribute or text, and DecodingFromHTML gives back the text
// that was encoded.

#include <QString>

namespace HtmlEntities {

// True when the text holds nothing that EncodingToHTML would change.
bool StringIsHTMLready(const QString& text);
// Encodes "&", "<", ">", double quote and apostrophe, and every character outside ASCII.
QString EncodingToHTML(const QString& text);
// Decodes named (HTML 4), decimal and hexadecimal character references; unknown or malformed
// references stay as they are.
QString DecodingFromHTML(const QString& text);
// The text without the characters XML 1.0 cannot hold at all, raw or as a reference: the C0
// controls but tab, line feed and carriage return, lone surrogates, U+FFFE and U+FFFF.
QString XMLCharacters(const QString& text);

} // namespace HtmlEntities

namespace Globals {

QString EncodeForHTML(const QString& text);
QString AssureXMLText(const QString& text);
// A relative path as a URL reference to that file: each ASCII character that a URL cannot hold
// as it is ("%", "#", "?", blanks, quotes, controls and the like) percent-encoded; "/" and the
// characters outside ASCII stay, for the page's own encoding to carry.
QString EncodeURLPath(const QString& path);

} // namespace Globals
