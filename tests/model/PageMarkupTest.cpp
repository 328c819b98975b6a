/*
 * Pins down the page markup functions with tables of literal text: what the tag writers produce,
 * what the finders report, and what the resolvers put in place of a construct. Positions are
 * 1-based and an end lies just after the last character, so the tests subtract 1 before they index
 * a QString. The finders feed the resolvers, and the order of the resolving passes rests on one
 * rule shown here: a region ends at the first "[[/" after its opening tag. The later tests cover
 * questions about a text under edit, such as selections, typed brackets and free anchor names.
 */
#include "model/PageMarkup.h"
#include "TestText.h"
#include "foundation/Utilities.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

using namespace PageMarkup;

// Blanks before the number are skipped and reading stops at the first character that is no digit,
// so the rest of a tag may follow it. Text without a leading number gives 0, and 99999999999 is
// held at 2147483647 instead of wrapping round.
TEST(PageMarkup, NumbersInTagValues)
{
    const struct {
        const char* text;
        qint32 expected;
    } cases[] = { { "12", 12 }, { "  7x", 7 }, { "-3", -3 }, { "abc", 0 }, { "", 0 }, { "12\"]]", 12 },
        { "99999999999", 2147483647 } };
    for (const auto& c : cases)
        EXPECT_SAME(Utilities::IntegerVal(S(c.text)), c.expected) << c.text;
}

// The finders tested below look for these same forms, so a change to a quote, a blank or a keyword
// has to be made on both sides.
TEST(PageMarkup, WritersGiveTheExactTags)
{
    EXPECT_SAME(QuickStyleOpenTag(S("Note")), S("[[style=\"Note\"]]"));
    EXPECT_SAME(QuickStyleCloseTag(), S("[[/style]]"));
    EXPECT_SAME(CSSQuickStyleOpenTag(S("warn"), S("div")), S("[[CSSQuickStyle name=\"warn\" type=\"div\"]]"));
    // A null type falls back to span, so the written tag still names an element.
    EXPECT_SAME(CSSQuickStyleOpenTag(S("warn"), QString()), S("[[CSSQuickStyle name=\"warn\" type=\"span\"]]"));
    EXPECT_SAME(CSSQuickStyleCloseTag(), S("[[/CSSQuickStyle]]"));
    EXPECT_SAME(AnchorOpenTag(S("top")), S("[[anchor name=\"top\"]]"));
    EXPECT_SAME(AnchorCloseTag(), S("[[/anchor]]"));
    EXPECT_SAME(PlaceholderTag(S("Company")), S("[[placeholder]]Company[[/placeholder]]"));
    EXPECT_SAME(TranslationOpenTag(3), S("[[str-3]]"));
    EXPECT_SAME(TranslationCloseTag(3), S("[[/str-3]]"));
}

TEST(PageMarkup, ReadQuotedValue)
{
    const struct {
        const char* text;
        const char* terminator;
        // std::nullopt means that no value was found. An empty name counts as that too, which is
        // why no row expects an empty string.
        std::optional<const char*> expected;
    } cases[] = {
        { "[[style=\"Note\"]]x", "]]", "Note" },
        { "[[style=\"N\"]]x", "]]", "N" },
        { "[[style=\"\"]]x", "]]", std::nullopt }, // empty name
        { "[[style=\"Note\"", "]]", std::nullopt }, // no terminator
        { "[[style", "]]", std::nullopt }, // no "="
        { "[[CSSQuickStyle name=\"warn\" type=\"div\"]]", " type", "warn" },
        // The first character after "=" is taken for the quote whatever it is.
        { "[[style=Note\"]]", "]]", "ote" },
    };
    for (const auto& c : cases) {
        // The search begins at position 1. The value starts two characters after "=" and ends
        // before the quote in front of the terminator, so in [[style=Note"]] the N is passed over
        // as the quote and "ote" is left.
        const auto value = ReadQuotedValue(S(c.text), 1, S(c.terminator));
        // ASSERT leaves the test on a mismatch, so *c.expected below is read only when it holds a
        // value.
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.text;
        if (value) {
            EXPECT_SAME(value->value, S(*c.expected)) << c.text;
        }
    }
}

