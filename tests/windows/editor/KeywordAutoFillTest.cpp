/*
 * Checks how keywords are drawn from a page's HTML, stage by stage and as a whole. BodyTexts turns
 * the HTML into text nodes, CleanText joins such texts into one string with separators made blank,
 * and Keywords picks the words that the rules let through. KeywordsOfPage is tested as the whole
 * path from HTML to list. The rules are built by hand in most tests; the last one reads them from
 * a book and its exclusion file.
 */
#include "windows/editor/KeywordAutoFill.h"
#include "TestText.h"
#include "model/BookSettings.h"

#include "TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The title and the style sheet are in every page, so text leaking from the head would show up as
// extra words in any case that uses this.
QString Page(const char* body)
{
    return S("<!DOCTYPE html><html><head><title>Heading words</title><style>p { color: red; }</style></head><body>")
        + S(body) + S("</body></html>");
}

// By default words of three characters or more pass, ampersand words are kept and nothing is
// excluded, so a case names just the rule it is about.
KeywordAutoFill::Rules Rules(qint32 minLength = 3, bool ignoreAmpersand = false, QStringList exclusions = {})
{
    KeywordAutoFill::Rules rules;
    rules.minLength = minLength;
    rules.ignoreAmpersand = ignoreAmpersand;
    rules.exclusions = std::move(exclusions);
    return rules;
}

} // namespace

TEST(KeywordAutoFill, BodyTextNodesComeInDocumentOrderDecoded)
{
    // Each text node is an entry of its own with its blanks kept, even inside nested elements.
    // Entities are decoded after the markup is read, so &lt;tag&gt; comes out as text and not as
    // an element.
    const QStringList texts = KeywordAutoFill::BodyTexts(
        Page("<p>one <b>two <i>three</i></b> four</p><table><tr><td>caf&eacute;&nbsp;cr&egrave;me</td></tr></table>"
             "<p>Tom&amp;Jerry &lt;tag&gt;</p>"));
    EXPECT_EQ(
        texts, (QStringList { S("one "), S("two "), S("three"), S(" four"), S("café crème"), S("Tom&Jerry <tag>") }));
}

TEST(KeywordAutoFill, NoBodyTextGivesNothing)
{
    EXPECT_TRUE(KeywordAutoFill::BodyTexts(QString()).isEmpty());
    EXPECT_TRUE(KeywordAutoFill::KeywordsOfPage(Page(""), Rules()).isEmpty());
    EXPECT_TRUE(
        KeywordAutoFill::KeywordsOfPage(Page("<p>a b c</p><img src=\"x.png\" alt=\"picture\">"), Rules()).isEmpty());
}

