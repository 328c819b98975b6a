/*
 * Checks the steps that let pages with their own font and colour numbers share one set of tables.
 * A page's colours are read from its header, then merged into a shared table while the references
 * in the body are renumbered to match; fonts go the same way from a table built by hand. The
 * remaining tests cover cutting the body out of a page, writing the tables back as RTF, and the
 * rewriting of single references. Expected values are exact strings, so blanks after control words
 * matter.
 */
#include "rtf/RTFTables.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

using namespace RTFTables;

constexpr quint32 kBlack = 0x000000;
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kRed = 0xFF0000;
constexpr quint32 kBlue = 0x0000FF;

TEST(RTFTablesColors, ExtractColors)
{
    // A colour's number is its place in the table, counted from 0, and the link word is the
    // reference to pure blue without its backslash. A table without that blue gives an empty link
    // word.
    const PageColors page = ExtractColors(QStringLiteral("{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"));
    ASSERT_EQ(page.numbers.Count(), 2);
    EXPECT_EQ(page.numbers.Value(kBlack), 0);
    EXPECT_EQ(page.numbers.Value(kBlue), 1);
    EXPECT_EQ(page.linkColorStr, QStringLiteral("cf1"));

    const PageColors autoFirst = ExtractColors(QStringLiteral("{\\colortbl;\\red255\\green0\\blue0;}"));
    EXPECT_EQ(autoFirst.numbers.Value(kRed), 0);
    EXPECT_TRUE(autoFirst.linkColorStr.isEmpty());

    // Components that are not given count as 0, so "\red255" alone is FF0000. The entry with an
    // unknown word still takes a place, as black, which keeps later entries from shifting.
    const PageColors partial = ExtractColors(QStringLiteral("{\\colortbl\\red255;\\foo;}"));
    ASSERT_EQ(partial.entries.size(), 2);
    EXPECT_EQ(partial.entries[0], kRed);
    EXPECT_EQ(partial.entries[1], kBlack);

    EXPECT_TRUE(ExtractColors(QStringLiteral("{\\rtf1 none}")).numbers.IsEmpty());
}

TEST(RTFTablesColors, RepeatedColourKeepsItsFirstNumber)
{
    // Black is listed at 0 and again at 2. The map of distinct colours therefore has three entries
    // with blue at 2, while the list of entries has four with blue at 3.
    const PageColors page = ExtractColors(QStringLiteral(
        "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"));
    EXPECT_EQ(page.numbers.Count(), 3);
    EXPECT_EQ(page.numbers.Value(kBlue), 2);
    // The body still names blue by its place in the table.
    EXPECT_EQ(page.entries.size(), 4);
    EXPECT_EQ(page.linkColorStr, QStringLiteral("cf3"));

    // Renumbered for a fresh shared table, the repeat points at the first listing and blue at
    // the shared table's place for it.
    RTFColorTable shared;
    // The link word is passed in and changed by the call, hence a copy that leaves the page's own
    // word as it was.
    QString link = page.linkColorStr;
    // This runs as a writing pass with no gathering before it: colours the shared table lacks are
    // added here as well.
    const QString body = FixRTFColors(QStringLiteral("\\cf0 a\\cf1 b\\cf2 c\\cf3 d"), page, false, shared, link);
    EXPECT_EQ(body, QStringLiteral("\\cf0 a\\cf1 b\\cf0 c\\cf2 d"));
    EXPECT_EQ(link, QStringLiteral("cf2"));
    EXPECT_EQ(ColorTableRTF(shared),
        QStringLiteral("{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"));
}

// The shared table starts with black 0 and white 1; the page lists white 0, red 1 and blue 2.
// Merging must therefore map the page's 0, 1 and 2 to 1, 2 and 3.
class RTFTablesShared : public ::testing::Test {
protected:
    void SetUp() override
    {
        shared.SetValue(kBlack, 0);
        shared.SetValue(kWhite, 1);
        page = ExtractColors(
            QStringLiteral("{\\colortbl\\red255\\green255\\blue255;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"));
        link = page.linkColorStr;
    }
    RTFColorTable shared;
    PageColors page;
    QString link;
    // "\cf12" begins like "\cf1", and the last reference ends the text with no blank after it.
    const QString body = QStringLiteral("\\ql\\cf0 w\\cf1 r\\cf2 b\\cf12 x\\cf2");
};

