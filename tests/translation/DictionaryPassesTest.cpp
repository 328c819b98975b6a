// The one-read dictionary passes against the plain way they stand for: every entry replaced in
// turn over the whole text, each run of white space in a name standing for any run. Names that are
// prefixes of others, that hold each other, translations that are other names, names with & < >,
// names that Tidy wrapped, on pages, contents pages and HTML Help contents.

#include "translation/DictionaryPasses.h"
#include "TestText.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <random>

namespace {

using Entries = std::vector<DictionaryPasses::Entry>;

bool IsSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v'; }

const QString kSpaces = S("[ \\t\\n\\r\\f\\v]");

// The name as a pattern: each run of white space in it matches any run.
QString Loose(const QString& key)
{
    QString pattern;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (!IsSpace(key.at(i))) {
            pattern += QRegularExpression::escape(QString(key.at(i)));
            continue;
        }
        pattern += kSpaces + u'+';
        while (i + 1 < key.size() && IsSpace(key.at(i + 1)))
            ++i;
    }
    return pattern;
}

bool Blank(const QString& key) { return std::all_of(key.begin(), key.end(), IsSpace); }

// Every match of the pattern replaced by what make gives for it, from the left.
QString ReplaceMatches(const QString& text, const QRegularExpression& pattern,
    const std::function<QString(const QRegularExpressionMatch&)>& make)
{
    QString out;
    qsizetype copied = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(copied, m.capturedStart() - copied) + make(m);
        copied = m.capturedEnd();
    }
    return out + text.mid(copied);
}

bool WordCharacter(QChar c) { return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_'); }

// Every occurrence of key outside "<...>" that is no part of a longer word replaced, the tags
// found again on the text as it is.
QString PlainOutsideTags(const QString& text, const QString& key, const QString& value)
{
    if (Blank(key))
        return text;
    const QString word = S("[0-9A-Za-z_]");
    const QRegularExpression pattern((WordCharacter(key.front()) ? u"(?<!" + word + u')' : QString()) + Loose(key)
        + (WordCharacter(key.back()) ? u"(?!" + word + u')' : QString()));
    QString out;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype lt = text.indexOf(u'<', at);
        const qsizetype textEnd = lt < 0 ? text.size() : lt;
        out += ReplaceMatches(text.mid(at, textEnd - at), pattern, [&value](const auto&) -> QString { return value; });
        if (lt < 0)
            break;
        const qsizetype gt = text.indexOf(u'>', lt);
        const qsizetype tagEnd = gt < 0 ? text.size() : gt + 1;
        out += text.mid(lt, tagEnd - lt);
        at = tagEnd;
    }
    return out;
}

// A value alone between ">" and "<", its white space at either end kept.
QString PlainBetweenTags(const QString& text, const QString& key, const QString& value)
{
    if (key.isEmpty() || key.contains(u'<') || key.contains(u'>'))
        return QString(text).replace(u'>' + key + u'<', u'>' + value + u'<');
    if (Blank(key))
        return text;
    const QRegularExpression pattern(u'>' + kSpaces + u"*(" + Loose(key.trimmed()) + u')' + kSpaces + u"*<");
    return ReplaceMatches(text, pattern, [&value](const QRegularExpressionMatch& m) -> QString {
        return m.captured().left(m.capturedStart(1) - m.capturedStart()) + value
            + m.captured().mid(m.capturedEnd(1) - m.capturedStart());
    });
}

