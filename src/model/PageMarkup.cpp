/*
 * Writes, finds and replaces the "[[...]]" tags and ZOVHTML sections in a page's text. The
 * paired-tag functions work on 1-based positions where 0 means "not found", and an end is the
 * position just after the last character. FindConstruct is the base of the paired tags:
 * FindConstructs and ResolveConstructs call it again and again, moving a start position past what
 * they have handled. ResolveAll chains the replacements, each pass reading the result of the one
 * before. ZOVHTML sections have their own scanner, FindZOVHTMLSections, whose unclosed last
 * section runs to the end of the text. Nothing is kept between calls but compiled expressions.
 */
#include "model/PageMarkup.h"

#include "foundation/StringUtils.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"

#include <QRegularExpression>

#include <limits>
#include <utility>

namespace PageMarkup {

namespace {

// Gives the text FindConstruct searches for. For a placeholder this is the whole opening tag, so
// the name begins right after it; for the other kinds it is the beginning of a tag whose quoted
// attributes still have to be read.
QString OpenKeyword(Kind kind)
{
    switch (kind) {
    case Kind::QuickStyle:
        return kQuickStyleStart;
    case Kind::CSSQuickStyle:
        return kCSSQuickStyleStart;
    case Kind::Anchor:
        return kAnchorStart;
    case Kind::Placeholder:
        return kPlaceholderOpen;
    }
    return {};
}

// Group 1 is the text between the brackets with its optional slash, group 2 the digits:
// "[[/str-12]]" gives "/str-12" and "12". The expression is compiled once and shared by the
// functions that read translation tags.
const QRegularExpression& TranslationTagPattern()
{
    // Writers use "str-" in lower case; readers take any case, as they do for every other tag.
    static const QRegularExpression pattern(
        QStringLiteral("\\[\\[(/?str-(\\d+))\\]\\]"), QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// Changes A to Z and leaves other characters as they are: 'S' (0x53) plus 32 is 's' (0x73).
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

} // namespace

// ---- Writing tags ----------------------------------------------------------------------------

QString QuickStyleOpenTag(const QString& styleName)
{
    return QStringLiteral("[[style=\"") + styleName + QStringLiteral("\"]]");
}
QString QuickStyleCloseTag() { return kQuickStyleClose; }

// A blank type is written as "span", the same default FindConstruct uses when it reads a blank
// type, so a tag means the same before and after a round trip.
QString CSSQuickStyleOpenTag(const QString& className, const QString& type)
{
    const QString written = type.trimmed().isEmpty() ? QStringLiteral("span") : type;
    return QStringLiteral("[[CSSQuickStyle name=\"") + className + QStringLiteral("\" type=\"") + written
        + QStringLiteral("\"]]");
}
QString CSSQuickStyleCloseTag() { return kCSSQuickStyleClose; }

QString AnchorOpenTag(const QString& anchorName)
{
    return QStringLiteral("[[anchor name=\"") + anchorName + QStringLiteral("\"]]");
}
QString AnchorCloseTag() { return kAnchorClose; }

QString PlaceholderTag(const QString& placeholderName)
{
    return kPlaceholderOpen + placeholderName + kPlaceholderClose;
}

QString TranslationOpenTag(int number) { return kTranslationStart + QString::number(number) + kTagEnd; }
QString TranslationCloseTag(int number) { return kTranslationCloseStart + QString::number(number) + kTagEnd; }
QString ZOVHTMLOpenTag() { return kZOVHTMLOpen; }
QString ZOVHTMLCloseTag() { return kZOVHTMLClose; }
QString ImageFolderToken() { return QStringLiteral("[IMAGEFOLDER]"); }

// ---- Reading paired tags ---------------------------------------------------------------------

std::optional<QuotedValue> ReadQuotedValue(const QString& text, int keywordPos, const QString& terminator)
{
    // Rejects the 0 that a failed search returns, so a caller may pass a search result straight
    // in.
    if (keywordPos < 1)
        return std::nullopt;
    const int equals = Text::InStr(keywordPos, text, QStringLiteral("="));
    if (equals == 0)
        return std::nullopt;
    const int term = Text::InStr(equals + 1, text, terminator);
    // The character after "=" is taken for the opening quote and the one before the terminator
    // for the closing quote; fewer than four characters leave no name.
    if (term == 0 || term - equals < 4)
        return std::nullopt;
    // With keywordPos 1, [[style="Big"]] has "=" at 8 and the terminator at 14: the value starts
    // at 10 and is 14 - 8 - 3 = 3 characters long. It is cut out by position, so a quote inside
    // the name stays part of it.
    return QuotedValue { Text::Mid(text, equals + 2, term - equals - 3), equals, term };
}

// Looks for the opening keyword at or after from, reads name and type in the way the kind needs,
// then looks for the closing tag. A construct missing one of these parts gives nullopt, which also
// ends the loops in FindConstructs and ResolveConstructs.
std::optional<Construct> FindConstruct(const QString& text, Kind kind, int from)
{
    const QString keyword = OpenKeyword(kind);
    const int start = Text::InStr(std::max(from, 1), text, keyword);
    if (start == 0)
        return std::nullopt;

    Construct c;
    c.kind = kind;
    c.start = start;
    switch (kind) {
    case Kind::QuickStyle:
    case Kind::Anchor: {
        const auto value = ReadQuotedValue(text, start, kTagEnd);
        if (!value)
            return std::nullopt;
        c.name = value->value;
        // Steps over the two closing brackets, so that the inner text starts right after the
        // opening tag.
        c.innerStart = value->terminatorPos + 2;
        break;
    }
    case Kind::CSSQuickStyle: {
        // The name ends at " type" rather than at the tag's end, because the type attribute
        // follows it within the same tag.
        const auto value = ReadQuotedValue(text, start, QStringLiteral(" type"));
        if (!value)
            return std::nullopt;
        c.name = value->value;
        const int typeKey = Text::InStr(value->terminatorPos, text, QStringLiteral("type="));
        const int tagEnd = Text::InStr(value->terminatorPos, text, kTagEnd);
        if (typeKey == 0 || tagEnd == 0)
            return std::nullopt;
        // Skips the five characters of "type=" and the opening quote. In [[CSSQuickStyle name="a"
        // type="p"]] "type=" is at 26 and the tag's end at 34, so the type starts at 32 and is 34
        // - 1 - 32 = 1 character long. The lower bound of 0 matters for a tag that ends right
        // after "type=", where the length would come out as -2.
        const int typeStart = typeKey + 6;
        c.type = Text::Mid(text, typeStart, std::max(0, tagEnd - 1 - typeStart));
        if (c.type.trimmed().isEmpty())
            c.type = QStringLiteral("span");
        c.innerStart = tagEnd + 2;
        break;
    }
    case Kind::Placeholder: {
        // The inner text of a placeholder starts where its name starts, as the name stands between
        // the tags and not in an attribute.
        c.innerStart = start + int(keyword.size());
        // The name runs up to the next tag, whatever it is.
        const int next = Text::InStr(c.innerStart, text, kTagStart);
        if (next == 0)
            return std::nullopt;
        c.name = Text::Mid(text, c.innerStart, next - c.innerStart);
        break;
    }
    }

    // The first closing tag after the opening one ends the construct; it is not compared with the
    // kind. Tags nested inside therefore have to be resolved beforehand, which is one reason the
    // order in ResolveAll matters.
    c.closeStart = Text::InStr(c.innerStart, text, kClosingTagStart);
    if (c.closeStart == 0)
        return std::nullopt;
    const int closeEnd = Text::InStr(c.closeStart + 3, text, kTagEnd);
    if (closeEnd == 0)
        return std::nullopt;
    // One past the closing tag's last bracket, so that it serves directly as the start of the next
    // search.
    c.end = closeEnd + 2;
    return c;
}

// Lists the constructs in text order without overlap: the search goes on after each one's end, so
// one nested inside another is not listed separately.
QList<Construct> FindConstructs(const QString& text, Kind kind)
{
    QList<Construct> found;
    int from = 1;
    while (const auto c = FindConstruct(text, kind, from)) {
        found.append(*c);
        from = c->end;
    }
    return found;
}

// Calls replace for each construct with its inner text. An empty string as replacement deletes the
// construct, while nullopt leaves it as it stands. Without a replacer the text comes back
// unchanged.
QString ResolveConstructs(const QString& text, Kind kind, const ConstructReplacer& replace)
{
    if (!replace)
        return text;
    QString result = text;
    int from = 1;
    while (const auto c = FindConstruct(result, kind, from)) {
        // The positions in c belong to result as it is now, so the inner text must be taken before
        // the range is replaced.
        const std::optional<QString> replacement = replace(*c, c->Inner(result));
        if (replacement) {
            result = StringUtils::ReplaceRange(result, c->start, c->Length(), *replacement);
            // Go on after the replacement, so that a replacement holding tag text is not read again.
            from = c->start + int(replacement->size());
        } else {
            from = c->end;
        }
    }
    return result;
}

// ---- Translation tags ------------------------------------------------------------------------

QList<TranslationTag> FindTranslationTags(const QString& text)
{
    QList<TranslationTag> tags;
    auto it = TranslationTagPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        TranslationTag tag;
        // The expression counts from 0, the positions here from 1.
        tag.start = int(m.capturedStart()) + 1;
        tag.length = int(m.capturedLength());
        tag.number = Utilities::IntegerVal(m.captured(2));
        tag.closing = m.captured(1).startsWith(u'/');
        tags.append(tag);
    }
    return tags;
}

// Turns "[[str-7]]" into "<!--str-7-->" and "[[/str-7]]" into "<!--/str-7-->" in one pass. The
// variable copied marks how much of the input has already gone into result; while it is 0 no tag
// has been found and the text can be returned as it came.
QString TranslationTagsToComments(const QString& text)
{
    // Every page passes through here and few hold a tag, so the expression is tried only where a
    // tag can be, on that tag's text: a tag begins with "[[", an optional "/" and "str-" (an ASCII
    // letter only in either case; a character outside ASCII may be a case form, so it is tried),
    // and ends at the first "]" after it.
    const QStringView view(text);
    auto mayStartTag = [&view](qsizetype at) {
        qsizetype i = at + 2;
        if (i < view.size() && view[i] == u'/')
            ++i;
        for (const QChar c : QStringView(u"str-")) {
            if (i >= view.size())
                return false;
            const char16_t u = view[i++].unicode();
            if (u < 0x80 && AsciiLower(u) != c.unicode())
                return false;
        }
        return true;
    };
    QString result;
    qsizetype copied = 0;
    for (qsizetype at = view.indexOf(u'['); at >= 0 && at + 1 < view.size(); at = view.indexOf(u'[', at + 1)) {
        // Moving on by one bracket finds the tag in "[[[str-7]]" too: the first bracket fails the
        // test, the second begins the tag.
        if (view[at + 1] != u'[' || !mayStartTag(at))
            continue;
        // Without a "]" from here on no later tag can be complete either, so the scan ends.
        const qsizetype bracket = view.indexOf(u']', at + 2);
        if (bracket < 0)
            break;
        // The piece reaches one character past the first "]" to take in the second. In
        // "a[[str-7]]b" at is 1 and bracket 8, which gives the 9 characters of the tag. Anchoring
        // keeps the expression from matching further on than at, which the copying below relies
        // on.
        const QRegularExpressionMatch m = TranslationTagPattern().match(view.mid(at, bracket + 2 - at), 0,
            QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            continue;
        result += view.mid(copied, at - copied);
        result += QStringLiteral("<!--") + m.capturedView(1) + QStringLiteral("-->");
        copied = at + m.capturedLength();
        // The loop searches on from at + 1, which is then the first character after the tag.
        at = copied - 1;
    }
    // The expression matches nothing in a text that is not valid UTF-16.
    if (copied == 0 || !view.isValidUtf16())
        return text;
    result += view.mid(copied);
    return result;
}

QString RemoveTranslationTags(const QString& text)
{
    QString result = text;
    result.remove(TranslationTagPattern());
    return result;
}

// One more than the largest number in an opening tag, so gaps are not filled: a page with 3 and 7
// gives 8, a page without tags gives 1.
int NextTranslationNumber(const QString& text)
{
    int largest = 0;
    const QString open = kTranslationStart;
    for (int at = Text::InStr(text, open); at != 0; at = Text::InStr(at + 1, text, open)) {
        const int digits = at + int(open.size());
        const int close = Text::InStr(digits, text, kTagEnd);
        if (close == 0)
            continue;
        largest = std::max(largest, Utilities::IntegerVal(Text::Mid(text, digits, close - digits)));
    }
    // A number beyond the largest int reads as the largest; there is no next one to give.
    return largest == std::numeric_limits<int>::max() ? largest : largest + 1;
}

// Pairs the opening and closing tags by their order in the text, not by their numbers; surplus
// ones of either sort are ignored. With an opening tag at 1 and its closing tag at 13, a selection
// from 10 of length 3 ends at 13 and lies inside, one of length 4 does not. A negative length
// counts as a bare caret.
bool SelectionInTranslationTag(const QString& text, int selStart, int selLength)
{
    QList<int> opens;
    QList<int> closes;
    for (int at = Text::InStr(text, kTranslationStart); at != 0; at = Text::InStr(at + 1, text, kTranslationStart))
        opens.append(at);
    for (int at = Text::InStr(text, kTranslationCloseStart); at != 0;
         at = Text::InStr(at + 1, text, kTranslationCloseStart))
        closes.append(at);
    const int selEnd = selStart + std::max(selLength, 0);
    for (qsizetype i = 0; i < std::min(opens.size(), closes.size()); ++i) {
        if (opens[i] < selStart && closes[i] >= selEnd)
            return true;
    }
    return false;
}

// ---- Resolution order ------------------------------------------------------------------------

QString ResolveAll(const QString& text, const MarkupResolvers& resolvers)
{
    QString result = resolvers.translationTags ? resolvers.translationTags(text) : TranslationTagsToComments(text);
    result = ResolveConstructs(result, Kind::Placeholder, resolvers.placeholder);
    result = ResolveConstructs(result, Kind::QuickStyle, resolvers.quickStyle);
    result = ResolveConstructs(result, Kind::CSSQuickStyle, resolvers.cssQuickStyle);
    result = ResolveConstructs(result, Kind::Anchor, resolvers.anchor);
    if (resolvers.zovhtml)
        result = resolvers.zovhtml(result);
    return result;
}

// ---- ZOVHTML sections ------------------------------------------------------------------------

QList<ZOVHTMLSection> FindZOVHTMLSections(const QString& text)
{
    QList<ZOVHTMLSection> sections;
    const QString open = ZOVHTMLOpenTag();
    const QString close = ZOVHTMLCloseTag();
    int start = Text::InStr(text, open);
    while (start != 0) {
        ZOVHTMLSection section;
        section.start = start;
        const int closeAt = Text::InStr(start + int(open.size()), text, close);
        section.closed = closeAt != 0;
        // An unclosed section ends one past the last character, in keeping with the end of a
        // closed one.
        section.end = section.closed ? closeAt + int(close.size()) : int(text.size()) + 1;
        sections.append(section);
        if (!section.closed)
            break;
        // Searching on from the section's end means that an opening tag inside a section does not
        // start another.
        start = Text::InStr(section.end, text, open);
    }
    return sections;
}

// Returns the position of the first opening tag that has no closing tag, or that meets another
// opening tag before its closing one; 0 when there is none. Of two opening tags followed by one
// closing tag, the first is reported. A closing tag on its own is not looked for.
int UnmatchedZOVHTMLTag(const QString& text)
{
    const QString open = ZOVHTMLOpenTag();
    const QString close = ZOVHTMLCloseTag();
    int start = Text::InStr(text, open);
    while (start != 0) {
        const int after = start + int(open.size());
        const int closeAt = Text::InStr(after, text, close);
        const int nextOpen = Text::InStr(after, text, open);
        if (closeAt == 0 || (nextOpen != 0 && nextOpen < closeAt))
            return start;
        start = Text::InStr(closeAt + int(close.size()), text, open);
    }
    return 0;
}

namespace {

// The sections read from a text with a section whose white space is closed up already.
QString ReadClosedSections(QString result, const QStringList& paragraphMarks, const QString& imagesPrefix,
    const std::function<void(const QString& text)>& sectionsRead)
{
    // Sections are rebuilt from the back, so that the positions of earlier ones stay valid.
    const QList<ZOVHTMLSection> sections = FindZOVHTMLSections(result);
    for (qsizetype i = sections.size() - 1; i >= 0; --i) {
        const ZOVHTMLSection& s = sections[i];
        // An unclosed section leaves out the text's last character: a paragraph mark that ends
        // the page still ends its last paragraph.
        const int end = s.closed ? s.end : int(result.size());
        QString body = Text::Mid(result, s.start, end - s.start);
        // The marks are taken out one after another in list order, so a mark that begins with a
        // shorter one has to come before it, or its tail would be left behind.
        for (const QString& mark : paragraphMarks)
            body = Text::ReplaceAll(body, mark, QString());
        result = StringUtils::ReplaceRange(result, s.start, end - s.start, body);
    }
    // The callback gets the text while the section tags are still in it; after the next two lines
    // the sections can no longer be told from the rest.
    if (sectionsRead)
        sectionsRead(result);
    result = Text::ReplaceAll(result, ZOVHTMLOpenTag(), QString());
    result = Text::ReplaceAll(result, ZOVHTMLCloseTag(), QString());
    // The slash is replaced along with the token, so imagesPrefix has to bring its own separator:
    // with "img/", "[IMAGEFOLDER]/a.png" becomes "img/a.png". This covers the whole text, not just
    // the sections.
    return Text::ReplaceAll(result, ImageFolderToken() + u'/', imagesPrefix);
}

} // namespace

// Closes up the white space around "=" in class attributes and before quotes, then reads the
// sections. A text without an opening tag comes back untouched: sectionsRead is not called and
// image folder tokens stay.
QString ReadZOVHTMLSections(const QString& text, const QStringList& paragraphMarks, const QString& imagesPrefix,
    const std::function<void(const QString& text)>& sectionsRead)
{
    if (Text::InStr(text, ZOVHTMLOpenTag()) == 0)
        return text;
    // Closing up white space neither makes nor breaks an opening tag, which holds no blank, "="
    // or quote.
    QString result = Utilities::RemoveSpaces(QStringLiteral("class"), QStringLiteral("="), text);
    result = Utilities::RemoveSpaces(QStringLiteral("="), QStringLiteral("\""), result);
    return ReadClosedSections(std::move(result), paragraphMarks, imagesPrefix, sectionsRead);
}

// For a caller whose text has already had the white space closed up as ReadZOVHTMLSections does
// it; this one skips that step and is otherwise the same.
QString ReadZOVHTMLSectionsSpacesClosed(const QString& text, const QStringList& paragraphMarks,
    const QString& imagesPrefix, const std::function<void(const QString& text)>& sectionsRead)
{
    if (Text::InStr(text, ZOVHTMLOpenTag()) == 0)
        return text;
    return ReadClosedSections(text, paragraphMarks, imagesPrefix, sectionsRead);
}

// Finds links such as href="[100001]", but only inside ZOVHTML sections. The position and length
// returned cover the digits without their brackets, so a caller can exchange the number alone.
QList<PageReference> FindPageReferences(const QString& text)
{
    // "[IMAGEFOLDER]" has no digits, so it never reads as a page.
    static const QRegularExpression pattern(
        QStringLiteral("href\\s*=\\s*\"\\[(\\d+)\\]"), QRegularExpression::CaseInsensitiveOption);
    QList<PageReference> refs;
    for (const ZOVHTMLSection& s : FindZOVHTMLSections(text)) {
        const QString body = Text::Mid(text, s.start, s.end - s.start);
        auto it = pattern.globalMatch(body);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // The body's index 0 is the text's position s.start, so adding the two gives a 1-based
            // position: a section at 11 with digits at index 30 puts them at 41.
            refs.append(PageReference {
                s.start + int(m.capturedStart(1)), int(m.capturedLength(1)), Utilities::IntegerVal(m.captured(1)) });
        }
    }
    return refs;
}

// ---- Editor helpers --------------------------------------------------------------------------

QString MaskTagBrackets(const QString& text)
{
    QString result = text;
    result.replace(kTagStart, QStringLiteral("||"));
    result.replace(kTagEnd, QStringLiteral("||"));
    return result;
}

bool IsLinkRun(Color color, bool bold, bool underline) { return color == Color(0x0000FF) && bold && underline; }

// Stricter than IsLinkRun: the same colour, bold and underline, but an italic run does not count.
bool IsEditorLinkRun(Color color, bool bold, bool italic, bool underline)
{
    return IsLinkRun(color, bold, underline) && !italic;
}

// Pairs an opening tag with the first closing tag after it, unless another opening tag lies
// between. With openings at 1 and 20 and a closing tag at 30, the result is the one pair 20 and
// 30.
QList<TagPair> PairTags(const QString& text, const QString& openPrefix, const QString& closeTag)
{
    QList<TagPair> pairs;
    // A search's answer is the first one at or after its start, so it stands for any later start
    // up to itself (and "none" for every later start): searching again from each tag read the
    // rest of the page once per tag.
    int close = -1;
    int open = Text::InStr(text, openPrefix);
    while (open != 0) {
        const int next = Text::InStr(open + 1, text, openPrefix);
        const int after = open + int(openPrefix.size());
        if (close != 0 && close < after)
            close = Text::InStr(after, text, closeTag);
        if (close != 0) {
            // The next opening tag is already known from the search at open + 1. It is searched
            // for again only if that hit overlaps the current prefix or the prefix is empty.
            const int nextOpen
                = after > open && (next == 0 || next >= after) ? next : Text::InStr(after, text, openPrefix);
            if (nextOpen == 0 || nextOpen >= close)
                pairs.append(TagPair { open, close });
        }
        open = next;
    }
    return pairs;
}

// Tells whether inserting would put two equal brackets side by side at either seam, such as "["
// before the caret and "[" at the start of the insertion. The check for an empty insertion comes
// first because front() and back() need at least one character.
bool JoinsTagBrackets(const QString& before, const QString& inserted, const QString& after)
{
    if (inserted.isEmpty())
        return false;
    auto joins = [](QChar a, QChar b) { return a == b && (a == u'[' || a == u']'); };
    if (!before.isEmpty() && joins(before.back(), inserted.front()))
        return true;
    // Pairs inside the pasted text are its own tags and are left alone.
    return !after.isEmpty() && joins(inserted.back(), after.front());
}

// The caret is the number of characters before it. In "a[[b" deleting forward at 1 and deleting
// backward at 3 both look at "[[" and give true. The check for at least two characters before the
// caret keeps the start index from going negative.
bool DeleteBreaksTagBrackets(const QString& text, int caret, bool forward)
{
    const QString two = forward ? text.mid(caret, 2) : (caret >= 2 ? text.mid(caret - 2, 2) : QString());
    return two == u"[[" || two == u"]]";
}

// The length of the selection without its line end if it is a single line, else nullopt. "abc" and
// "abc\r\n" both give 3, an empty selection gives 0, and "abc\r\ndef" gives nullopt because text
// follows the line end.
std::optional<int> CSSQuickStyleLength(const QString& selectedText)
{
    qsizetype at = 0;
    while (at < selectedText.size() && !IsLineEnd(selectedText[at]))
        ++at;
    if (at == selectedText.size())
        return int(selectedText.size());
    // "\r\n" counts as one line end; taken as two, a selected line ending in it would be refused.
    const qsizetype lineEnd
        = (selectedText[at] == u'\r' && at + 1 < selectedText.size() && selectedText[at + 1] == u'\n') ? 2 : 1;
    if (at + lineEnd == selectedText.size())
        return int(at);
    return std::nullopt;
}

// Spaces become underscores and a number is added until the name is free: "My Page" gives
// "My_Page", then "My_Page1", then "My_Page2". The loop ends because the list of existing anchors
// is finite.
QString PageAnchorName(const QString& pageTitle, const QStringList& existingAnchors)
{
    const QString base = QString(pageTitle).replace(u' ', u'_');
    auto taken = [&](const QString& name) {
        for (const QString& existing : existingAnchors) {
            if (Text::Equals(existing, name))
                return true;
        }
        return false;
    };
    QString name = base;
    for (int n = 1; taken(name); ++n)
        name = base + QString::number(n);
    return name;
}

// A blank preference gives the built-in colour; other text is left to StringToColor.
Color TranslationTagColor(const QString& preferenceText)
{
    return preferenceText.trimmed().isEmpty() ? Color(0xEDC89C) : Utilities::StringToColor(preferenceText);
}

} // namespace PageMarkup
