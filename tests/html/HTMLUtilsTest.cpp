/*
 * Checks the steps that turn assembled page text into output files: the state a run keeps, the
 * Tidy pass, encoding and labelling, links between pages and the home page's name, and the
 * expansion of placeholders. Page text goes through ApplyTidy and then PageBytes, both led by the
 * book's TextEncoding, so several tests follow it through both and read the bytes back. RunState
 * has to be begun with BookInit, BeginPreview or BeginBuild before it can take images. The
 * placeholder tests share one library of entries, made by Library, and state exactly which tags
 * are replaced, which go and which stay.
 */
#include "html/HTMLUtils.h"
#include "TestText.h"

#include "foundation/BusyScope.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/GlossaryEntry.h"
#include "model/ImageRef.h"
#include "model/ModelContext.h"
#include "model/StyleDef.h"
#include "platform/Preferences.h"

#include "TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <ostream>

#include "QtPrinting.h"

namespace {

using HTMLUtils::RunState;

// Each test binds the preferences to a fresh store of its own.
class HTMLUtilsTest : public ::testing::Test {
protected:
    // The store writes itself out when it is let go: bind the default one while the
    // temporary folder is still there, or the write brings the folder back.
    void TearDown() override { Preferences::Load(); }

    // Must run before a test sets a preference, as the values would otherwise go into the store
    // bound before.
    void SetUp() override
    {
        ASSERT_TRUE(pDir.isValid());
        Preferences::Load(pDir.filePath(QStringLiteral("prefs.ini")));
    }
    // Also takes the files that the xmllint test writes; it is deleted with the fixture, after
    // TearDown.
    QTemporaryDir pDir;
};

// A page as the assembly hands it to Tidy: an HTML 4 head with a UTF-8 content-type meta.
QString Page(const QString& body)
{
    // The head mixes CR and LF line ends, so Tidy meets both in one page.
    return S("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\r"
             "\"http://www.w3.org/TR/html4/loose.dtd\">\r<html>\r<head>\r"
             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r"
             "<title>Test</title>\n</head>\n<body>\n")
        + body + S("\n</body>\n</html>\n");
}

// Takes bytes and not a string, so the reader has to find the encoding from the byte order mark or
// the XML declaration, as a user's parser would.
bool IsWellFormedXML(const QByteArray& bytes, QString* error)
{
    QXmlStreamReader reader(bytes);
    // atEnd also turns true on an error, so the loop ends on broken input.
    while (!reader.atEnd())
        reader.readNext();
    // The error text is written just on failure; on success the caller's string is left as it was.
    if (reader.hasError())
        *error = reader.errorString();
    return !reader.hasError();
}

// --- Run state ---

TEST_F(HTMLUtilsTest, TabTextFollowsTheTabSpacesPreferenceWithinTwoToTwelve)
{
    // No preference set: the default is the smallest width, two blanks.
    RunState unset;
    unset.BookInit();
    EXPECT_EQ(unset.TabSub, S("&nbsp;&nbsp;"));

    // Values are held within 2 and 12, so -4, 0 and 1 give 2, 40 gives 12, and 5 passes unchanged.
    const std::pair<qint32, int> cases[] = { { 0, 2 }, { 1, 2 }, { -4, 2 }, { 5, 5 }, { 12, 12 }, { 40, 12 } };
    for (const auto& [spaces, expected] : cases) {
        SCOPED_TRACE(spaces);
        // Set before BookInit, which turns the number into the text kept in TabSub.
        Preferences::SetIntegerValue(QStringLiteral("TabSpaces"), spaces);
        RunState run;
        run.BookInit();
        EXPECT_EQ(run.TabSub, QStringLiteral("&nbsp;").repeated(expected));
    }
}

TEST_F(HTMLUtilsTest, ANewRunStartsWithNothingFromThePreviousOne)
{
    // The two dictionaries are optional and absent until a run begins, which is how other code can
    // tell that no run was started.
    RunState run;
    EXPECT_FALSE(run.StylesDict.has_value());
    EXPECT_FALSE(run.HTMLImageDict.has_value());

    run.BeginPreview(QStringLiteral(".html"));
    EXPECT_TRUE(run.PreviewMode);
    EXPECT_FALSE(run.CHMSave);
    // From here to the image the run is filled with something in each place that the next one has
    // to clear.
    run.HTMLErrorLogStr.append(S("problem"));
    run.TidyErrors.append(S("100001\nwarning"));
    run.StylesDict->SetValue(S("Style1"), S("{ font-weight: bold; }"));
    run.LastStyleNum = 1;
    run.isContents = true;
    run.hasExtras = true;
    run.AppleNavLinksStylesStr = S("a.nav {}");
    auto image = std::make_shared<ImageRef>();
    image->ImageName = S("pic.png");
    EXPECT_TRUE(run.AddImage(image));

    // A CHM build after a preview, as the export command runs it.
    run.BeginBuild(true);
    // BeginBuild alone has to undo all of this, the preview flag included, since the same object
    // is used again.
    EXPECT_FALSE(run.PreviewMode);
    EXPECT_TRUE(run.CHMSave);
    // HTML Help pages end in .htm, the pages of other builds in .html.
    EXPECT_EQ(run.HTMLSuffix, S(".htm"));
    EXPECT_FALSE(run.isContents);
    EXPECT_FALSE(run.hasExtras);
    EXPECT_TRUE(run.HTMLErrorLogStr.isEmpty());
    EXPECT_TRUE(run.TidyErrors.isEmpty());
    ASSERT_TRUE(run.StylesDict.has_value());
    EXPECT_TRUE(run.StylesDict->IsEmpty());
    EXPECT_EQ(run.LastStyleNum, 0);
    // The dictionaries are there again but empty, and the style counter restarts with them so that
    // names begin at Style1.
    ASSERT_TRUE(run.HTMLImageDict.has_value());
    EXPECT_TRUE(run.HTMLImageDict->IsEmpty());
    // The navigation style sheet is loaded once, not per run.
    EXPECT_EQ(run.AppleNavLinksStylesStr, S("a.nav {}"));

    run.BeginBuild(false);
    EXPECT_FALSE(run.CHMSave);
    EXPECT_EQ(run.HTMLSuffix, S(".html"));
}

TEST_F(HTMLUtilsTest, FirstRegistrationOfAnImageNameStays)
{
    RunState run;
    auto first = std::make_shared<ImageRef>();
    first->ImageName = S("Pic.png");
    first->Alt = S("first");
    EXPECT_FALSE(run.AddImage(first)); // no image list before the run starts

    // Creates the image list; from now on AddImage can answer true.
    run.BookInit();
    EXPECT_TRUE(run.AddImage(first));
    auto second = std::make_shared<ImageRef>();
    // Image names are compared without regard to case, unlike class names. The later image is
    // turned down, and the first one's alt text stays.
    second->ImageName = S("pic.PNG");
    second->Alt = S("second");
    EXPECT_FALSE(run.AddImage(second));
    ASSERT_EQ(run.HTMLImageDict->Count(), 1);
    EXPECT_EQ(run.HTMLImageDict->ValueAt(0)->Alt, S("first"));
}

// --- Tidy pass ---

TEST_F(HTMLUtilsTest, TidyRepairsMalformedPagesIntoXHTML)
{
    RunState run;
    run.BeginBuild(false);
    BookSettings book;
    // The number given here is what Tidy messages of the page are filed under.
    FolderRef page(100004, S("Page"), 0);
    // The b and the td are never closed and the table stands inside a paragraph, so Tidy has to
    // close and move elements before the result can be XHTML.
    const QString output = HTMLUtils::ApplyTidy(run,
        Page(S("<p>One<b>bold<table summary=\"formatting\"><tr><td>cell</table><p>two &amp; <br>three")), book, &page);

    EXPECT_TRUE(output.contains(S("<b>bold</b>")));
    EXPECT_TRUE(output.contains(S("<br />")));
    // Checks for the tag without attributes: the formatting summary has been taken out, not just
    // changed.
    EXPECT_TRUE(output.contains(S("<table>")));
    EXPECT_FALSE(output.contains(S("summary=")));
    // The generator meta that Tidy writes stays in the page with its content exchanged.
    EXPECT_TRUE(output.contains(S("content=\"Quillory 5.0\" />"))) << output.toStdString();
    EXPECT_FALSE(output.contains(S("HTML Tidy")));
    QString error;
    EXPECT_TRUE(IsWellFormedXML(output.toUtf8(), &error)) << error.toStdString();
    // Messages are kept only when the preference asks for them.
    EXPECT_TRUE(run.TidyErrors.isEmpty());
}

TEST_F(HTMLUtilsTest, TidyMessagesAreKeptByThePreferenceOfTheRunsKind)
{
    // The two preferences are set against each other, so a run that consulted the wrong one would
    // fail in either half.
    Preferences::SetBooleanValue(QStringLiteral("TidyExportErrors"), true);
    Preferences::SetBooleanValue(QStringLiteral("TidyPreviewErrors"), false);
    BookSettings book;
    FolderRef page(100004, S("Page"), 0);
    const QString malformed = Page(S("<p>x<b>bold<table><tr><td>cell</table>"));

    RunState preview;
    preview.BeginPreview(S(".html"));
    HTMLUtils::ApplyTidy(preview, malformed, book, &page);
    EXPECT_TRUE(preview.TidyErrors.isEmpty());

    RunState build;
    build.BeginBuild(false);
    HTMLUtils::ApplyTidy(build, malformed, book, &page);
    // One page adds two entries: the messages with the page number on the first line, and an empty
    // one after them.
    ASSERT_EQ(build.TidyErrors.size(), 2);
    EXPECT_TRUE(build.TidyErrors[0].startsWith(S("100004\n")));
    EXPECT_TRUE(build.TidyErrors[0].contains(S("missing </b> before <table>")));
    EXPECT_EQ(build.TidyErrors[1], QString());

    // A page Tidy has nothing to say about adds nothing.
    const QString clean = S("<!DOCTYPE html><html><head><title>t</title></head><body><p>x</p></body></html>");
    HTMLUtils::ApplyTidy(build, clean, book, &page);
    // Still two, so not even the empty entry is added for a page without messages.
    EXPECT_EQ(build.TidyErrors.size(), 2);

    // The next run does not show this one's messages.
    build.BeginBuild(false);
    EXPECT_TRUE(build.TidyErrors.isEmpty());
}

// The content-type meta, the XML declaration and the written bytes agree on one encoding.
TEST_F(HTMLUtilsTest, PagesAreWrittenInAndLabelledWithTheBooksEncoding)
{
    // The charset is the label expected in the page; declaration tells whether an XML declaration
    // has to come first.
    struct Case {
        const char* setting;
        const char* charset;
        bool declaration;
        QByteArray cafe; // how "Café" must appear in the bytes
        QByteArray han; // how U+65E5 must appear
    };
    // A character the encoding lacks is written as a decimal reference: U+65E5 is 26085, so latin1
    // gives &#26085; and Shift JIS does the same for the accented e with &#233;. The last row
    // shows that the setting's letter case does not matter.
    const Case cases[] = {
        { "", "utf-8", false, "Caf\xc3\xa9", "\xe6\x97\xa5" },
        { "utf8", "utf-8", false, "Caf\xc3\xa9", "\xe6\x97\xa5" },
        { "ascii", "us-ascii", false, "Caf&#233;", "&#26085;" },
        { "latin1", "iso-8859-1", true, "Caf\xe9", "&#26085;" },
        { "mac", "macintosh", true, "Caf\x8e", "&#26085;" },
        { "shiftjis", "shift_jis", true, "Caf&#233;", "\x93\xfa" },
        { "Latin1", "iso-8859-1", true, "Caf\xe9", "&#26085;" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        BookSettings book;
        book.TextEncoding = S(c.setting);
        EXPECT_EQ(HTMLUtils::OutputCharset(book), S(c.charset));
        RunState run;
        run.BeginBuild(false);
        FolderRef page(100001, S("Page"), 0);
        // The text is still a string here, but its label and its character references already suit
        // the encoding. PageBytes has to be given the same book, or label and bytes would part.
        const QString text = HTMLUtils::ApplyTidy(run, Page(S("<p>Caf\xc3\xa9 \xe6\x97\xa5</p>")), book, &page);
        const QByteArray bytes = HTMLUtils::PageBytes(text, book);

        const QByteArray words = c.cafe + ' ' + c.han;
        EXPECT_TRUE(bytes.contains(words)) << bytes.constData();
        // The closing quote is part of the check, so a longer name that merely begins with the
        // charset would not pass.
        const QByteArray meta = QByteArray("charset=") + c.charset + '"';
        EXPECT_TRUE(bytes.contains(meta)) << bytes.constData();
        // One label in the whole page: the meta that came in was changed and no second one was
        // added. The XML declaration says encoding= and does not count.
        EXPECT_EQ(bytes.count("charset="), 1);
        const QByteArray declaration = QByteArray("<?xml version=\"1.0\" encoding=\"") + c.charset + "\"?>\n";
        // Compared both ways, so a declaration where none is wanted fails as well. It has to be
        // the very first thing in the file.
        EXPECT_EQ(bytes.startsWith(declaration), c.declaration) << bytes.left(60).constData();
        // These two encodings are not handed to the Qt reader; the xmllint test below reads them.
        if (std::string(c.charset) != "macintosh" && std::string(c.charset) != "shift_jis") {
            QString error;
            EXPECT_TRUE(IsWellFormedXML(bytes, &error)) << error.toStdString();
        }
    }
}

TEST_F(HTMLUtilsTest, Utf16PagesBeginWithAByteOrderMark)
{
    BookSettings book;
    book.TextEncoding = S("utf16");
    RunState run;
    run.BeginBuild(false);
    const QString text = HTMLUtils::ApplyTidy(run, Page(S("<p>Caf\xc3\xa9</p>")), book, nullptr);
    const QByteArray bytes = HTMLUtils::PageBytes(text, book);
    // FE FF at the start means big-endian. The check is fatal because the decoding below relies on
    // that order.
    ASSERT_TRUE(bytes.startsWith("\xfe\xff"));
    // Big-endian units after the mark.
    QString decoded;
    // Starts at 2 to skip the mark and takes two bytes at a time; i + 1 keeps an odd last byte
    // from being read past the end. The casts stop bytes from 0x80 up from being sign-extended: 00
    // E9 becomes U+00E9.
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
        decoded += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
    EXPECT_TRUE(decoded.contains(S("Caf\xc3\xa9")));
    EXPECT_TRUE(decoded.contains(S("charset=utf-16\"")));
    QString error;
    // No declaration is needed here, since the mark tells the reader the encoding.
    EXPECT_TRUE(IsWellFormedXML(bytes, &error)) << error.toStdString();
}

// What a user would check the output with: xmllint reads each encoding from the page's own
// declaration.
TEST_F(HTMLUtilsTest, EveryEncodingParsesWithXmllint)
{
    // The tool is optional, so a machine without it skips the test and does not fail.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    for (const char* setting : { "utf8", "ascii", "latin1", "mac", "utf16", "shiftjis", "iso2022", "win1252" }) {
        SCOPED_TRACE(setting);
        BookSettings book;
        book.TextEncoding = S(setting);
        RunState run;
        run.BeginBuild(false);
        // Holds an accented letter, the euro sign, a Japanese character and the three XML
        // specials, plus a b that is never closed. No encoding in the list other than UTF-8 and
        // UTF-16 can be counted on for all of them, so references are needed.
        const QString text = HTMLUtils::ApplyTidy(
            run, Page(S("<p>Caf\xc3\xa9 \xe2\x82\xac \xe6\x97\xa5 &lt;&amp;&gt;<b>x</p>")), book, nullptr);
        const QString file = pDir.filePath(QStringLiteral("page-") + S(setting) + QStringLiteral(".html"));
        ASSERT_TRUE(TestSupport::WriteFile(file, HTMLUtils::PageBytes(text, book)));
        QProcess process;
        // With --nonet the DTD named in the doctype is not fetched over the network.
        process.start(xmllint, { QStringLiteral("--noout"), QStringLiteral("--nonet"), file });
        // Fatal after twenty seconds, as the exit code says nothing about a process that has not
        // finished.
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        // The text comes back as written, whatever the encoding.
        process.start(xmllint,
            { QStringLiteral("--nonet"), QStringLiteral("--xpath"), QStringLiteral("string(//*[local-name()='p'])"),
                file });
        // The same QProcess is started again, which is possible because the first run has ended.
        // The query uses local-name() because XHTML elements are in a namespace and a plain p
        // would find nothing.
        ASSERT_TRUE(process.waitForFinished(20000));
        // xmllint prints the text as UTF-8 with the references resolved; trimming drops the line
        // end it adds.
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            S("Caf\xc3\xa9 \xe2\x82\xac \xe6\x97\xa5 <&>x"));
    }
}

