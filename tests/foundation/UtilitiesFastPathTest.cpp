#include "TestText.h"
#include "foundation/Utilities.h"

#include <QStringMatcher>
#include <gtest/gtest.h>

#include <random>

#include "QtPrinting.h"

namespace {

// RemoveSpaces as first written, on QStringMatcher's case-blind search throughout: the reference
// for the faster search.
QString ReferenceRemoveSpaces(const QString& before, const QString& after, const QString& text)
{
    const QStringMatcher finder(before, Qt::CaseInsensitive);
    QString result;
    qsizetype from = 0;
    qsizetype at = 0;
    while ((at = before.isEmpty() ? (at <= text.size() ? at : -1) : finder.indexIn(text, at)) >= 0) {
        qsizetype next = at + before.size();
        while (next < text.size() && text.at(next).isSpace())
            ++next;
        if (!QStringView(text).mid(next).startsWith(after, Qt::CaseInsensitive)) {
            ++at;
            continue;
        }
        result += QStringView(text).mid(from, at - from);
        result += before;
        result += after;
        from = at = next + after.size();
        if (before.isEmpty() && after.isEmpty())
            break;
    }
    if (from == 0)
        return text;
    result += QStringView(text).mid(from);
    return result;
}

const std::pair<const char*, const char*> kNeedles[] = {
    { "class", "=" },
    { "=", "\"" },
    { "CLASS", "=" },
    { "s", "=" },
    { "K", "" },
    { "ss", "s" },
    { "a.(", "*" },
    { "[", "]" },
    { "\xc5\xbf", "=" },
    { "\xc3\xa9t\xc3\xa9", "!" },
    { "", "=" },
    { "", "" },
};

TEST(UtilitiesFastPath, RemoveSpacesAgreesWithTheMatcherOnOddTexts)
{
    const char* texts[] = {
        "",
        "<p class    = x CLASS=y ClAsS\t=\"z\">",
        "class",
        "class=",
        "=  \"",
        "classclass =class\xc2\xa0=",
        // The long s and the Kelvin sign fold to ASCII letters; the dotted capital I does not.
        "cla\xc5\xbf\xc5\xbf = a \xe2\x84\xaa = \xc4\xb0 = \xc3\xa9t\xc3\xa9 ! \xc3\x89T\xc3\x89 !",
        // Surrogate pairs around and inside the places looked at.
        "\xf0\x90\x90\x80 class = \xf0\x9f\x98\x80= \"\xf0\x90\x90\xa8 s = \xf0\x90\x81\xa3lass =",
        "ssss = s=s =  s\n= K=k =",
        "a.(  * xa.x * a.(*",
        "keep [ ] this [[ ]] ]",
        // Matches that already read as wanted, next to ones that change (spacing or letter case).
        "<p class=\"a\" id=\"b\"> CLASS=\"x\" class=\"y\" Class =\"z\"",
        "=\"x\"= \"y\"=\"z\"",
    };
    for (const auto& [before, after] : kNeedles) {
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(before) + " | " + after + " | " + text);
            EXPECT_EQ(Utilities::RemoveSpaces(S(before), S(after), S(text)),
                ReferenceRemoveSpaces(S(before), S(after), S(text)));
        }
    }
}

// A text in which every match already reads as wanted comes back as the same string, not a copy.
TEST(UtilitiesFastPath, RemoveSpacesSharesATextWithNothingToChange)
{
    const QString page = S("<p class=\"a\" id=\"b\"><img src=\"c\" alt=\"\xc3\xa9\"></p>");
    for (const auto& [before, after] : { std::pair { "class", "=" }, std::pair { "=", "\"" } }) {
        const QString result = Utilities::RemoveSpaces(S(before), S(after), page);
        EXPECT_EQ(result, page);
        EXPECT_EQ(result.constData(), page.constData()) << before;
    }
    const QString spaced = S("<p class=\"a\" id= \"b\">");
    EXPECT_EQ(Utilities::RemoveSpaces(S("="), S("\""), spaced), S("<p class=\"a\" id=\"b\">"));
}

// Many short texts over an alphabet rich in the characters that matter: letters of the needles
// in both cases, their non-ASCII fold partners, spaces of several kinds and surrogate halves.
TEST(UtilitiesFastPath, RemoveSpacesAgreesWithTheMatcherOnRandomTexts)
{
    const QString alphabet = S("clasSCLAK k=\"\t\n\xc2\xa0\xc5\xbf\xe2\x84\xaa\xc3\xa9\xc3\x89.(*[]");
    const QChar pieces[] = { QChar(0xD801), QChar(0xDC00), QChar(0xDC28) };
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = int(random() % 40);
        for (int i = 0; i < length; ++i) {
            const unsigned pick = random() % (alphabet.size() + 3);
            text += pick < unsigned(alphabet.size()) ? alphabet[pick] : pieces[pick - alphabet.size()];
        }
        for (const auto& [before, after] : kNeedles) {
            ASSERT_EQ(
                Utilities::RemoveSpaces(S(before), S(after), text), ReferenceRemoveSpaces(S(before), S(after), text))
                << before << " | " << after << " | " << text.toStdString();
        }
    }
}

} // namespace
