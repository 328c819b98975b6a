/*
 * Runs a table of small token-marked bodies through the converter behind Harness::Body and
 * compares each result with the exact HTML expected. The whole table runs twice, with the
 * "convertallspaces" preference off and then on, and each pass has its own Harness. Within a pass
 * the bodies share that Harness, so style classes pile up in its StylesDict and a later body
 * reuses a class an earlier one registered. Row order therefore decides the class numbers, and the
 * dictionary is checked against the registry table once the rows are done.
 */
#include "StylesToHTMLSupport.h"
#include "TestText.h"

#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

using namespace S2H;

// A row that brings in a new combination of styles takes the next free class number, so it belongs
// after the existing rows and needs its own kRegistry entry. Put earlier, it would renumber the
// classes in the rows below it.
struct TokenBodyCase {
    // Non-ASCII text is spelled as UTF-8 bytes. Backslashes are doubled for C++, so "\\b" is the
    // bold control word, while "\\\\b" reaches the parser as two backslashes and comes out as the
    // literal text \b.
    const char* body;
    // UTF-16, so the four-byte character in the body appears as the pair d83d de00. Literals are
    // split after some hex escapes because an escape swallows every hex digit that follows:
    // "\x2022" joined to "bullet" would take in the b. The last paragraph's div is left open in
    // these strings.
    const char16_t* html;
    // With "convertallspaces" on; null when that changes nothing.
    const char16_t* htmlAllSpaces;
};

