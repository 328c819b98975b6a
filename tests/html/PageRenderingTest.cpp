/*
 * Converts stored RTF pages into finished HTML documents and checks the result for the help
 * targets, the preview and Save As HTML. PageRenderingTest writes a book of five pages with its
 * database into a temporary folder and ties the run, the model, the placeholders and the list of
 * omitted pages into one ConvertContext for the conversions. PreviewTest puts stub callbacks for
 * the contents on top, and SaveAsHTMLTest a target file and scripted dialog answers; each runs the
 * SetUp of its base first. The run keeps its mode, log and style classes from one conversion to
 * the next, so tests that compare these clear or restart it. Where tidy and xmllint are installed,
 * they check the written files too.
 */
#include "html/PageRendering.h"
#include "TestText.h"

#include "TestPrompts.h"
#include "html/BookStyleSheet.h"
#include "html/HTMLUtils.h"
#include "html/PageHead.h"
#include "html/StylesToHTML.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/GlossaryEntry.h"
#include "model/HierListReader.h"
#include "model/ImageRef.h"
#include "model/LinkRef.h"
#include "model/MetaDataInfo.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/Preferences.h"

#include "FixtureBook.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "QtPrinting.h"

namespace {

// The document with Tidy's line wrapping undone: a break after "=" goes, others become blanks.
QString Flat(const QString& html)
{
    // The order matters: simplified turns line breaks into blanks, after which a break behind an
    // equals sign could no longer be told from a real blank. An attribute broken after "content="
    // comes out joined to its value, while a break between two words becomes one blank.
    QString text = html;
    text.replace(QStringLiteral("=\n"), QStringLiteral("="));
    return text.simplified();
}

// The stored RTF of a page as the editor writes it: 12-point Helvetica in black; colour 1 is the
// blue of link runs.
QString PageRTF(const QString& body)
{
    // The blank after fs24 ends the control word and is not text, so the page starts with the
    // first character of body. The fs value counts half points, which makes 24 the 12 points of
    // the body. The closing brace is added here, so a body has to balance its own braces.
    return S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;"
             "\\red0\\green0\\blue255;}\\uc0 \\ql\\f0\\cf0\\fs24 ")
        + body + u'}';
}

// A book with a source folder, an index database and page files. The tree, in sort order:
//
//   Home (1, index)
//     Guide & Tips (100000, chapter)   Q&A <draft> (100001), Second (100002)
//     About (100003)
class PageRenderingTest : public ::testing::Test {
protected:
    // The store writes itself out when it is let go: bind the default one while the
    // temporary folder is still there, or the write brings the folder back.
    void TearDown() override { Preferences::Load(); }

    // The steps build on each other: the source folder exists before the database is opened in it,
    // the rows are saved before the tree is loaded into root, and ctx is filled when its parts are
    // ready.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
        src = dir.filePath(QStringLiteral("Source"));
        ASSERT_TRUE(QDir().mkpath(src));

        model.prompts = &ui;
        book = std::make_shared<BookSettings>();
        FixtureBook::Apply(*book,
            { .src = src,
                .dest = dir.filePath(QStringLiteral("Output")),
                .dbFile = QDir(src).filePath(QStringLiteral("Book.zodb")),
                .title = QStringLiteral("Guide"),
                .target = QStringLiteral("Web Browser"),
                .font = QStringLiteral("Helvetica") });
        book->CaptionSize = 12;
        // Page lists, navigation links and the contents marker are off, so a test turns on just
        // what it looks for and a search for "navlinks" or "pagelinks" finds nothing by chance.
        book->HasSubIndexLinks = false;
        book->ShowNextPreviousLinks = false;
        book->ShowUpLevelLinks = false;
        book->ShowPrintPageLink = false;
        book->DesignatedContentsPage = false;
        // A fatal failure inside a helper returns only from that helper. The wrapper carries it
        // over to SetUp, which would otherwise go on with half a book.
        ASSERT_NO_FATAL_FAILURE(FixtureBook::OpenWithIndex(*book, model, QStringLiteral("Home")));
        ASSERT_NO_FATAL_FAILURE(FixtureBook::SaveRows(*book,
            {
                { 100000, 1, "Guide & Tips", true },
                { 100001, 100000, "Q&A <draft>", false },
                { 100002, 100000, "Second", false },
                { 100003, 1, "About", false },
            }));
        // The text of each page names its id, so a test can tell whose text a document holds.
        for (qint32 id : { 1, 100000, 100001, 100002, 100003 })
            WritePage(id, S("Text of page ") + QString::number(id));

        model.CurrentBook = book;
        model.SourceFolder = src;
        ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, model, QStringLiteral("Home"), root));

        // ctx takes addresses and no copies, so whatever a test changes in run, omitted or
        // placeholders reaches the next conversion without filling ctx again.
        ctx.run = &run;
        ctx.model = &model;
        ctx.omitArr = &omitted;
        ctx.placeholders = &placeholders;
        run.BeginBuild(false);
    }

    QString PageFile(qint32 id) const { return FixtureBook::PageFile(src, id); }

    // body is RTF text inside the page's paragraph, or with rawRTF the whole stored RTF.
    void WritePage(qint32 id, const QString& body, const QString& fontSize = QStringLiteral("12"),
        const MetaDataInfo* meta = nullptr, bool rawRTF = false, const ImageDict* images = nullptr)
    {
        auto doc = PageDoc(id, body, meta, rawRTF, images);
        ASSERT_TRUE(doc);
        // A null size removes the attribute, while an empty one keeps it with an empty value. The
        // test is for null and not for empty, because BodySizeFallsBackTo12 needs both kinds of
        // file.
        if (fontSize.isNull())
            doc->first_child().remove_attribute("fontsize");
        else
            doc->first_child().attribute("fontsize").set_value(fontSize.toUtf8().constData());
        ASSERT_TRUE(PageDocument::Write(PageFile(id), doc.get()));
    }

    static std::unique_ptr<pugi::xml_document> PageDoc(qint32 id, const QString& body,
        const MetaDataInfo* meta = nullptr, bool rawRTF = false, const ImageDict* images = nullptr)
    {
        // An empty body is passed on as it is. Wrapped by PageRTF it would be a valid RTF document
        // that happens to have no text, and the test for a page without text needs one with no RTF
        // at all.
        PageFileContent content = FixtureBook::PageContent(id, body, rawRTF || body.isEmpty() ? body : PageRTF(body));
        // Both are handed on as pointers, so the caller's meta data and images have to live until
        // Build returns.
        content.metaData = meta;
        content.images = images;
        return PageDocument::Build(content);
    }

    FolderRefPtr Node(qint32 id) const { return root->FindChildByID(id); }

    // Starts no run of its own: the mode, the log and the collected classes are those the test has
    // left in run.
    QString Convert(qint32 id, bool fullPage = true)
    {
        return PageRendering::ConvertToHTML(Node(id), *book, fullPage, ctx);
    }

    void AddLink(qint32 pageID, const QString& text, const QString& target)
    {
        // The start of 0 need not be where the text stands on the page, since a link run is
        // matched to its record by the text.
        LinkRef link(target, text, 0, text.size(), QString(), false);
        link.PageID = pageID;
        // Save updates a row of the same page and text; a second row of one text needs a fresh id.
        link.id = 0;
        ASSERT_TRUE(link.Save(book->DB()));
    }

    // Declared first and so destroyed last: the database and the other members are released before
    // the folder is removed.
    QTemporaryDir dir;
    QString src;
    TestPrompts ui;
    ModelContext model;
    std::shared_ptr<BookSettings> book;
    FolderRefPtr root;
    HTMLUtils::RunState run;
    OmittedPages omitted;
    Placeholders::Dict placeholders;
    // Stands after the members it points to, so it is gone before they are.
    ConvertContext ctx;
};

// --- Outside checkers ---

// A checking tool's exit code and what it printed; ran is false when the tool is not installed.
struct ToolResult {
    bool ran = false;
    int exitCode = 0;
    QString output;
};

ToolResult RunTool(const QString& name, const QStringList& arguments)
{
    ToolResult result;
    // A tool that is not installed leaves ran false and its callers skip their checks, so the
    // tests also pass on a machine without it.
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty())
        return result;
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30000);
    result.ran = true;
    // QProcess has a meaningful exit code only after a normal exit, so a crash is turned into -1,
    // which a check for 0 rejects.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both streams are joined, so a caller need not know on which of them a tool writes its
    // messages.
    result.output = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    return result;
}

