/*
 * Feeds small RTF pages to StripRTF and compares the plain text that comes back. Page wraps each
 * table body in one shared header and a closing brace, so a row holds only what differs. By
 * default the kept text starts at the first alignment word; with BodyStart::AfterHeader it starts
 * right after the header, provided there is a colour table.
 */
#include "rtf/ZOVFindXMLParser.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// The outer group stays open here, and Page closes it. The colour table must stay: the AfterHeader
// cases depend on it to find where the body starts.
const QString kHeader
    = QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;}");

// The body is read up to its terminating zero, so a case can't hold a zero character.
QString Page(const char16_t* body) { return kHeader + QString::fromUtf16(body) + u'}'; }

struct ExtractCase {
    const char* what;
    const char16_t* body;
    const char16_t* expected;
};

TEST(ZOVFindXMLParser, TokenTable)
{
    const ExtractCase cases[] = {
        { "style words go, the text joins without extra blanks",
            u"\\uc0 \\ql\\f0\\cf0\\fs24 Hello \\b World\\b0 !\\par Next", u"Hello World!\rNext" },
        { "text before the first alignment word is never kept", u"lost \\b gone\\b0 \\qc kept", u"kept" },
        { "no alignment word: nothing", u"\\f0\\fs24 Hello", u"" },
        { "an empty line is two paragraph ends", u"\\ql\\f0\\fs24 one\\par\\par two", u"one\r\rtwo" },
        { "alignment changes mid-page", u"\\ql\\f0\\fs24 left\\par \\qr right", u"left\rright" },
        { "italic and underline words", u"\\ql\\f0\\fs24 a\\i b\\i0 c\\ul d\\ul0 e", u"abcde" },
        { "several words then one blank", u"\\ql\\f0\\fs24 x\\b\\i\\ul y\\ul0\\i0\\b0 z", u"xyz" },
        { "a word styled in the middle stays one word", u"\\ql\\f0\\fs24 Hel\\b lo\\b0 ", u"Hello" },
        { "escaped backslash and braces are text", u"\\ql\\f0\\fs24 a\\\\b \\{c\\}", u"a\\b {c}" },
        { "unicode escapes become their characters", u"\\ql\\f0\\fs24 caf\\u233 \\par na\\u239 ve",
            u"caf\u00e9\rna\u00efve" },
        { "a character outside the basic plane is two units", u"\\ql\\f0\\fs24 hi \\u128512 !", u"hi \U0001F600!" },
        { "signed halves make the pair", u"\\ql\\f0\\fs24 \\u-10179 \\u-8704 !", u"\U0001F600!" },
        { "markup tags stay", u"\\ql\\f0\\fs24 [[style name=\"H\"]]Title[[/style]]",
            u"[[style name=\"H\"]]Title[[/style]]" },
        { "unknown control words stay as words", u"\\ql\\f0\\fs24 a\\tab b", u"atab b" },
        { "colour and size changes", u"\\ql\\f0\\cf0\\fs24 a\\cf1 b\\fs36 c\\f1 d", u"abcd" },
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the row's description names the
    // one that failed.
    for (const ExtractCase& c : cases)
        EXPECT_EQ(ZOVFindXMLParser::StripRTF(Page(c.body)), QString::fromUtf16(c.expected)) << c.what;
}

// The translation file reads the whole text after the header: pages written elsewhere may name
// no alignment, and their text must not be lost.
TEST(ZOVFindXMLParser, WholeBodyKeepsTextBeforeTheFirstAlignment)
{
    // In the second row two blanks follow \b0: the first ends the control word, the second is text
    // and separates "bold" from "kept".
    const ExtractCase cases[] = {
        { "no alignment word at all", u"\\uc0 \\f0\\cf0\\fs24 Hello \\b World\\b0 !", u"Hello World!" },
        { "text before the first alignment word", u"before \\b bold\\b0  \\qc kept", u"before bold kept" },
        { "the editor's own form is read alike", u"\\uc0 \\ql\\f0\\cf0\\fs24 one\\par two", u"one\rtwo" },
        { "a body of plain text only", u"plain", u"plain" },
    };
    for (const ExtractCase& c : cases) {
        EXPECT_EQ(ZOVFindXMLParser::StripRTF(Page(c.body), ZOVFindXMLParser::BodyStart::AfterHeader),
            QString::fromUtf16(c.expected))
            << c.what;
    }
    // Without a colour table the header cannot be told apart: the page starts at its alignment.
    EXPECT_EQ(
        ZOVFindXMLParser::StripRTF(QStringLiteral("{\\rtf1 lost \\ql x}"), ZOVFindXMLParser::BodyStart::AfterHeader),
        QStringLiteral("x"));
}

TEST(ZOVFindXMLParser, OnlyTheLastBraceGoes)
{
    // The last brace goes as the end of the page; the one before it stays as text though it is not
    // escaped.
    EXPECT_EQ(ZOVFindXMLParser::StripRTF(kHeader + u"\\ql\\f0\\fs24 a}}"), QStringLiteral("a}"));
    // QString compares null and empty as equal, so either result passes.
    EXPECT_EQ(ZOVFindXMLParser::StripRTF(QString()), QString());
    // Without a colour table the whole text is the body.
    EXPECT_EQ(ZOVFindXMLParser::StripRTF(QStringLiteral("{\\rtf1 \\ql x}")), QStringLiteral("x"));
}

} // namespace
