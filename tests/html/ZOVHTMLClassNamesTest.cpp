#include "StylesToHTMLSupport.h"
#include "TestText.h"

#include <gtest/gtest.h>

namespace {

using namespace S2H;

// A quick style whose name holds "=" and a blank is written into a raw-HTML section as a class
// name without them, and the section is closed up after it is written.
TEST(ZOVHTMLClassNames, WrittenClassNamesAreClosedUpInSections)
{
    Harness h;
    auto style = std::make_shared<StyleDef>();
    style->StyleName = Q("q=\t");
    style->Bold = true;
    h.quickStyles.SetValue(Q("x"), style);
    const QString body = h.Body(Q("<ZOVHTML><p class = \"x\">hi</p></ZOVHTML>"));
    EXPECT_TRUE(body.contains(Q("<p class=\"q__\">hi</p>"))) << body.toStdString();

    // Without a class to rewrite the section reads as before.
    Harness plain;
    const QString raw = plain.Body(Q("<ZOVHTML><p CLASS  =  \"y\" id= \"z\">hi</p></ZOVHTML>"));
    EXPECT_TRUE(raw.contains(Q("<p class=\"y\" id=\"z\">hi</p>"))) << raw.toStdString();
}

} // namespace