// The file parses as XML (when xmllint is installed).
void ExpectParsesAsXML(const QString& file)
{
    // With --noout the parsed document is not printed, so a well-formed file leaves the output
    // empty and anything in it is a complaint.
    const ToolResult xml = RunTool(QStringLiteral("xmllint"), { QStringLiteral("--noout"), file });
    if (!xml.ran)
        return;
    EXPECT_EQ(xml.exitCode, 0);
    EXPECT_TRUE(xml.output.isEmpty()) << xml.output.toStdString();
}

// --- Page conversion ---

TEST_F(PageRenderingTest, WholeDocumentForEachTarget)
{
    struct Case {
        const char* target;
        bool chm;
        const char* styleLink;
    };
    // CHM pages lie beside the style sheet and those of the other targets one folder below it,
    // hence the ../ in their links. The target of the book and the mode of the run are set
    // separately and have to agree, which is why each row carries both.
    const Case cases[] = {
        { "Web Browser", false, "href=\"../styles.css\"" },
        { "Apple Help Viewer", false, "href=\"../styles.css\"" },
        { "CHM (Windows HTML Viewer)", true, "href=\"styles.css\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        book->Target(S(c.target));
        run.BeginBuild(c.chm);
        // A reduced page is a whole document as well, with the same head, title and end.
        for (bool fullPage : { true, false }) {
            const QString html = Convert(100001, fullPage);
            EXPECT_TRUE(html.startsWith(S("<!DOCTYPE html")));
            EXPECT_TRUE(html.contains(S(c.styleLink)));
            EXPECT_TRUE(html.contains(S("<title>Q&amp;A &lt;draft&gt;</title>")));
            EXPECT_TRUE(html.contains(S("Text of page 100001")));
            EXPECT_TRUE(html.trimmed().endsWith(S("</html>")));
            EXPECT_FALSE(html.contains(u'\r'));
        }
    }
    EXPECT_TRUE(run.HTMLErrorLogStr.isEmpty());
}

TEST_F(PageRenderingTest, HomePageNamesItsHelpBook)
{
    struct Case {
        const char* target;
        bool bundle;
        const char* title;
    };
    // The title becomes index.html only when both conditions hold, the Apple target and the bundle
    // switch. Each of the other rows meets just one of them and gets the encoded book title.
    const Case cases[] = {
        { "Apple Help Viewer", true, "index.html" },
        { "Apple Help Viewer", false, "Guide &amp; Co" },
        { "Web Browser", true, "Guide &amp; Co" },
    };
    book->Title(S("Guide & Co"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + (c.bundle ? " bundle" : ""));
        book->Target(S(c.target));
        book->isAppleBundle = c.bundle;
        // Flat is needed for the search, because Tidy may break the line between the attributes or
        // after an equals sign.
        const QString html = Flat(Convert(1));
        EXPECT_TRUE(html.contains(S("<meta name=\"AppleTitle\" content=\"") + S(c.title) + u'"')) << html.toStdString();
        // Only the home page carries it.
        EXPECT_FALSE(Convert(100003).contains(S("AppleTitle")));
    }
}

TEST_F(PageRenderingTest, NoPageGivesNothingAndLogsNothing)
{
    EXPECT_TRUE(PageRendering::ConvertToHTML(nullptr, *book, true, ctx).isEmpty());
    EXPECT_TRUE(run.HTMLErrorLogStr.isEmpty());
}

TEST_F(PageRenderingTest, PageWithoutTextIsLoggedAndStillADocument)
{
    // Two ways of having no text: page 100002 has no file, while the file of 100003 is there
    // without any RTF. Both give the same log line and a document with an empty body.
    ASSERT_TRUE(QFile::remove(PageFile(100002)));
    WritePage(100003, QString());
    for (qint32 id : { 100002, 100003 }) {
        SCOPED_TRACE(id);
        // The log grows from one conversion to the next, and the check below compares the whole
        // list.
        run.HTMLErrorLogStr.clear();
        const QString html = Convert(id);
        EXPECT_EQ(
            run.HTMLErrorLogStr, QStringList { S("Error converting content for page ID ") + QString::number(id) });
        EXPECT_TRUE(html.contains(S("<body>")));
        EXPECT_TRUE(html.trimmed().endsWith(S("</html>")));
    }
    // The title comes from the node in the tree, so it is there although the page has no file.
    EXPECT_TRUE(Convert(100002).contains(S("<title>Second</title>")));
}

TEST_F(PageRenderingTest, ANewPageNobodyTypedInIsAnEmptyPage)
{
    // The file the project window writes for a new page, before its editor first saves it.
    FolderRef node(100002, S("Fresh"), 1);
    // The node made here has the id of a page in the tree, so Convert reads the file written for
    // it. A page made this way is empty without being an error, unlike one stored with no RTF in
    // the test before.
    ASSERT_TRUE(PageDocument::MakeFileForRef(model, &node));

    const QString html = Convert(100002);

    EXPECT_TRUE(run.HTMLErrorLogStr.isEmpty()) << run.HTMLErrorLogStr.join(u'\n').toStdString();
    EXPECT_TRUE(html.contains(S("<body")));
    EXPECT_TRUE(html.trimmed().endsWith(S("</html>")));
}

TEST_F(PageRenderingTest, ConvertsWithoutAProjectWindow)
{
    // Nothing to read the page from: the page still becomes a document, and the failure is logged.
    ctx.model = nullptr;
    // The title is still there, since it comes from the node and not from the page file.
    const QString html = Convert(100001);
    EXPECT_TRUE(html.contains(S("<title>Q&amp;A &lt;draft&gt;</title>")));
    EXPECT_EQ(run.HTMLErrorLogStr, QStringList { S("Error converting content for page ID 100001") });

    // The callback supplies the RTF that would otherwise be read through the model, so the same
    // page now converts without a log line.
    ctx.pageRTF = [](const FolderRef&) { return PageRTF(S("Given text")); };
    run.HTMLErrorLogStr.clear();
    EXPECT_TRUE(Flat(Convert(100001)).contains(S("Given text")));
    EXPECT_TRUE(run.HTMLErrorLogStr.isEmpty());
}

TEST_F(PageRenderingTest, LinkRecordsOfAPage)
{
    Database* db = book->DB();
    const QString insert = S("INSERT INTO LinksTable(PageID, LinkID, LinkText, WebURL, Anchor, start, length, "
                             "showInNewWindow, isWebLink, isAHVLink, ExternalBook) VALUES(?, ?, ?, '', '', 0, 4, 0, "
                             "0, 0, '')");
    ASSERT_TRUE(db->SQLExecute(insert, { 100001, S("100002"), S("here") }));
    ASSERT_TRUE(db->SQLExecute(insert, { 100001, S("100003"), S("there") }));
    ASSERT_TRUE(db->SQLExecute(insert, { 100001, S("100000"), S("here") }));
    ASSERT_TRUE(db->SQLExecute(insert, { 100002, S("1"), S("elsewhere") }));
    // Link texts compare exactly: another spelling is another link.
    ASSERT_TRUE(db->SQLExecute(insert, { 100001, S("1"), S("Here") }));

    const auto links = PageRendering::SetFolderRefLinks(Node(100001).get(), ctx);
    ASSERT_TRUE(links);
    // The keys keep the order in which the texts first came up. The text "here" was stored for
    // 100002 and later for 100000: it stays in first place, but the later record wins, so its
    // LinkID is 100000. The row of page 100002 is not among them.
    EXPECT_EQ(links->Keys(), (QList<QString> { S("here"), S("there"), S("Here") }));
    EXPECT_EQ(links->Value(S("here")).LinkID, S("100000"));
    EXPECT_EQ(links->Value(S("there")).PageID, 100001);

    // A page without links gives an empty dictionary, whereas a null page, a context without a
    // model or a model without a book gives none. Callers can tell the two results apart.
    const auto none = PageRendering::SetFolderRefLinks(Node(100003).get(), ctx);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->IsEmpty());

    EXPECT_FALSE(PageRendering::SetFolderRefLinks(nullptr, ctx));
    // Works on a copy, so clearing its model leaves the context of the other checks as it was.
    ConvertContext noWindow = ctx;
    noWindow.model = nullptr;
    EXPECT_FALSE(PageRendering::SetFolderRefLinks(Node(100001).get(), noWindow));
    ModelContext noBook;
    noWindow.model = &noBook;
    EXPECT_FALSE(PageRendering::SetFolderRefLinks(Node(100001).get(), noWindow));
}