TEST(KeywordAutoFill, PagesGiveTheirKeywords)
{
    struct Case {
        const char* what;
        const char* body;
        KeywordAutoFill::Rules rules;
        QStringList expected;
    };
    // "Cats" goes because "cat" is there too, whatever the case. "glasses" stays, since without
    // its last letter it is "glasse", which the page does not have. In "file's" and "a:b" the
    // pieces s, a and b fall under the minimum of three. "ÄÖÜßé" passes a minimum of five as five
    // characters, though it takes ten bytes in UTF-8.
    const Case cases[] = {
        { "no common-word list; the plural goes beside its singular", "<p>Cats and cat food.</p>", Rules(),
            { S("and"), S("cat"), S("food") } },
        { "a plural alone stays", "<p>Cats</p>", Rules(), { S("Cats") } },
        { "the first spelling stays", "<p>Setup, setup</p><p>SETUP</p>", Rules(), { S("Setup") } },
        { "hyphens split words", "<p>e-mail</p>", Rules(), { S("mail") } },
        { "an ampersand starts a word", "<p>Tom&amp;Jerry</p>", Rules(), { S("Tom"), S("&Jerry") } },
        { "ampersand words dropped", "<p>Tom&amp;Jerry</p>", Rules(3, true), { S("Tom") } },
        { "other punctuation stays in the word", "<p>(optional) Really! why?</p>", Rules(),
            { S("(optional)"), S("Really!"), S("why?") } },
        { "separators", "<p>path/to\\file's [box] user@host a:b \"quoted\" semi;colon</p>", Rules(),
            { S("path"), S("file"), S("box"), S("user"), S("host"), S("quoted"), S("semi"), S("colon") } },
        { "a no-break space parts words", "<p>alpha&nbsp;beta</p>", Rules(), { S("alpha"), S("beta") } },
        { "text nodes are joined by blanks", "<p>one<b>two</b>three</p>", Rules(), { S("one"), S("two"), S("three") } },
        { "line ends part words", "<pre>first\nsecond</pre>", Rules(), { S("first"), S("second") } },
        { "the minimum length counts characters", "<p>abcd abcde ÄÖÜßé</p>", Rules(5), { S("abcde"), S("ÄÖÜßé") } },
        { "the head gives nothing", "<p>body</p>", Rules(), { S("body") } },
        { "plurals checked from the last", "<p>glasses glass dogs dog</p>", Rules(),
            { S("glasses"), S("glass"), S("dog") } },
        { "the contents marker is no word of the page", "<p>Topics kContentsPlaceholder</p>", Rules(),
            { S("Topics") } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeywordAutoFill::KeywordsOfPage(Page(c.body), c.rules), c.expected) << c.what;
}

TEST(KeywordAutoFill, ExclusionEntriesMatchLiterallyIgnoringCase)
{
    struct Case {
        const char* what;
        QStringList exclusions;
        const char* text;
        QStringList expected;
    };
    // Read as a pattern, "a.*" would also take "abc" and "aXX", which must stay. In "the the the
    // end" the entry must match three times in a row; a match that used up the blank behind it
    // would miss the next one.
    const Case cases[] = {
        { "every spelling", { S("Click") }, "click the Click CLICK button", { S("the"), S("button") } },
        { "empty entries are passed over", { QString(), S("the"), QString() }, "click the button",
            { S("click"), S("button") } },
        { "pattern characters are plain", { S("c++"), S("(note)"), S("a.*") }, "use c++ (note) abc a.* aXX",
            { S("use"), S("abc"), S("aXX") } },
        { "a word is excluded, not a part of one", { S("set") }, "set setup reset", { S("setup"), S("reset") } },
        { "entries beside each other", { S("the") }, "the the the end", { S("end") } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeywordAutoFill::Keywords({ S(c.text) }, Rules(3, false, c.exclusions)), c.expected) << c.what;
}

TEST(KeywordAutoFill, BlankPairsBecomeOneInASinglePass)
{
    // Three blanks become two: the first pair shrinks to one and the third is left, as the result
    // is not gone over again. An ampersand gets a blank before it but stays with its word.
    EXPECT_EQ(KeywordAutoFill::CleanText({ S("a   b"), S("c") }), S("a  b c"));
    EXPECT_EQ(KeywordAutoFill::CleanText({ S("x&y"), S("A-B.C,D;E") }), S("x &y A B C D E"));
    EXPECT_EQ(KeywordAutoFill::CleanText({ S("one&NBSP;two\r\nthree\rfour") }), S("one two three four"));
}

TEST(KeywordAutoFill, RulesComeFromTheBookAndItsExclusionFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    BookSettings book(tmp.filePath(S("Book.zo5i")));
    book.SrcFolder(tmp.path());
    book.minAutoKeyWordLen = 4;
    book.IgnoreAmpersandKeywords = true;

    const QString file = tmp.filePath(S("Keyword_Exclusion.txt"));
    // Looked at before the rules are read, so that the file found afterwards must have been made
    // by Rules::Of.
    EXPECT_FALSE(QFileInfo::exists(file));
    const KeywordAutoFill::Rules empty = KeywordAutoFill::Rules::Of(book);
    EXPECT_TRUE(QFileInfo(file).isFile()) << "a missing exclusion file is made empty";
    EXPECT_EQ(empty.minLength, 4);
    EXPECT_TRUE(empty.ignoreAmpersand);

    ASSERT_TRUE(TestSupport::WriteFile(file, "Click\nbutton"));
    const KeywordAutoFill::Rules rules = KeywordAutoFill::Rules::Of(book);
    // Each word falls to a different rule: "the" and "OK" are shorter than four, "Click" and
    // "Button" are in the file, and "&more" starts with an ampersand. "please" is left.
    EXPECT_EQ(KeywordAutoFill::KeywordsOfPage(Page("<p>Click the OK Button &amp;more please</p>"), rules),
        (QStringList { S("please") }));
}