// Keywords match in any case, and a blank or empty CSSQuickStyle type becomes span while the other
// kinds report an empty type. A placeholder has no attribute: its name is taken from the text
// after the opening tag.
TEST(PageMarkup, FindsEachKind)
{
    const struct {
        Kind kind;
        const char* text;
        const char* name;
        const char* type;
        const char* inner;
    } cases[] = {
        { Kind::QuickStyle, "a [[style=\"Note\"]]inner[[/style]] b", "Note", "", "inner" },
        { Kind::QuickStyle, "a [[STYLE=\"Note\"]]inner[[/STYLE]] b", "Note", "", "inner" }, // any case
        { Kind::CSSQuickStyle, "[[CSSQuickStyle name=\"warn\" type=\"div\"]]t[[/CSSQuickStyle]]", "warn", "div", "t" },
        { Kind::CSSQuickStyle, "[[CSSQuickStyle name=\"warn\" type=\" \"]]t[[/CSSQuickStyle]]", "warn", "span", "t" },
        { Kind::CSSQuickStyle, "[[cssquickstyle name=\"w\" type=\"\"]]t[[/cssquickstyle]]", "w", "span", "t" },
        { Kind::Anchor, "[[anchor name=\"top\"]]Top[[/anchor]]", "top", "", "Top" },
        { Kind::Placeholder, "x [[placeholder]]Company[[/placeholder]] y", "Company", "", "Company" },
        // The region ends at the first "[[/", whatever keyword follows it.
        { Kind::QuickStyle, "[[style=\"S\"]]a[[anchor name=\"n\"]]b[[/anchor]]c[[/style]]", "S", "",
            "a[[anchor name=\"n\"]]b" },
        // A placeholder name runs up to the next tag.
        { Kind::Placeholder, "[[placeholder]]Na[[str-1]]me[[/str-1]][[/placeholder]]", "Na", "", "Na[[str-1]]me" },
    };
    for (const auto& c : cases) {
        const QString text = S(c.text);
        const auto found = FindConstruct(text, c.kind);
        ASSERT_TRUE(found.has_value()) << c.text;
        EXPECT_SAME(found->name, S(c.name)) << c.text;
        EXPECT_SAME(found->type, S(c.type)) << c.text;
        // The region is held as positions, so Inner must be given the same text that was searched.
        EXPECT_SAME(found->Inner(text), S(c.inner)) << c.text;
        EXPECT_SAME(text.mid(found->start - 1, 2), S("[[")) << c.text;
        // The end lies one past the closing brackets. The "top" anchor row is 35 characters long,
        // so its end is 36 and mid(33, 2) takes the last two characters.
        EXPECT_SAME(text.mid(found->end - 3, 2), S("]]")) << c.text;
    }
}

// An incomplete tag ends the scan instead of being stepped over. In the second row the empty name
// stops it after A, so the complete C is not counted; in the anchor row the nameless first tag
// hides the complete b and the count is 0.
TEST(PageMarkup, ScanStopsAtTheFirstIncompleteTag)
{
    const struct {
        Kind kind;
        const char* text;
        int count;
    } cases[] = {
        { Kind::QuickStyle, "[[style=\"A\"]]1[[/style]] [[style=\"B\"]]2[[/style]]", 2 },
        { Kind::QuickStyle, "[[style=\"A\"]]1[[/style]] [[style=\"\"]]2[[/style]] [[style=\"C\"]]3[[/style]]", 1 },
        { Kind::QuickStyle, "[[style=\"A\"]]1 without close", 0 },
        { Kind::QuickStyle, "[[style=\"A\"]]1[[/style", 0 },
        { Kind::Anchor, "[[anchor name=\"\"]]x[[/anchor]][[anchor name=\"b\"]]y[[/anchor]]", 0 },
        { Kind::Placeholder, "[[placeholder]]Name only", 0 },
        { Kind::Placeholder, "no markup", 0 },
    };
    for (const auto& c : cases)
        EXPECT_SAME(FindConstructs(S(c.text), c.kind).size(), c.count) << c.text;
}

