// The automatic tagger over page RTF in the editor writer's form: golden pages, and for every
// page the check that tagging loses nothing.

#include "translation/TranslationTagParser.h"
#include "TestText.h"

#include "TestSupport.h"
#include "model/PageMarkup.h"
#include "model/StyleDef.h"
#include "rtf/ZOVFindXMLParser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Tests here build small page bodies from RTF control words, run the parser over them, and compare
// either the exact tagged RTF or the highest unit number given out. Tag wraps a body in this
// shared header and closes the outer group, which the header leaves open. Inputs supplies the
// placeholder rules, and PlainText strips both RTF and tags so that a page and its tagged form can
// be compared by their text. Bodies refer to the header's tables by position: \f0 is Helvetica and
// \f1 Courier, while \cf0 is black, \cf1 blue and \cf2 red.
const QString kHeader = Q("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}{\\f1\\fnil Courier;}}"
                          "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red204\\green0\\blue0;}\\uc0 ");

// The library the golden pages are tagged with: Strong is styled, Product is excluded.
TranslationTagInputs Inputs()
{
    TranslationTagInputs inputs;
    // The name is lower case while the pages write Product, so the Product case below also depends
    // on the match ignoring case.
    inputs.placeholderExclusions = { Q("product") };
    // Names without a style give nullptr. Strong differs from the 12 point Helvetica base by
    // weight alone, and Company has exactly the base looks, which is why one splits a sentence
    // into units and the other does not.
    inputs.placeholderStyle = [](const QString& name) -> std::shared_ptr<const StyleDef> {
        if (name == Q("Strong")) {
            auto style = std::make_shared<StyleDef>(Q("Helvetica"), 12);
            style->Bold = true;
            return style;
        }
        if (name == Q("Company"))
            return std::make_shared<StyleDef>(Q("Helvetica"), 12);
        return nullptr;
    };
    return inputs;
}

// Runs the parser with base looks of Helvetica 12, which is \f0\fs24 in the pages because \fs
// counts half points. The number is read before TaggedData is called, so numbering must be
// complete once the constructor returns.
QString Tag(const QString& body, qint32* last = nullptr)
{
    TranslationTagParser parser(kHeader + body + u'}', Q("Helvetica"), 12, Inputs());
    if (last != nullptr)
        *last = parser.lastTranslationID;
    return parser.TaggedData();
}

// What the page shows: the text of the RTF, without its translation tags.
QString PlainText(const QString& rtf) { return PageMarkup::RemoveTranslationTags(ZOVFindXMLParser::StripRTF(rtf)); }

// tests/data/translation/tagger/<name>.rtf is a page; <name>.tagged.rtf its expected tagging.
// QUILLORY_UPDATE_GOLDEN=1 rewrites the expected files for review.
TEST(TranslationTagParser, GoldenPagesLoseNothing)
{
    const QDir dir(TestSupport::DataPath(Q("translation/tagger")));
    QStringList fixtures = dir.entryList({ Q("*.rtf") }, QDir::Files, QDir::Name);
    // The *.rtf filter also finds the expected files. Allowing no dot before the suffix keeps
    // page.rtf and drops page.tagged.rtf.
    fixtures = fixtures.filter(QRegularExpression(Q("^[^.]+\\.rtf$")));
    // Without a minimum, a wrong or empty data folder would skip the loop and let the test pass.
    ASSERT_GE(fixtures.size(), 4);
    const bool update = qEnvironmentVariableIntValue("QUILLORY_UPDATE_GOLDEN") == 1;
    for (const QString& fixture : fixtures) {
        const QString page = QString::fromUtf8(TestSupport::ReadFile(dir.filePath(fixture)));
        TranslationTagParser parser(page, Q("Helvetica"), 12, Inputs());
        const QString tagged = parser.TaggedData();
        // The font and colour tables must come through unchanged, since the \f and \cf numbers in
        // the body index into them.
        EXPECT_TRUE(tagged.startsWith(page.left(page.indexOf(Q("\\uc0"))))) << fixture.toStdString();
        EXPECT_EQ(PlainText(tagged), PlainText(page)) << fixture.toStdString();
        EXPECT_GT(parser.lastTranslationID, 0) << fixture.toStdString();
        const QString expectedFile = dir.filePath(QFileInfo(fixture).completeBaseName() + Q(".tagged.rtf"));
        if (update) {
            // Written before the comparison below, which therefore holds trivially in update mode;
            // the checks above still test the new output.
            ASSERT_TRUE(TestSupport::WriteFile(expectedFile, tagged.toUtf8()));
        }
        EXPECT_EQ(tagged, QString::fromUtf8(TestSupport::ReadFile(expectedFile))) << fixture.toStdString();

        // Tagging is the same every time.
        TranslationTagParser again(page, Q("Helvetica"), 12, Inputs());
        // A second parser must start again from the same number, so no count may carry over
        // between instances.
        EXPECT_EQ(again.TaggedData(), tagged);
        EXPECT_EQ(again.lastTranslationID, parser.lastTranslationID);
    }
}