// --- Output paths ---

struct LinkCase {
    // The case gives the kind of run, whether the book uses frames, and the numbers of the page
    // that holds the link and of its target.
    bool preview;
    bool frames;
    qint32 from;
    qint32 to;
    const char* expected;
};

TEST_F(HTMLUtilsTest, RelativeLinksBetweenPagesAndTheIndexPage)
{
    // The context knows just two pages, number 1 as the index and 100001 as an ordinary page; the
    // other numbers below are not in it.
    ModelContext context;
    auto index = std::make_shared<FolderRef>(1, S("Home"), 0);
    index->isIndex = true;
    auto page = std::make_shared<FolderRef>(100001, S("Page"), 1);
    context.RefDict.SetValue(1, index);
    context.RefDict.SetValue(100001, page);

    // In a plain build the home page lies one level above the html folder, so links to it start
    // with ../ and links from it with html/. Previews and frames keep all pages in one folder and
    // need neither. 99999 is linked as the home page and 100000 as a page of its own, although
    // neither is in the context. A target of 0 or less gives no file name, at most the step up.
    const LinkCase cases[] = {
        { true, false, 100001, 100002, "100002.html" },
        { true, false, 100001, 1, "1.html" },
        { true, false, 1, 100002, "100002.html" },
        { false, false, 100001, 100002, "100002.html" },
        { false, false, 100001, 100000, "100000.html" },
        // An index page is reached as the home page the build writes.
        { false, false, 100001, 99999, "../HomePage.html" },
        { false, false, 100001, 1, "../HomePage.html" },
        { false, false, 1, 1, "HomePage.html" },
        { false, false, 100001, 0, "../" },
        { false, false, 1, 100002, "html/100002.html" },
        { false, false, 1, 0, "" },
        { false, false, 1, -1, "" },
        { false, true, 100001, 1, "index.html" },
        { false, true, 1, 1, "index.html" },
        { false, true, 100001, 0, "" },
        { false, true, 1, 100002, "100002.html" },
        // A page the window does not know is taken for an ordinary page.
        { false, false, 123456, 1, "../HomePage.html" },
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preview << c.frames << ' ' << c.from << "->" << c.to);
        RunState run;
        if (c.preview)
            run.BeginPreview(S(".html"));
        else
            run.BeginBuild(false);
        BookSettings book;
        book.UseFrames = c.frames;
        // The blank is removed for the file name, which is why the links say HomePage.
        book.IndexFileName = S("Home Page");
        EXPECT_EQ(HTMLUtils::GetRelativeLink(run, &context, c.from, c.to, book), S(c.expected));
    }

    RunState chm;
    chm.BeginBuild(true);
    BookSettings book;
    // The HTML Help home page, html/index.htm, lies beside the pages.
    EXPECT_EQ(HTMLUtils::GetRelativeLink(chm, &context, 1, 100002, book), S("100002.htm"));
    EXPECT_EQ(HTMLUtils::GetRelativeLink(chm, &context, 100001, 1, book), S("index.htm"));
    EXPECT_EQ(HTMLUtils::GetRelativeLink(chm, &context, 100001, 100002, book), S("100002.htm"));
    // Without a context the link is empty.
    EXPECT_EQ(HTMLUtils::GetRelativeLink(chm, nullptr, 1, 100002, book), QString());
}

