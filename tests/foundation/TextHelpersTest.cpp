/*
 * Pins down the Text helpers in two ways: fixed tables of hand-worked answers, and random inputs
 * whose answers are compared with Qt's own search and comparison. The fixed cases set the
 * conventions, such as counting from one, ignoring case, and what empty or out-of-range arguments
 * give. The random tests share a fixture that makes texts from a small alphabet and derives
 * needles from them by changing case, so that near and true matches are frequent. One further test
 * checks the Unicode folding fact that the search relies on.
 */
#include "foundation/TextHelpers.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The result counts from the start of the whole text, not from the start position: searching
// "abcabc" for "A" from 3 gives 4. Zero means not found, a start of 0 acts like 1, and a start
// past the end finds nothing.
TEST(TextHelpers, InStrIsOneBasedAndIgnoresCase)
{
    struct Case {
        int start;
        const char* text;
        const char* find;
        int expected;
    } cases[] = {
        { 1, "Hello World", "world", 7 },
        { 1, "abc", "x", 0 },
        { 3, "abcabc", "A", 4 },
        { 0, "abc", "a", 1 },
        { 7, "abcabc", "c", 0 },
        { 1, "", "a", 0 },
        { 1, "ÄBC", "äb", 1 },
        { 2, "aaa", "aa", 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::InStr(c.start, S(c.text), S(c.find)), c.expected) << c.text << " / " << c.find;
    EXPECT_EQ(Text::InStrExact(S("aAa"), S("A")), 2);
    // The last match wins, ignoring case, yet its position is still counted from the front, hence
    // 5 rather than 2.
    EXPECT_EQ(Text::InStrRev(S("abcABC"), S("b")), 5);
}

TEST(TextHelpers, ReplaceKeepsReplacementSpelling)
{
    EXPECT_EQ(Text::ReplaceFirst(S("One one ONE"), S("one"), S("x")), S("x one ONE"));
    EXPECT_EQ(Text::ReplaceAll(S("One one ONE"), S("one"), S("x")), S("x x x"));
    // An empty needle leaves the text as it is.
    EXPECT_EQ(Text::ReplaceAll(S("abc"), S(""), S("x")), S("abc"));
    // Matches don't overlap and replaced text isn't searched again: the two pairs become "aa",
    // which is not reduced further to "a".
    EXPECT_EQ(Text::ReplaceAll(S("aaaa"), S("aa"), S("a")), S("aa"));
}

TEST(TextHelpers, ComparisonsIgnoreCase)
{
    EXPECT_TRUE(Text::Equals(S("abc"), S("ABC")));
    EXPECT_FALSE(Text::Equals(S("abc"), S("abd")));
    EXPECT_TRUE(Text::StartsWith(S("[[Placeholder x"), S("[[placeholder")));
    EXPECT_TRUE(Text::EndsWith(S("page.XML"), S(".xml")));
    // Comparing exact code units would give the opposite order, since 'B' (0x42) sorts before 'a'
    // (0x61).
    EXPECT_LT(Text::Compare(S("apple"), S("Banana")), 0);
}

TEST(TextHelpers, MidLeftRight)
{
    EXPECT_EQ(Text::Mid(S("abcdef"), 3), S("cdef"));
    EXPECT_EQ(Text::Mid(S("abcdef"), 3, 2), S("cd"));
    // A start of 0 is taken as 1 and doesn't shorten the result, so two characters still come
    // back.
    EXPECT_EQ(Text::Mid(S("abcdef"), 0, 2), S("ab"));
    EXPECT_EQ(Text::Mid(S("abcdef"), 9, 2), S(""));
    EXPECT_EQ(Text::Mid(S("abcdef"), 2, 0), S(""));
    EXPECT_EQ(Text::Left(S("abc"), 5), S("abc"));
    EXPECT_EQ(Text::Right(S("abc"), 2), S("bc"));
    EXPECT_EQ(Text::Right(S("abc"), -1), S(""));
}

TEST(TextHelpers, Fields)
{
    // Neighbouring separators enclose an empty field, so three tabs make four fields.
    EXPECT_EQ(Text::CountFields(S("a\tb\t\tc"), S("\t")), 4);
    EXPECT_EQ(Text::NthField(S("a\tb\t\tc"), S("\t"), 4), S("c"));
    EXPECT_EQ(Text::NthField(S("a\tb"), S("\t"), 3), S(""));
    EXPECT_EQ(Text::NthField(S("aXbxc"), S("x"), 2), S("b"));
    // Empty text has no fields at all, not one empty field.
    EXPECT_EQ(Text::CountFields(S(""), S(",")), 0);
}

} // namespace