TEST_F(PageRenderingTest, LinkRunBecomesALinkToItsRecord)
{
    AddLink(100001, S("the next page"), S("100002"));
    // Blue, bold and underlined text is a link run.
    WritePage(100001, S("See \\b\\ul\\cf1 the next page\\b0\\ul0\\cf0 ."));
    EXPECT_TRUE(Flat(Convert(100001)).contains(S("href=\"100002.html\"")));
}

// HTML Help's compiler and XHTML readers find an anchor by its id; links of older readers by its
// name. The finished, tidied page keeps both.
// A centred book: its centred paragraphs follow the body rule, a left one is marked as such.
TEST_F(PageRenderingTest, CentredBookGivesCentredParagraphs)
{
    book->textalign = 1; // centre, as the settings menu counts
    WritePage(100001, S("\\qc Centred text\\par\\ql Left text\\par\\qc More centred"));
    const QString html = Flat(Convert(100001));
    EXPECT_FALSE(html.contains(S("text-align:center"))) << html.toStdString();
    EXPECT_TRUE(html.contains(S("<div style=\"text-align:left\">Left text</div>"))) << html.toStdString();
    // The page leaves its centred paragraphs unmarked, so they are centred only as long as the
    // sheet has this rule. A change to one side needs the other.
    EXPECT_TRUE(BookStyleSheet::GetStylesFileStr(run, true, book.get()).contains(S("text-align: center;")));
}

TEST_F(PageRenderingTest, AnchorsKeepNameAndIdThroughTidy)
{
    WritePage(100001,
        S("[[anchor name=\"setup\"]]Setting up[[/anchor]]\\par more\\par "
          "[[anchor name=\"step-2\"]]Step two[[/anchor]]"));
    for (const char* target : { "Web Browser", "CHM (Windows HTML Viewer)" }) {
        SCOPED_TRACE(target);
        book->Target(S(target));
        // The mode is taken from the target, so that both name the same kind of book.
        run.BeginBuild(S(target).startsWith(S("CHM")));
        const QString html = Flat(Convert(100001));
        EXPECT_TRUE(html.contains(S("<a name=\"setup\" id=\"setup\">Setting up</a>"))) << html.toStdString();
        EXPECT_TRUE(html.contains(S("<a name=\"step-2\" id=\"step-2\">Step two</a>"))) << html.toStdString();
    }
}

// Page texts, titles, meta values and navigation texts with markup characters in them keep the
// document well formed; what the writer put into a raw-HTML section stays markup.
TEST_F(PageRenderingTest, TextsAreEncodedAndRawHTMLStaysRaw)
{
    MetaDataInfo meta;
    meta.Keywords = S("fish & chips, <b>");
    meta.Description = S("Say \"hi\" & go");
    WritePage(100001, S("<ZOVHTML><b class=\"x\">raw</b></ZOVHTML>"), S("12"), &meta);
    book->ShowNextPreviousLinks = true;
    book->PrevPageStr = S("<Back");
    book->NextPageStr = S("Next & on");
    book->ShowUpLevelLinks = true;
    book->ShowChapterNameInUpLinks = true;
    book->IncludeHomeLInks = true;
    book->ContentsLinkString = S("Contents & more");

    // The page is kept as it was returned for the file further down; the flat form serves only the
    // searches.
    const QString page = Convert(100001);
    const QString html = Flat(page);
    EXPECT_TRUE(html.contains(S("<b class=\"x\">raw</b>")));
    EXPECT_TRUE(html.contains(S("fish &amp; chips, &lt;b&gt;")));
    EXPECT_TRUE(html.contains(S("Say &quot;hi&quot; &amp; go")));
    EXPECT_TRUE(html.contains(S("Next &amp; on")));
    EXPECT_TRUE(html.contains(S("Guide &amp; Tips")));
    EXPECT_TRUE(html.contains(S("Contents &amp; more")));
    EXPECT_FALSE(html.contains(S("<Back")));

    const QString file = dir.filePath(S("encoded.html"));
    // Written as the bytes of the book's encoding and not flattened, so xmllint sees the document
    // with its own line breaks and declared character set.
    ASSERT_TRUE(TestSupport::WriteFile(file, HTMLUtils::PageBytes(page, *book)));
    ExpectParsesAsXML(file);
}

TEST_F(PageRenderingTest, FullAndReducedPages)
{
    book->AppleNavLinks = true;
    book->AppleNavHomeLinkText = S("Home");
    book->AppleNavContentsLinkText = S("TOC");
    book->HasSubIndexLinks = true;
    book->ShowNextPreviousLinks = true;
    book->PrevPageStr = S("Previous");
    book->NextPageStr = S("Next");
    book->IncludeHomeLInks = true;
    // One text with a raw link that names a page by its id in brackets, and with an image tag. The
    // full page has to resolve the link; the reduced one leaves the link as it stands and drops
    // the image.
    WritePage(100000,
        S("Chapter <ZOVHTML><a href=\"[100003]\">about</a></ZOVHTML> "
          "[[IMAGELINK]]src=pic.png; id=\"5\"[[/IMAGELINK]]"));

    const QString full = Flat(Convert(100000));
    EXPECT_TRUE(full.contains(S("id=\"navbox\"")));
    EXPECT_TRUE(full.contains(S("class=\"pagelinks\"")));
    // The list entry shows the encoded page name, while its address is made from the id and needs
    // no encoding.
    EXPECT_TRUE(full.contains(S("href=\"100001.html\">Q&amp;A &lt;draft&gt;</a>")));
    EXPECT_TRUE(full.contains(S("href=\"100003.html\">about</a>")));
    EXPECT_TRUE(full.contains(S("class=\"navlinks\"")));
    EXPECT_TRUE(full.contains(S("href=\"../toc.html\"")));

    // The keyword fill's page: head, body and end only; images become blanks.
    const QString reduced = Flat(Convert(100000, false));
    EXPECT_TRUE(reduced.contains(S("Chapter")));
    EXPECT_FALSE(reduced.contains(S("navbox")));
    EXPECT_FALSE(reduced.contains(S("pagelinks")));
    EXPECT_FALSE(reduced.contains(S("navlinks")));
    EXPECT_FALSE(reduced.contains(S("toc.html")));
    EXPECT_FALSE(reduced.contains(S("IMAGELINK")));
    // References in brackets are resolved for the full page only, so a reduced page must not be
    // written out as a finished one.
    EXPECT_TRUE(reduced.contains(S("href=\"[100003]\"")));
    EXPECT_TRUE(reduced.endsWith(S("</html>")));
}

TEST_F(PageRenderingTest, IndexPageGetsNoPageListAndNoContentsLink)
{
    // The index page has children, so it is its being the index that keeps the list away and not a
    // lack of pages.
    book->HasSubIndexLinks = true;
    book->IncludeHomeLInks = true;
    const QString index = Convert(1);
    EXPECT_FALSE(index.contains(S("pagelinks")));
    EXPECT_FALSE(index.contains(S("toc.html")));
    // A page that is no chapter lists nothing either, but links to the contents.
    const QString page = Convert(100003);
    EXPECT_FALSE(page.contains(S("pagelinks")));
    EXPECT_TRUE(page.contains(S("toc.html")));
}

TEST_F(PageRenderingTest, NavigationLinksNeedThePreviousNextSwitch)
{
    // Up and print links come with the navigation block only.
    book->ShowUpLevelLinks = true;
    book->ShowChapterNameInUpLinks = true;
    book->ShowPrintPageLink = true;
    book->PrintPageLinkText = S("Print");
    // GetPageNavPrintLinks gives the up and print links without the previous and next switch, but
    // the conversion asks for the block only when that switch is on.
    EXPECT_FALSE(Convert(100001).contains(S("navlinks")));
    book->ShowNextPreviousLinks = true;
    const QString html = Flat(Convert(100001));
    EXPECT_TRUE(html.contains(S("href=\"100000.html\"")));
    EXPECT_TRUE(html.contains(S("self.print()")));
}