TEST_F(HTMLUtilsTest, HomePageNameIsOneFileInsideTheOutputFolder)
{
    const QString out = pDir.filePath(QStringLiteral("out"));
    struct Case {
        const char* indexFileName;
        const char* stem;
    };
    // Blanks are taken out and an inner dot stays. A name with a slash or a backslash, or one that
    // is nothing but dots, gives an empty stem, so it cannot lead out of the folder: " . " shrinks
    // to "." and is turned down.
    const Case cases[] = {
        { "My Help Book", "MyHelpBook" },
        { "index", "index" },
        { "Index Page.v2", "IndexPage.v2" },
        { "../../etc/passwd", "" },
        { "sub/page", "" },
        { "sub\\page", "" },
        { " . ", "" },
        { "..", "" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indexFileName);
        BookSettings book;
        book.IndexFileName = S(c.indexFileName);
        EXPECT_EQ(HTMLUtils::BookIndexFileName(&book), S(c.stem));
        // An empty stem has to give an empty path, not the folder with a bare ".html".
        const QString file = HTMLUtils::HomePageFile(out, &book, S(".html"));
        if (*c.stem == '\0')
            EXPECT_EQ(file, QString());
        else
            EXPECT_EQ(file, out + u'/' + S(c.stem) + S(".html"));
    }
    EXPECT_EQ(HTMLUtils::BookIndexFileName(nullptr), QString());
}

