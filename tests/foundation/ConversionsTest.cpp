/*
 * Checks the helpers that turn text into numbers, colours, flags and edited text and back, mostly
 * through tables of inputs and expected results. The input is streamed into most table checks, so
 * a failing row can be told from its neighbours. Where two routines have to agree, as the integer
 * reader and the general number reader do, their results are compared with each other. Nearly all
 * tests are independent, but the palette test needs the global colour list as it stands before it
 * is filled.
 */
#include "TestText.h"
#include "foundation/Constants.h"
#include "foundation/Globals.h"
#include "foundation/StringUtils.h"
#include "foundation/Utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(Conversions, StringToBoolAcceptsOnlyOne)
{
    EXPECT_TRUE(Utilities::StringToBool(S("1")));
    // Blanks are not trimmed and the text is not read as a number, since "01" would then count as
    // 1.
    for (const char* text : { "0", "", "true", "yes", " 1", "1 ", "01" })
        EXPECT_FALSE(Utilities::StringToBool(S(text))) << text;
    EXPECT_EQ(Utilities::BoolToString(true), S("1"));
    EXPECT_EQ(Utilities::BoolToString(false), S("0"));
    EXPECT_EQ(Utilities::BoolToNum(true), 1);
    EXPECT_TRUE(Utilities::NumToBool(-3));
    EXPECT_FALSE(Utilities::NumToBool(0));
}

TEST(Conversions, ColorTextRoundTrips)
{
    // 0x0A0B0C has a zero at the start of each byte, which would be lost if bytes were written
    // without padding.
    for (quint32 rgb : { 0x000000u, 0xFFFFFFu, 0xEDC89Cu, 0x0A0B0Cu, 0x00FF00u })
        EXPECT_EQ(Utilities::StringToColor(Utilities::ColorToString(Color(rgb))).rgb, rgb);
    // The digits pair up as red ED = 237, green C8 = 200 and blue 9C = 156, and their case does
    // not matter.
    EXPECT_EQ(Utilities::StringToColor(S("EDC89C")), Color::FromRGB(237, 200, 156));
    EXPECT_EQ(Utilities::StringToColor(S("edc89c")), Color::FromRGB(237, 200, 156));
    // An eight-digit form with a leading alpha byte reads as the same colour.
    EXPECT_EQ(Utilities::StringToColor(S("00EDC89C")), Color::FromRGB(237, 200, 156));
    // An invalid variant gives the default colour instead of failing.
    EXPECT_EQ(Utilities::NumToColor(QVariant()), Color());
    EXPECT_EQ(Utilities::NumToColor(QVariant(0x123456)).rgb, 0x123456u);
}

TEST(Conversions, HexForms)
{
    EXPECT_EQ(Globals::ColorToHexString(Color::FromRGB(255, 0, 10)), S("#FF000A"));
    EXPECT_EQ(Globals::ColorToHexString(Color()), S("#000000"));
    EXPECT_EQ(Globals::ColorToHexString(Color::FromRGB(10, 11, 12)), S("#0A0B0C"));
    const TextCase pads[] = { { "", "00" }, { "A", "0A" }, { "AB", "AB" }, { "ABC", "ABC" } };
    // Padding fills up to two digits and never cuts, so "ABC" stays whole.
    for (const auto& c : pads)
        EXPECT_EQ(Globals::hexPad(S(c.input)), S(c.expected)) << c.input;
    EXPECT_EQ(Globals::WinHex(255), S("0xFF"));
    EXPECT_EQ(Globals::WinHex(0), S("0x0"));
}

TEST(Conversions, FormatAsInteger)
{
    EXPECT_EQ(Utilities::FormatAsInteger(0), S("0"));
    EXPECT_EQ(Utilities::FormatAsInteger(1234567), S("1234567"));
    EXPECT_EQ(Utilities::FormatAsInteger(-5), S("-5"));
    // The smallest value has no positive counterpart in 32 bits, so negating it before formatting
    // would overflow.
    EXPECT_EQ(Utilities::FormatAsInteger(std::numeric_limits<qint32>::min()), S("-2147483648"));
}

TEST(Conversions, QuoteAndDeQuote)
{
    // The inner quote is neither doubled nor escaped; just the outer pair is added.
    EXPECT_EQ(Globals::Enquote(S("a\"b")), S("\"a\"b\""));
    const TextCase cases[] = {
        { "\"", "" },
        { "\"\"\"", "\"" },
        { "\"abc\"", "abc" },
        { "a\"b", "a\"b" },
        { "\"abc", "abc" },
        { "abc\"", "abc" },
        { "", "" },
    };
    // At most one quote goes from each end: three quotes leave one, and a lone quote gives empty
    // text without being removed twice.
    for (const auto& c : cases)
        EXPECT_EQ(Utilities::DeQuote(S(c.input)), S(c.expected)) << c.input;
}

