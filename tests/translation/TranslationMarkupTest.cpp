// The translation tag and marker functions, and the strip functions the translation file uses.

#include "translation/TranslationMarkup.h"
#include "TestText.h"

#include <gtest/gtest.h>

namespace {

// One input with the result expected for each value of the second argument of
// ZOVConvertTranslationTags, so a new row must state both.
struct ConvertCase {
    const char* text;
    const char* markers; // strip off
    const char* stripped; // strip on
};

TEST(TranslationMarkup, ConvertsAndStripsTags)
{
    // The rows fix the order of two passes, opening tags first, then closing ones. With strip on,
    // "[[/[[str-1]]str-2]]" loses "[[str-1]]", the rest joins to "[[/str-2]]", and the second pass
    // removes that too, leaving nothing. With strip off the marker stays in between, so no closing
    // tag forms. Markers keep the tag's own letter case and leading zeros, as "STR-7" and "007"
    // show.
    const ConvertCase cases[] = {
        { "", "", "" },
        { "no tags at all", "no tags at all", "no tags at all" },
        { "A[[str-1]]Hello[[/str-1]]B", "A<!--str-1-->Hello<!--/str-1-->B", "AHelloB" },
        { "[[STR-7]]x[[/Str-7]]", "<!--STR-7-->x<!--/Str-7-->", "x" },
        { "[[str-007]]", "<!--str-007-->", "" },
        { "[[str- 3]] [[str-]] [[str-x]] [ [str-3]]", "[[str- 3]] [[str-]] [[str-x]] [ [str-3]]",
            "[[str- 3]] [[str-]] [[str-x]] [ [str-3]]" },
        { "[[str-3a]]", "[[str-3a]]", "[[str-3a]]" },
        { "[[str-1]][[str-2]][[str-3]]", "<!--str-1--><!--str-2--><!--str-3-->", "" },
        // What a removal brings together is not searched again.
        { "[[[[str-1]]str-2]]", "[[<!--str-1-->str-2]]", "[[str-2]]" },
        // Closing tags are searched after the opening ones are gone.
        { "[[/[[str-1]]str-2]]", "[[/<!--str-1-->str-2]]", "" },
        { "x[[/str-4]]", "x<!--/str-4-->", "x" },
        // Digits beyond ASCII are no tag number.
        { "[[str-\xd9\xa3]]", "[[str-\xd9\xa3]]", "[[str-\xd9\xa3]]" },
    };
    for (const ConvertCase& c : cases) {
        EXPECT_EQ(Globals::ZOVConvertTranslationTags(Q(c.text), false), Q(c.markers)) << c.text;
        EXPECT_EQ(Globals::ZOVConvertTranslationTags(Q(c.text), true), Q(c.stripped)) << c.text;
    }
    // Each pass also works alone and leaves the other kind of tag as it is.
    EXPECT_EQ(Globals::ConvertTranslationOpenTags(Q("[[str-2]]a[[/str-2]]"), false), Q("<!--str-2-->a[[/str-2]]"));
    EXPECT_EQ(Globals::ConvertTranslationCloseTags(Q("[[str-2]]a[[/str-2]]"), true), Q("[[str-2]]a"));
}

TEST(TranslationMarkup, StripsMarkers)
{
    EXPECT_EQ(Globals::StripHTMLTranslationTags(Q("<!--str-4-->Hi<!--/str-4-->")), Q("Hi"));
    // A closing marker with no opening marker before it stays in the text.
    EXPECT_EQ(Globals::StripHTMLTranslationTags(Q("Hi<!--/str-4-->")), Q("Hi<!--/str-4-->"));
    EXPECT_EQ(Globals::StripHTMLTranslationTags(Q("<!--STR-1--><!--str-2-->a<!--/str-2--><!--/STR-1-->")), Q("a"));
    EXPECT_EQ(Globals::StripHTMLTranslationTags(Q("<!-- other --><p>x</p>")), Q("<!-- other --><p>x</p>"));
    // A null QString equals an empty one in Qt, so this accepts either as the result.
    EXPECT_EQ(Globals::StripHTMLTranslationTags(QString()), QString());
}

struct StripCase {
    // Plain function pointer, so one table can drive all the strip functions; one with a different
    // parameter list would not fit here.
    QString (*function)(const QString&);
    const char* text;
    const char* expected;
};

TEST(TranslationMarkup, StripsPageMarkup)
{
    // Style, anchor and link removal keeps the enclosed text, while image removal drops it as
    // well. An end tag pairs with the nearest opening tag before it: in
    // "[[IMAGELINK]]x[[IMAGELINK]]y[[/IMAGELINK]]z" only the second tag, "y" and the end tag go,
    // which gives "[[IMAGELINK]]xz".
    const StripCase cases[] = {
        { Globals::StripAllStyleTags, "[[style=\"a\"]]x[[/style]][[style=\"b\"]]y[[/style]]", "xy" },
        { Globals::StripAllStyleTags, "plain", "plain" },
        { Globals::StripAllStyleTags, "[[STYLE=\"a\"]]x[[/Style]] z", "x z" },
        { Globals::StripAllAnchors, "[[anchor name=\"i\"]]Intro[[/anchor]] text", "Intro text" },
        { Globals::StripAllAnchors, "[[anchor name=\"i\" Intro", "[[anchor name=\"i\" Intro" },
        { Globals::StripAllAnchors, "a [[anchor name=\"i\"]]Intro and more", "a Intro and more" },
        // A second opening tag before the end mark: the first stays, the second goes.
        { Globals::StripAllAnchors, "[[anchor name=x [[anchor name=\"y\"]]b[[/anchor]]", "[[anchor name=x b" },
        // A closing tag after another opening tag belongs to that one.
        { Globals::StripAllAnchors, "[[anchor name=\"a\"]]x[[anchor name=\"b\"]]y[[/anchor]]", "xy" },
        { Globals::StripAllZOVLinks, "see <a href=\"[12]\">the page</a>.", "see the page." },
        { Globals::StripAllZOVLinks, "see <a href=\"http://x\">web</a>.", "see <a href=\"http://x\">web</a>." },
        { Globals::StripAllImageTags, "a[[IMAGELINK]]5 img.png[[/IMAGELINK]]b", "ab" },
        { Globals::StripAllImageTags, "[[IMAGELINK]]1[[/IMAGELINK]][[IMAGELINK]]2[[/IMAGELINK]]", "" },
        { Globals::StripAllImageTags, "a[[IMAGELINK]]no end", "a[[IMAGELINK]]no end" },
        { Globals::StripAllImageTags, "[[IMAGELINK]]x[[IMAGELINK]]y[[/IMAGELINK]]z", "[[IMAGELINK]]xz" },
        { Globals::StripAllImageTags, "", "" },
    };
    // A failure message shows the input but not which row's function ran, so distinct texts make a
    // failing row easy to find.
    for (const StripCase& c : cases)
        EXPECT_EQ(c.function(Q(c.text)), Q(c.expected)) << c.text;
}

} // namespace
