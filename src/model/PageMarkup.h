#pragma once

// The inline markup that lives inside a page's styled text: tags between "[[" and "]]",
// ZOVHTML sections of HTML source and link runs. Writers here give the exact tag texts; readers
// find tags ignoring letter case. Positions are 1-based character positions, 0 meaning none.

#include "foundation/Color.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace PageMarkup {

// ---- Tag texts -------------------------------------------------------------------------------

// Every piece of tag text that code looks for or writes; readers compare ignoring letter case.
inline const QString kTagStart = QStringLiteral("[[");
inline const QString kTagEnd = QStringLiteral("]]");
inline const QString kClosingTagStart = QStringLiteral("[[/");
inline const QString kQuickStyleStart = QStringLiteral("[[style");
inline const QString kQuickStyleClose = QStringLiteral("[[/style]]");
inline const QString kCSSQuickStyleKeyword = QStringLiteral("CSSQuickStyle");
inline const QString kCSSQuickStyleStart = QStringLiteral("[[CSSQuickStyle name=");
inline const QString kCSSQuickStyleClose = QStringLiteral("[[/CSSQuickStyle]]");
inline const QString kAnchorStart = QStringLiteral("[[anchor name=");
inline const QString kAnchorClose = QStringLiteral("[[/anchor]]");
// The opening tag is written bare; readers also take it with text before its "]]".
inline const QString kPlaceholderStart = QStringLiteral("[[placeholder");
inline const QString kPlaceholderOpen = QStringLiteral("[[placeholder]]");
inline const QString kPlaceholderClose = QStringLiteral("[[/placeholder]]");
inline const QString kImageLinkOpen = QStringLiteral("[[IMAGELINK]]");
inline const QString kImageLinkClose = QStringLiteral("[[/IMAGELINK]]");
// Followed by the tag's number and "]]".
inline const QString kTranslationStart = QStringLiteral("[[str-");
inline const QString kTranslationCloseStart = QStringLiteral("[[/str-");
inline const QString kZOVHTMLOpen = QStringLiteral("<ZOVHTML>");
inline const QString kZOVHTMLClose = QStringLiteral("</ZOVHTML>");

// ---- Writing tags ----------------------------------------------------------------------------

QString QuickStyleOpenTag(const QString& styleName);
QString QuickStyleCloseTag();
// An empty type is written as "span".
QString CSSQuickStyleOpenTag(const QString& className, const QString& type);
QString CSSQuickStyleCloseTag();
QString AnchorOpenTag(const QString& anchorName);
QString AnchorCloseTag();
QString PlaceholderTag(const QString& placeholderName);
QString TranslationOpenTag(int number);
QString TranslationCloseTag(int number);
QString ZOVHTMLOpenTag();
QString ZOVHTMLCloseTag();
QString ImageFolderToken();

// ---- Reading paired tags ---------------------------------------------------------------------

enum class Kind { QuickStyle, CSSQuickStyle, Anchor, Placeholder };

// One construct found in the text: its opening tag, the region between the tags and its
// closing tag. The region ends at the first "[[/" after the opening tag, whatever keyword
// follows it, which is why constructs must be resolved in ResolveAll's order.
struct Construct {
    Kind kind = Kind::QuickStyle;
    int start = 0; // the opening "[["
    int innerStart = 0; // the first character after the opening tag's "]]"
    int closeStart = 0; // the "[[/" that ends the region
    int end = 0; // the first position after the closing tag's "]]"
    QString name; // style, CSS class, anchor or placeholder name
    QString type; // CSS quick style only: "span" or "div" as written, "span" when blank

    int Length() const { return end - start; }
    QString Inner(const QString& text) const { return text.mid(innerStart - 1, closeStart - innerStart); }
};

// A value in double quotes after a tag keyword: from the first "=" at or after keywordPos, the
// value starts two characters after it and ends one character before the terminator that
// follows. Nothing when there is no "=", no terminator or the value is empty.
struct QuotedValue {
    QString value;
    int equalsPos = 0;
    int terminatorPos = 0;
};
std::optional<QuotedValue> ReadQuotedValue(const QString& text, int keywordPos, const QString& terminator);

// The first construct of the kind at or after from. Nothing when there is none, or when the
// first one cannot be completed (empty name, no "[[/" after it, no "]]" after that): a reader
// stops there and leaves the rest of the text as it is.
std::optional<Construct> FindConstruct(const QString& text, Kind kind, int from = 1);
// Every construct of the kind, left to right, up to the first that cannot be completed.
QList<Construct> FindConstructs(const QString& text, Kind kind);

// Replaces every construct of the kind, left to right. replace gives the text that takes the
// construct's place (markers included), or nothing to leave the construct in the text (a name
// that is not in the library).
using ConstructReplacer = std::function<std::optional<QString>(const Construct& construct, const QString& inner)>;
QString ResolveConstructs(const QString& text, Kind kind, const ConstructReplacer& replace);

// ---- Translation tags ------------------------------------------------------------------------

struct TranslationTag {
    int start = 0;
    int length = 0;
    int number = 0;
    bool closing = false;
};