// --- Placeholders ---

std::shared_ptr<GlossaryEntry> Entry(
    const char* name, const char* text, bool bold = false, bool italic = false, bool underline = false)
{
    // The style stays null unless one of the flags is set, so both styled and unstyled entries are
    // covered.
    auto entry = std::make_shared<GlossaryEntry>(S(name), S(text));
    if (bold || italic || underline) {
        entry->Style = std::make_shared<StyleDef>();
        entry->Style->Bold = bold;
        entry->Style->Italic = italic;
        entry->Style->Underline = underline;
    }
    return entry;
}

Placeholders::Dict Library()
{
    // loop refers to itself and ping and pong to each other, so their expansion would never end
    // without a limit. outer, leading and boldouter hold a tag that can be resolved.
    Placeholders::Dict dict;
    for (const auto& entry : {
             // The text of accent is split into two literals because a hex escape takes in all hex
             // digits that follow: \xa9 directly before 2010 would be read as one number too large
             // for a char.
             Entry("year", "2010"),
             Entry("cafe", "Caf\xc3\xa9", true, false, true),
             Entry("accent",
                 "\xc3\xa9"
                 "2010"),
             Entry("rtfchars", "a\\b{c}"),
             Entry("lines", "one\ntwo\r\nthree"),
             Entry("all", "x", true, true, true),
             Entry("outer", "v[[placeholder]]year[[/placeholder]]"),
             Entry("leading", "[[placeholder]]year[[/placeholder]]!"),
             Entry("boldouter", "see {x} [[placeholder]]cafe[[/placeholder]]", true),
             Entry("loop", "x[[placeholder]]loop[[/placeholder]]"),
             Entry("ping", "p[[placeholder]]pong[[/placeholder]]"),
             Entry("pong", "q[[placeholder]]ping[[/placeholder]]"),
             Entry("amp", "Tom & Jerry"),
         })
        dict.SetValue(entry->KeyName(), entry);
    // A name that is in the library but has no entry; it has to be treated like a missing one and
    // not be followed.
    dict.SetValue(S("notatext"), nullptr);
    return dict;
}