// The fast search and comparison must answer exactly as Qt's own, whatever the text holds.
class TextAgreesWithQt : public ::testing::Test {
protected:
    // The fixed seed makes a failing round repeatable. Each test gets its own fixture object, so
    // the sequence starts afresh and doesn't depend on which tests ran before.
    std::mt19937 random { 20261217 };

    // The length is a minimum: when the last piece drawn is a surrogate pair, the text ends up one
    // unit longer than asked.
    QString RandomText(int length)
    {
        // Letters in both cases, the two non-ASCII units that fold to ASCII letters, other
        // letters with case, markup characters and a surrogate pair with a case mapping.
        static const char16_t units[]
            = { u'a', u'A', u'k', u'K', u's', u'S', 0x212A, 0x017F, u'\\', u'<', u' ', 0x00C4, 0x00E4, u'b', u'B' };
        // The upper bound is inclusive, so one value past the last index can be drawn; it stands
        // for the surrogate pair.
        std::uniform_int_distribution<int> pick(0, int(std::size(units)));
        QString text;
        while (text.size() < length) {
            const int at = pick(random);
            if (at == int(std::size(units)))
                text += (random() % 2 == 0) ? QString::fromUcs4(U"\U00010400") : QString::fromUcs4(U"\U00010428");
            else
                text += QChar(units[at]);
        }
        return text;
    }

    // Works unit by unit, so surrogate halves stay as they are. A Kelvin sign can become a plain k
    // and a long s a plain S, which yields needles that match their source only through folding.
    QString VaryCase(QString text)
    {
        for (QChar& c : text) {
            if (random() % 2 == 0)
                c = c.isUpper() ? c.toLower() : c.toUpper();
        }
        return text;
    }
};

TEST_F(TextAgreesWithQt, IndexOfGivesQtsAnswer)
{
    for (int round = 0; round < 400; ++round) {
        const QString text = RandomText(round % 4 == 0 ? 700 : int(random() % 40));
        const int length = 1 + int(random() % 8);
        // Two rounds in three cut the needle out of the text, so that matches are common. The size
        // check comes first because it keeps the modulus above zero. A cut may split a surrogate
        // pair.
        QString find = text.size() > length && round % 3 != 0
            ? VaryCase(text.mid(int(random() % (text.size() - length)), length))
            : RandomText(length);
        // An ASCII needle that only the folding units of the text can match.
        if (round % 2 == 0)
            find.replace(QChar(0x212A), u'k').replace(QChar(0x017F), u'S');
        for (const auto cs : { Qt::CaseInsensitive, Qt::CaseSensitive }) {
            // Runs one past the text's size to cover starts out of range. Texts under 20 units try
            // every start; one of 700 steps by 36, giving 20 starts.
            for (qsizetype from = 0; from <= text.size() + 1; from += 1 + text.size() / 20) {
                ASSERT_EQ(Text::IndexOf(text, find, from, cs), QStringView(text).indexOf(find, from, cs))
                    << text.toStdString() << " / " << find.toStdString() << " from " << from << " cs " << cs;
            }
        }
    }
}

