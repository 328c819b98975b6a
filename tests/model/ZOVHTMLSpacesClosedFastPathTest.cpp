#include "TestText.h"
#include "model/PageMarkup.h"

#include "foundation/Utilities.h"

#include <gtest/gtest.h>

#include <random>

#include "QtPrinting.h"

namespace {

// The two white-space passes the page converter runs before it reads the sections.
QString CloseSpaces(const QString& text)
{
    const QString once = Utilities::RemoveSpaces(S("class"), S("="), text);
    return Utilities::RemoveSpaces(S("="), S("\""), once);
}

// Reading the sections of a text the passes have been over must not need them again: the
// passes change nothing the second time, whatever the case, blanks or characters around. (The
// converter reads sections only from a text that has one.)
void ExpectSameAsFullRead(const QString& text)
{
    const QStringList marks = { S("\\par") };
    EXPECT_EQ(PageMarkup::ReadZOVHTMLSectionsSpacesClosed(CloseSpaces(text), marks, S("../images/")),
        PageMarkup::ReadZOVHTMLSections(text, marks, S("../images/")))
        << text.toStdString();
    EXPECT_EQ(CloseSpaces(CloseSpaces(text)), CloseSpaces(text)) << text.toStdString();
}

TEST(ZOVHTMLSpacesClosedFastPath, ClosedTextReadsAsTheFullRead)
{
    const char* const cases[] = {
        "",
        "<ZOVHTML><p class=\"x\">a</p></ZOVHTML>",
        "<zovhtml><p CLASS = \"x\" id =\t\"y\">a\\par b</p></ZOVHTML> after",
        "<ZOVHTML><p class\t\n=\n\"x\">a</p>",
        "<ZOVHTML>class class = class  =  \"v\"</ZOVHTML>",
        "<ZOVHTML>==  \"x\" = = \"y\" =\"\"</ZOVHTML>",
        "<ZOVHTML>cla\xc5\xbf\xc5\xbf = \"long s\" CLA\xc5\xbfS=\"x\"</ZOVHTML>",
        "<ZOVHTML>class\xe3\x80\x80=\xe3\x80\x80\"ideographic blanks\"</ZOVHTML>",
        "<ZOVHTML>\xc3\xa9 class =\"\xf0\x9f\x98\x80\" [IMAGEFOLDER]/a.png</ZOVHTML><ZOVHTML>class =</ZOVHTML>",
        "<ZOVHTML>class =\"unclosed",
        "<ZOVHTML>trailing class ",
        "<ZOVHTML>trailing = ",
    };
    for (const char* c : cases)
        ExpectSameAsFullRead(S(c));
}

TEST(ZOVHTMLSpacesClosedFastPath, RandomTextsReadAlike)
{
    // Pieces that make and break the two patterns next to one another.
    const QStringList pieces = { S("class"), S("CLASS"), S("cla\xc5\xbfs"), S("clas"), S("s"), S("="), S("\""), S(" "),
        S("\t"), S("\n"), S("\xe3\x80\x80"), S("x"), S("<ZOVHTML>"), S("</ZOVHTML>"), S("\\par"), S("[IMAGEFOLDER]/") };
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        QString text = S("<ZOVHTML>");
        const int count = int(random() % 14);
        for (int i = 0; i < count; ++i)
            text += pieces[int(random() % unsigned(pieces.size()))];
        ExpectSameAsFullRead(text);
        if (HasFailure())
            break;
    }
}

} // namespace