// Bodies that walk every branch of the token parser and the run emitter: control words in any
// letter case, arguments that are no number, escaped backslashes and brackets, indents, link
// runs, markup runs in any case, non-ASCII text, styled runs that share or differ in their
// declarations.
const TokenBodyCase kBodies[] = {
    { "plain \\b bold\\b0  and \\i it\\i0 \\ul under\\ul0 end",
        u"<div style=\"text-align:left\">plain <span class=\"Style1\">bold</span> and <span "
        u"class=\"Style2\">it</span><span class=\"Style3\">under</span>end",
        nullptr },
    { "\\B upper\\B0 \\I x\\I0 \\UL y\\UL0 z",
        u"<div style=\"text-align:left\"><span class=\"Style1\">upper</span><span class=\"Style2\">x</span><span "
        u"class=\"Style3\">y</span>z",
        nullptr },
    { "a\\par b\\par\\par    indented\\par  <div>kept</div>\\par \\tab x",
        u"<div style=\"text-align:left\">a</div><div style=\"text-align:left\">b</div><br><div "
        u"style=\"text-align:left\">&nbsp;&nbsp;&nbsp;indented</div><div style=\"text-align:left\"> <div>kept</div>tab "
        u"x",
        nullptr },
    { "\\qc centred\\par\\ql left\\par\\qr right\\par\\QC upper\\par done",
        u"<div style=\"text-align:center\"> centred</div> left<br><div style=\"text-align:right\"> right</div><div "
        u"style=\"text-align:center\"> upper</div><div style=\"text-align:center\">done",
        nullptr },
    { "\\fs36 big\\fs24 normal \\fs7 odd \\fswiss x\\fs y",
        u"<div style=\"text-align:left\"><span class=\"Style4\">big</span>normal <span class=\"Style5\">odd "
        u"</span>fswiss xfs y",
        nullptr },
    { "\\f1 courier\\f0 helv \\f9 missing \\fnil n\\F1 C",
        u"<div style=\"text-align:left\"><span class=\"Style6\">courier</span>helv missing fnil n<span "
        u"class=\"Style6\">C</span>",
        nullptr },
    { "\\cf2 red\\cf0 black \\cf9 none\\cf1\\b\\ul link?\\ul0\\b0\\cf0  after",
        u"<div style=\"text-align:left\"><span class=\"Style7\">red</span>black none<a href=\"p2.html\">link?</a> "
        u"after",
        nullptr },
    { "back\\\\slash \\\\b not bold \\\\\\\\ two", u"<div style=\"text-align:left\">back\\slash \\b not bold \\\\ two",
        nullptr },
    { "less \\<b> \\<\\\\ x", u"<div style=\"text-align:left\">less <b> <\\ x", nullptr },
    { "\\u8226 bullet \\u-5 neg \\uc0 \\ulnone n \\ulz",
        u"<div style=\"text-align:left\">\x2022"
        "bullet u-5 neg <span class=\"Style3\">one n </span>",
        nullptr },
    { "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80 \\b \xc3\xa9t\xc3\xa9\\b0 ",
        u"<div style=\"text-align:left\">caf\xe9"
        " \x2014"
        " \xd83d"
        "\xde00"
        " <span class=\"Style1\">\xe9"
        "t\xe9"
        "</span>",
        nullptr },
    { "<table><TR><td>cell</TD></tr></table> <IMG SRC=\"x\"> <img src=\"y\">",
        u"<div style=\"text-align:left\"><table><TR><td>cell</TD></tr></table> <IMG SRC=\"x\"> <img src=\"y\">",
        nullptr },
    { "<SPAN class=\"k\">a</SPAN> <span>b</span> <!-- c --> d</div>",
        u"<div style=\"text-align:left\"><SPAN class=\"k\">a</SPAN> <span>b</span> <!-- c --> d</div>", nullptr },
    { "<style>p {}<br></style>\\par after <Style>q</STYLE>",
        u"<div style=\"text-align:left\"><style>p {}</style></div><div style=\"text-align:left\">after "
        u"<Style>q</STYLE>",
        nullptr },
    { " <ul><li>one</li></ul>\\par\\par <OL><LI>two</LI></OL>\\par x",
        u"<div style=\"text-align:left\"> <ul><li>one</li></ul></div><div "
        u"style=\"text-align:left\"><OL><LI>two</LI></OL>x",
        nullptr },
    { "[[IMAGELINK]]x \\b [[imagelink]]y\\b0 [ [[", u"<div style=\"text-align:left\">[[IMAGELINK]]x [[imagelink]]y[ [[",
        nullptr },
    { "\\b\\i\\ul\\cf2\\fs30\\f1 all\\f0\\fs24\\cf0\\ul0\\i0\\b0  none \\b\\i\\ul\\cf2\\fs30\\f1 again",
        u"<div style=\"text-align:left\"><span class=\"Style8\">all</span> none <span class=\"Style8\">again</span>",
        nullptr },
    { "\\b a\\b0 \\B b\\B0 \\i c\\i0\\b d\\b0",
        u"<div style=\"text-align:left\"><span class=\"Style1\">a</span><span class=\"Style1\">b</span><span "
        u"class=\"Style2\">c</span><span class=\"Style1\">d</span>",
        nullptr },
    { "\\par\\pard\\plain x \\li720 y \\unknown z \\{ brace \\}",
        u"<br><br><div style=\"text-align:left\">plain x li720 y unknown z { brace }", nullptr },
    { "tab\there <br> <BR> x",
        u"<div style=\"text-align:left\">tab\xa0"
        "\xa0"
        "here <br> <BR> x",
        nullptr },
    { "\\par < > <x> <t d> </tr >", u"<br><div style=\"text-align:left\">< > <x> <t d> </tr >", nullptr },
    { "\\b x\\b0 two  spaces  <li>item  <div>d  e",
        u"<div style=\"text-align:left\"><span class=\"Style1\">x</span>two  spaces  <li>item  <div>d  e",
        u"<div style=\"text-align:left\"><span "
        u"class=\"Style1\">x</span>two&nbsp;&nbsp;spaces<li>item<div>d&nbsp;&nbsp;e" },
    { "\\par   lead  mid\\par  <li>x",
        u"<br><div style=\"text-align:left\">&nbsp;&nbsp;lead  mid</div><div style=\"text-align:left\"> <li>x",
        u"<br><div style=\"text-align:left\">&nbsp;&nbsp;lead&nbsp;&nbsp;mid</div><div style=\"text-align:left\"> "
        u"<li>x" },
    { "<\xc5\xbfpan class=\"a\">x</\xc5\xbfpan> y \xc3\xa9<Td>z</tD> \\b w\\b0",
        u"<div style=\"text-align:left\"><\x17f"
        "pan class=\"a\">x</\x17f"
        "pan> y \xe9"
        "<Td>z</tD> <span class=\"Style1\">w</span>",
        nullptr },
    { "\\b <Tr>in</tR>\\b0 \\i < td>\\i0 \\ul </TABLE>\\ul0 \\b <!--x\\b0",
        u"<div style=\"text-align:left\"><Tr>in</tR><span class=\"Style2\">< td></span></TABLE><!--x", nullptr },
    { "<style>a</\xc5\xbftyle> after \\b x\\b0",
        u"<div style=\"text-align:left\"><style>a</\x17f"
        "tyle> after <span class=\"Style1\">x</span>",
        nullptr },
};