TEST_F(TextAgreesWithQt, ComparisonsGiveQtsAnswer)
{
    for (int round = 0; round < 2000; ++round) {
        const QString a = RandomText(int(random() % 12));
        // Even rounds give pairs that differ at most by case changes; odd rounds give unrelated
        // texts of nearly equal length, so that length alone seldom settles the answer.
        const QString b = round % 2 == 0 ? VaryCase(a) : RandomText(a.size());
        const bool qtEqual = QString::compare(a, b, Qt::CaseInsensitive) == 0;
        ASSERT_EQ(Text::Equals(a, b), qtEqual) << a.toStdString() << " / " << b.toStdString();
        // Adding one allows both the empty and the whole prefix, and avoids a zero modulus when b
        // is empty.
        const QString prefix = b.left(int(random() % (b.size() + 1)));
        ASSERT_EQ(Text::StartsWith(a, prefix), a.startsWith(prefix, Qt::CaseInsensitive))
            << a.toStdString() << " / " << prefix.toStdString();
        ASSERT_EQ(Text::EndsWith(a, prefix), a.endsWith(prefix, Qt::CaseInsensitive));
    }
}

TEST(TextHelpers, SearchesCrossFoldingUnits)
{
    struct Case {
        const char* text;
        const char* find;
        int expected;
    } cases[] = {
        { "\xe2\x84\xaaing", "king", 1 }, // Kelvin sign folds to k
        { "Mi\xc5\xbfs", "SS", 3 }, // long s folds to s
        { "\\Par\\pard", "\\pard", 5 }, { "abc", "abcd", 0 },
        { "xx\xf0\x90\x90\x80yy", "\xf0\x90\x90\xa8Y", 3 }, // Deseret letters: a surrogate pair folds whole
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::InStr(S(c.text), S(c.find)), c.expected) << c.text << " / " << c.find;
    EXPECT_TRUE(Text::Equals(S("\xf0\x90\x90\x80"), S("\xf0\x90\x90\xa8")));
    // The capital K and the Kelvin sign each match the needle, while the space between the words
    // survives.
    EXPECT_EQ(Text::ReplaceAll(S("K\xe2\x84\xaa k"), S("k"), S("x")), S("xx x"));
}

// The search filters on needle units as ASCII case alone folds them, plus these two.
TEST(TextHelpers, OnlyKelvinSignAndLongSFoldIntoAscii)
{
    // Covers the single UTF-16 units beyond ASCII. Another unit folding into ASCII would be a
    // match that the search's filter doesn't expect.
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        const char32_t folded = QChar::toCaseFolded(c);
        if (folded < 0x80) {
            EXPECT_TRUE((c == 0x212A && folded == u'k') || (c == 0x017F && folded == u's'))
                << std::hex << quint32(c) << " folds to " << quint32(folded);
        }
    }
}