// A resolver answers std::nullopt for a name it does not know. That construct then stays in the
// text character for character, and the scan goes on behind it.
TEST(PageMarkup, ResolveLeavesUnknownNamesAndGoesOn)
{
    const QString text = S("[[style=\"Gone\"]]a[[/style]] [[style=\"Known\"]]b[[/style]]");
    const QString out = ResolveConstructs(
        text, Kind::QuickStyle, [](const Construct& c, const QString& inner) -> std::optional<QString> {
            // The inner text is handed over beside the construct, so a resolver needs no access to
            // the page text.
            if (c.name != u"Known")
                return std::nullopt;
            // A replacement that holds tag text is not read again.
            return S("<span class=\"Known\">[[style=\"Known\"]]") + inner + S("</span>");
        });
    // The known construct's replacement contains an opening style tag, and it must come out
    // unchanged: reading it again could find constructs without end.
    EXPECT_SAME(out, S("[[style=\"Gone\"]]a[[/style]] <span class=\"Known\">[[style=\"Known\"]]b</span>"));
}

// Resolvers that write simple HTML, so that the nesting can be read off the result. The zovhtml
// member is left unset, and the table below runs ResolveAll that way.
MarkupResolvers HtmlLikeResolvers()
{
    MarkupResolvers r;
    r.placeholder = [](const Construct& c, const QString&) -> std::optional<QString> {
        // "Co" is the one name known here; another name takes the path on which the tag stays.
        if (c.name == u"Co")
            return S("Acme");
        return std::nullopt;
    };
    r.quickStyle = [](const Construct& c, const QString& inner) -> std::optional<QString> {
        return S("<span class=\"") + c.name + S("\">") + inner + S("</span>");
    };
    r.cssQuickStyle = [](const Construct& c, const QString& inner) -> std::optional<QString> {
        // The type serves as the element name in both the opening and the closing tag, which works
        // for an untyped tag because the finder has already turned an empty type into span.
        return u'<' + c.type + S(" class=\"") + c.name + S("\">") + inner + S("</") + c.type + u'>';
    };
    r.anchor = [](const Construct& c, const QString& inner) -> std::optional<QString> {
        return S("<a name=\"") + c.name + S("\">") + inner + S("</a>");
    };
    return r;
}

// Placeholders and str tags have to be gone before quick styles are resolved, and styles before
// anchors, since a region ends at the first "[[/". With styles first, the first row would end its
// span at [[/placeholder]]. In the fourth row the style uses up [[/anchor]], and the anchor then
// closes at the [[/style]] left over.
TEST(PageMarkup, ResolutionOrderAllowsTheNestingRules)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        { "[[style=\"S\"]]x [[placeholder]]Co[[/placeholder]] [[str-1]]y[[/str-1]][[/style]]",
            "<span class=\"S\">x Acme <!--str-1-->y<!--/str-1--></span>" },
        { "[[anchor name=\"n\"]]a [[style=\"S\"]]b[[/style]] c[[/anchor]]",
            "<a name=\"n\">a <span class=\"S\">b</span> c</a>" },
        { "[[anchor name=\"n\"]][[CSSQuickStyle name=\"w\" type=\"div\"]]b[[/CSSQuickStyle]][[/anchor]]",
            "<a name=\"n\"><div class=\"w\">b</div></a>" },
        // A quick style holding an anchor ends at the anchor's closing tag: writers must not make it.
        { "[[style=\"S\"]]a [[anchor name=\"n\"]]b[[/anchor]] c[[/style]]",
            "<span class=\"S\">a <a name=\"n\">b</span> c</a>" },
        // Unknown placeholders stay in the text.
        { "[[placeholder]]Nope[[/placeholder]]", "[[placeholder]]Nope[[/placeholder]]" },
    };
    for (const auto& c : cases)
        EXPECT_SAME(ResolveAll(S(c.text), HtmlLikeResolvers()), S(c.expected)) << c.text;

    MarkupResolvers zov = HtmlLikeResolvers();
    // The mark \par is dropped inside the section, and [IMAGEFOLDER]/ including its slash gives
    // way to the folder, which therefore has to end in a slash itself.
    zov.zovhtml = [](const QString& text) { return ReadZOVHTMLSections(text, { S("\\par") }, S("../images/")); };
    EXPECT_SAME(
        ResolveAll(
            S("<ZOVHTML><p>[[placeholder]]Co[[/placeholder]]</p>\\par <img src=[IMAGEFOLDER]/a.png ></ZOVHTML>"), zov),
        S("<p>Acme</p> <img src=../images/a.png >"));
}

