/*
 * Compares the quick scans of PageMarkup and PageStore with plain, slower ways of getting the same
 * answer. Each reference is a direct search or a regular expression, and the scan must agree with
 * it on hand-picked edge cases. Translation tags and tag pairs are also tried on thousands of
 * random texts; image ids are checked against what ImageRef reads from each whole tag.
 */
#include "TestText.h"
#include "model/PageMarkup.h"
#include "model/PageStore.h"

#include "foundation/TextHelpers.h"
#include "model/ImageRef.h"
#include "platform/HtmlEntities.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>

#include "QtPrinting.h"

namespace {

// A random text over an alphabet: the scans below are checked against the code they replaced on
// many of them, with surrogate halves among the characters.
QString RandomText(std::mt19937& random, const QString& alphabet, int maxLength)
{
    const QChar halves[] = { QChar(0xD801), QChar(0xDC00) };
    QString text;
    const int length = int(random() % unsigned(maxLength + 1));
    for (int i = 0; i < length; ++i) {
        // Two picks beyond the alphabet stand for the surrogate halves: with 12 characters, 12
        // gives U+D801 and 13 gives U+DC00. In that order they form a valid pair; any other
        // placement is invalid UTF-16. Repeating a character in the alphabet makes it likelier.
        const unsigned pick = random() % unsigned(alphabet.size() + 2);
        text += pick < unsigned(alphabet.size()) ? alphabet[pick] : halves[pick - alphabet.size()];
    }
    return text;
}

// --- Translation tags ---

QString ReferenceTranslationTagsToComments(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\[\\[(/?str-(\\d+))\\]\\]"), QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    // The captured text keeps its slash and its letter case, so [[STR-12]] becomes a comment
    // holding STR-12.
    result.replace(pattern, QStringLiteral("<!--\\1-->"));
    return result;
}

TEST(PageMarkupFastPath, TranslationTagsToCommentsAgreesWithTheWholeTextExpression)
{
    const QString cases[] = {
        QString(),
        S("no tags at all"),
        S("[[str-1]]one[[/str-1]] and [[STR-12]]two[[/Str-12]] [[str-x]]bad[[/str-]]"),
        S("[[[str-1]]] [[[[/str-2]]]] [[str-3] ] [[str-4]"),
        S("[[str-1]][[/str-1]][[str-2]][[/str-2]]"),
        S("[[ str-1]] [[str -1]] [[str-1 ]] [[//str-1]] [[/ str-1]] [[str-01234567890123456789]]"),
        // The long s is a case form of "s" for the expression; Arabic-Indic digits are no digits.
        S("[[\xc5\xbftr-5]] [[str-\xd9\xa1]] \xc3\xa9t\xc3\xa9 [[str-7]] \xf0\x9f\x98\x80 [[/str-7]]"),
        S("["),
        S("[["),
        S("[[str-1]"),
        S("]]"),
        S("trailing [[str-9]]"),
        // Not valid UTF-16: the expression matches nothing anywhere.
        S("[[str-1]] a ") + QChar(0xD800) + S(" [[/str-1]]"),
        S("[[str-1]]") + QChar(0xDC00),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(PageMarkup::TranslationTagsToComments(text), ReferenceTranslationTagsToComments(text));
    }

    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    const QString alphabet = S("[[]]/str-STR019 x\xc5\xbf\xd9\xa1");
    for (int round = 0; round < 4000; ++round) {
        const QString text = RandomText(random, alphabet, 30);
        ASSERT_EQ(PageMarkup::TranslationTagsToComments(text), ReferenceTranslationTagsToComments(text))
            << text.toStdString();
    }
}

// --- Tag pairs ---

QList<PageMarkup::TagPair> ReferencePairTags(const QString& text, const QString& openPrefix, const QString& closeTag)
{
    QList<PageMarkup::TagPair> pairs;
    // Positions count from 1, and 0 means not found. The search goes on one character after the
    // last opening, so overlapping openings all count: "aaab" with "aa" and "b" gives the pairs
    // 1,4 and 2,4.
    for (int open = Text::InStr(text, openPrefix); open != 0; open = Text::InStr(open + 1, text, openPrefix)) {
        const int after = open + int(openPrefix.size());
        const int close = Text::InStr(after, text, closeTag);
        if (close == 0)
            continue;
        // An opening with another one before its closing tag gets no pair, so of two nested
        // openings only the inner is paired. The comparison is strict: when opening and closing
        // are both "a", the next one starts at the same place and still closes the pair.
        const int nextOpen = Text::InStr(after, text, openPrefix);
        if (nextOpen != 0 && nextOpen < close)
            continue;
        pairs.append(PageMarkup::TagPair { open, close });
    }
    return pairs;
}

void ExpectSamePairs(const QString& text, const QString& open, const QString& close)
{
    const QList<PageMarkup::TagPair> got = PageMarkup::PairTags(text, open, close);
    const QList<PageMarkup::TagPair> want = ReferencePairTags(text, open, close);
    // The sizes must match before the loop, which indexes both lists by the same number.
    ASSERT_EQ(got.size(), want.size()) << text.toStdString() << " / " << open.toStdString();
    for (qsizetype i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].openStart, want[i].openStart) << text.toStdString();
        EXPECT_EQ(got[i].closeStart, want[i].closeStart) << text.toStdString();
    }
}

