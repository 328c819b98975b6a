/*
 * Runs StyleText over tables of UTF-16 inputs: class names are reduced to characters a CSS class
 * can hold, and style text is escaped so that it cannot close its element.
 */
#include "html/StyleText.h"
#include "TestText.h"

#include <gtest/gtest.h>

namespace {

TEST(StyleText, ClassNamesHoldOnlyWhatACSSClassMay)
{
    // Each refused character becomes one underscore and runs are not merged: the quote and the
    // blank after "box" give two. Letters outside ASCII stay.
    const struct {
        const char16_t* name;
        const char16_t* expected;
    } cases[] = {
        { u"Style12", u"Style12" },
        { u"zov-caption", u"zov-caption" },
        { u"Big Red", u"Big_Red" },
        { u"box\" onclick=\"alert(1)", u"box__onclick__alert_1_" },
        { u"x\"><script>", u"x___script_" },
        { u"a.b#c:d/e\\f'g\t", u"a_b_c_d_e_f_g_" },
        { u"Überschrift", u"Überschrift" },
        { u"", u"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleText::ClassName(S(c.name)), S(c.expected)) << S(c.name).toStdString();
}

TEST(StyleText, StyleTextCannotEndItsElement)
{
    // Only "</" changes, to "<\/"; the page RTF form doubles that backslash, because RTF reads a
    // single one as the start of a control. A lone "<" stays.
    const struct {
        const char16_t* css;
        const char16_t* element;
        const char16_t* pageRTF;
    } cases[] = {
        { u".a { color: red; }", u".a { color: red; }", u".a { color: red; }" },
        { u"x</style><script>", u"x<\\/style><script>", u"x<\\\\/style><script>" },
        { u"</STYLE></", u"<\\/STYLE><\\/", u"<\\\\/STYLE><\\\\/" },
        { u"a < b / c", u"a < b / c", u"a < b / c" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StyleText::ForStyleElement(S(c.css)), S(c.element)) << S(c.css).toStdString();
        EXPECT_EQ(StyleText::ForStyleElementInPageRTF(S(c.css)), S(c.pageRTF)) << S(c.css).toStdString();
        // Written once more, the text stays as it is.
        EXPECT_EQ(StyleText::ForStyleElement(StyleText::ForStyleElement(S(c.css))), S(c.element));
    }
}

} // namespace