// Unlike InStr, positions here count from zero and -1 means no match.
TEST(TextHelpers, IndexOfAtEdgesAndAcrossFoldingUnits)
{
    struct Case {
        const char* text;
        const char* find;
        qsizetype from;
        Qt::CaseSensitivity cs;
        qsizetype expected;
    } cases[] = {
        // Needles at the text's start and end, and anchors at its edges.
        { "\\&abc", "\\&", 0, Qt::CaseSensitive, 0 },
        { "abc\\&", "\\&", 0, Qt::CaseSensitive, 3 },
        { "&abc", "\\&", 0, Qt::CaseSensitive, -1 },
        { "abc\\", "\\&", 0, Qt::CaseSensitive, -1 },
        { "ab&", "b&c", 0, Qt::CaseSensitive, -1 },
        { "&bc", "a&b", 0, Qt::CaseInsensitive, -1 },
        // Overlapping candidates: the first anchor fails, the next one is the answer.
        { "[[[x", "[[x", 0, Qt::CaseSensitive, 1 },
        { "[x[[placeholder", "[[PLACEHOLDER", 0, Qt::CaseInsensitive, 2 },
        { "x&&\\&", "\\&", 0, Qt::CaseSensitive, 3 },
        // A start past earlier candidates, or between a candidate's start and its anchor.
        { "\\&ab\\&", "\\&", 1, Qt::CaseSensitive, 4 },
        { "\\&ab\\&", "\\&", 4, Qt::CaseSensitive, 4 },
        { "\\&ab\\&", "\\&", 5, Qt::CaseSensitive, -1 },
        { "<zovhtml>x<ZOVHTML>", "<zovhtml>", 1, Qt::CaseInsensitive, 10 },
        { "<zovhtml>x<ZOVHTML>", "<zovhtml>", 1, Qt::CaseSensitive, -1 },
        // Kelvin sign and long s in the text meet k and s in the needle, only ignoring case.
        { "[[\xe2\x84\xaa\xc5\xbf]]", "[[ks]]", 0, Qt::CaseInsensitive, 0 },
        { "[[\xe2\x84\xaa\xc5\xbf]]", "[[ks]]", 0, Qt::CaseSensitive, -1 },
        { "a\xe2\x84\xaa=1", "K=1", 0, Qt::CaseInsensitive, 1 },
        { "x\xe2\x84\xaaI\xc5\xbfx", "kis", 0, Qt::CaseInsensitive, 1 },
        { "x\xe2\x84\xaaI\xc5\xbfx", "kis", 0, Qt::CaseSensitive, -1 },
        // A needle with no unit to anchor on, and non-ASCII needles.
        { "\\PAR \\par", "\\par", 0, Qt::CaseInsensitive, 0 },
        { "\\PAR \\par", "\\par", 0, Qt::CaseSensitive, 5 },
        { "x\xc3\xa4<y", "\xc3\xa4<", 0, Qt::CaseSensitive, 1 },
        { "x\xc3\x84<y", "\xc3\xa4<", 0, Qt::CaseInsensitive, 1 },
        // Empty and short texts.
        { "", "&", 0, Qt::CaseSensitive, -1 },
        { "&", "&", 0, Qt::CaseInsensitive, 0 },
        { "&", "&&", 0, Qt::CaseSensitive, -1 },
    };
    for (const auto& c : cases) {
        const QString text = S(c.text);
        const QString find = S(c.find);
        EXPECT_EQ(Text::IndexOf(text, find, c.from, c.cs), c.expected) << c.text << " / " << c.find;
        // Holding Qt to the same table shows that the expected numbers themselves are right.
        EXPECT_EQ(QStringView(text).indexOf(find, c.from, c.cs), c.expected) << c.text << " / " << c.find;
        // The same case inside a page-long text, where the skip search would take over.
        const QString pad(200, u'e');
        const QString padded = pad + text + pad;
        // Qt supplies the expected value because a hit moves by the padding, 3 becoming 203,
        // whereas a miss stays -1.
        const qsizetype inPadded = QStringView(padded).indexOf(find, c.from + pad.size(), c.cs);
        EXPECT_EQ(Text::IndexOf(padded, find, c.from + pad.size(), c.cs), inPadded) << c.text << " / " << c.find;
    }
}

TEST_F(TextAgreesWithQt, IndexOfInMarkupGivesQtsAnswer)
{
    // Markup-like texts: anchors that are met often, letters that fold, and the units that
    // never serve as anchors.
    static const char16_t units[] = { u'\\', u'&', u'[', u']', u'<', u'>', u'#', u'1', u' ', u'u', u'U', u'k', u'K',
        0x212A, u's', 0x017F, u'e', 0x00E4, u'"', u'{' };
    // Every draw is a real index here, so the texts have exactly the length asked for.
    std::uniform_int_distribution<int> pick(0, int(std::size(units)) - 1);
    const auto markup = [&](int length) {
        QString text;
        while (text.size() < length)
            text += QChar(units[pick(random)]);
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString text = markup(round % 5 == 0 ? 600 : int(random() % 30));
        const int length = 1 + int(random() % 6);
        // The added one lets the cut reach the text's end: with 10 units and a length of 4, starts
        // run from 0 to 6.
        QString find = text.size() > length && round % 3 != 0
            ? VaryCase(text.mid(int(random() % (text.size() - length + 1)), length))
            : markup(length);
        // Even rounds leave the folding units only in the text; odd rounds may keep them in the
        // needle too.
        if (round % 2 == 0)
            find.replace(QChar(0x212A), u'k').replace(QChar(0x017F), u's');
        for (const auto cs : { Qt::CaseInsensitive, Qt::CaseSensitive }) {
            for (qsizetype from = 0; from <= text.size() + 1; from += 1 + text.size() / 10) {
                ASSERT_EQ(Text::IndexOf(text, find, from, cs), QStringView(text).indexOf(find, from, cs))
                    << text.toStdString() << " / " << find.toStdString() << " from " << from << " cs " << cs;
            }
        }
    }
}