// A tag counts only with a number in it, so [[str-x]] and [[/str-]] are passed over and four tags
// remain. The keyword matches in any case.
TEST(PageMarkup, TranslationTags)
{
    const QString text = S("[[str-1]]one[[/str-1]] and [[STR-12]]two[[/STR-12]] [[str-x]]bad[[/str-]]");
    const QList<TranslationTag> tags = FindTranslationTags(text);
    ASSERT_EQ(tags.size(), 4);
    EXPECT_SAME(tags[0].start, 1);
    EXPECT_SAME(tags[0].length, 9);
    EXPECT_SAME(tags[0].number, 1);
    EXPECT_FALSE(tags[0].closing);
    EXPECT_TRUE(tags[1].closing);
    EXPECT_SAME(tags[3].number, 12);

    // The comments keep the case the tag was typed in, STR-12 included, and tags without a number
    // stay as plain text.
    EXPECT_SAME(TranslationTagsToComments(text),
        S("<!--str-1-->one<!--/str-1--> and <!--STR-12-->two<!--/STR-12--> [[str-x]]bad[[/str-]]"));
    EXPECT_SAME(RemoveTranslationTags(text), S("one and two [[str-x]]bad[[/str-]]"));
}

// The result is the largest number in use plus one, wherever that number stands in the text: 3
// followed by 2 gives 4. A number too large for an int is held at 2147483647, which is then
// returned as it is instead of overflowing.
TEST(PageMarkup, NextTranslationNumber)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        { "", 1 },
        { "no tags", 1 },
        { "[[str-1]]a[[/str-1]] [[str-7]]b[[/str-7]]", 8 }, // free smaller numbers are not reused
        { "[[str-3]]a[[/str-3]][[str-2]]b[[/str-2]]", 4 },
        { "[[str-x]]a", 1 },
        { "[[str-5", 1 }, // no "]]" after it
        { "[[str-2147483647]]a", 2147483647 }, // the largest int has no next number
        { "[[str-99999999999999]]a[[str-4]]", 2147483647 },
    };
    for (const auto& c : cases)
        EXPECT_SAME(NextTranslationNumber(S(c.text)), c.expected) << c.text;
}

TEST(PageMarkup, SelectionInTranslationTag)
{
    // 1-based: "[[str-1]]" occupies 1..9, "abc" 10..12, "[[/str-1]]" starts at 13.
    const QString text = S("[[str-1]]abc[[/str-1]] tail");
    // The selection has to lie wholly between the two tags. A caret at 13, right before the
    // closing tag, is still inside, while 10 with length 4 takes in the first closing bracket and
    // is not.
    const struct {
        int start;
        int length;
        bool inside;
    } cases[]
        = { { 10, 3, true }, { 11, 0, true }, { 13, 0, true }, { 10, 4, false }, { 1, 3, false }, { 24, 2, false } };
    for (const auto& c : cases)
        EXPECT_SAME(SelectionInTranslationTag(text, c.start, c.length), c.inside) << c.start << "+" << c.length;
}