// The opening tag has 15 characters and the closing tag 16, numbers that the position checks
// further down rely on.
QString Tag(const char* name) { return S("[[placeholder]]") + S(name) + S("[[/placeholder]]"); }

TEST(PlaceholdersTest, ExpandAllPlaceHolders)
{
    const Placeholders::Dict dict = Library();
    struct Case {
        QString text;
        bool rtf;
        QString expected;
    };
    // The tag itself is what remains when the depth limit stops the expansion.
    const QString loopTag = Tag("loop");
    const Case cases[] = {
        { S("A") + Tag("year") + S("B"), false, S("A2010B") },
        { S("A") + Tag("missing") + S("B"), false, S("AB") },
        { S("A") + Tag("notatext") + S("B"), false, S("AB") },
        { S("[[PlaceHolder]]YEAR[[/PLACEHOLDER]]"), false, S("2010") },
        { S("[[placeholder class=x]]year[[/placeholder]]"), false, S("2010") },
        { S("no tags at all"), false, S("no tags at all") },
        // Back to back, the first one unknown: both go.
        { Tag("missing") + Tag("year") + S("|") + Tag("year") + Tag("year"), false, S("2010|20102010") },
        // An unclosed tag, and one interleaved with the next, stay; later tags still expand.
        { S("[[placeholder]]open and ") + Tag("year"), false, S("[[placeholder]]open and 2010") },
        { S("[[placeholder year ") + Tag("year"), false, S("[[placeholder year 2010") },
        { S("[[placeholder]]year"), false, S("[[placeholder]]year") },
        // Tags inside a placeholder's text, also at its very start.
        { Tag("outer"), false, S("v2010") },
        { Tag("leading"), false, S("2010!") },
        // Self-reference stops at the depth limit and leaves the last tag as text.
        { Tag("loop"), false, QString(Placeholders::kMaxDepth, u'x') + loopTag },
        // RTF form.
        { S("{\\rtf1 A") + Tag("year") + S("B}"), true, S("{\\rtf1 A2010B}") },
        { Tag("cafe"), true, S("\\b\\ul Caf\\u233 \\ul0\\b0 ") },
        { Tag("accent"), true, S("\\u233 2010") },
        { Tag("all"), true, S("\\b\\i\\ul x\\ul0\\i0\\b0 ") },
        { Tag("rtfchars"), true, S("a\\\\b\\{c\\}") },
        { Tag("lines"), true, S("one\\par two\\par three") },
        { S("A") + Tag("missing") + S("B"), true, S("AB") },
        // The outer text is escaped once; the inner placeholder's codes are left alone.
        { Tag("boldouter"), true, S("\\b see \\{x\\} \\b\\ul Caf\\u233 \\ul0\\b0 \\b0 ") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Placeholders::ExpandAllPlaceHolders(c.text, c.rtf, &dict), c.expected);
    }
}

