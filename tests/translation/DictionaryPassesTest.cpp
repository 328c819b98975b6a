// The one-read dictionary passes against the plain way they stand for: every entry replaced in
// turn over the whole text. Names that are prefixes of others, that hold each other, translations
// that are other names, names with & < >, on pages, contents pages and HTML Help contents.

#include "translation/DictionaryPasses.h"
#include "TestText.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>

namespace {

using Entries = std::vector<DictionaryPasses::Entry>;

// Every occurrence of key outside "<...>" replaced, the tags found again on the text as it is.
QString PlainOutsideTags(const QString& text, const QString& key, const QString& value)
{
    if (key.isEmpty())
        return text;
    QString out;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype lt = text.indexOf(u'<', at);
        const qsizetype textEnd = lt < 0 ? text.size() : lt;
        out += text.mid(at, textEnd - at).replace(key, value);
        if (lt < 0)
            break;
        const qsizetype gt = text.indexOf(u'>', lt);
        const qsizetype tagEnd = gt < 0 ? text.size() : gt + 1;
        out += text.mid(lt, tagEnd - lt);
        at = tagEnd;
    }
    return out;
}

QString PlainHHCName(const QString& text, const QString& key, const QString& value)
{
    static const QRegularExpression param(
        S(R"re((<param\s+name\s*=\s*"Name"\s+value\s*=\s*")([^"]*)("))re"), QRegularExpression::CaseInsensitiveOption);
    if (key.isEmpty())
        return text;
    QString out;
    qsizetype copied = 0;
    for (auto it = param.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2) != key)
            continue;
        out += text.mid(copied, m.capturedStart(2) - copied) + value;
        copied = m.capturedEnd(2);
    }
    return out + text.mid(copied);
}

enum class Pass { Page, Contents, HHC };

QString Plain(Pass pass, QString text, const Entries& entries)
{
    for (const auto& [original, translation] : entries) {
        if (pass == Pass::Page)
            text = PlainOutsideTags(text, original, translation);
        else if (pass == Pass::Contents)
            text.replace(u'>' + original + u'<', u'>' + translation + u'<');
        else
            text = PlainHHCName(text, original, translation);
    }
    return text;
}

QString OneRead(Pass pass, const QString& text, const Entries& entries)
{
    const DictionaryPasses passes(entries);
    if (pass == Pass::Page)
        return passes.OutsideTags(text);
    if (pass == Pass::Contents)
        return passes.BetweenTags(text);
    return passes.HHCNames(text);
}

// Names as the language files give them; translations escaped, as the applier escapes them.
const Entries kTricky = {
    { S("Intro"), S("Einf") },
    { S("Introduction"), S("Einleitung") },
    { S("Einf"), S("Intro again") },
    { S("Home"), S("Accueil") },
    { S("Home Page"), S("Page d'accueil") },
    { S("age"), S("AGE") },
    { S("Q&A"), S("F&amp;A") },
    { S("Q&amp;A"), S("Fragen &amp; Antworten") },
    { S("a < b"), S("a &lt; b") },
    { S("x>y"), S("x&gt;y") },
    { S("</a>"), S("gone") },
    { S("Next"), S("") },
    { S("Home"), S("Start") },
    { S("Intro"), S("Late") },
    { S(""), S("never") },
    { S("\"quoted\""), S("&quot;cit&eacute;&quot;") },
};

TEST(DictionaryPassesTest, TrickyNamesGiveWhatEntryAfterEntryGives)
{
    const QString page = S("<html><head><title>Home Page</title><meta name=\"Intro\" content=\"Home\" /></head>"
                           "<body><a href=\"Intro.html\">Introduction</a> <a href=\"x\">Intro</a> Home Page, "
                           "Homepage, Q&A, Q&amp;A, a < b, x>y and </a> <p>Next Einf Intro Introduction</p> "
                           "<img alt=\"Home\" src=\"Home.png\"> Home<br>Nextage Next");
    const QString contents = S("<ul><li><a href=\"a.html\">Intro</a></li><li><a href=\"b.html\">Introduction</a>"
                               "</li><li><a>Home</a><a>Home Page</a><a>Q&amp;A</a><a>Q&A</a><a>a < b</a>"
                               "<a>x>y</a><a></a></a><a>Next</a><a>Einf</a><a> Home</a><a>home</a></li></ul>");
    const QString hhc = S("<OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Intro\"><param name=\"Local\" "
                          "value=\"Intro\"></OBJECT><param name=\"Name\" value=\"Home Page\"><PARAM NAME = \"Name\" "
                          "VALUE=\"Q&amp;A\"><param name=\"name\" value=\"Next\"><param name=\"Name\" value=\"\">"
                          "<param name=\"Name\" value=\"Einf\"><param name=\"Name\" value=\"Homes\">");
    for (const auto& [pass, text] :
        { std::pair(Pass::Page, page), std::pair(Pass::Contents, contents), std::pair(Pass::HHC, hhc) }) {
        const QString plain = Plain(pass, text, kTricky);
        EXPECT_EQ(OneRead(pass, text, kTricky), plain) << int(pass);
        EXPECT_NE(plain, text) << int(pass);
    }
    // The chain: Intro became Einf, which the next entry turns back into Intro again.
    EXPECT_TRUE(OneRead(Pass::Contents, contents, kTricky).contains(S(">Intro again<")));
    EXPECT_FALSE(OneRead(Pass::Page, page, kTricky).contains(S("<title>Home Page</title>")));
    EXPECT_TRUE(OneRead(Pass::Page, page, kTricky).contains(S("alt=\"Home\" src=\"Home.png\"")));
}

// Many small random texts and dictionaries over a few letters and the characters that matter.
TEST(DictionaryPassesTest, RandomTextsGiveWhatEntryAfterEntryGives)
{
    std::mt19937 random(39);
    const QString letters = S("aab<>\" &");
    const QString safe = S("aab &");
    const auto word = [&random](const QString& from, int longest) {
        QString out;
        const int size = std::uniform_int_distribution<int>(0, longest)(random);
        for (int i = 0; i < size; ++i)
            out += from.at(std::uniform_int_distribution<int>(0, int(from.size()) - 1)(random));
        return out;
    };
    const QString hhcPieces[] = { S("<param name=\"Name\" value=\""), S("\">"), S("<param name=\"Local\" value=\"") };
    for (int round = 0; round < 3000; ++round) {
        Entries entries;
        const int count = std::uniform_int_distribution<int>(1, 8)(random);
        for (int i = 0; i < count; ++i)
            entries.emplace_back(word(letters, 4), word(safe, 4));
        // Some translations are other entries' originals.
        if (count > 1)
            entries.back().second = QString(entries.front().first).remove(u'<').remove(u'>').remove(u'"');
        QString text = word(letters, 40);
        QString hhc;
        for (int i = 0; i < 4; ++i)
            hhc += hhcPieces[std::uniform_int_distribution<int>(0, 2)(random)] + word(safe, 4) + u'"';
        for (const Pass pass : { Pass::Page, Pass::Contents }) {
            ASSERT_EQ(OneRead(pass, text, entries), Plain(pass, text, entries))
                << int(pass) << ' ' << text.toStdString() << " round " << round;
        }
        ASSERT_EQ(OneRead(Pass::HHC, hhc, entries), Plain(Pass::HHC, hhc, entries))
            << hhc.toStdString() << " round " << round;
    }
}

} // namespace
