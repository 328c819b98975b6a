#include "foundation/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

TEST(TextHelpers, InStrIsOneBasedAndIgnoresCase)
{
    struct Case {
        int start;
        const char* text;
        const char* find;
        int expected;
    } cases[] = {
        { 1, "Hello World", "world", 7 }, { 1, "abc", "x", 0 },  { 3, "abcabc", "A", 4 },
        { 0, "abc", "a", 1 },             { 7, "abcabc", "c", 0 }, { 1, "", "a", 0 },
        { 1, "ÄBC", "äb", 1 },            { 2, "aaa", "aa", 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::InStr(c.start, S(c.text), S(c.find)), c.expected) << c.text << " / " << c.find;
    EXPECT_EQ(Text::InStrExact(S("aAa"), S("A")), 2);
    EXPECT_EQ(Text::InStrRev(S("abcABC"), S("b")), 5);
}

TEST(TextHelpers, ReplaceKeepsReplacementSpelling)
{
    EXPECT_EQ(Text::ReplaceFirst(S("One one ONE"), S("one"), S("x")), S("x one ONE"));
    EXPECT_EQ(Text::ReplaceAll(S("One one ONE"), S("one"), S("x")), S("x x x"));
    EXPECT_EQ(Text::ReplaceAll(S("abc"), S(""), S("x")), S("abc"));
    EXPECT_EQ(Text::ReplaceAll(S("aaaa"), S("aa"), S("a")), S("aa"));
}

TEST(TextHelpers, ComparisonsIgnoreCase)
{
    EXPECT_TRUE(Text::Equals(S("abc"), S("ABC")));
    EXPECT_FALSE(Text::Equals(S("abc"), S("abd")));
    EXPECT_TRUE(Text::StartsWith(S("[[Placeholder x"), S("[[placeholder")));
    EXPECT_TRUE(Text::EndsWith(S("page.XML"), S(".xml")));
    EXPECT_LT(Text::Compare(S("apple"), S("Banana")), 0);
}

TEST(TextHelpers, MidLeftRight)
{
    EXPECT_EQ(Text::Mid(S("abcdef"), 3), S("cdef"));
    EXPECT_EQ(Text::Mid(S("abcdef"), 3, 2), S("cd"));
    EXPECT_EQ(Text::Mid(S("abcdef"), 0, 2), S("ab"));
    EXPECT_EQ(Text::Mid(S("abcdef"), 9, 2), S(""));
    EXPECT_EQ(Text::Mid(S("abcdef"), 2, 0), S(""));
    EXPECT_EQ(Text::Left(S("abc"), 5), S("abc"));
    EXPECT_EQ(Text::Right(S("abc"), 2), S("bc"));
    EXPECT_EQ(Text::Right(S("abc"), -1), S(""));
}

TEST(TextHelpers, Fields)
{
    EXPECT_EQ(Text::CountFields(S("a\tb\t\tc"), S("\t")), 4);
    EXPECT_EQ(Text::NthField(S("a\tb\t\tc"), S("\t"), 4), S("c"));
    EXPECT_EQ(Text::NthField(S("a\tb"), S("\t"), 3), S(""));
    EXPECT_EQ(Text::NthField(S("aXbxc"), S("x"), 2), S("b"));
    EXPECT_EQ(Text::CountFields(S(""), S(",")), 0);
}

} // namespace
