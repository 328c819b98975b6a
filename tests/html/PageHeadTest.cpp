/*
 * Checks the text that PageHead writes ahead of a page's content: doctype, meta tags, title, style
 * sheet link or inline style, and the opening of the layout table. Many comparisons are exact down
 * to the line ends, so a changed space or a moved tag shows up as a failure. The base fixture
 * binds the preferences to a temporary folder, fills a book with known settings and starts a plain
 * build; a test then alters the book or the run and asks for a head. The derived fixture adds a
 * database, an index page and a page file, so that the head can be made from a page reference with
 * its meta data read from disk.
 */
#include "html/PageHead.h"
#include "TestText.h"

#include "html/BookStyleSheet.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/MetaDataInfo.h"
#include "model/ModelContext.h"
#include "platform/Preferences.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "QtPrinting.h"

namespace {

using HTMLUtils::RunState;

// These first lines end in a bare carriage return, while the lines after them end in a line feed.
// Expected strings have to keep the two apart. The charset is part of the constant, so it only
// fits books whose output is utf-8.
const QString kOpening = S("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\r"
                           "\"http://www.w3.org/TR/html4/loose.dtd\">\r<html>\r<head>\r"
                           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r");

// GoogleTest makes a new fixture object for each test, so changes to the book or the run end with
// that test. The preferences are shared by the whole process, which is why they are bound on the
// way in and bound again on the way out.
class PageHeadTest : public ::testing::Test {
protected:
    // The store writes itself out when it is let go: bind the default one while the
    // temporary folder is still there, or the write brings the folder back.
    void TearDown() override { Preferences::Load(); }

    void SetUp() override
    {
        // A failed assertion here leaves SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(dir.isValid());
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
        book = std::make_shared<BookSettings>();
        book->Font(QStringLiteral("Verdana"));
        book->Size(12);
        book->Target(QStringLiteral("Web Browser"));
        book->Title(QStringLiteral("My Book"));
        book->IndexFileName = QStringLiteral("Home Page");
        // With this on, the expected preview styles hold no a[href] rules. The test that wants
        // them clears it and sets AppleStyleLinks.
        book->linkdefault = true;
        // Same as the body size; the .zov-caption rules expected below carry no font-size with it.
        book->CaptionSize = 12;
        // False starts a plain HTML build. Tests of CHM output call BeginBuild again with true.
        run.BeginBuild(false);
    }

    // Goes through the overload that is handed its meta data, so neither a page file nor a
    // database is needed. It passes the fixture's book each time; tests of a missing book call
    // HTMLDocHead themselves.
    QString Head(const MetaDataInfo* meta, bool isIndex = false, const QString& title = QStringLiteral("Page"))
    {
        return PageHead::HTMLDocHead(run, title, meta, book.get(), 100000, isIndex);
    }

    static MetaDataInfo Meta(const QString& keywords, qint32 indexing, const QString& description = QString())
    {
        MetaDataInfo meta;
        meta.Keywords = keywords;
        meta.Indexing = indexing;
        meta.Description = description;
        return meta;
    }

    // Declared first and therefore destroyed last: the folder outlives the book, the run and the
    // members of the derived fixture, among them the context with the open database.
    QTemporaryDir dir;
    std::shared_ptr<BookSettings> book;
    RunState run;
};

// --- The document head ---

TEST_F(PageHeadTest, ExportHeadOfAPage)
{
    // Without meta data nothing stands between the charset line and the title. The page is not the
    // index, so its style sheet is looked for one folder up.
    EXPECT_EQ(Head(nullptr),
        kOpening
            + S("<title>Page</title>\n<link href=\"../styles.css\"  rel=\"stylesheet\" type=\"text/css\">\n"
                "</head>\n<body>\n<table width=\"98%\"><tr><td>\n"));
}

TEST_F(PageHeadTest, ValuesFromTheBookAndPageAreEncoded)
{
    MetaDataInfo meta = Meta(S("fish & chips"), MetaDataInfo::IndexingNA, S("Say \"hi\" <now>"));
    meta.AppleTitle = S("Q&A");
    const QString head = Head(&meta, true, S("Tips & <Tricks> für alle"));
    // A letter beyond ASCII becomes a numeric reference: ü is U+00FC, which is 252 in decimal,
    // hence &#252;.
    EXPECT_TRUE(head.contains(S("<title>Tips &amp; &lt;Tricks&gt; f&#252;r alle</title>\n"))) << head.toStdString();
    EXPECT_TRUE(head.contains(S("<meta name=\"keywords\" content=\"fish &amp; chips\">\n")));
    EXPECT_TRUE(head.contains(S("<meta name=\"description\" content=\"Say &quot;hi&quot; &lt;now&gt;\">\n")));
    EXPECT_TRUE(head.contains(S("<meta name=\"AppleTitle\" content=\"Q&amp;A\">\n")));

    run.BeginBuild(true);
    const QString chm = Head(&meta);
    // The ampersand in "fish & chips" stands between spaces, so the CHM keyword list takes it as a
    // word of its own, and it has to be encoded there too.
    EXPECT_TRUE(chm.contains(S("<param name=\"Keyword\" value=\"&amp;\">\n")));
}

TEST_F(PageHeadTest, EncodedHeadSurvivesTidyAsWellFormedXML)
{
    MetaDataInfo meta = Meta(S("a<b & \"c\""), MetaDataInfo::IndexingNA, S("x < y & z"));
    // The head leaves a table cell open, so the page text must close the cell, row and table
    // before the body ends.
    const QString page = Head(&meta, false, S("Fish & <Chips>")) + S("Body</td></tr></table>\n</body>\n</html>");
    const QString tidied = HTMLUtils::ApplyTidy(run, page, *book, nullptr);
    // Reading the title back through an XML parser catches both mistakes: a missing escape stops
    // the parser with an error, and a double one would leave &amp; in the title text.
    QXmlStreamReader reader(HTMLUtils::PageBytes(tidied, *book));
    QString title;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"title")
            title = reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << tidied.toStdString();
    EXPECT_EQ(title, S("Fish & <Chips>"));
}

TEST_F(PageHeadTest, ContentTypeNamesTheBooksOutputCharset)
{
    book->TextEncoding = QStringLiteral("latin1");
    // The book's setting and the name in the tag differ: latin1 is written as iso-8859-1. With no
    // book, as in the next check, the charset is utf-8.
    EXPECT_TRUE(Head(nullptr).contains(S("content=\"text/html; charset=iso-8859-1\">\r")));
    EXPECT_TRUE(PageHead::HTMLDocHead(run, S("T"), nullptr, nullptr, 0, false).contains(S("charset=utf-8\">\r")));
}

TEST_F(PageHeadTest, KeywordsAndIndexingInstructions)
{
    struct Case {
        bool ignoreKeywords;
        qint32 indexing;
        bool keywordsMeta;
        // Null means that no ROBOTS tag may appear at all.
        const char* robots;
    };
    // With IgnoreKeyWords off, both IndexingKeywords and IndexingNone write a ROBOTS tag, and only
    // IndexingNone drops the keywords meta. With it on there is no ROBOTS tag, and only IndexingNA
    // keeps the keywords meta.
    const Case cases[] = {
        { false, MetaDataInfo::IndexingNA, true, nullptr },
        { false, MetaDataInfo::IndexingKeywords, true, "KEYWORDS" },
        { false, MetaDataInfo::IndexingNone, false, "NOINDEX" },
        { true, MetaDataInfo::IndexingNA, true, nullptr },
        { true, MetaDataInfo::IndexingKeywords, false, nullptr },
        { true, MetaDataInfo::IndexingNone, false, nullptr },
    };
    for (const Case& c : cases) {
        // Names the failing row in the output, since the checks in the loop share the same lines.
        SCOPED_TRACE(testing::Message() << c.ignoreKeywords << " " << c.indexing);
        book->IgnoreKeyWords = c.ignoreKeywords;
        const MetaDataInfo meta = Meta(S("alpha beta"), c.indexing);
        const QString head = Head(&meta);
        EXPECT_EQ(head.contains(S("<meta name=\"keywords\" content=\"alpha beta\">\n")), c.keywordsMeta);
        if (c.robots != nullptr)
            EXPECT_TRUE(head.contains(S("<meta name=\"ROBOTS\" content=\"") + S(c.robots) + S("\">\n")));
        else
            EXPECT_FALSE(head.contains(S("ROBOTS")));
        EXPECT_FALSE(head.contains(S("Object")));
    }
}

TEST_F(PageHeadTest, CHMKeywordObject)
{
    run.BeginBuild(true);
    const QString open
        = S("<Object type=\"application/x-oleobject\" classid=\"clsid:1e2a7bd0-dab9-11d0-b93a-00c04fc99f9e\">\n");

    // Commas and runs of spaces both part the words, and the blanks at either end give no empty
    // keyword, so exactly three params are expected.
    const MetaDataInfo words = Meta(S(" alpha, beta   gamma "), MetaDataInfo::IndexingKeywords, S("About"));
    EXPECT_EQ(PageHead::MetaDataInfoToCHMString(words),
        open
            + S("<param name=\"Keyword\" value=\"alpha\">\n<param name=\"Keyword\" value=\"beta\">\n"
                "<param name=\"Keyword\" value=\"gamma\">\n</OBJECT>\n"));
    // The object opens the body: in the head, Tidy would move the head's later elements with it.
    const QString head = Head(&words, true);
    EXPECT_TRUE(head.contains(S("charset=utf-8\">\r<meta name=\"description\" content=\"About\">\n<title>")));
    EXPECT_TRUE(head.contains(S("</head>\n<body>\n") + open));
    // Together with the check before it, this pins the object between the body tag and the layout
    // table.
    EXPECT_TRUE(head.contains(S("</OBJECT>\n<table width=")));
    // CHM pages carry no keywords meta, indexing instruction or Apple Help tags.
    EXPECT_FALSE(head.contains(S("name=\"keywords\"")));
    EXPECT_FALSE(head.contains(S("ROBOTS")));
    EXPECT_FALSE(head.contains(S("AppleTitle")));
    EXPECT_TRUE(head.contains(S("<link href=\"styles.css\"")));

    // With no keywords the object is still written, just without params.
    EXPECT_EQ(PageHead::MetaDataInfoToCHMString(Meta(QString(), 0)), open + S("</OBJECT>\n"));
    // A word named twice, in either letter case, is one keyword, spelt as it first stands.
    EXPECT_EQ(PageHead::MetaDataInfoToCHMString(Meta(S("album, new Album,album"), 0)),
        open + S("<param name=\"Keyword\" value=\"album\">\n<param name=\"Keyword\" value=\"new\">\n</OBJECT>\n"));

    // IndexingNone leaves out the whole object, but the description is still written.
    const MetaDataInfo notIndexed = Meta(S("alpha"), MetaDataInfo::IndexingNone, S("About"));
    const QString none = Head(&notIndexed);
    EXPECT_FALSE(none.contains(S("Object")));
    EXPECT_TRUE(none.contains(S("<meta name=\"description\" content=\"About\">")));
}

TEST_F(PageHeadTest, AppleHelpTitleAndIconOnlyOnIndexPages)
{
    MetaDataInfo meta;
    meta.AppleTitle = S("My Book");
    // The tag holds only the file name, not the folder. No icon.png is ever created, so this
    // overload writes the name without needing the file to exist.
    meta.AppleIcon = dir.filePath(QStringLiteral("icon.png"));
    const QString tags
        = S("<meta name=\"AppleTitle\" content=\"My Book\">\n<meta name=\"AppleIcon\" content=\"icon.png\">\n");
    EXPECT_TRUE(Head(&meta, true).contains(tags));
    EXPECT_FALSE(Head(&meta, false).contains(S("Apple")));

    // The icon depends on the title: AppleIcon is still set here, yet neither tag may appear.
    meta.AppleTitle.clear();
    EXPECT_FALSE(Head(&meta, true).contains(S("Apple")));
}

TEST_F(PageHeadTest, StyleSheetLineAndLayoutTable)
{
    EXPECT_TRUE(Head(nullptr, true).contains(S("<link href=\"styles.css\"  rel")));

    // With frames, a page that is not the index links styles.css without the step up. The padding
    // becomes a table row of its own: 20 gives a cell of height 20, and 0 gives no row.
    book->UseFrames = true;
    book->ContentFrameTopPadding = 20;
    EXPECT_TRUE(
        Head(nullptr).endsWith(S("<link href=\"styles.css\"  rel=\"stylesheet\" type=\"text/css\">\n</head>\n"
                                 "<body>\n<table width=\"98%\"><tr><td height=\"20\">&nbsp;</td></tr><tr><td>\n")));
    book->ContentFrameTopPadding = 0;
    EXPECT_TRUE(Head(nullptr).endsWith(S("<table width=\"98%\"><tr><td>\n")));

    // A contents page has its own style sheet, followed by an empty line before the head closes.
    run.isContents = true;
    EXPECT_TRUE(Head(nullptr, true)
                    .contains(S("<title>Page</title>\n<link href=\"tocstyles.css\"  rel=\"stylesheet\" "
                                "type=\"text/css\">\n\n</head>")));
}

TEST_F(PageHeadTest, BreakBeforeTheNavigationBoxOutsideCHM)
{
    book->AppleNavLinks = true;
    EXPECT_TRUE(Head(nullptr).endsWith(S("<tr><td>\n<br>")));
    // The run is still a plain build; changing the book's target is enough to drop the break.
    book->Target(QStringLiteral("chm (WINDOWS html viewer)"));
    EXPECT_TRUE(Head(nullptr).endsWith(S("<tr><td>\n")));
}

TEST_F(PageHeadTest, PreviewHeadHasAnInlineStyleElement)
{
    run.BeginPreview(QStringLiteral(".html"));
    // Frames and padding are set to show that a preview passes over them: the expected table has
    // no padding row.
    book->UseFrames = true;
    book->ContentFrameTopPadding = 20;
    // The font list is split at the comma, and only a name with a space in it is quoted.
    book->Font(QStringLiteral("Lucida Grande, Arial"));
    // The placeholder line stays in the text here. The overload that takes a page reference puts
    // the page's own rules in its place.
    EXPECT_EQ(Head(nullptr),
        kOpening
            + S("<title>Page</title>\n<style type=\"text/css\">\nbody, p, td {\n  font-family: \"Lucida Grande\", "
                "Arial;\n"
                "  font-size: 12pt;\n}\n----*****STYLESPLACEHOLDER******--------\n</style>\n</head>\n<body>\n"
                "<table width=\"98%\"><tr><td>\n"));

    run.isContents = true;
    EXPECT_TRUE(Head(nullptr).contains(S("<style type=\"text/css\">\n {\n  font-family:")));
}

TEST_F(PageHeadTest, WithoutABookTheBaseRuleComesFromThePreferences)
{
    run.BeginPreview(QStringLiteral(".html"));
    // These values go into the temporary store bound in SetUp. A font name from the preferences is
    // quoted in the same way as one from a book.
    Preferences::SetStringValue(QStringLiteral("HTMLBaseFont"), QStringLiteral("Lucida Grande"));
    Preferences::SetIntegerValue(QStringLiteral("HTMLBaseSize"), 11);
    EXPECT_TRUE(PageHead::HTMLDocHead(run, S("T"), nullptr, nullptr, 0, false)
                    .contains(S("body, p, td {\n  font-family: \"Lucida Grande\";\n  font-size: 11pt;\n}\n")));
}

// --- Helpers of the page head ---

TEST_F(PageHeadTest, InsertBeforeTheLineEndThatClosesTheStyleText)
{
    EXPECT_EQ(PageHead::ZOVInsertStyleDefs(S("DEFS"), S("x\n</style>")), S("xDEFS\n</style>"));
    // The closing tag is found in either letter case and the first one counts, so the text goes in
    // before </STYLE>, not before the later </style>.
    EXPECT_EQ(PageHead::ZOVInsertStyleDefs(S("DEFS"), S("<style>a\n</STYLE> </style>")),
        S("<style>aDEFS\n</STYLE> </style>"));
    // Without a closing tag the text comes back unchanged and the definitions are left out.
    EXPECT_EQ(PageHead::ZOVInsertStyleDefs(S("DEFS"), S("no style")), S("no style"));
}

TEST_F(PageHeadTest, PreviewStylesOfThePage)
{
    book->CaptionBold = true;
    run.StylesDict->SetValue(S("Style1"), S(" {\n  font-weight: bold; \n}"));
    // The key gives the selector: the "note" that stands before the brace in the value gives way
    // to ".Note".
    run.StylesDict->SetValue(S("Note"), S("note {\n  color: green;\n}"));
    // An element name gets no dot in front, unlike the style names above. Rules keep the order in
    // which they were set; sorted by name, BODY would come first.
    run.StylesDict->SetValue(S("BODY"), S(" {\n  margin: 0;\n}"));
    EXPECT_EQ(PageHead::GetPreviewOrSingleSaveHTMLStyles(run, *book),
        S(".zov-caption {\n  font-weight: bold;\n}\n\n.Style1 {\n  font-weight: bold; \n}\n.Note {\n  color: "
          "green;\n}\n"
          "BODY {\n  margin: 0;\n}\n"));
}

TEST_F(PageHeadTest, UnusedCaptionElementRule)
{
    EXPECT_EQ(PageHead::CaptionStyle(nullptr), QString());
    book->CaptionFont(QStringLiteral("Georgia"));
    book->CaptionSize = 9;
    book->CaptionItalic = true;
    EXPECT_EQ(PageHead::CaptionStyle(book.get()),
        S("caption {\n  font-family: Georgia;\n  font-size: 9;  font-style: italic;\n}\n\n"));
}

// --- The page's own head, with its meta data from the page file ---

class PageHeadBookTest : public PageHeadTest {
protected:
    void SetUp() override
    {
        // Has to run first, as it makes the book and binds the folder that the lines below work
        // with.
        PageHeadTest::SetUp();
        book->SrcFolder(dir.path());
        book->DBFile(QDir(dir.path()).filePath(QStringLiteral("Book.zodb")));
        ASSERT_TRUE(DBManager::OpenDatabase(book.get(), context));
        context.CurrentBook = book;
        index = std::make_shared<FolderRef>(1, QStringLiteral("Welcome"), 0);
        index->isIndex = true;
        page = std::make_shared<FolderRef>(100000, QStringLiteral("First & Last"), 1);
        // The file is named after the page's number, 100000. The index page, number 1, gets no
        // file, and a later test relies on that. The indexing value 1 shows up as ROBOTS KEYWORDS
        // in the exported head.
        ASSERT_TRUE(TestSupport::WriteFile(dir.filePath(QStringLiteral("100000.xml")),
            "<page textfont=\"Verdana\"><rtf>x</rtf><metadata indexing=\"1\"><keywords><![CDATA[red green]]></keywords>"
            "<description><![CDATA[Colours]]></description></metadata></page>"));
    }