TEST(Conversions, ReplaceRange)
{
    // Positions count from 1, so start 2 with length 3 replaces "bcd". Length 0 inserts before the
    // start, a start past the end appends, and a length that reaches too far is cut: start 5,
    // length 10 removes just "ef".
    struct Case {
        const char* text;
        int start;
        int length;
        const char* replacement;
        const char* expected;
    } cases[] = {
        { "abcdef", 2, 3, "XY", "aXYef" },
        { "abcdef", 1, 0, "X", "Xabcdef" },
        { "abcdef", 3, 0, "X", "abXcdef" },
        { "abcdef", 7, 0, "X", "abcdefX" },
        { "abcdef", 20, 2, "X", "abcdefX" },
        { "abcdef", 5, 10, "", "abcd" },
        { "", 1, 0, "X", "X" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::ReplaceRange(S(c.text), c.start, c.length, S(c.replacement)), S(c.expected))
            << c.text << ' ' << c.start;
}

TEST(Conversions, RTrim)
{
    // The trailing run is removed up to the first other character, so the brace inside the text
    // stays.
    EXPECT_EQ(StringUtils::RTrim(S("{a}b}}}"), S("}")), S("{a}b"));
    EXPECT_EQ(StringUtils::RTrim(S("}}}"), S("}")), S(""));
    EXPECT_EQ(StringUtils::RTrim(S("abcABC"), S("c")), S("abcAB"));
    // An empty trim text matches everywhere, so it has to be handled apart or the trimming would
    // never end.
    EXPECT_EQ(StringUtils::RTrim(S("abc"), S("")), S("abc"));
}

TEST(Conversions, LineEnding)
{
    // The first break decides, so "\n\r" gives "\n". A "\r" at the very end has no next character
    // to look at and stands alone; text without a break falls back to "\n".
    const TextCase cases[] = {
        { "a\r\nb", "\r\n" },
        { "a\rb", "\r" },
        { "a\n\rb", "\n" },
        { "abc", "\n" },
        { "a\r", "\r" },
        { "", "\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::LineEnding(S(c.input)), S(c.expected)) << c.input;
}

TEST(Conversions, RemoveSpaces)
{
    const QString cls = S("class");
    const QString eq = S("=");
    // Blanks between the two words go, those after the second stay. The first word is found in
    // either case and written as passed in, so CLASS becomes class.
    EXPECT_EQ(Utilities::RemoveSpaces(cls, eq, S("<p class    = x CLASS=y>")), S("<p class= x class=y>"));
    EXPECT_EQ(Utilities::RemoveSpaces(cls, eq, S("classes alone")), S("classes alone"));
    EXPECT_EQ(Utilities::RemoveSpaces(eq, S("\""), S("a=  \n\t\"b\" c = \"d\"")), S("a=\"b\" c =\"d\""));
    // The words are text, not patterns: a failure returns the text unchanged, never empty.
    EXPECT_EQ(Utilities::RemoveSpaces(S("a.("), S("*"), S("a.(  * xa.x *")), S("a.(* xa.x *"));
    EXPECT_EQ(Utilities::RemoveSpaces(S("["), S("]"), S("keep [ ] this")), S("keep [] this"));
    // A near miss does not hide the match right after it; matches may follow each other.
    EXPECT_EQ(Utilities::RemoveSpaces(cls, eq, S("class class = x")), S("class class= x"));
    // The no-break space U+00A0 counts as a blank here.
    EXPECT_EQ(Utilities::RemoveSpaces(cls, eq, S("class =class\u00a0=")), S("class=class="));
    EXPECT_EQ(Utilities::RemoveSpaces(cls, eq, S("")), S(""));
}

TEST(Conversions, BuildTagArray)
{
    QList<int> positions { 99 };
    // Positions are appended, so the 99 survives. They count from 1 and ignore case: the second
    // match follows 11 characters and gives 12.
    Globals::BuildTagArray(S("[[anchorxxx[[ANCHOR"), S("[[anchor"), positions);
    EXPECT_EQ(positions, (QList<int> { 99, 1, 12 }));

    QList<int> overlaps;
    Globals::BuildTagArray(S("aaaa"), S("aa"), overlaps);
    // The search moves on by one character after a match, not by the length of the match, so
    // overlapping matches are found.
    EXPECT_EQ(overlaps, (QList<int> { 1, 2, 3 }));

    QList<int> none;
    // An empty search text gives no positions; taken literally it would match everywhere.
    Globals::BuildTagArray(S("abc"), S(""), none);
    Globals::BuildTagArray(S("abc"), S("x"), none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(Conversions, ArrayEquals)
{
    EXPECT_TRUE(Utilities::ArrayEquals({}, {}));
    EXPECT_TRUE(Utilities::ArrayEquals({ S("Abc"), S("x") }, { S("aBC"), S("X") }));
    EXPECT_FALSE(Utilities::ArrayEquals({ S("a") }, { S("a"), S("b") }));
    EXPECT_FALSE(Utilities::ArrayEquals({ S("a"), S("b") }, { S("b"), S("a") }));
}

TEST(Conversions, DictionaryValuesInKeyOrder)
{
    OrderedDict<QString, int> dict;
    dict.SetValue(S("z"), 3);
    dict.SetValue(S("a"), 1);
    // The values follow the order in which the keys were added, not the alphabet: z's 3 comes
    // before a's 1.
    EXPECT_EQ(Utilities::DictionaryValues(&dict), (QStringList { S("3"), S("1") }));
    // A null dictionary gives an empty list. The template arguments are spelled out because
    // nullptr cannot supply them, and the extra parentheses keep their commas from splitting the
    // macro argument.
    EXPECT_TRUE((Utilities::DictionaryValues<QString, int, CaseInsensitiveKeys<QString>>(nullptr).isEmpty()));
}

TEST(Conversions, LocaleSymbols)
{
    // The symbols depend on the locale of the machine, so no fixed character is expected.
    EXPECT_FALSE(Utilities::GetSymbol(S("decimal")).isEmpty());
    EXPECT_EQ(Utilities::GetSymbol(S("decimal")), Utilities::GetSymbol(S("Decimal")));
    EXPECT_EQ(Utilities::GetSymbol(S("nonsense")), QString());
    EXPECT_EQ(Utilities::GetDecimalSym(), Utilities::GetSymbol(S("Decimal")));
    EXPECT_EQ(Utilities::DateSeparatorIn(S("3/4/12")), S("/"));
    EXPECT_EQ(Utilities::DateSeparatorIn(S("04.03.12")), S("."));
    EXPECT_EQ(Utilities::DateSeparatorIn(S("040312")), S(""));
}

TEST(Conversions, PredefinedColors)
{
    // Holds only while nothing in the process has called InitColors yet, so this test has to run
    // before others that fill the palette.
    EXPECT_EQ(Constants::gColors.size(), 1);
    Constants::InitColors();
    ASSERT_EQ(Constants::gColors.size(), 16);
    EXPECT_EQ(Constants::gColors[2], Color::FromRGB(0, 150, 17));
    EXPECT_EQ(Constants::gColors[7], Color::FromRGB(255, 150, 0));
    EXPECT_EQ(Constants::gColors[15], Color::FromRGB(255, 255, 255));
    EXPECT_EQ(Globals::MissingColor, Color::FromRGB(255, 0, 0));
}

} // namespace

namespace {

TEST(Conversions, ValReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        double expected;
        bool ok;
    } cases[] = {
        { "12", 12, true },
        { "  -7px", -7, true },
        { "\t+3.5e2x", 350, true },
        { ".5", 0.5, true },
        { "5.", 5, true },
        { "2e", 2, true },
        { "2e+", 2, true },
        { "1E-2", 0.01, true },
        { "", 0, false },
        { "abc", 0, false },
        { "-", 0, false },
        { ".", 0, false },
        { "1,5", 1, true },
        { "0x10", 0, true },
        { "1e-400", 0, true },
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected flag, so a reader that never writes it fails. The
        // flag says that a number was found, not that the whole text was used: "0x10" gives 0 and
        // true.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(Utilities::Val(S(c.text), &ok), c.expected) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // Too large a number becomes infinity with its sign kept, whether through the exponent or
    // through 400 digits.
    EXPECT_TRUE(std::isinf(Utilities::Val(S("1e400"))));
    EXPECT_TRUE(std::isinf(Utilities::Val(QString(400, u'9'))));
    EXPECT_LT(Utilities::Val(S("-1e400")), 0);
}

TEST(Conversions, IntegerValTruncatesAndHolds)
{
    // The fraction is cut toward zero; rounding down would turn -12.9 into -13.
    EXPECT_EQ(Utilities::IntegerVal(S("12.9")), 12);
    EXPECT_EQ(Utilities::IntegerVal(S("-12.9")), -12);
    // Values beyond 32 bits stop at the nearest limit instead of wrapping round.
    EXPECT_EQ(Utilities::IntegerVal(S("99999999999")), std::numeric_limits<qint32>::max());
    EXPECT_EQ(Utilities::IntegerVal(S("-99999999999")), std::numeric_limits<qint32>::min());
    EXPECT_EQ(Utilities::IntegerVal(S("x")), 0);
    EXPECT_EQ(Utilities::ToInt32(std::nan("")), 0);
}

// Whole numbers take a shorter way than the general reader: both must agree.
TEST(Conversions, IntegerValAgreesWithVal)
{
    // The inputs sit on both sides of the 32-bit limits, go beyond 64 bits, and end their digits
    // with a point, an exponent or a blank. "12E-1" must give 1 from 1.2, not 12.
    const char* const inputs[] = { "", "-", "+", "0", "-0", "42", "  42 rest", "\t-5x", "+7", "0012", "2147483647",
        "2147483648", "-2147483648", "-2147483649", "123456789012345678", "1234567890123456789012",
        "-99999999999999999999", "1e3", "12e", "12E-1", "3.99", "-.5", ".7", "5.", "7 .5", "1 e3", "e5" };
    for (const char* input : inputs)
        EXPECT_EQ(Utilities::IntegerVal(S(input)), Utilities::ToInt32(Utilities::Val(S(input)))) << input;
}

} // namespace