TEST_F(PageRenderingTest, CommentsContinueTheLineBefore)
{
    // Three kinds of comment: one directly behind a paragraph, one on a line of its own in the raw
    // section, and those that the str tags turn into. None of them may begin a line in the
    // finished page.
    WritePage(100001, S("<ZOVHTML><p>one</p><!--a--><p>two</p>\n<!--b--></ZOVHTML>[[str-1]]Hello[[/str-1]]"));
    const QString html = Convert(100001);
    EXPECT_TRUE(html.contains(S("<!--a-->")));
    EXPECT_FALSE(html.contains(S("\n<!--")));
    EXPECT_FALSE(html.contains(u'\r'));
}

// Tidy breaks a long line before a comment, or at the blank before one. Joined to the line before
// it, a translation tag keeps the blank the untagged text has there, and gains none where there
// was none: whatever the length of the line before it.
TEST_F(PageRenderingTest, ATranslationTagKeepsTheBlankBeforeIt)
{
    QString body;
    // Paragraph n opens with n letters, so its tags move one column to the right each time and
    // Tidy's line end falls at a different place around them. Each paragraph has a tag after a
    // blank and one glued to a word; for n = 12 they are str-12 and str-112.
    for (int n = 1; n <= 80; ++n) {
        const QString k = QString::number(n);
        body += QString(n, u'a') + S(" look. [[str-") + k + S("]]See[[/str-") + k + S("]] then word[[str-1") + k
            + S("]]glued[[/str-1") + k + S("]] on\\par ");
    }
    WritePage(100001, body);
    const QString html = Convert(100001);
    EXPECT_FALSE(html.contains(S("\n<!--")));
    // Flat turns the remaining line breaks into blanks, so the comparison is about whether there
    // is a blank and not about where a line ends.
    const QString flat = Flat(html);
    for (int n = 1; n <= 80; ++n) {
        const QString k = QString::number(n);
        EXPECT_TRUE(flat.contains(S(" look. <!--str-") + k + S("-->See<!--/str-") + k + S("--> then word<!--str-1") + k
            + S("-->glued<!--/str-1") + k + S("--> on")))
            << n << html.toStdString();
    }
}

// A placeholder's text reaches the page as it is stored, its backslashes and braces included, in
// the text and under a placeholder style's span; markup in it stays markup.
TEST_F(PageRenderingTest, APlaceholdersTextIsWrittenAsStored)
{
    // In the stored text, two backslashes stand between c and d and one before b0 and before x.
    // Written into RTF without escaping, b0 would switch bold off and disappear, and the braces
    // would open and close a group.
    placeholders.SetValue(S("Ink"), std::make_shared<GlossaryEntry>(S("Ink"), S("Ink{b}c\\\\dNotes \\b0 C:\\x")));
    placeholders.SetValue(S("Bold"), std::make_shared<GlossaryEntry>(S("Bold"), S("<b>{x}</b>")));
    auto entry = std::make_shared<GlossaryEntry>(S("Styled"), S("a\\b"));
    // Courier differs from the Helvetica of the body, so this placeholder is put in a span with a
    // class. The backslash has to survive on that way too.
    entry->Style = std::make_shared<StyleDef>(S("Courier"), 12);
    placeholders.SetValue(S("Styled"), entry);
    WritePage(100001,
        S("Text [[placeholder]]Ink[[/placeholder]], [[placeholder]]Bold[[/placeholder]], "
          "[[placeholder]]Styled[[/placeholder]]. [[style=\"Gone\"]][[placeholder]]Ink[[/placeholder]][[/style]] end"));
    const QString html = Flat(Convert(100001));
    // The four backslashes between c and d in the raw string match two in the page. The name of
    // the class is left open. No style called Gone is defined, so its tags go and the text stays
    // without a span.
    static const QRegularExpression text(
        S(R"(Text Ink\{b\}c\\\\dNotes \\b0 C:\\x, <b>\{x\}</b>, <span class="[^"]+">a\\b</span>\. )"
          R"(Ink\{b\}c\\\\dNotes \\b0 C:\\x end)"));
    EXPECT_TRUE(html.contains(text)) << html.toStdString();
}

TEST_F(PageRenderingTest, PageLeftOutOfTheTargetGivesNothing)
{
    WritePage(100002, S("[[placeholder]]ZOV-Omit-From-Web[[/placeholder]] Not on the web"));
    EXPECT_TRUE(Convert(100002).isEmpty());
    // The empty result is backed by an entry in the list, which tells a page left out from one
    // that could not be converted.
    EXPECT_EQ(omitted, QList<qint32> { 100002 });

    // The placeholder speaks for the web target alone, so the same file gives a page for Apple
    // Help.
    book->Target(S("Apple Help Viewer"));
    EXPECT_TRUE(Flat(Convert(100002)).contains(S("Not on the web")));
}

// The build asks before converting any page; a control byte anywhere in the file is dropped
// first, as a read of the page for its conversion drops it, even inside the placeholder's name.
TEST_F(PageRenderingTest, PageLeftOutIsFoundPastControlBytes)
{
    WritePage(100002, S("[[placeholder]]ZOV-Omit-From-Web[[/placeholder]] Not on the web"));
    const QByteArray leftOutFile = TestSupport::ReadFile(PageFile(100002));
    const QByteArray keptFile = TestSupport::ReadFile(PageFile(100001));
    // The second row's literal is split after its second escape, because a hexadecimal escape
    // takes in all hexadecimal digits that follow and would swallow the F of From. The last two
    // rows use the bytes of page 100001, with and without a control byte, and must not be taken
    // for a page left out.
    struct Case {
        QByteArray file;
        bool leftOut;
    } cases[] = {
        { leftOutFile, true },
        { QByteArray(leftOutFile)
                .replace("Omit-From",
                    "Omit\x01-\x1f"
                    "From"),
            true },
        { QByteArray(leftOutFile).replace("Not on", "Not\x02 on").append('\x02'), true },
        { QByteArray("\x03") + leftOutFile, true },
        { QByteArray(leftOutFile).replace("Not on", "Not\t\r\non"), true },
        { keptFile, false },
        { QByteArray(keptFile).replace("Text of", "Text\x01 of"), false },
    };
    // The node is page 100002 in each row, whose file on disk holds the omit placeholder. The rows
    // with the bytes of page 100001 still answer false, so the bytes handed in decide and not the
    // file.
    for (const auto& c : cases)
        EXPECT_EQ(PageRendering::LeftOutOfTarget(Node(100002), *book, ctx, c.file), c.leftOut) << c.file.toStdString();
}