    ModelContext context;
    FolderRefPtr index;
    FolderRefPtr page;
};

TEST_F(PageHeadBookTest, PageMetaDataComesFromThePageFile)
{
    const auto meta = PageHead::PageMetaData(&context, page.get());
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->Keywords, S("red green"));
    EXPECT_EQ(meta->Description, S("Colours"));
    EXPECT_EQ(meta->Indexing, 1);

    EXPECT_FALSE(PageHead::PageMetaData(&context, index.get()).has_value()); // no page file
    EXPECT_FALSE(PageHead::PageMetaData(nullptr, page.get()).has_value());
    EXPECT_FALSE(PageHead::PageMetaData(&context, nullptr).has_value());
    // The same file without a metadata element gives no value, although an earlier call found one,
    // so the result must follow the file as it now stands.
    ASSERT_TRUE(TestSupport::WriteFile(dir.filePath(QStringLiteral("100000.xml")), "<page><rtf>x</rtf></page>"));
    EXPECT_FALSE(PageHead::PageMetaData(&context, page.get()).has_value());
}

TEST_F(PageHeadBookTest, ExportHeadOfAPageFromItsFile)
{
    const QString head = PageHead::HTMLDocHead(run, &context, *book, *page);
    // Fixes the order of the tags: keywords, indexing instruction, description, title, style
    // sheet. The title is the page reference's name, encoded on its way out.
    EXPECT_EQ(head,
        kOpening
            + S("<meta name=\"keywords\" content=\"red green\">\n<meta name=\"ROBOTS\" content=\"KEYWORDS\">\n"
                "<meta name=\"description\" content=\"Colours\">\n<title>First &amp; Last</title>\n"
                "<link href=\"../styles.css\"  rel=\"stylesheet\" type=\"text/css\">\n</head>\n<body>\n"
                "<table width=\"98%\"><tr><td>\n"));
}