// With the gathering flag set, red and blue join the shared table, but the body and the link word
// come back unchanged.
TEST_F(RTFTablesShared, GatheringGrowsTheTableOnly)
{
    EXPECT_EQ(FixRTFColors(body, page, true, shared, link), body);
    EXPECT_EQ(shared.Value(kRed), 2);
    EXPECT_EQ(shared.Value(kBlue), 3);
    EXPECT_EQ(link, QStringLiteral("cf2"));
}

TEST_F(RTFTablesShared, WritingRenumbersEachReferenceOnce)
{
    FixRTFColors(body, page, true, shared, link);
    // The word is set back to the page's own number, because the call below translates it from
    // page to shared numbering.
    link = page.linkColorStr;
    // "\cf12" names no colour of the page: it is removed instead of left dangling.
    EXPECT_EQ(FixRTFColors(body, page, false, shared, link), QStringLiteral("\\ql\\cf1 w\\cf2 r\\cf3 bx\\cf3"));
    EXPECT_EQ(link, QStringLiteral("cf3"));
    EXPECT_EQ(shared.Count(), 4);
}

// Times is new and becomes f1, while "helvetica" matches the shared Helvetica without regard to
// case and becomes f0. "\fs24" is a different word and stays. "\f7" names no font of the page, so
// it goes together with its blank, leaving "cd".
TEST(RTFTablesFonts, MergeAndRenumber)
{
    RTFFontTable shared;
    shared.SetValue(QStringLiteral("f0"), QStringLiteral("Helvetica"));
    RTFFontTable page;
    page.SetValue(QStringLiteral("f0"), QStringLiteral("Times"));
    page.SetValue(QStringLiteral("f1"), QStringLiteral("helvetica"));
    EXPECT_EQ(FixRTFFonts(QStringLiteral("\\f0 a\\f1 b\\fs24 c\\f7 d"), page, shared),
        QStringLiteral("\\f1 a\\f0 b\\fs24 cd"));
    ASSERT_EQ(shared.Count(), 2);
    EXPECT_EQ(shared.Value(QStringLiteral("f1")), QStringLiteral("Times"));
    EXPECT_EQ(RTFFont(shared, QStringLiteral("TIMES")), QStringLiteral("f1"));
    EXPECT_EQ(RTFFont(shared, QStringLiteral("Courier")), QString());
}

TEST(RTFTablesFonts, TakenKeyMovesToNextFree)
{
    RTFFontTable shared;
    shared.SetValue(QStringLiteral("f0"), QStringLiteral("A"));
    shared.SetValue(QStringLiteral("f1"), QStringLiteral("B"));
    shared.SetValue(QStringLiteral("f3"), QStringLiteral("C"));
    RTFFontTable page;
    page.SetValue(QStringLiteral("f0"), QStringLiteral("D"));
    page.SetValue(QStringLiteral("f1"), QStringLiteral("E"));
    // D cannot keep f0 and E cannot keep f1. D takes the gap at f2; f3 belongs to C, so E moves on
    // to f4. The keys are then listed in the order they were added, not by number.
    EXPECT_EQ(FixRTFFonts(QStringLiteral("\\f0 d\\f1 e"), page, shared), QStringLiteral("\\f2 d\\f4 e"));
    EXPECT_EQ(shared.Keys(),
        (QList<QString> { QStringLiteral("f0"), QStringLiteral("f1"), QStringLiteral("f3"), QStringLiteral("f2"),
            QStringLiteral("f4") }));
}