TEST(PlaceholdersTest, MutualReferencesStopAndTheLibraryIsOptional)
{
    const Placeholders::Dict dict = Library();
    int looked = 0;
    // The callback is called once per level of expansion, so its count shows that the loop stopped
    // at the limit and not earlier or later.
    const BusyScope busy([&looked] { ++looked; });
    const QString result = Placeholders::ExpandAllPlaceHolders(Tag("ping"), false, &dict);
    // ping gives p and the tag of pong, which gives q and the tag of ping, and so on.
    EXPECT_TRUE(result.startsWith(S("pqpq")));
    // Which of the two tags is left depends on whether the limit is odd or even, so either is
    // accepted.
    EXPECT_TRUE(result.endsWith(Tag("ping")) || result.endsWith(Tag("pong")));
    EXPECT_EQ(looked, Placeholders::kMaxDepth);

    // No library means no expansion at all: the tags stay, unlike the tag of an unknown name,
    // which goes.
    EXPECT_EQ(Placeholders::ExpandAllPlaceHolders(Tag("year"), false, nullptr), Tag("year"));
}

// A page name gets a small allowance: it is repeated wherever the page is named. Every text taken
// from the library counts, tags in it included; what fits is expanded as in a page, and from the
// first text that does not fit on the tags stay.
TEST(PlaceholdersTest, NameExpansionStopsAtItsAllowance)
{
    Placeholders::Dict dict = Library();
    // Two of these fill the allowance, so whatever comes third no longer fits.
    const QString half(Placeholders::kMaxPlaceholderTextPerName / 2, u'b');
    dict.SetValue(S("half"), std::make_shared<GlossaryEntry>(S("half"), half));
    // The two tags in this text are counted when it is taken, 70 characters, so one half still
    // fits after it and the second does not.
    dict.SetValue(S("double"), std::make_shared<GlossaryEntry>(S("double"), Tag("half") + Tag("half")));
    dict.SetValue(S("many"), std::make_shared<GlossaryEntry>(S("many"), Tag("double").repeated(10)));
    struct Case {
        QString name;
        QString expected;
    };
    // In the third case two halves use up the allowance and even the four characters of year are
    // too many. In the last one the tags of many and of the first double are charged too, so one
    // half is expanded, its neighbour stays and so do the nine doubles after it.
    const Case cases[] = {
        { S("Intro ") + Tag("outer"), S("Intro v2010") },
        { Tag("year") + Tag("half"), S("2010") + half },
        { Tag("half") + Tag("half") + S(" & ") + Tag("year"), half + half + S(" & ") + Tag("year") },
        { Tag("double"), half + Tag("half") },
        { Tag("many"), half + Tag("half") + Tag("double").repeated(9) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(80).toStdString());
        EXPECT_EQ(Placeholders::ExpandNamePlaceholders(c.name, &dict), c.expected);
    }
    EXPECT_EQ(Placeholders::ExpandNamePlaceholders(Tag("year"), nullptr), Tag("year"));
}