// The classes the bodies above register, in order: equal declarations share one class.
const struct {
    // Key expected at the same index in StylesDict, numbered by first use across the bodies.
    const char16_t* name;
    const char16_t* text;
} kRegistry[] = {
    { u"Style1", u" {\n  font-weight: bold; \n}" },
    { u"Style2", u" {\n  font-style: italic; \n}" },
    { u"Style3", u" {\n  text-decoration: underline; \n}" },
    { u"Style4", u" {\n  font-size: 18pt;\n}" },
    { u"Style5", u" {\n  font-size: 3pt;\n}" },
    { u"Style6", u" {\n  font-family: Courier;\n}" },
    { u"Style7", u" {\n  color: #FF0000\n}" },
    { u"Style8",
        u" {\n  font-family: Courier;\n  font-size: 15pt;\n  font-weight: bold; \n  font-style: italic; \n  "
        u"text-decoration: underline; \n  color: #FF0000\n}" },
};

TEST(StylesToHTMLTokens, BodiesConvertAsBefore)
{
    for (const bool allSpaces : { false, true }) {
        SCOPED_TRACE(allSpaces);
        Preferences::SetBooleanValue(Q("convertallspaces"), allSpaces);
        // Created anew per pass, so numbering starts again at Style1 and both passes can be held
        // to the same registry.
        Harness h;
        // The expected divs say text-align:left wherever a body sets no alignment of its own, and
        // they are written for this setting.
        h.book.textalign = 0;
        h.AddPageLink(Q("link?"), Q("p2"));
        for (const auto& c : kBodies) {
            SCOPED_TRACE(c.body);
            // With the preference on, "two  spaces  <li>" becomes "two&nbsp;&nbsp;spaces<li>": the
            // pair between words is kept as entities and the pair before the tag is dropped. With
            // it off, both pairs stay as typed.
            const char16_t* expected = allSpaces && c.htmlAllSpaces ? c.htmlAllSpaces : c.html;
            EXPECT_EQ(h.Body(Q(c.body)), QStringView(expected).toString());
        }
        // Stops the test on a mismatch, because the loop below indexes kRegistry up to Count() and
        // a surplus class would read past its end.
        ASSERT_EQ(h.run.StylesDict->Count(), int(std::size(kRegistry)));
        for (int i = 0; i < h.run.StylesDict->Count(); ++i) {
            EXPECT_EQ(h.run.StylesDict->Key(i), QStringView(kRegistry[i].name).toString());
            EXPECT_EQ(h.run.StylesDict->ValueAt(i), QStringView(kRegistry[i].text).toString());
        }
    }
    // The preference is set through a static call and outlives the Harness, so it is switched off
    // for tests that run later in the same process.
    Preferences::SetBooleanValue(Q("convertallspaces"), false);
}

} // namespace