TEST(RTFTablesFonts, TableGroupsAreNotReferences)
{
    RTFFontTable shared;
    shared.SetValue(QStringLiteral("f0"), QStringLiteral("Helvetica"));
    RTFFontTable page;
    page.SetValue(QStringLiteral("f0"), QStringLiteral("Times"));
    // Of the three "f0" here just the middle one is a reference: the first defines the font inside
    // its table, and the last is plain text after an escaped backslash.
    const QString rtf = QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil Times;}}\\ql\\f0 a \\\\f0 text}");
    EXPECT_EQ(
        FixRTFFonts(rtf, page, shared), QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil Times;}}\\ql\\f1 a \\\\f0 text}"));
}

TEST(RTFTablesBody, CutsTheBody)
{
    struct Case {
        const char* rtf;
        const char* body;
    };
    // Escapes decide where the body ends. In "a\}}" the first brace is text and the second closes
    // the page, but in "a\\}" the backslash is the escaped character and the brace closes the
    // page. Surplus closing braces are dropped even in mid-text: "a}b}}}" gives "ab".
    const Case cases[] = {
        { "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;}\\uc0 \\ql "
          "Hello\\par}",
            "\\ql Hello\\par" },
        { "{\\rtf1{\\colortbl;}\\uc0 \\qc x}}", "\\qc x" },
        { "{\\rtf1{\\colortbl;}\\uc0 junk \\qr x}", "\\qr x" },
        // Without an alignment word the body starts after the header.
        { "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil A;}}{\\colortbl\\red0\\green0\\blue0;}\\uc0 Plain\\par}", "Plain\\par" },
        { "{\\rtf1\\ansi Just text}", "Just text" },
        // An escaped closing brace is text; a group the page leaves open is closed.
        { "{\\rtf1{\\colortbl;}\\ql a\\}}", "\\ql a\\}" },
        { "{\\rtf1{\\colortbl;}\\ql {\\i open}", "\\ql {\\i open}" },
        { "{\\rtf1{\\colortbl;}\\ql a}b}}}", "\\ql ab" },
        { "{\\rtf1{\\colortbl;}\\ql a\\\\}", "\\ql a\\\\" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RTFBody(QString::fromLatin1(c.rtf)), QString::fromLatin1(c.body)) << c.rtf;
}

TEST(RTFTablesWriters, FontAndColourTables)
{
    RTFFontTable fonts;
    fonts.SetValue(QStringLiteral("f0"), QStringLiteral("Helvetica"));
    fonts.SetValue(QStringLiteral("f2"), QString::fromUtf16(u"Bodoni {Ä}"));
    // A key that is not "f" with a number cannot be named by a reference in a body, and the table
    // is written without it.
    fonts.SetValue(QStringLiteral("*"), QStringLiteral("Unreferenced"));
    EXPECT_EQ(
        FontTableRTF(fonts), QStringLiteral("{\\fonttbl{\\f0\\fnil Helvetica;}{\\f2\\fnil Bodoni \\{\\u196 \\};}}"));
    EXPECT_EQ(FontTableRTF(RTFFontTable()), QStringLiteral("{\\fonttbl}"));

    RTFColorTable colors;
    colors.SetValue(kBlack, 0);
    colors.SetValue(kBlue, 2); // a gap is filled so that positions stay numbers
    EXPECT_EQ(ColorTableRTF(colors),
        QStringLiteral("{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"));
    EXPECT_EQ(ColorTableRTF(RTFColorTable()), QStringLiteral("{\\colortbl}"));
}

TEST(RTFTablesRewrite, WholeWordsOnly)
{
    // The callback gets the digits alone. An empty string removes the reference, while no value
    // keeps it as it stands.
    const auto drop1 = [](const QString& digits) -> std::optional<QString> {
        if (digits == QStringLiteral("1"))
            return QString();
        return std::nullopt;
    };
    // Removal takes the one blank that ends the word, so "\cf1 a" becomes "a". "\cf12", "\cfx",
    // "\cf-1" and the text after an escaped backslash never match "1".
    EXPECT_EQ(RewriteReferences(QStringLiteral("\\cf1 a\\cf12 b\\cf1\\b c\\cfx d\\cf-1 e\\\\cf1 f\\cf1"),
                  QStringLiteral("cf"), drop1),
        QStringLiteral("a\\cf12 b\\b c\\cfx d\\cf-1 e\\\\cf1 f"));
}

} // namespace
