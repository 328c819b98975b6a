#include "StylesToHTMLSupport.h"
#include "TestText.h"

#include <gtest/gtest.h>

namespace {

using namespace S2H;

// The marker passes look for their tags ignoring case as Qt folds it: any letter case, and the
// long s and the Kelvin sign stand for "s" and "k". Tags come after text outside ASCII, surrogate
// pairs and stray brackets, which the search for a tag's first character passes over.
TEST(StylesToHTMLFastPath, MarkerTagsAreFoundInAnyLetterCase)
{
    Harness h;
    auto note = std::make_shared<UserDefCSS>(Q("note"));
    note->AddAttributeValue(Q("color"), Q("green"));
    h.css.SetValue(Q("note"), note);
    auto bold = std::make_shared<StyleDef>();
    bold->StyleName = Q("Note");
    bold->Bold = true;
    h.quickStyles.SetValue(Q("Note"), bold);

    const struct {
        const char* input;
        const char* anchors;
    } anchorCases[] = {
        { "[[ANCHOR NAME=\"a\"]]x[[/ANCHOR]]", "<a name=\"a\" id=\"a\">x</a>" },
        { "\xc3\xa9\xf0\x9f\x98\x80[ [[[Anchor Name=\"a\"]]x[[/anchor]]]",
            "\xc3\xa9\xf0\x9f\x98\x80[ [<a name=\"a\" id=\"a\">x</a>]" },
        { "[[anchor name =\"a\"]]x[[/anchor]]", "[[anchor name =\"a\"]]x[[/anchor]]" },
        { "[[anchor name=\"a\"]]x[[\xef\xbc\x8f"
          "anchor]] [[/anchor]]",
            "<a name=\"a\" id=\"a\">x[[\xef\xbc\x8f"
            "anchor]] </a>" },
    };
    for (const auto& c : anchorCases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(StylesToHTML::ZOVConvertAnchors(Q(c.input)), Q(c.anchors));
    }

    EXPECT_EQ(StylesToHTML::ZOVConvertQuickStyles(Q("[[\xc5\xbftyle=\"Note\"]]hi[[/STYLE]]"), &h.book, h.ctx),
        Q("\\<span class=\"Note\">hi</span>"));
    EXPECT_EQ(StylesToHTML::ZOVConvertQuickStyles(Q("[[stile=\"Note\"]]hi[[/style]]"), &h.book, h.ctx),
        Q("[[stile=\"Note\"]]hi[[/style]]"));
    EXPECT_EQ(StylesToHTML::ZOVConvertCSSStyles(
                  Q("[[CS\xc5\xbfQuic\xe2\x84\xaaStyle NAME=\"note\" TYPE=\"div\"]]Read[[/cssquickstyle]]"), h.ctx),
        Q("<div class=\"note\">Read</div>"));
}

} // namespace