TEST(TranslationTagParser, WritesTheUnitOfABoldRun)
{
    qint32 last = 0;
    // Both marks are written in the base looks, and the run's full state is restated after the
    // opening mark. The bold of the run therefore covers Hello but not [[str-1]] or [[/str-1]].
    EXPECT_EQ(Tag(Q("\\ql\\b\\f0\\cf0\\fs24 Hello"), &last),
        kHeader
            + Q("\\ql\\b\\f0\\cf0\\fs24 \\b0\\i0\\ul0\\fs24\\cf0\\f0 [[str-1]]\\b\\i0\\ul0\\fs24\\cf0\\f0 Hello"
                "\\b0\\i0\\ul0\\fs24\\cf0\\f0 [[/str-1]]}"));
    EXPECT_EQ(last, 1);
}

TEST(TranslationTagParser, LeavesBlankRunsAndEmptyPagesUntagged)
{
    // Starts at -1 so that the 0 expected below can only come from the parser.
    qint32 last = -1;
    const QString empty = Q("\\ql\\f0\\cf0\\fs24 ");
    EXPECT_EQ(Tag(empty, &last), kHeader + empty + u'}');
    EXPECT_EQ(last, 0);
    // The bold run holds a single space, as the first space after \b only ends the control word.
    // It is copied without a number, so a is unit 1 and b is unit 2.
    const QString tagged = Tag(Q("\\ql\\f0\\cf0\\fs24 a\\b  \\b0 b"), &last);
    EXPECT_EQ(last, 2);
    EXPECT_TRUE(tagged.contains(Q("[[/str-1]]\\b  \\b0 \\b0"))) << tagged.toStdString();
}

TEST(TranslationTagParser, KeepsCharactersAboveAsciiInTheirRun)
{
    qint32 last = 0;
    const QString tagged = Tag(Q("\\ql\\f0\\cf0\\fs24 Caf\\u233  society\\u8220\\u8221  x"), &last);
    EXPECT_EQ(last, 1);
    EXPECT_TRUE(tagged.contains(Q("Caf\\u233  society\\u8220\\u8221  x\\b0"))) << tagged.toStdString();
}

TEST(TranslationTagParser, TagsALinkAsOneUnit)
{
    qint32 last = 0;
    // Three formatting words in a row open the link and three close it, yet they make one unit
    // between the plain text before and after.
    const QString tagged = Tag(Q("\\ql\\f0\\cf0\\fs24 See \\b\\ul\\cf1 Link\\b0\\ul0\\cf0  for more."), &last);
    EXPECT_EQ(last, 3);
    EXPECT_TRUE(tagged.contains(Q("[[str-2]]\\b\\i0\\ul\\fs24\\cf1\\f0 \\cf1 \\b\\ul Link\\ul0\\b0\\cf0 ")))
        << tagged.toStdString();
    // The words that close the link carry no text and are not written again.
    EXPECT_TRUE(tagged.contains(Q("[[/str-2]]\\cf0 \\b0"))) << tagged.toStdString();
}

TEST(TranslationTagParser, NumbersPlaceholderUnitsByKind)
{
    // Company and Unknown stay inside the sentence's unit. Product is left out, which leaves a
    // unit on each side of it; Strong becomes a unit itself, giving three.
    const struct {
        const char* name;
        qint32 units;
    } cases[] = { { "Company", 1 }, { "Product", 2 }, { "Strong", 3 }, { "Unknown", 1 } };
    for (const auto& c : cases) {
        qint32 last = 0;
        const QString body = Q("\\ql\\f0\\cf0\\fs24 Click [[placeholder]]") + Q(c.name) + Q("[[/placeholder]] now");
        const QString tagged = Tag(body, &last);
        EXPECT_EQ(last, c.units) << c.name;
        EXPECT_EQ(PlainText(tagged), PlainText(kHeader + body + u'}')) << c.name;
    }
}

