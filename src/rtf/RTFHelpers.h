#pragma once

// Stateless readers and writers of the stored page RTF, shared by every RTF reader of the
// system: the field scanner, the page transformer, the HTML converter, the find extractor and
// the translation tagger. Nothing here keeps state; every function may run on any thread.
//
// Searches and comparisons ignore letter case, as everywhere else in page text.

#include "foundation/Color.h"
#include "foundation/OrderedDict.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A font table: key "f" + number, exactly as the table spells it, to font name.
using RTFFontTable = OrderedDict<QString, QString>;

namespace RTFHelpers {

// Stands in for an escaped backslash while a text is read at its backslashes: page text never
// holds this character.
constexpr QChar kEscapedBackslash(u'\x08');

// The text with its positive "\uN" escapes turned into characters. The blank that ends an escape
// goes with it unless a "\u" escape or "\par" follows directly. Negative numbers, zero, numbers
// that are no code point and escapes with no blank or backslash after them stay as they are, and
// so does an escaped backslash with the text after it ("\\u233 " is the text "\u233 ").
// Taken by value: a caller that moves its text in has it decoded in place, without a copy.
QString PreParseUnicode(QString text);

// The text after the colour table group; empty when there is no (closed) colour table.
QString PreParseRTFColor(QStringView text);

// One colour per non-blank entry of the first colour table, in table order.
QList<Color> RTFParseColors(QStringView text);
// One colour table entry; components are taken by position (red, green, blue), black when the
// entry has fewer than three.
Color RTFColorToColor(QStringView entry);

// The first font table "{\fonttbl{...}}" as key to name; empty when there is none.
RTFFontTable RTFParseFonts(QStringView text);

// A token "uN rest" (N positive, before the first blank) becomes the character N followed by
// rest; any other token comes back unchanged.
QString CheckUTF(const QString& token);

// The token's text without the control word, its argument and its delimiter: for "fs", "f",
// "cf", "par" and "q" everything up to the first blank goes; for words beginning with "b", "i"
// or "ul" the one delimiting character; any other word loses only itself. A "par" followed
// directly by a character that cannot continue a word (a decoded escape: "par\u2022two") loses
// only itself, so that character and the text after it stay. With keepIndent, the
// leading blanks after "par" become "&nbsp;" unless the text begins with a tag. The token comes
// back unchanged when the argument of "f" or "fs" is not all digits ("fswiss", "fldrslt").
QString CleanTag(const QString& token, QStringView word, bool keepIndent);

// CleanTag without building its result: the kept text, and how many of its leading blanks
// keepIndent turns into "&nbsp;" (each written in place of one blank). The text is a view into
// the token, or into storage when the word stands inside the token rather than at its start.
struct CleanedTag {
    QStringView text;
    qsizetype indent = 0;
};
CleanedTag CleanTagView(QStringView token, QStringView word, bool keepIndent, QString& storage);

// A copy of an HTML body with every "<br>" removed from the content of its style elements.
QString CleanHTMLStyle(const QString& html);

// Plain text as RTF body text: "\", "{" and "}" escaped, line ends as "\par ", every UTF-16 unit
// above U+007F as "\u" + the unit as a signed 16-bit number + one blank (the blank ends the
// escape, so digits that follow are not read into it). A character above U+FFFF is thus its two
// halves, each negative, as RTF readers expect; a lone half becomes U+FFFD.
QString EncodeRTFText(const QString& text);

// RTF with every "\uN" whose N lies above the signed 16-bit range rewritten in the form readers
// take: N - 65536 up to U+FFFF, the two halves of the UTF-16 pair above it, U+FFFD for no
// character. The page store writes code points as they are; a document leaving us needs this.
QString SignedUnicodeEscapes(const QString& rtf);

// A placeholder's text and the emphasis of its style.
struct PlaceholderText {
    QString fullText;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The library lookup for placeholder expansion: the entry for a name, or nullopt when the
// library does not hold it.
using PlaceholderLookup = std::function<std::optional<PlaceholderText>(const QString& name)>;

// The most characters that placeholders may insert into one page: 1 Mi characters (2 MB).
// Placeholders whose texts hold each other's tags would otherwise multiply a page without end
// (ten levels of ten tags each make ten thousand million copies); a real page inserts a few
// thousand characters.
inline constexpr qsizetype kMaxPlaceholderTextPerPage = qsizetype(1) << 20;

// What is left of one text's allowance for characters that placeholders insert. Each expansion
// takes the length of what it inserts; the first one that does not fit is not made, the room
// counts as exceeded, and neither that tag nor any tag after it is expanded.
struct PlaceholderRoom {
    qsizetype left = kMaxPlaceholderTextPerPage;
    bool exceeded = false;

    bool Take(qsizetype characters)
    {
        if (exceeded || characters > left) {
            exceeded = true;
            return false;
        }
        left -= characters;
        return true;
    }
};

// A placeholder's text in RTF form: emphasis words ("\b\i\ul" and a blank), the encoded text,
// the closing words ("\ul0\i0\b0" and a blank).
QString PlaceholderToRTF(const PlaceholderText& entry);

// Placeholders whose texts hold each other's tags stop expanding at this depth: the text
// inserted at it keeps its tags.
inline constexpr int kMaxPlaceholderDepth = 8;

// The text for one tag's name, already in its final form; nullopt leaves the tag as it is.
using PlaceholderResolver = std::function<std::optional<QString>(const QString& name)>;

// The one placeholder expansion that every text goes through: each
// "[[placeholder...]]name[[/placeholder]]" tag becomes what resolve gives for its name. A tag
// must close before the next one opens (unclosed and interleaved tags stay), and a tag that
// starts in an inserted text must end in it. An inserted text's own tags are expanded in turn,
// down to kMaxPlaceholderDepth levels. After a tag the scan goes on where the tag ended, so a tag
// right after one that stays or inserts nothing is expanded too. Without a resolver the text
// comes back unchanged. The event loop may run once per tag looked at (BusyScope::Yield).
// Expansions take from room (null: an allowance of its own for this text); once it is exceeded,
// the tags from there on stay as they are, so the result is at most the text plus the room.
QString ExpandPlaceholderTags(const QString& text, const PlaceholderResolver& resolve, PlaceholderRoom* room = nullptr);

// The same over a library: a tag becomes the named placeholder's text (as RTF when asRTF), or
// nothing when the library does not hold the name. Without a lookup (no library) the text comes
// back unchanged.
QString ExpandPlaceholderTags(
    const QString& text, bool asRTF, const PlaceholderLookup& lookup, PlaceholderRoom* room = nullptr);

// The decimal number at the start of a text (optional sign, digits, optional fraction); 0 when
// the text does not start with one. Very long digit runs give infinity.
double LeadingNumber(QStringView text);

} // namespace RTFHelpers