// Every "[[str-N]]" and "[[/str-N]]" (one or more digits), left to right, any letter case.
QList<TranslationTag> FindTranslationTags(const QString& text);
// Each tag becomes an HTML comment holding the text between its brackets.
QString TranslationTagsToComments(const QString& text);
// Removes every translation tag and keeps the text between.
QString RemoveTranslationTags(const QString& text);
// One more than the largest number read after any "[[str-" (up to the next "]]"); 1 for none.
int NextTranslationNumber(const QString& text);
// Whether the selection lies inside a translation tag: the i-th opening tag starts before it
// and the i-th closing tag starts at or after its end.
bool SelectionInTranslationTag(const QString& text, int selStart, int selLength);

// ---- Resolution order ------------------------------------------------------------------------

// What replaces each kind of markup. A kind without a function stays in the text; translation
// tags without a function become comments.
struct MarkupResolvers {
    std::function<QString(const QString& text)> translationTags;
    ConstructReplacer placeholder;
    ConstructReplacer quickStyle;
    ConstructReplacer cssQuickStyle;
    ConstructReplacer anchor;
    std::function<QString(const QString& text)> zovhtml;
};

// Translation tags, then placeholders, quick styles, CSS quick styles, anchors and last the
// ZOVHTML sections, each over the whole text: an anchor may hold a quick style, a quick style
// may hold a placeholder, but not the other way round.
QString ResolveAll(const QString& text, const MarkupResolvers& resolvers);

// ---- ZOVHTML sections ------------------------------------------------------------------------

struct ZOVHTMLSection {
    int start = 0; // the "<ZOVHTML>"
    int end = 0; // the first position after "</ZOVHTML>", or after the text when unclosed
    bool closed = false;
};

// Each section runs from "<ZOVHTML>" to the next "</ZOVHTML>", or to the end of the text.
QList<ZOVHTMLSection> FindZOVHTMLSections(const QString& text);
// The position of the first opening tag that has no closing tag after it or that meets another
// opening tag before its closing tag (that stops a save); 0 when the sections are well formed.
int UnmatchedZOVHTMLTag(const QString& text);
// The text that each section gives the HTML: white space closed up in "class =" and '= "'
// throughout, the paragraph marks removed inside sections, both tags removed everywhere and
// "[IMAGEFOLDER]/" replaced by imagesPrefix. Text without a section comes back unchanged.
// sectionsRead, when given, sees the text once the sections have lost their paragraph marks,
// before the tags and the image-folder token go.
QString ReadZOVHTMLSections(const QString& text, const QStringList& paragraphMarks, const QString& imagesPrefix,
    const std::function<void(const QString& text)>& sectionsRead = {});
// The same for a text that both of those white-space passes have been run over already, with
// nothing changed since: running them again leaves such a text as it is.
QString ReadZOVHTMLSectionsSpacesClosed(const QString& text, const QStringList& paragraphMarks,
    const QString& imagesPrefix, const std::function<void(const QString& text)>& sectionsRead = {});

// A page reference "[" + page id + "]" at the start of an href value inside a section.
struct PageReference {
    int idStart = 0; // the first digit
    int idLength = 0;
    qint32 pageId = 0;
};
QList<PageReference> FindPageReferences(const QString& text);

// ---- Editor helpers --------------------------------------------------------------------------

// Before the RTF scan every "[[" and "]]" becomes "||": the same length, so every run position
// stays that of the displayed text, and tag text reads as ordinary text.
QString MaskTagBrackets(const QString& text);

// A run coloured exactly 0000FF, bold and underlined is a link, italic or not; the editor's own
// test also wants it not italic.
bool IsLinkRun(Color color, bool bold, bool underline);
bool IsEditorLinkRun(Color color, bool bold, bool italic, bool underline);

// Pairs each opening tag (text starting with openPrefix) with the first closeTag after it;
// an opening tag with no closing tag, or with another opening tag before it, is skipped.
struct TagPair {
    int openStart = 0;
    int closeStart = 0;
};
QList<TagPair> PairTags(const QString& text, const QString& openPrefix, const QString& closeTag);

// Whether putting inserted between before and after would join two "[" or two "]" at either
// end of the inserted text (typing and pasting are refused then).
bool JoinsTagBrackets(const QString& before, const QString& inserted, const QString& after);
// Whether deleting at the caret (the number of characters before it) would remove one
// character of a "[[" or "]]": forward Delete looks at the two characters after the caret,
// Backspace at the two before.
bool DeleteBreaksTagBrackets(const QString& text, int caret, bool forward);

// How many characters of the selected text a CSS quick style covers: all of them, or all but a
// line end that ends the selection. Nothing when a line end stands elsewhere.
std::optional<int> CSSQuickStyleLength(const QString& selectedText);

// The page anchor's name: the title with blanks made "_", then 1, 2, 3 ... appended while an
// anchor of that name exists (compared ignoring letter case).
QString PageAnchorName(const QString& pageTitle, const QStringList& existingAnchors);

// The colour translation tags are shown in: the preference text as RRGGBB, EDC89C when empty.
Color TranslationTagColor(const QString& preferenceText);

} // namespace PageMarkup
