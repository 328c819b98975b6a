/*
 * Compares HTMLUtils::ApplyTidy with a slower reference on a set of pages and encodings. A page is
 * first run through Tidy by Tidied, then ReferenceAfterWork rewrites the generator meta, the
 * charset and the XML declaration with regular expressions; ApplyTidy has to give the same string
 * from the same untreated page. The pages put meta text into places where a shortcut could find
 * too much or too little.
 */
#include "TestText.h"
#include "html/HTMLUtils.h"

#include "model/BookSettings.h"
#include "platform/Preferences.h"
#include "platform/Tidy.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinting.h"

namespace {

// The after-work as it was written first, with regular expressions over the whole page: the
// reference the faster one must agree with.
QString ReferenceAfterWork(const QString& tidied, const QString& encoding)
{
    QString result = tidied;
    // Matches just when summary directly follows the tag name, in this exact case.
    result.replace(QStringLiteral("<table summary=\"formatting\""), QStringLiteral("<table"), Qt::CaseSensitive);

    // Group 1 keeps the tag as written up to the equals sign of content, so its spelling survives
    // while the value is exchanged. Blanks after the equals sign are dropped, because they lie
    // outside the group.
    static const QRegularExpression generator(
        QStringLiteral(R"((<meta\s+name\s*=\s*"generator"\s+content\s*=)\s*"HTML Tidy[^"]*")"),
        QRegularExpression::CaseInsensitiveOption);
    // One match, so the first generator text in the page is the one changed, even if it stands in
    // a comment.
    const QRegularExpressionMatch match = generator.match(result);
    if (match.hasMatch())
        result.replace(match.capturedStart(), match.capturedLength(), match.captured(1) + u"\"Quillory 5.0\"");

    // Has to come before the declaration step, or an empty page in an encoding that needs a
    // declaration would come back with one.
    if (result.isEmpty())
        return result;
    const QString charset = Tidy::CharsetName(encoding);
    static const QRegularExpression contentType(
        QStringLiteral(R"((<meta\s[^>]*?http-equiv\s*=\s*["']?Content-Type["']?[^>]*?charset=)[^"'\s;>]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // Replaces all matches, those in comments and scripts included. The text up to charset= is put
    // back and the old name goes, up to a quote, blank, semicolon or closing bracket.
    result.replace(contentType, QStringLiteral("\\1") + charset);
    static const QRegularExpression declaration(QStringLiteral(R"(^\s*<\?xml\s[^>]*\?>)"));
    const QString wanted = QStringLiteral("<?xml version=\"1.0\" encoding=\"") + charset + QStringLiteral("\"?>");
    // The pattern is anchored, so only a declaration at the very start counts. An existing one is
    // relabelled whatever the encoding; a missing one is added just where the encoding needs it.
    const QRegularExpressionMatch existing = declaration.match(result);
    if (existing.hasMatch())
        result.replace(existing.capturedStart(), existing.capturedLength(), wanted);
    else if (Tidy::NeedsXMLDeclaration(encoding))
        result.prepend(wanted + u'\n');
    return result;
}

// Runs Tidy without any of the after-work. The options have to match what ApplyTidy uses, or the
// comparison would show differences that do not come from the after-work.
QString Tidied(const QString& html)
{
    Tidy::Document tidy;
    tidy.SetBool(TidyXhtmlOut, true);
    tidy.SetBool(TidyNumEntities, true);
    tidy.ParseString(html);
    tidy.CleanAndRepair();
    // Without forced output Tidy gives no page when it has found errors.
    tidy.SetBool(TidyForceOutput, true);
    return QString::fromUtf8(tidy.Save());
}

class HTMLUtilsFastPathTest : public ::testing::Test {
protected:
    // A fresh store keeps settings from other tests away from ApplyTidy.
    void SetUp() override
    {
        ASSERT_TRUE(pDir.isValid());
        Preferences::Load(pDir.filePath(QStringLiteral("prefs.ini")));
    }
    void TearDown() override { Preferences::Load(); }
    QTemporaryDir pDir;
};

// The generator and content-type metas are only looked for where a meta tag starts; the pages
// below put meta text in every place Tidy leaves it, in any letter case.
TEST_F(HTMLUtilsFastPathTest, AfterWorkAgreesWithTheWholePageExpressions)
{
    const QString head = S("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                           "<title>T</title></head><body>");
    // The last page is empty, which covers the early return of the reference.
    const QString pages[] = {
        head + S("<p>Plain</p></body></html>"),
        S("<HTML><HEAD><META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; CHARSET=latin1\">"
          "<TITLE>T</TITLE></HEAD><BODY><P>Upper</P></BODY></HTML>"),
        // Written in the body: Tidy moves the metas to the head.
        S("<html><head><title>T</title></head><body><p>a</p>"
          "<meta name=\"generator\" content=\"HTML Tidy by hand\">"
          "<meta http-equiv='Content-Type' content='text/html; charset=macintosh'></body></html>"),
        S("<html><head><meta name=\"generator\" content=\"Other tool\"><title>T</title></head>"
          "<body><p>x</p></body></html>"),
        // Meta text in a comment, a script and a pre of the body stays where it is.
        head
            + S("<!-- <meta name=\"generator\" content=\"HTML Tidy old\"> -->"
                "<!-- <META http-equiv=Content-Type content=\"text/html; charset=foo\"> --><p>c</p></body></html>"),
        // The only content-type meta text is in a comment.
        S("<html><head><title>T</title></head><body><p>a</p>"
          "<!--<meta http-equiv=\"Content-Type\" content=\"text/html; charset=x\">--></body></html>"),
        head
            + S("<script>var s = '<meta http-equiv=\"content-type\" content=\"x; charset=bar\">';</script>"
                "<pre>&lt;meta name=\"generator\" content=\"HTML Tidy\"&gt;</pre></body></html>"),
        S("<html><head><meta content=\"text/html; charset=utf-8\" http-equiv=\"Content-Type\">"
          "<meta http-equiv=\"content-type\" content=\"text/html;charset=iso-8859-1\"><title>T</title></head>"
          "<body><p>Two, the first with its attributes swapped</p></body></html>"),
        S("<p>No head at all, \xc3\xa9t\xc3\xa9 \xe6\x97\xa5 <metadata>meta</metadata> &lt;meta</p>"),
        S("<?xml version=\"1.0\" encoding=\"utf-8\"?><html><head><title>T</title></head><body>d</body></html>"),
        head + S("<table summary=\"formatting\"><tr><td>t</td></tr></table></body></html>"),
        QString(),
    };
    // Chosen to cover both branches of the declaration: the empty setting stands for utf-8 and
    // needs none, the other three need one.
    for (const char* setting : { "", "latin1", "mac", "shiftjis" }) {
        BookSettings book;
        book.TextEncoding = S(setting);
        for (const QString& page : pages) {
            SCOPED_TRACE(page.toStdString() + " / " + setting);
            // A new run for each pair, so nothing carries over from the page before.
            HTMLUtils::RunState run;
            run.BeginBuild(false);
            const QString expected = ReferenceAfterWork(Tidied(page), HTMLUtils::OutputEncoding(book));
            // The page reference may be null.
            EXPECT_EQ(HTMLUtils::ApplyTidy(run, page, book, nullptr), expected);
        }
    }
}

} // namespace