// A position of 0 means that the sections are balanced. When a second opening tag comes before the
// close, the first one is reported as unmatched, and the text still yields a single section. In
// the fifth row the first section fills 1 to 20, so the open one is found at 21.
TEST(PageMarkup, ZOVHTMLSections)
{
    const struct {
        const char* text;
        int unmatchedAt;
        int sections;
    } cases[] = {
        { "plain", 0, 0 },
        { "<ZOVHTML>a</ZOVHTML> b <zovhtml>c</zovhtml>", 0, 2 },
        { "x <ZOVHTML>no close", 3, 1 },
        { "<ZOVHTML>a<ZOVHTML>b</ZOVHTML>", 1, 1 },
        { "<ZOVHTML>a</ZOVHTML><ZOVHTML>b", 21, 2 },
        { "</ZOVHTML> stray close", 0, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_SAME(UnmatchedZOVHTMLTag(S(c.text)), c.unmatchedAt) << c.text;
        EXPECT_SAME(FindZOVHTMLSections(S(c.text)).size(), c.sections) << c.text;
    }
    const QList<ZOVHTMLSection> open = FindZOVHTMLSections(S("ab<ZOVHTML>cd"));
    ASSERT_EQ(open.size(), 1);
    EXPECT_SAME(open[0].start, 3);
    // An open section runs to the end of the text: two letters, a nine-character tag and two
    // letters make 13, and the end is one past that.
    EXPECT_SAME(open[0].end, 14);
    EXPECT_FALSE(open[0].closed);
}

// Marks are removed inside sections only, so line breaks before and after them survive. The
// section tags are dropped, attribute names such as CLASS are lowered with the blanks around "="
// taken out, and a section without a close is read to the end of the text.
TEST(PageMarkup, ReadZOVHTMLSections)
{
    const QStringList marks = { S("\r\n"), S("\r"), S("\n") };
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        { "no sections\nkept", "no sections\nkept" },
        { "before\n<ZOVHTML><table>\n<tr>\r\n</tr></table></ZOVHTML>\nafter",
            "before\n<table><tr></tr></table>\nafter" },
        { "<zovhtml><p CLASS = \"x\" id= \"y\">t</p></ZovHtml>", "<p class=\"x\" id=\"y\">t</p>" },
        { "<ZOVHTML><img src=[IMAGEFOLDER]/a.png ><img src=[imagefolder]/b.png ></ZOVHTML>",
            "<img src=../images/a.png ><img src=../images/b.png >" },
        { "<ZOVHTML>open\nto the end", "opento the end" },
    };
    for (const auto& c : cases)
        EXPECT_SAME(ReadZOVHTMLSections(S(c.text), marks, S("../images/")), S(c.expected)) << c.text;
}

// A reference counts only as the href of a link inside a section, and only with a number in its
// brackets. So [12] outside and the two [IMAGEFOLDER] values are left out, while [7]#top still
// gives page 7.
TEST(PageMarkup, FindPageReferences)
{
    const QString text = S("[12] outside <ZOVHTML><a href=\"[100005]\">p</a> <a HREF = \"[7]#top\">q</a>"
                           " <img src=\"[IMAGEFOLDER]/x.png\"> <a href=\"[IMAGEFOLDER]/y\">r</a></ZOVHTML>");
    const QList<PageReference> refs = FindPageReferences(text);
    ASSERT_EQ(refs.size(), 2);
    EXPECT_SAME(refs[0].pageId, 100005);
    // idStart points at the first digit, not at the bracket, so replacing idLength characters
    // there changes the number and nothing else.
    EXPECT_SAME(text.mid(refs[0].idStart - 1, refs[0].idLength), S("100005"));
    EXPECT_SAME(refs[1].pageId, 7);
}

// Each bracket of a doubled pair becomes one "|", so the length stays the same and a position
// found in the masked text holds for the original. Single brackets are left alone.
TEST(PageMarkup, MaskTagBracketsKeepsPositions)
{
    const QString text = S("a [[style=\"x\"]]b[[/style]] [single] c");
    const QString masked = MaskTagBrackets(text);
    EXPECT_SAME(masked, S("a ||style=\"x\"||b||/style|| [single] c"));
    EXPECT_SAME(masked.size(), text.size());
    EXPECT_SAME(masked.indexOf(u'b'), text.indexOf(u'b'));
}

// A link run needs the exact colour 0x0000FF together with bold and underline; 0x0000FE already
// fails. Italic does not matter to a link run but rules out an editor link run.
TEST(PageMarkup, LinkRuns)
{
    const struct {
        quint32 color;
        bool bold;
        bool italic;
        bool underline;
        bool link;
        bool editorLink;
    } cases[] = {
        { 0x0000FF, true, false, true, true, true },
        { 0x0000FF, true, true, true, true, false },
        { 0x0000FE, true, false, true, false, false },
        { 0x0000FF, false, false, true, false, false },
        { 0x0000FF, true, false, false, false, false },
        { 0xFF0000, true, false, true, false, false },
    };
    for (const auto& c : cases) {
        EXPECT_SAME(IsLinkRun(Color(c.color), c.bold, c.underline), c.link) << std::hex << c.color;
        EXPECT_SAME(IsEditorLinkRun(Color(c.color), c.bold, c.italic, c.underline), c.editorLink)
            << std::hex << c.color;
    }
}