// Names outside a page body: both forms, the inserted texts HTML-encoded, and a name the
// library lacks shown as its bare name (marker form) or as a note (element form).
TEST(PlaceholdersTest, ExpandXMLPlaceholders)
{
    Placeholders::Dict dict = Library();
    // Text wrapped in zovhtml is inserted without encoding, and its line end becomes a blank.
    dict.SetValue(S("raw"), Entry("raw", "<zovhtml><b>x</b>\n</zovhtml>"));
    // The opening half of the element form; the name follows in a CDATA section. When the name is
    // handled, the attributes go and a bare stylerun remains.
    const QString element = S("<stylerun placeholder=\"true\" font=\"Helvetica\"/>");
    struct Case {
        QString text;
        QString expected;
    };
    // Encoding applies to inserted texts alone: the "&" of Tom & Jerry becomes an entity, the one
    // already between two tags is left as it is.
    const Case cases[] = {
        { S("Intro ") + Tag("amp"), S("Intro Tom &amp; Jerry") },
        { Tag("missing") + S(" & ") + Tag("year"), S("missing & 2010") },
        // Directly after an unknown one, a known one is expanded: no tag text is left.
        { Tag("missing") + Tag("year"), S("missing2010") },
        { Tag("notatext"), S("notatext") },
        { Tag("") + S("x"), S("x") },
        { Tag("outer"), S("v2010") },
        { Tag("accent"), S("&#233;2010") },
        { S("[[placeholder]]amp"), S("[[placeholder]]amp") },
        { element + S("<![CDATA[amp]]>"), S("<stylerun /><![CDATA[Tom &amp; Jerry]]>") },
        { element + S("<![CDATA[nope]]> ") + element + S("<![CDATA[year]]>"),
            S("<stylerun /><![CDATA[Missing placeholder for \"nope\"]]> <stylerun /><![CDATA[2010]]>") },
        // Built-in and empty names leave their elements; the marker form still runs.
        { element + S("<![CDATA[ZOV-Next-Page-Link]]>") + Tag("year"),
            element + S("<![CDATA[ZOV-Next-Page-Link]]>2010") },
        { element + S("<![CDATA[]]>"), element + S("<![CDATA[]]>") },
        { element + S("<![CDATA[raw]]>"), S("<stylerun /><![CDATA[<zovhtml><b>x</b> </zovhtml>]]>") },
        // A broken element ends the expansion there, markers and all.
        { S("<stylerun placeholder=\"true\" <![CDATA[amp]]> ") + Tag("year"),
            S("<stylerun placeholder=\"true\" <![CDATA[amp]]> ") + Tag("year") },
        { element + S("<![CDATA[amp and more"), element + S("<![CDATA[amp and more") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // No run is passed and the book is null, which is allowed as long as no style has to
        // become a class.
        EXPECT_EQ(HTMLUtils::ExpandXMLPlaceholders(c.text, &dict, nullptr), c.expected);
    }
    // Without a library the text comes back unchanged, as from the other expansion calls.
    EXPECT_EQ(HTMLUtils::ExpandXMLPlaceholders(Tag("year"), nullptr, nullptr), Tag("year"));
    // The plain form names take before their callers encode them.
    EXPECT_EQ(Placeholders::ExpandNamePlaceholders(Tag("missing") + Tag("amp"), &dict), S("missingTom & Jerry"));

    // A styled placeholder's class is registered in the run; without a registry it is created.
    RunState run;
    BookSettings book;
    const QString styled = HTMLUtils::ExpandXMLPlaceholders(element + S("<![CDATA[all]]>"), &dict, &book, &run);
    ASSERT_TRUE(run.StylesDict.has_value());
    ASSERT_EQ(run.StylesDict->Count(), 1);
    // The class name is read from the registry, so the test does not depend on how it is formed.
    EXPECT_EQ(styled, S("<stylerun /><![CDATA[<span class=\"") + run.StylesDict->Key(0) + S("\">x</span>]]>"));
}

TEST(PlaceholdersTest, ExtractPlaceholderNameAndStyleWalksTagByTag)
{
    const Placeholders::Dict dict = Library();
    const QString text = S("ab") + Tag("amp") + S(" c ") + Tag("unknown") + S(" d");
    // Positions count from 1. start goes in as the place to search from and comes back as the
    // place of the tag found; endAt and name are set by the call.
    qint32 start = 1;
    qint32 endAt = -1;
    QString name = S("before");
    EXPECT_EQ(Placeholders::ExtractPlaceholderNameAndStyle(text, start, endAt, name, &dict), S("Tom &amp; Jerry"));
    EXPECT_EQ(start, 3);
    // endAt is where the closing tag begins: the tag starts at 3, its opening part is 15 long and
    // the name amp is 3 long, which makes 21.
    EXPECT_EQ(endAt, 3 + 15 + 3);
    EXPECT_EQ(name, S("amp"));

    // An unknown name comes back bare and leaves the name argument alone.
    start = 4;
    name = S("kept");
    EXPECT_EQ(Placeholders::ExtractPlaceholderNameAndStyle(text, start, endAt, name, &dict), S("unknown"));
    // indexOf counts from 0, hence the added 1.
    EXPECT_EQ(start, text.indexOf(S("[[placeholder]]unknown")) + 1);
    EXPECT_EQ(name, S("kept"));

    // The walk a caller makes: replace the tag, go on from one past its start.
    QString walked = text;
    start = 1;
    while (true) {
        const QString replacement = Placeholders::ExtractPlaceholderNameAndStyle(walked, start, endAt, name, &dict);
        // A zero in either position means no complete tag is left, and the text must not be cut.
        if (start == 0 || endAt == 0)
            break;
        // endAt counts from 1 and the closing tag has 16 characters, so the rest begins at index
        // endAt + 15. For the first tag that is 21 + 15 = 36, just after "ab" and the 34
        // characters of the tag.
        walked = walked.left(start - 1) + replacement + walked.mid(endAt + 15);
        // Goes one past the start, so the walk moves on at each step and ends.
        start += 1;
    }
    EXPECT_EQ(walked, S("abTom &amp; Jerry c unknown d"));

    start = 1;
    // With no tag the whole text comes back and both positions are 0.
    EXPECT_EQ(Placeholders::ExtractPlaceholderNameAndStyle(S("no tag"), start, endAt, name, &dict), S("no tag"));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(endAt, 0);
    start = 1;
    EXPECT_EQ(Placeholders::ExtractPlaceholderNameAndStyle(S("x[[placeholder]]open"), start, endAt, name, &dict),
        S("x[[placeholder]]open"));
    // An opening tag that is never closed is reported by its place with endAt at 0, so a caller
    // has to check both values.
    EXPECT_EQ(start, 2);
    EXPECT_EQ(endAt, 0);
    // Without a library every name comes back bare.
    start = 1;
    EXPECT_EQ(Placeholders::ExtractPlaceholderNameAndStyle(Tag("amp"), start, endAt, name, nullptr), S("amp"));
}

TEST(PlaceholdersTest, DeleteDuplicateTag)
{
    const QString twice = S("<html><head><title>One</title><title>Two</title></head><body>x</body></html>");
    EXPECT_EQ(Placeholders::DeleteDuplicateTag(twice, S("title")),
        S("<html><head></title><title>Two</title></head><body>x</body></html>"));

    // A second title in the body does not make the one in the head a duplicate, and the text stays
    // as it is.
    const QString once = S("<html><head><title>One</title></head><body><title>x</title></body></html>");
    EXPECT_EQ(Placeholders::DeleteDuplicateTag(once, S("title")), once);
    const QString single = S("<html><head><title>One</title></head><body>x</body></html>");
    EXPECT_EQ(Placeholders::DeleteDuplicateTag(single, S("title")), single);
    // Without a body nothing is removed, although meta occurs twice in the head.
    const QString noBody = S("<head><meta a><meta b></head>");
    EXPECT_EQ(Placeholders::DeleteDuplicateTag(noBody, S("meta")), noBody);
}

TEST(HTMLUtilsAttributes, AttributeValueEnd)
{
    struct Case {
        const char* html;
        const char* inside; // the value is read from the first occurrence of this text
        const char* value; // nullptr: the value never ends
    };
    // A quoted value ends at the quote that opened it, so the other kind of quote, blanks and
    // equals signs may stand inside. An unquoted one ends at a blank, a line end or the closing
    // bracket, and quotes of a later attribute must not be taken for its own.
    const Case cases[] = {
        { R"(<img src="images/pic one.png" alt="">)", "pic", "pic one.png" },
        { R"(<img src='images/it"s.png'>)", "it", "it\"s.png" },
        { R"(<img src= [IMAGEFOLDER]/figure-001.png ></td></tr>\par <a href="x">)", "figure", "figure-001.png" },
        { R"(<img src=images/a.png><a href="y">)", "a.png", "a.png" },
        { "<img src=images/a.png\n<a href=\"y\">", "a.png", "a.png" },
        { R"(<img src="images/a=b.png">)", "b.png", "b.png" },
        { R"(<img src="images/never closed)", "never", nullptr },
        { R"(<img src=images/no-end)", "no-end", nullptr },
    };
    for (const Case& c : cases) {
        const QString html = S(c.html);
        // The function counts from 1, so the index found is raised by one.
        const int inside = int(html.indexOf(S(c.inside))) + 1;
        // The result is the place just after the value. In the fourth case the text a.png starts
        // at 17 and the result is 22, so the value has 5 characters; 0 means that no end was
        // found.
        const int end = HTMLUtils::AttributeValueEnd(html, inside);
        if (c.value == nullptr)
            EXPECT_EQ(end, 0) << c.html;
        else
            EXPECT_EQ(html.mid(inside - 1, end - inside), S(c.value)) << c.html;
    }
    // Places before the first character or after the last give 0 and read nothing.
    EXPECT_EQ(HTMLUtils::AttributeValueEnd(S("x"), 0), 0);
    EXPECT_EQ(HTMLUtils::AttributeValueEnd(S("x"), 2), 0);
}

} // namespace