// Prefixes that overlap themselves ("aa", "aba") and closing tags inside opening ones are where
// an answer kept from an earlier search could be wrong.
TEST(PageMarkupFastPath, PairTagsAgreesWithSearchingFromEveryTag)
{
    const std::pair<const char*, const char*> tags[] = {
        { "[[IMAGELINK]]", "[[/IMAGELINK]]" },
        { "[[str-", "[[/str-" },
        { "aa", "b" },
        { "aba", "ab" },
        { "a", "a" },
        { "<", ">" },
        { "ab", "b" },
    };
    const char* texts[] = {
        "",
        "[[IMAGELINK]]src=a[[/IMAGELINK]] [[imagelink]]b[[/ImageLink]] [[IMAGELINK]]open only",
        "[[IMAGELINK]][[IMAGELINK]]x[[/IMAGELINK]][[/IMAGELINK]]",
        "[[str-1]]a[[/str-1]] [[str-2]] [[str-3]]b[[/str-3]]",
        "aaab aaaab abab ababab aabaab",
        "<<a>> <b <c> d>",
    };
    for (const auto& [open, close] : tags) {
        for (const char* text : texts)
            ExpectSamePairs(S(text), S(open), S(close));
    }

    std::mt19937 random(11);
    const QString alphabet = S("aAbB<>[[]]/ ");
    for (int round = 0; round < 3000; ++round) {
        const QString text = RandomText(random, alphabet, 24);
        for (const auto& [open, close] : tags)
            ExpectSamePairs(text, S(open), S(close));
        // A fatal failure in ExpectSamePairs ends only that helper, so the loop has to stop itself
        // or it would report thousands of rounds.
        if (HasFatalFailure())
            return;
    }
}

// --- Image ids ---

TEST(PageMarkupFastPath, ImageTagIdsReadTheIdAsAnImageRefDoes)
{
    const char* texts[] = {
        "",
        "[[IMAGELINK]]src=a.png;id=5[[/IMAGELINK]]",
        "[[IMAGELINK]]id=7;src=b.png[[/IMAGELINK]] and [[IMAGELINK]]src=c.png; ID = 8 ;alt=x[[/IMAGELINK]]",
        "[[imagelink]]src=d.png;id=&quot;9&quot;[[/imagelink]]",
        "[[IMAGELINK]]src=e.png;idx=3;id=4[[/IMAGELINK]] [[IMAGELINK]]src=f.png[[/IMAGELINK]]",
        "[[IMAGELINK]]id=12=13;src=g[[/IMAGELINK]] [[IMAGELINK]]src=h;id=[[/IMAGELINK]]",
        "[[IMAGELINK]]src=i;id=x2[[/IMAGELINK]] [[IMAGELINK]] id=-4 [[/IMAGELINK]]",
        "[[IMAGELINK]][[IMAGELINK]]id=6[[/IMAGELINK]]",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        QSet<qint32> want;
        for (const PageMarkup::TagPair& pair : PageMarkup::PairTags(S(text), S("[[IMAGELINK]]"), S("[[/IMAGELINK]]"))) {
            // 14 is the length of the closing tag, so the span covers the whole tag. In the first
            // tagged text the opening is at 1 and the closing at 28: 28 + 14 - 1 = 41 characters.
            const int length = pair.closeStart + 14 - pair.openStart;
            // Decoding comes first so that an id in &quot; is seen with real quotes. A tag without
            // an id still adds whatever id ImageRef gives it, and the scan must return that one
            // too.
            want.insert(ImageRef(HtmlEntities::DecodingFromHTML(Text::Mid(S(text), pair.openStart, length))).id);
        }
        EXPECT_EQ(PageStore::ImageTagIds(S(text)), want);
    }
}

} // namespace