// Ten levels of placeholders, each holding ten tags of the one below, would make ten thousand
// million copies in one page. The expansion stops at the page's allowance: the page is converted
// in bounded time and size and named in the error log, and an omit placeholder after the tags
// still leaves the page out. Many small placeholders are all expanded, without a log line.
TEST_F(PageRenderingTest, PlaceholderGrowthStopsAtThePageAllowance)
{
    // The return type is spelled out because a sum of strings can be a builder object in Qt, which
    // refers to its parts; converted to a QString here, the result outlives them.
    const auto tag = [](const QString& name) -> QString { return S("[[placeholder]]") + name + S("[[/placeholder]]"); };
    // L0 holds ten tags of L1, and so on down to L9 with ten of L10. L10 is ten characters long,
    // so one tag of L0, written out in full, would come to a hundred thousand million characters.
    for (int level = 0; level < 10; ++level) {
        const QString name = S("L") + QString::number(level);
        placeholders.SetValue(
            name, std::make_shared<GlossaryEntry>(name, tag(S("L") + QString::number(level + 1)).repeated(10)));
    }
    placeholders.SetValue(S("L10"), std::make_shared<GlossaryEntry>(S("L10"), S("xxxxxxxxxx")));
    placeholders.SetValue(S("Co"), std::make_shared<GlossaryEntry>(S("Co"), S("Acme")));

    // Compared word for word, the number and the page id included.
    const QString logLine = S("The placeholders of page ID 100001 would insert more than 1048576 characters; "
                              "those past that were left unexpanded.");
    // The second row is left out without a log line, although its growth comes before the omit
    // placeholder. The third inserts 2000 times the four letters of Acme, which is 8000 characters
    // and far below the allowance.
    const struct {
        const char* what;
        QString body;
        bool leftOut;
        bool logged;
    } cases[] = {
        { "growth", S("Start ") + tag(S("L0")) + S(" End"), false, true },
        { "growth, then omit", tag(S("L0")) + S(" ") + tag(S("ZOV-Omit-From-Web")), true, false },
        { "many small", QString(tag(S("Co")) + S(" ")).repeated(2000), false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log and the list of omitted pages carry over between rows and are compared whole
        // below, so both start empty.
        run.HTMLErrorLogStr.clear();
        omitted.clear();
        WritePage(100001, c.body);
        QElapsedTimer timer;
        timer.start();
        const QString html = Convert(100001);
        // The limit is wide enough for a slow machine; it separates an expansion that stops from
        // one that runs away.
        EXPECT_LT(timer.elapsed(), 30000);
        EXPECT_EQ(html.isEmpty(), c.leftOut);
        EXPECT_EQ(omitted, c.leftOut ? QList<qint32> { 100001 } : QList<qint32>());
        // The allowance counts the inserted text, so the page may be larger by its own text and
        // markup.
        EXPECT_LT(html.size(), 4 * RTFHelpers::kMaxPlaceholderTextPerPage);
        EXPECT_EQ(run.HTMLErrorLogStr, c.logged ? QStringList { logLine } : QStringList());
        if (!c.leftOut) {
            EXPECT_FALSE(html.contains(tag(S("Co"))));
            // There is one Acme for each tag in the body: 2000 in the last row and none in the
            // first, which has no such tag.
            EXPECT_EQ(html.count(S("Acme")), c.body.count(tag(S("Co"))));
        }
    }
    // The allowance belongs to a single page, so the page converted next still comes out whole.
    EXPECT_TRUE(Flat(Convert(100002)).contains(S("Text of page 100002")));
}

// Library items are outside input. A quick style's font or a CSS definition's value holding
// "</style><script>", a definition's name holding quotes and a quick style's name holding ">"
// never end a style element nor start an attribute or an element of their own, in the page or in
// the book's style sheet; the styled text is still there, in a class.
TEST_F(PageRenderingTest, LibraryItemsCannotInjectMarkup)
{
    // Inside a style element only its closing tag ends the style text, so that tag comes first and
    // the script after it would then be an element of its own.
    const QString script = S("</style><script>alert(1)</script>");
    CSSDefinitionDict css;
    const auto define = [&css](const QString& name, const QString& property, const QString& value) {
        auto definition = std::make_shared<UserDefCSS>(name);
        definition->AddAttributeValue(property, value);
        css.SetValue(name, definition);
    };
    define(S("value"), S("font-family"), S("x") + script);
    // The quote in this name would close the class attribute, and what follows it would be read as
    // an attribute of the tag.
    define(S("box\" onclick=\"alert(1)"), S("color"), S("red"));
    OrderedDict<QString, std::shared_ptr<StyleDef>> quick;
    const auto quickStyle = [&quick](const QString& name, const QString& font) {
        auto style = std::make_shared<StyleDef>();
        style->StyleName = name;
        style->FontName = font;
        style->Bold = true;
        quick.SetValue(name, style);
    };
    quickStyle(S("font"), S("Courier") + script);
    quickStyle(S("x\"><script>alert(2)</script>"), QString());
    // css and quick are locals of this test, and ctx refers to them from here on, so they have to
    // stay in place for the conversions below.
    ctx.cssDict = &css;
    ctx.quickStyle = [&quick](const QString& name) { return quick.Value(name); };

    // The search can't pass a closing angle bracket, so it finds the attribute only inside a tag
    // and not the same word in the text of the page.
    static const QRegularExpression kInjectedAttribute(S("<[^>]*\\sonclick\\s*="));
    // The shortest match ends at the first closing tag, so two style elements are removed one by
    // one and the page between them stays to be searched. The option lets the dot cross line
    // breaks.
    static const QRegularExpression kStyleElement(
        S("<style[^>]*>.*?</style>"), QRegularExpression::DotMatchesEverythingOption);
    const struct {
        const char* what;
        QString body;
    } cases[] = {
        { "quick-style font", S("[[style=\"font\"]]styled[[/style]]") },
        { "quick-style name", S("[[style=\"x\"><script>alert(2)</script>\"]]styled[[/style]]") },
        { "CSS value", S("[[CSSQuickStyle name=\"value\" type=\"span\"]]styled[[/CSSQuickStyle]]") },
        { "CSS name", S("[[CSSQuickStyle name=\"box\" onclick=\"alert(1)\" type=\"span\"]]styled[[/CSSQuickStyle]]") },
        // Runs inside raw HTML are converted where the section is written out.
        { "CSS name in raw HTML",
            S("<ZOVHTML>[[CSSQuickStyle name=\"box\" onclick=\"alert(1)\" type=\"span\"]]styled"
              "[[/CSSQuickStyle]]</ZOVHTML>") },
        { "quick-style name in raw HTML",
            S("<ZOVHTML>[[style=\"x\"><script>alert(2)</script>\"]]styled[[/style]]</ZOVHTML>") },
        // The page's own style element receives the rules of its styles.
        { "rules in the page", S("<ZOVHTML><style>p { }</style></ZOVHTML>[[style=\"font\"]]styled[[/style]]") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Started again for each row, so that the sheet below is not judged by the classes of an
        // earlier row.
        run.BeginBuild(false);
        WritePage(100001, c.body);
        const QString html = Convert(100001);
        const QString sheet = BookStyleSheet::StyleDefinitionContent(run, *book, true, true);
        EXPECT_TRUE(Flat(html).contains(S("styled"))) << html.toStdString();
        EXPECT_TRUE(html.contains(S(" class=\""))) << html.toStdString();
        // Whatever a style element holds is style text, so long as nothing ends the element early.
        EXPECT_EQ(html.count(S("</style>")), html.count(S("<style"))) << html.toStdString();
        // Style elements are taken out before the search, because a script tag inside a font value
        // is mere style text as long as the element is not ended early.
        const QString outsideStyles = QString(html).remove(kStyleElement);
        EXPECT_FALSE(outsideStyles.contains(S("<script"), Qt::CaseInsensitive)) << html.toStdString();
        EXPECT_FALSE(outsideStyles.contains(kInjectedAttribute)) << html.toStdString();
        // A preview puts this sheet into a style element as it is, so no closing tag of any kind
        // may stand in it.
        EXPECT_FALSE(sheet.contains(S("</"))) << sheet.toStdString();
    }
}

// What the page file of 100001 says on disk, or in a document handed to the conversion.
struct PageVersion {
    QString text;
    MetaDataInfo meta;
    ImageDict images;
};

// The same word marks the text, the keyword and the description of the picture, so the finished
// page shows for each of the three which document it came from.
PageVersion Version(const char* word)
{
    PageVersion version;
    version.text = S(word) + S(" text [[IMAGELINK]]src=pic.png; id=\"5\"[[/IMAGELINK]]");
    version.meta.Keywords = S(word) + S(" keyword");
    ImageRef picture;
    // The same id as in the image tag of the text; by it the picture is found and its Alt text
    // reaches the page.
    picture.id = 5;
    picture.ImageName = QStringLiteral("pic.png");
    picture.Alt = S(word) + S(" picture");
    version.images.SetValue(picture.id, picture);
    return version;
}

// Text, meta data and image records all come from the document handed down with the page's own
// file name; a document of another file, or none, leaves the conversion to read the file.
TEST_F(PageRenderingTest, HandedDownPageFileIsUsedOnlyForItsOwnFile)
{
    const PageVersion disk = Version("Disk");
    WritePage(100001, disk.text, S("12"), &disk.meta, false, &disk.images);
    const PageVersion handed = Version("Handed");
    const std::shared_ptr<const pugi::xml_document> doc
        = PageDoc(100001, handed.text, &handed.meta, false, &handed.images);
    ASSERT_TRUE(doc);

    struct Case {
        const char* name;
        QString file;
        std::shared_ptr<const pugi::xml_document> doc;
        const char* expected;
    };
    // The document is used only in the first row, where the name fits and there is a document. The
    // last row has the right name but a null document, and the page is then read from disk.
    const Case cases[] = {
        { "own file", PageFile(100001), doc, "Handed" },
        { "another page's file", PageFile(100002), doc, "Disk" },
        { "no file name", QString(), doc, "Disk" },
        { "own file that did not parse", PageFile(100001), nullptr, "Disk" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.pageFile = { c.file, c.doc, {} };
        // Called before each conversion, so that the rows start from the same state.
        run.BookInit();
        const QString html = Flat(Convert(100001));
        const QString word = S(c.expected);
        // Text, meta data and picture are checked one by one, as a page could take its text from
        // one document and its head or images from the other.
        EXPECT_TRUE(html.contains(word + S(" text"))) << html.toStdString();
        EXPECT_TRUE(html.contains(S("content=\"") + word + S(" keyword\""))) << html.toStdString();
        EXPECT_TRUE(html.contains(S("alt=\"") + word + S(" picture\""))) << html.toStdString();
    }
}

// A page file repaired on read converts as the clean file did, head and images included, and
// stays as it was.
TEST_F(PageRenderingTest, PageFileRepairedOnReadIsConvertedWhole)
{
    const PageVersion disk = Version("Disk");
    WritePage(100001, disk.text, S("12"), &disk.meta, false, &disk.images);
    const QString clean = Convert(100001);
    QByteArray bytes = TestSupport::ReadFile(PageFile(100001));
    // Put in as a raw byte after the page was written. XML 1.0 does not allow this character, so
    // the file can't be parsed until the byte is dropped.
    bytes.replace("Disk text", "Disk\x01 text");
    ASSERT_TRUE(TestSupport::WriteFile(PageFile(100001), bytes));

    run.BookInit();
    EXPECT_EQ(Convert(100001), clean);
    // The repair stays in memory: the byte is still in the file after the conversion, and no copy
    // with the .orig ending has been put beside it.
    EXPECT_EQ(TestSupport::ReadFile(PageFile(100001)), bytes);
    EXPECT_FALSE(QFileInfo::exists(PageFile(100001) + S(".orig")));
}

TEST_F(PageRenderingTest, BodySizeFallsBackTo12)
{
    // A 10-point run differs from a 12-point body and gets a class of its own; on a 10-point
    // body it is plain.
    struct Case {
        const char* fontSize; // null: no attribute
        bool sized;
    };
    // Zero, an empty value, a word and an absent attribute all fall back to 12 points, so the
    // 10-point run gets a span. The value 10.7 loses its fraction and counts as 10, which leaves
    // the run plain.
    const Case cases[] = {
        { "12", true },
        { "0", true },
        { "", true },
        { "twelve", true },
        { nullptr, true },
        { "10", false },
        { "10.7", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontSize == nullptr ? "none" : c.fontSize);
        // The fs value counts half points, so 20 is a 10-point run. A null QString asks WritePage
        // to remove the attribute, whereas the empty C string gives an attribute with an empty
        // value.
        WritePage(100003, S("\\fs20 Small text"), c.fontSize == nullptr ? QString() : S(c.fontSize));
        if (c.fontSize == nullptr) {
            // Makes sure that the row tests a file without the attribute and not one with some
            // default in it.
            ASSERT_FALSE(TestSupport::ReadFile(PageFile(100003)).contains("fontsize="));
        }
        run.BookInit();
        const QString html = Flat(Convert(100003));
        EXPECT_TRUE(html.contains(S("Small text")));
        EXPECT_EQ(html.contains(S("<span class=")), c.sized) << html.toStdString();
    }
}

// Every page of the book, with every kind of link on, for each target and the preview: Tidy's
// own checker finds no errors and the page parses as XML.
TEST_F(PageRenderingTest, EveryPageIsCleanForTidyAndXML)
{
    book->AppleNavLinks = true;
    book->AppleNavHomeLinkText = S("Home & away");
    book->AppleNavContentsLinkText = S("<TOC>");
    book->HasSubIndexLinks = true;
    book->ShowNextPreviousLinks = true;
    book->PrevPageStr = S("<Previous");
    book->NextPageStr = S("Next & on");
    book->PreviousChapterLinkText = S("Previous chapter");
    book->NextChapterLinkText = S("Next chapter");
    book->ShowUpLevelLinks = true;
    book->ShowChapterNameInUpLinks = true;
    book->UseUpToChapterPrefix = true;
    book->UpChapterPrefixText = S("Up to");
    book->ShowPrintPageLink = true;
    book->PrintPageLinkText = S("Print");
    book->IncludeHomeLInks = true;
    book->ContentsLinkString = S("Contents");
    MetaDataInfo meta;
    meta.Keywords = S("one & two");
    meta.Description = S("A \"described\" page");
    WritePage(100001, S("Text & more <ZOVHTML><p class=\"x\">raw</p></ZOVHTML>\tTabbed"), S("12"), &meta);

    struct Case {
        const char* target;
        bool chm;
        bool preview;
    };
    const Case cases[] = {
        { "Web Browser", false, false },
        { "Apple Help Viewer", false, false },
        { "CHM (Windows HTML Viewer)", true, false },
        { "Web Browser", false, true },
    };
    // Counts on through four rows of five pages, so the 20 files are named 0.html to 19.html and
    // none is overwritten by a later row.
    int checked = 0;
    for (const Case& c : cases) {
        book->Target(S(c.target));
        if (c.preview)
            run.BeginPreview(S(".html"));
        else
            run.BeginBuild(c.chm);
        for (qint32 id : { 1, 100000, 100001, 100002, 100003 }) {
            SCOPED_TRACE(std::string(c.target) + (c.preview ? " preview " : " ") + std::to_string(id));
            // The preview has a function of its own, which also puts the style sheet into the
            // page, so its result is checked in place of a plain conversion.
            const QString html
                = c.preview ? PageRendering::GetPreviewOrSingleSaveHTML(*book, Node(id), true, ctx) : Convert(id);
            ASSERT_FALSE(html.isEmpty());
            const QString file = dir.filePath(QString::number(checked++) + S(".html"));
            ASSERT_TRUE(TestSupport::WriteFile(file, HTMLUtils::PageBytes(html, *book)));

            // With -e Tidy only reports what it finds and does not print the document; -q leaves
            // out the general remarks, so the output is made up of messages about the page.
            const ToolResult tidy = RunTool(S("tidy"), { S("-e"), S("-q"), file });
            if (tidy.ran) {
                // 1: warnings only; 2: errors.
                EXPECT_LT(tidy.exitCode, 2) << tidy.output.toStdString();
                EXPECT_FALSE(tidy.output.contains(S("Error:"))) << tidy.output.toStdString();
            }
            ExpectParsesAsXML(file);
        }
    }
    EXPECT_TRUE(run.HTMLErrorLogStr.isEmpty()) << run.HTMLErrorLogStr.join(u'\n').toStdString();
}

// --- Preview and single-page HTML ---

class PreviewTest : public PageRenderingTest {
protected:
    void SetUp() override
    {
        // The base starts a build at the end of its SetUp, so the preview has to begin after it.
        PageRenderingTest::SetUp();
        run.BeginPreview(S(".html"));
        // The stubs return short texts that are easy to find in a page. This one and
        // saveUpDownGIFs also note each call in calls, so a test sees what was asked for and in
        // which order.
        contents.contentsText = [this](const BookSettings&, bool collapsible, bool isInline) {
            calls.append(
                S("contents ") + (collapsible ? S("collapsible ") : QString()) + (isInline ? S("inline") : S("page")));
            return S("<ul><li>TOC</li></ul>");
        };
        contents.collapsibleContents = [](const BookSettings&, bool) { return S("<div class=\"fold\">FOLD</div>"); };
        contents.collapsibleScripts
            = [](const BookSettings&) { return S("<script type=\"text/javascript\">toggle()</script>"); };
        contents.collapsibleStyles = [](const BookSettings&, bool) { return S(".fold { color: red; }"); };
        contents.contentsStyles = [](const BookSettings&, bool) { return S(".toc { color: blue; }"); };
        // Reports success for any folder, even for an empty name. An alert about the images
        // therefore does not stem from this stub.
        contents.saveUpDownGIFs = [this](const QString& folder) {
            calls.append(S("gifs ") + folder);
            return true;
        };
    }

    QString Preview(qint32 id, bool fullPage = true)
    {
        return PageRendering::GetPreviewOrSingleSaveHTML(*book, Node(id), fullPage, ctx, contents);
    }

    // The text of the page's first style element.
    static QString StyleText(const QString& html)
    {
        // The text begins after the bracket that closes the opening tag, so attributes of the
        // style element make no difference. The line break behind the tag belongs to the result,
        // which is why the tests expect one in front of the sheet.
        const qsizetype open = html.indexOf(S("<style"));
        const qsizetype start = html.indexOf(u'>', open) + 1;
        return html.mid(start, html.indexOf(S("</style>"), start) - start);
    }

    // The style sheet the run gives the book now.
    QString Sheet(bool caption = false, bool navLinks = false)
    {
        // Reads the classes collected in run, so it has to be called after the preview whose style
        // element it is compared with.
        return BookStyleSheet::StyleDefinitionContent(run, *book, caption, navLinks);
    }

    PageRendering::PreviewContents contents;
    QStringList calls;
};

TEST_F(PreviewTest, StyleElementHoldsTheBooksStyleSheet)
{
    const QString html = Preview(100001);
    ASSERT_FALSE(html.isEmpty());
    EXPECT_FALSE(html.contains(S("<link")));
    // The marker for the styles has to be gone from the whole page; left in, it would be shown or
    // read as a rule.
    EXPECT_FALSE(html.contains(PageHead::kStylesPlaceholder));
    EXPECT_EQ(StyleText(html), u'\n' + Sheet());
    EXPECT_TRUE(ui.alerts.isEmpty());
}

TEST_F(PreviewTest, ConvertedPreviewHeadCarriesThePageRules)
{
    // Before the style sheet goes in, the converted page carries its own rules.
    const QString html = Convert(100001);
    EXPECT_TRUE(html.contains(S(".zov-caption")));
    EXPECT_FALSE(html.contains(PageHead::kStylesPlaceholder));
    EXPECT_FALSE(html.contains(S("<link")));
}

TEST_F(PreviewTest, StyleSheetIsAskedForTheClassesThePageUses)
{
    struct Case {
        const char* body;
        bool caption;
        bool navLinks;
    };
    // The classes are written as raw HTML while the navigation switches of the book are off, so
    // the two flags must follow from the finished page and not from the settings.
    const Case cases[] = {
        { "Plain", false, false },
        { "<ZOVHTML><div class=\"zov-caption\">Cap</div></ZOVHTML>", true, false },
        { "<ZOVHTML><span class=\"navlinks\">Nav</span></ZOVHTML>", false, true },
        { "<ZOVHTML><div class=\"zov-caption\">Cap</div><span class=\"navlinks\">Nav</span></ZOVHTML>", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        WritePage(100001, S(c.body));
        const QString html = Preview(100001);
        EXPECT_EQ(StyleText(html), u'\n' + Sheet(c.caption, c.navLinks));
    }
    // The flags make a difference to the sheet.
    EXPECT_NE(Sheet(true, true), Sheet(false, false));
}

TEST_F(PreviewTest, InlineContentsReplaceTheFirstMarker)
{
    book->DesignatedContentsPage = true;
    // The marker is found whatever its case, and only the first one is replaced: the form in
    // capitals comes first and gives way to the contents, while the second stays in the page as
    // text.
    WritePage(100001, S("Before KCONTENTSPLACEHOLDER middle kContentsPlaceholder after"));
    const QString html = Preview(100001);
    EXPECT_TRUE(html.contains(S("<li>TOC</li>")));
    EXPECT_FALSE(html.contains(S("KCONTENTSPLACEHOLDER")));
    EXPECT_TRUE(Flat(html).contains(S("middle kContentsPlaceholder after")));
    EXPECT_EQ(calls, QStringList { S("contents inline") });
    // Contents that don't fold add no rules, so the style element holds the sheet alone.
    EXPECT_EQ(StyleText(html), u'\n' + Sheet());
}

TEST_F(PreviewTest, CollapsibleInlineContents)
{
    book->DesignatedContentsPage = true;
    book->CollapsedIndex = true;
    WritePage(100001, S("Before kContentsPlaceholder after"));
    const QString html = Preview(100001);
    // Folding contents inside a page come from collapsibleContents; contentsText serves the plain
    // list.
    EXPECT_TRUE(html.contains(S("<div class=\"fold\">FOLD</div>")));
    EXPECT_FALSE(html.contains(S("kContentsPlaceholder")));
    // The sheet, then the collapsible rules; the line end before "</style>" stays.
    EXPECT_EQ(StyleText(html), u'\n' + Sheet() + S("\n.fold { color: red; }\n"));
    // The script is placed behind the style element but still within the head.
    const qsizetype script = html.indexOf(S("toggle()"));
    EXPECT_GT(script, html.indexOf(S("</style>")));
    EXPECT_LT(script, html.indexOf(S("</head>")));
}

TEST_F(PreviewTest, NoContentsForCHMOrAReducedPage)
{
    // Both ways of showing the contents are on, and the page has a marker as well, so only the
    // target or the reduced form can keep them out.
    book->DesignatedContentsPage = true;
    book->ContentsOnHomePage = true;
    WritePage(1, S("Home kContentsPlaceholder"));

    book->Target(S("CHM (Windows HTML Viewer)"));
    QString html = Preview(1);
    EXPECT_TRUE(html.contains(S("kContentsPlaceholder")));
    EXPECT_FALSE(html.contains(S("TOC")));
    EXPECT_EQ(StyleText(html), u'\n' + Sheet());

    book->Target(S("Web Browser"));
    html = Preview(1, false);
    EXPECT_TRUE(html.contains(S("kContentsPlaceholder")));
    EXPECT_FALSE(html.contains(S("TOC")));
    EXPECT_EQ(StyleText(html), u'\n' + Sheet());
    // Neither of the two previews asked for the contents or for the arrow images.
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(PreviewTest, HomePageShowsTheContents)
{
    book->ContentsOnHomePage = true;
    const QString home = Preview(1);
    // Neither collapsible nor inline: the plain list for a home page.
    EXPECT_EQ(calls, QStringList { S("contents page") });
    const qsizetype list = home.indexOf(S("<li>TOC</li>"));
    // The list stands after the page's own text and before the end of the body.
    EXPECT_GT(list, home.indexOf(S("Text of page 1")));
    EXPECT_LT(list, home.indexOf(S("</body>")));
    // These rules follow the sheet directly and end with a line break, while the rules of folding
    // inline contents have a line break in front of them too.
    EXPECT_EQ(StyleText(home), u'\n' + Sheet() + S(".toc { color: blue; }\n"));

    // Only the home page, and only while a project window is open.
    calls.clear();
    EXPECT_FALSE(Preview(100003).contains(S("TOC")));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(PreviewTest, CollapsibleHomeContentsCopyTheArrowsOrSaySo)
{
    book->ContentsOnHomePage = true;
    book->CollapsedIndex = true;
    book->ImageFolder = dir.filePath(S("Images"));
    QString home = Preview(1);
    // On the home page the folding list comes from contentsText with its flag set, not from
    // collapsibleContents as it does inside a page. The arrows are copied to the book's image
    // folder after the contents have been made.
    EXPECT_EQ(calls, (QStringList { S("contents collapsible page"), S("gifs ") + book->ImageFolder }));
    EXPECT_TRUE(home.indexOf(S("toggle()")) < home.indexOf(S("</head>")));
    EXPECT_TRUE(ui.alerts.isEmpty());

    // No image folder: the page comes back, and the alert says what went wrong.
    book->ImageFolder.clear();
    // The stub for the images reports success whatever it is given, so the alert comes from the
    // empty folder name and not from a failed copy. The page is still returned with its contents.
    home = Preview(1);
    EXPECT_TRUE(home.contains(S("TOC")));
    ASSERT_EQ(ui.alerts.size(), 1);
    EXPECT_EQ(ui.alerts[0],
        S("There was an error converting this page to HTML:\nError saving Up/Down images to Images folder"));
    EXPECT_TRUE(ui.alertBeeps[0]);
}

TEST_F(PreviewTest, EachPreviewStartsAFreshRun)
{
    // Leftovers of an earlier build, a log line and a class. Neither may turn up in the alert or
    // in the sheet of this preview.
    run.HTMLErrorLogStr.append(S("from the last build"));
    run.StylesDict->SetValue(S("Old"), S(" { color: red; }"));
    ASSERT_TRUE(QFile::remove(PageFile(100003)));
    // The page has a file but no text in it, so there is a document to show, and the logged error
    // reaches the user as an alert.
    WritePage(100003, QString());
    const QString html = Preview(100003);
    EXPECT_TRUE(html.contains(S("<title>About</title>")));
    ASSERT_EQ(ui.alerts.size(), 1);
    // The alert lists the error of this preview alone, without the line from the last build.
    EXPECT_EQ(ui.alerts[0],
        S("There was an error converting this page to HTML:\nError converting content for page ID 100003"));
    EXPECT_FALSE(run.StylesDict->HasKey(S("Old")));
}

TEST_F(PreviewTest, PageWithoutAFileGivesNothing)
{
    EXPECT_TRUE(PageRendering::GetPreviewOrSingleSaveHTML(*book, nullptr, true, ctx, contents).isEmpty());
    // Convert makes a document and logs an error for a page without a file. The preview gives
    // nothing instead, and without an alert.
    ASSERT_TRUE(QFile::remove(PageFile(100002)));
    EXPECT_TRUE(Preview(100002).isEmpty());
    // A node the tree does not know.
    const auto stray = std::make_shared<FolderRef>(100099, S("Stray"), 1);
    EXPECT_TRUE(PageRendering::GetPreviewOrSingleSaveHTML(*book, stray, true, ctx, contents).isEmpty());
    EXPECT_TRUE(ui.alerts.isEmpty());
}

TEST_F(PreviewTest, ExtraNavigationCommentIsRemoved)
{
    // Only the comment with this very text is taken out; the other one next to it has to stay.
    WritePage(100001, S("<ZOVHTML><p>x</p><!--extra navigation links placeholder--><!--kept--></ZOVHTML>"));
    const QString html = Preview(100001);
    EXPECT_FALSE(html.contains(S("extra navigation links placeholder")));
    EXPECT_TRUE(html.contains(S("<!--kept-->")));
}

// --- Save As HTML ---

class SaveAsHTMLTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        target = dir.filePath(S("Saved.html"));
    }

    bool Save(qint32 id, bool dirty = false)
    {
        // The scripted dialog answers with this path. It is set at each call, so a test can change
        // target beforehand, and an empty one plays a cancelled dialog.
        ui.saveFileAnswer = target;
        return PageRendering::SaveAsHTML(Node(id), dirty, ctx, contents);
    }

    QString target;
};

TEST_F(SaveAsHTMLTest, WritesTheWholePage)
{
    // The old file is far longer than the page. If the write did not cut it off, a long run of x
    // would remain behind the page, which the search for 51 of them finds, while a single x in the
    // page does no harm.
    ASSERT_TRUE(TestSupport::WriteFile(target, QByteArray(100000, 'x')));
    EXPECT_TRUE(Save(100001));
    EXPECT_EQ(ui.saveDialogs, QStringList { S("Save HTML file as...|100001.html") });
    const QByteArray bytes = TestSupport::ReadFile(target);
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE html"));
    EXPECT_FALSE(bytes.contains(QByteArray(51, 'x')));
    EXPECT_TRUE(bytes.contains("<style"));
    // Saving a page runs as a preview and leaves the run in that mode, so a build afterwards has
    // to begin its own run.
    EXPECT_TRUE(run.PreviewMode);
    EXPECT_FALSE(run.hasExtras);
    EXPECT_TRUE(ui.alerts.isEmpty());
}

TEST_F(SaveAsHTMLTest, CHMBookSuggestsHtmAndLinksUseIt)
{
    book->Target(S("CHM (Windows HTML Viewer)"));
    // Left over from a run with the other suffix. The target of the book decides, so both the
    // suggested name and the link in the saved page end in .htm.
    run.HTMLSuffix = S(".html");
    WritePage(100001, S("<ZOVHTML><a href=\"[100002]\">next</a></ZOVHTML>"));
    EXPECT_TRUE(Save(100001));
    EXPECT_EQ(ui.saveDialogs, QStringList { S("Save HTML file as...|100001.htm") });
    EXPECT_TRUE(TestSupport::ReadFile(target).contains("href=\"100002.htm\""));
}

TEST_F(SaveAsHTMLTest, SuggestedNames)
{
    // Only id 0 is called untitled. A negative id is written out like any other, so -5 gives
    // -5.html.
    EXPECT_EQ(PageRendering::SuggestedHTMLFileName(0, S(".html")), S("untitled.html"));
    EXPECT_EQ(PageRendering::SuggestedHTMLFileName(0, S(".htm")), S("untitled.htm"));
    EXPECT_EQ(PageRendering::SuggestedHTMLFileName(100001, S(".htm")), S("100001.htm"));
    EXPECT_EQ(PageRendering::SuggestedHTMLFileName(-5, S(".html")), S("-5.html"));
}

TEST_F(SaveAsHTMLTest, RefusalsLeaveTheFileAlone)
{
    // The refusals below happen before anything is written, so this content has to be there at the
    // end.
    ASSERT_TRUE(TestSupport::WriteFile(target, "old"));

    EXPECT_FALSE(PageRendering::SaveAsHTML(nullptr, false, ctx, contents));
    EXPECT_TRUE(ui.alerts.isEmpty());

    // Unsaved changes stop the save with a request to the user. It is no error, so the alert comes
    // without a beep.
    EXPECT_FALSE(Save(100001, true));
    EXPECT_EQ(ui.alerts, QStringList { S("Please save your changes (choose File>Save) before proceeding.") });
    // With value an empty list gives false, while an index into it would be out of range.
    EXPECT_FALSE(ui.alertBeeps.value(0));

    // SaveAsHTML takes the book from the model and not as an argument, so without a current book
    // it beeps and returns false.
    model.CurrentBook.reset();
    EXPECT_FALSE(Save(100001));
    EXPECT_EQ(ui.beeps, 1);
    // Put back before the next case, which would otherwise fail for want of a book and not of a
    // page file.
    model.CurrentBook = book;

    ui.alerts.clear();
    ASSERT_TRUE(QFile::remove(PageFile(100002)));
    EXPECT_FALSE(Save(100002));
    EXPECT_EQ(ui.alerts, QStringList { S("There was a problem saving this file as HTML.") });

    // Every refusal comes before the dialog, so the user is not asked for a name that would then
    // go unused.
    EXPECT_TRUE(ui.saveDialogs.isEmpty());
    EXPECT_EQ(TestSupport::ReadFile(target), QByteArray("old"));
}

TEST_F(SaveAsHTMLTest, CancelWritesNothing)
{
    target.clear();
    // Cancelling counts as success: the caller gets true and has no failure to report.
    EXPECT_TRUE(Save(100001));
    EXPECT_EQ(ui.saveDialogs.size(), 1);
    EXPECT_TRUE(QDir(dir.path()).entryList({ S("*.html") }).isEmpty());
}

TEST_F(SaveAsHTMLTest, FailedWriteIsReported)
{
    // The folders in this path do not exist and saving does not make them, so the dialog is
    // answered but the write fails.
    target = dir.filePath(S("missing/folder/page.html"));
    EXPECT_FALSE(Save(100001));
    EXPECT_EQ(ui.alerts, QStringList { S("There was a problem saving the file to disk.") });
    EXPECT_TRUE(ui.alertBeeps.value(0));
}

TEST_F(SaveAsHTMLTest, ImagesReminder)
{
    // An image in the page sets off the reminder. The save itself succeeds, so this alert is a
    // note and not an error.
    WritePage(100001, S("<ZOVHTML><img id=\"pic\" src=\"images/a.png\" alt=\"A\" /></ZOVHTML>"));
    EXPECT_TRUE(Save(100001));
    EXPECT_EQ(ui.alerts, QStringList { S("Don't forget to move your images folder to your HTML folder.") });
}

TEST_F(SaveAsHTMLTest, PageIsWrittenInTheBooksEncoding)
{
    book->TextEncoding = S("latin1");
    // PageRTF sets uc0, so no substitute character follows a u code and the e behind the first one
    // is text of its own. Code 233 is in Latin-1 and becomes the single byte E9, while 26085 is
    // not and has to be written as a decimal reference.
    WritePage(100001, S("Caf\\u233 e and \\u26085 ?"));
    EXPECT_TRUE(Save(100001));
    const QByteArray bytes = TestSupport::ReadFile(target);
    EXPECT_TRUE(bytes.contains("Caf\xE9"));
    // These two bytes are the UTF-8 form of the same letter, which must not appear in a file
    // declared as Latin-1.
    EXPECT_FALSE(bytes.contains("Caf\xC3\xA9"));
    EXPECT_TRUE(bytes.contains("&#26085;"));
    // Tidy may break the line after the equals sign, and simplified then leaves a blank there, so
    // the attribute is accepted in either form.
    EXPECT_TRUE(QString::fromLatin1(bytes).simplified().contains(S("content= \"text/html; charset=iso-8859-1\""))
        || bytes.contains("content=\"text/html; charset=iso-8859-1\""));
    EXPECT_FALSE(bytes.contains("utf-8"));

    ExpectParsesAsXML(target);
}

} // namespace