QString PlainHHCName(const QString& text, const QString& key, const QString& value)
{
    if (Blank(key))
        return text;
    const QRegularExpression param(
        S(R"re((<param\s+name\s*=\s*"Name"\s+value\s*=\s*")([^"]*)("))re"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression whole(u'^' + kSpaces + u"*(" + Loose(key.trimmed()) + u')' + kSpaces + u"*$");
    return ReplaceMatches(text, param, [&](const QRegularExpressionMatch& m) -> QString {
        QString name = m.captured(2);
        const QRegularExpressionMatch core = whole.match(name);
        if (core.hasMatch())
            name.replace(core.capturedStart(1), core.capturedLength(1), value);
        return m.captured(1) + name + m.captured(3);
    });
}

enum class Pass { Page, Contents, HHC };

QString Plain(Pass pass, QString text, const Entries& entries)
{
    for (const auto& [original, translation] : entries) {
        if (pass == Pass::Page)
            text = PlainOutsideTags(text, original, translation);
        else if (pass == Pass::Contents)
            text = PlainBetweenTags(text, original, translation);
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

// A name is translated where it stands as a word of its own, never as the start or the end of a
// longer word.
TEST(DictionaryPassesTest, ANameIsNoPartOfALongerWord)
{
    const DictionaryPasses passes({ { S("Up"), S("Haut") }, { S("Next"), S("Suivant") }, { S("Q&A"), S("F&amp;A") } });
    const std::pair<const char*, const char*> cases[] = {
        { "<p>Update</p>", "<p>Update</p>" },
        { "<a>Up</a> and Up. (Up)", "<a>Haut</a> and Haut. (Haut)" },
        { "Popup, Upward, setup_Up, Up2", "Popup, Upward, setup_Up, Up2" },
        { "Next&nbsp;page, Nexts", "Suivant&nbsp;page, Nexts" },
        { "Q&Amp, xQ&A", "Q&Amp, xQ&A" },
        { "Q&A!", "F&amp;A!" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(passes.OutsideTags(S(text)), S(expected)) << text;
}

// Tidy wraps long link texts and names: each is found whatever white space stands between its
// words, and every byte that no entry replaced stays as it was.
TEST(DictionaryPassesTest, WrappedNamesAreFoundAndTheRestKeepsItsBytes)
{
    const Entries entries = {
        { S("Previous page"), S("Page pr\u00e9c\u00e9dente") },
        { S("Next page"), S("Page suivante") },
        { S("A rather long page name for wrapping"), S("Un nom") },
    };
    struct Case {
        Pass pass;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        { Pass::Page, "<p>Keep \n\n  this</p><a href=\"p.html\">Previous\n      page</a> |\t<a>Next\r\npage</a>",
            "<p>Keep \n\n  this</p><a href=\"p.html\">Page pr\u00e9c\u00e9dente</a> |\t<a>Page suivante</a>" },
        { Pass::Page, "<title>A rather long\n   page name for\nwrapping</title> Previouspage",
            "<title>Un nom</title> Previouspage" },
        { Pass::Contents, "<li><a href=\"x\">\n  A rather long\n  page name for wrapping\n</a></li><a>Next  page</a>",
            "<li><a href=\"x\">\n  Un nom\n</a></li><a>Page suivante</a>" },
        { Pass::Contents, "<a>Next page now</a><a> \n </a>", "<a>Next page now</a><a> \n </a>" },
        { Pass::HHC, "<param name=\"Name\" value=\" Next\n page\"><param name=\"Local\" value=\"Next page\">",
            "<param name=\"Name\" value=\" Page suivante\"><param name=\"Local\" value=\"Next page\">" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OneRead(c.pass, S(c.text), entries), S(c.expected));
    }
    // Captions are looked for one at a time, letter case ignored, from where their image is.
    const QString page = S("The caption <img id=\"5\"> <p>the\n   CAPTION</p>");
    EXPECT_EQ(DictionaryPasses::FindLoosely(page, S("The caption"), 12), std::pair(qsizetype(28), qsizetype(14)));
    EXPECT_EQ(DictionaryPasses::FindLoosely(page, S("The caption."), 0).first, -1);
    EXPECT_EQ(DictionaryPasses::FindLoosely(page, S(" \n"), 0).first, -1);
}

// Many small random texts and dictionaries over a few letters and the characters that matter.
TEST(DictionaryPassesTest, RandomTextsGiveWhatEntryAfterEntryGives)
{
    std::mt19937 random(39);
    const QString letters = S("aab<>\" &\n");
    const QString safe = S("aab &\t");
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