TEST(PageMarkup, PairTags)
{
    const QString text = S("[[str-1]]a[[/str-1]] [[str-2]]b [[str-3]]c[[/str-3]] [[str-4]]d");
    const QList<TagPair> pairs = PairTags(text, S("[[str-"), S("[[/str-"));
    ASSERT_EQ(pairs.size(), 2); // str-2 meets str-3 first, str-4 has no close
    EXPECT_SAME(pairs[0].openStart, 1);
    // The opening tag fills 1 to 9 and the letter 10, so the closing tag starts at 11.
    EXPECT_SAME(pairs[0].closeStart, 11);
    EXPECT_SAME(text.mid(pairs[1].openStart - 1, 9), S("[[str-3]]"));
}

// Typing is refused when the inserted text would form "[[" or "]]" together with a character
// beside it. A complete tag inserted in one go brings its own pairs and is accepted, and an empty
// insertion is not refused even between two brackets.
TEST(PageMarkup, TagBracketGuards)
{
    const struct {
        const char* before;
        const char* inserted;
        const char* after;
        bool refused;
    } typing[] = {
        { "a[", "[", "", true },
        { "a]", "]", "b", true },
        { "a", "[", "[b", true },
        { "a[", "]", "", false },
        { "a", "[", "b", false },
        { "x]", "]tail", "", true },
        { "x", "head[", "[y", true },
        { "x", "[[IMAGELINK]]", "y", false },
        { "[", "", "[", false },
    };
    for (const auto& c : typing)
        EXPECT_SAME(JoinsTagBrackets(S(c.before), S(c.inserted), S(c.after)), c.refused)
            << c.before << "|" << c.inserted << "|" << c.after;

    const QString text = S("a[[b]]c");
    // The number counts the characters before the caret, and true means a forward delete. Caret 1
    // stands before "[[", caret 3 right behind it and caret 6 behind "]]", so deleting towards the
    // pair is refused there. At 7 nothing lies ahead.
    EXPECT_TRUE(DeleteBreaksTagBrackets(text, 1, true));
    EXPECT_FALSE(DeleteBreaksTagBrackets(text, 2, true));
    EXPECT_TRUE(DeleteBreaksTagBrackets(text, 3, false));
    EXPECT_TRUE(DeleteBreaksTagBrackets(text, 6, false));
    EXPECT_FALSE(DeleteBreaksTagBrackets(text, 1, false));
    EXPECT_FALSE(DeleteBreaksTagBrackets(text, 7, true));
}

// One paragraph end at the end of the selection is not counted, so "para" with \r\n gives 4. A
// break with text after it gives std::nullopt, as the selection then spans paragraphs. An empty
// selection is a valid length of 0.
TEST(PageMarkup, CSSQuickStyleLength)
{
    const struct {
        const char* selected;
        std::optional<int> length;
    } cases[] = { { "whole", 5 }, { "para\r", 4 }, { "para\r\n", 4 }, { "para\n", 4 }, { "one\rtwo", std::nullopt },
        { "one\r\ntwo\r", std::nullopt }, { "", 0 } };
    for (const auto& c : cases)
        EXPECT_SAME(CSSQuickStyleLength(S(c.selected)), c.length) << c.selected;
}

// Blanks become underscores, and a name already taken gets the first free number from 1 on. The
// comparison ignores case, so "intro" blocks "Intro"; with A_B and A_B1 taken, the result is A_B2.
TEST(PageMarkup, PageAnchorName)
{
    EXPECT_SAME(PageAnchorName(S("Getting Started Now"), {}), S("Getting_Started_Now"));
    EXPECT_SAME(PageAnchorName(S("Intro"), { S("intro") }), S("Intro1"));
    EXPECT_SAME(PageAnchorName(S("A B"), { S("A_B"), S("A_B1"), S("other") }), S("A_B2"));
}

// A null or blank setting gives the default colour, and six hexadecimal digits are read as red,
// green and blue.
TEST(PageMarkup, TranslationTagColor)
{
    EXPECT_SAME(TranslationTagColor(QString()), Color(0xEDC89C));
    EXPECT_SAME(TranslationTagColor(S("  ")), Color(0xEDC89C));
    EXPECT_SAME(TranslationTagColor(S("12AB34")), Color(0x12AB34));
}

} // namespace