// A picture inside a styled run stays untagged where it stands, and the text on either side of
// it is a unit in the run's looks.
TEST(TranslationTagParser, APictureInsideARunKeepsTheTextAfterItInTheRun)
{
    const QString picture = Q("[[IMAGELINK]]src=pic.png; id=\"5\"[[/IMAGELINK]]");
    // Opening mark and full state of the styled run, with the unit number to be filled in. Finding
    // it again after a picture shows that the bold, red Courier looks were carried across.
    const QString bold = Q("[[str-%1]]\\b\\i0\\ul0\\fs24\\cf2\\f1 ");
    const struct {
        const char* name;
        QString text;
        qint32 units;
        // Fragments that must occur somewhere in the output. In the last case the picture has no
        // end mark, so everything from its start to the closing brace of the page stays untagged
        // and only the a before it is a unit.
        QStringList pieces;
    } cases[] = {
        { "between words", Q("See ") + picture + Q(" here."), 2,
            { bold.arg(1) + Q("See "), Q("[[/str-1]]") + picture, bold.arg(2) + Q(" here.") } },
        { "first in the run", picture + Q("after"), 1, { Q("\\fs24 ") + picture, bold.arg(1) + Q("after") } },
        { "two pictures", Q("a") + picture + Q("b") + picture + Q("c"), 3,
            { bold.arg(1) + Q("a"), bold.arg(2) + Q("b"), bold.arg(3) + Q("c") } },
        { "a picture without its end", Q("a") + Q("[[IMAGELINK]]src=x b"), 1,
            { bold.arg(1) + Q("a"), Q("[[/str-1]][[IMAGELINK]]src=x b}") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString body = Q("\\ql\\b\\f1\\cf2\\fs24 ") + c.text;
        qint32 last = 0;
        const QString tagged = Tag(body, &last);
        EXPECT_EQ(last, c.units);
        for (const QString& piece : c.pieces)
            EXPECT_TRUE(tagged.contains(piece)) << piece.toStdString() << "\n" << tagged.toStdString();
        EXPECT_EQ(PlainText(tagged), PlainText(kHeader + body + u'}'));
        // No unit holds a picture.
        EXPECT_FALSE(tagged.contains(QRegularExpression(Q("\\[\\[str-\\d+\\]\\](?:(?!\\[\\[/str).)*IMAGELINK"))));
    }
}

TEST(TranslationTagParser, TakesForeignRTFAsItIs)
{
    // An empty string, a page without tables and one cut off inside its colour table come back
    // unchanged, with no unit numbered.
    for (const QString& rtf : { QString(), Q("{\\rtf1 no tables}"), Q("{\\rtf1{\\colortbl\\red0\\green0\\blue0;") }) {
        TranslationTagParser parser(rtf, Q("Helvetica"), 12);
        EXPECT_EQ(parser.TaggedData(), rtf);
        EXPECT_EQ(parser.lastTranslationID, 0);
    }
}

TEST(TranslationTagParser, KeepsTheStateOfUnknownFontsAndColours)
{
    qint32 last = 0;
    // Colour 7 and font 9 are not in the tables: the colour stays, the font is none.
    const QString tagged = Tag(Q("\\ql\\f0\\cf2\\fs24 red \\cf7 still red \\f9 no font"), &last);
    // The unknown colour still ends the unit, even though the text on both sides of \cf7 has the
    // same looks.
    EXPECT_EQ(last, 3);
    EXPECT_TRUE(tagged.contains(Q("[[str-2]]\\b0\\i0\\ul0\\fs24\\cf2\\f0 still red"))) << tagged.toStdString();
    EXPECT_TRUE(tagged.contains(Q("[[str-3]]\\b0\\i0\\ul0\\fs24\\cf2\\f0 no font"))) << tagged.toStdString();
}

TEST(TranslationTagParser, HugePagesTagInOnePass)
{
    QString body = Q("\\ql\\f0\\cf0\\fs24 ");
    for (int i = 0; i < 20000; ++i)
        body += Q("Word \\b bold\\b0  \\{x\\}\\par ");
    qint32 last = 0;
    QElapsedTimer timer;
    timer.start();
    const QString tagged = Tag(body, &last);
    // Covers construction and TaggedData together. Work that rescanned the page for each unit
    // would grow with the square of the page length, which this size makes visible.
    EXPECT_LT(timer.elapsed(), 5000);
    // Word, bold, and each escaped brace starts a unit of its own.
    EXPECT_EQ(last, 80000);
    EXPECT_EQ(PlainText(tagged), PlainText(kHeader + body + u'}'));
}

} // namespace
