#include "html/BookStyleSheet.h"

#include "StylesToHTMLSupport.h"
#include "platform/Preferences.h"

#include <gtest/gtest.h>

namespace {

using namespace S2H;

QString Q(const char* text) { return QString::fromUtf8(text); }

// The base read once per page must give every run the declarations that reading the book
// (or, without one, the preferences) for that run gave.
TEST(StyleBaseFastPath, DeclarationsMatchTheBaseReadPerRun)
{
    Preferences::SetStringValue(QStringLiteral("HTMLBaseFont"), QStringLiteral("Lucida Grande"));
    Preferences::SetIntegerValue(QStringLiteral("HTMLBaseSize"), 11);
    const char* const bookFonts[] = {"Helvetica", "Lucida Grande", "\"Lucida Grande\", Arial", "", "  Times  "};
    const struct {
        const char* font;
        qint32 size;
        bool useBaseFont;
        bool useBaseSize;
    } styles[] = {
        {"Helvetica", 12, false, false},
        {"HELVETICA", 14, false, false},
        {"Lucida Grande", 11, false, false},
        {" Lucida Grande ", 0, false, true},
        {"\"Lucida Grande\", Arial", 12, false, false},
        {"lucida grande, arial", 12, false, false},
        {"Courier", 12, true, false},
        {"", 9, false, false},
        {"   ", 12, false, false},
        {"\xc3\x89" "crit &quot;Sans&quot;", 12, false, false},
    };
    for (const char* bookFont : bookFonts) {
        BookSettings book;
        book.Font(Q(bookFont));
        book.Size(12);
        for (const BookSettings* which : {static_cast<const BookSettings*>(&book), static_cast<const BookSettings*>(nullptr)}) {
            const BookStyleSheet::StyleBase base = BookStyleSheet::StyleBaseFor(which);
            for (const auto& s : styles) {
                StyleDef style(Q(s.font), s.size);
                style.UseBaseFont = s.useBaseFont;
                style.UseBaseSize = s.useBaseSize;
                style.Bold = s.size == 14;
                SCOPED_TRACE(std::string(bookFont) + " / " + s.font + (which ? " (book)" : " (preferences)"));
                EXPECT_EQ(BookStyleSheet::StyleDefToText(style, base), BookStyleSheet::StyleDefToText(style, which));

                // The class found or registered is the same, and so is what the registry holds.
                HTMLUtils::RunState perRun;
                HTMLUtils::RunState perPage;
                perRun.BeginBuild(false);
                perPage.BeginBuild(false);
                style.StyleName = s.useBaseFont ? QString() : Q("Quick Style");
                EXPECT_EQ(BookStyleSheet::StyleDefToStylesDict(perPage, style, base),
                    BookStyleSheet::StyleDefToStylesDict(perRun, style, which));
                EXPECT_EQ(BookStyleSheet::GetStylesFileStr(perPage, false, nullptr),
                    BookStyleSheet::GetStylesFileStr(perRun, false, nullptr));
            }
        }
    }
}

// A class name written into a raw-HTML section may itself hold "=" and a blank before the
// closing quote: the section is still closed up after it is written.
TEST(StyleBaseFastPath, WrittenClassNamesAreClosedUpInSections)
{
    Harness h;
    auto style = std::make_shared<StyleDef>();
    style->StyleName = Q("q=\t");
    style->Bold = true;
    h.quickStyles.SetValue(Q("x"), style);
    const QString body = h.Body(Q("<ZOVHTML><p class = \"x\">hi</p></ZOVHTML>"));
    EXPECT_TRUE(body.contains(Q("<p class=\"q=\">hi</p>"))) << body.toStdString();

    // Without a class to rewrite the section reads as before.
    Harness plain;
    const QString raw = plain.Body(Q("<ZOVHTML><p CLASS  =  \"y\" id= \"z\">hi</p></ZOVHTML>"));
    EXPECT_TRUE(raw.contains(Q("<p class=\"y\" id=\"z\">hi</p>"))) << raw.toStdString();
}

} // namespace