TEST_F(PageHeadBookTest, IndexPageTitleIsTheHomeFileInAnAppleHelpBundle)
{
    // Nothing exists at this path, yet its file name is written. Only the folder set further down
    // makes the tag go away.
    book->AppleIcon(dir.filePath(QStringLiteral("Book.icns")));
    EXPECT_TRUE(PageHead::HTMLDocHead(run, &context, *book, *index)
                    .contains(S("<meta name=\"AppleTitle\" content=\"My Book\">\n"
                                "<meta name=\"AppleIcon\" content=\"Book.icns\">\n<title>Welcome</title>")));

    // In the bundle AppleTitle names the home file instead of the book: the index file name "Home
    // Page" loses its space and gains an extension, giving HomePage.html.
    book->Target(QStringLiteral("apple help viewer"));
    book->isAppleBundle = true;
    book->AppleIcon(dir.path()); // a folder is no icon
    const QString head = PageHead::HTMLDocHead(run, &context, *book, *index);
    EXPECT_TRUE(head.contains(S("<meta name=\"AppleTitle\" content=\"HomePage.html\">\n<title>")))
        << head.toStdString();
    EXPECT_FALSE(head.contains(S("AppleIcon")));
}

TEST_F(PageHeadBookTest, PreviewHeadHoldsThePagesRulesInOrder)
{
    run.BeginPreview(QStringLiteral(".html"));
    run.AppleNavLinksStylesStr = S("#navbox { top: 0; }");
    book->AppleNavLinks = true;
    book->linkdefault = false;
    book->AppleStyleLinks = true;
    run.StylesDict->SetValue(S("Style1"), S(" {\n  font-weight: bold; \n}"));
    // A lower-case element name goes without a dot as well, and it keeps its spelling.
    run.StylesDict->SetValue(S("body"), S(" {\n  margin: 0;\n}"));

    const QString head = PageHead::HTMLDocHead(run, &context, *book, *page);
    // The order is base rule, caption, links, the page's own styles, then the navigation box. It
    // matters because in CSS the later of two equally specific rules wins, so a page's style can
    // override the base.
    EXPECT_TRUE(
        head.contains(S("<style type=\"text/css\">\nbody, p, td {\n  font-family: Verdana;\n  font-size: 12pt;\n}\n"
                        ".zov-caption {\n}\n"
                        "a[href]:link {\n  color: #3366CC;\n  text-decoration: none;\n}\na[href]:hover {\n"
                        "  text-decoration: underline;\n}\na[href]:visited {\n  color: #011E57;\n}\n"
                        ".Style1 {\n  font-weight: bold; \n}\nbody {\n  margin: 0;\n}\n"
                        "\n#navbox { top: 0; }\n</style>\n")))
        << head.toStdString();
    EXPECT_FALSE(head.contains(PageHead::kStylesPlaceholder));
    // The head ends inside a second table, so whatever follows has two open cells to close.
    EXPECT_TRUE(head.endsWith(S("<tr><td>\n<br><table><tr><td>\n")));
}

} // namespace
