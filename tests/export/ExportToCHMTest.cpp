/*
 * Builds small Windows help projects in a temporary folder and compares the contents file, project
 * file, keyword index, style sheet and pages with expected text, much of it byte for byte. The
 * fixture stores a small tree in a database, loads it and points the build's parameters at its own
 * prompts, progress and report lists. A test then changes the book, the tree or the page
 * converter, calls Build() and looks at the result, the files and what the user was told. Tests
 * that add nodes call Reload() before they build, since AddNode writes to the database and not to
 * the loaded tree. A few tests without the fixture check the text functions directly, and the last
 * one runs the project through external help tools.
 */
#include "export/ExportToCHM.h"
#include "TestPrompts.h"
#include "TestText.h"
#include "export/CHMContents.h"
#include "export/CHMIndex.h"
#include "export/CHMProject.h"
#include "export/MSLocaleTable.h"
#include "foundation/TextHelpers.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/GlossaryEntry.h"
#include "model/HierListReader.h"
#include "model/MetaDataInfo.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "platform/Preferences.h"

#include "FixtureBook.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>

#include "QtPrinting.h"

namespace {

using TestSupport::CrLf;

// With true as its last argument CrLf ends the block with a line break as well, so the "<UL>" that
// follows starts a line of its own.
const QByteArray kContentsHeader
    = CrLf({ "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">", "<HTML>", "<HEAD>",
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">", "<!-- Sitemap 1.0 -->",
               "</HEAD><BODY>", "<OBJECT type=\"text/site properties\">",
               "\t<param name=\"ImageType\" value=\"Folder\">", "</OBJECT>" },
        true);

// The expected lines of a chapter heading, which leave its list open: whoever uses them adds
// "\t</UL>" after the children. They start with a line break of their own, so a chapter that
// follows a page has a blank line before it. The link says "HTML/" in capitals, unlike a page's;
// the comparison is by bytes, so the case matters.
QByteArray ChapterLines(const QByteArray& name, const QByteArray& id)
{
    return "\r\n\t<LI> <OBJECT type=\"text/sitemap\">\r\n\t\t<param name=\"Name\" value=\"" + name
        + "\">\r\n\t\t<param name=\"Local\" value=\"HTML/" + id + ".htm\">\r\n\t\t</OBJECT>\r\n\t<UL>\r\n";
}

// Unlike a chapter, a page ends with a line break and starts without one. After a closed chapter
// it therefore goes on in the same line: "\t</UL>\t\t<LI> ...".
QByteArray PageLines(const QByteArray& name, const QByteArray& id)
{
    return "\t\t<LI> <OBJECT type=\"text/sitemap\">\r\n\t\t\t<param name=\"Name\" value=\"" + name
        + "\">\r\n\t\t\t<param name=\"Local\" value=\"html/" + id + ".htm\">\r\n\t\t\t</OBJECT>\r\n";
}

// The outer list opens with "<UL>" and closes with "</ul>", and nothing follows "</HTML>". With no
// entries the two tags meet as "<UL></ul>".
QByteArray CHMFileContents(const QByteArray& entries)
{
    return kContentsHeader + "<UL>" + entries + "</ul>\r\n</BODY></HTML>";
}

// A two-row table with tab-separated fields and a carriage return after each row, so the expected
// language does not hang on the full table. The fixture leaves CHMBaseLanguage empty, and the
// project file is then expected to say "Language=0x409 English (United States)". The table is
// static because the build is handed its address.
const MSLocaleTable& CHMFixtureLocales()
{
    static const MSLocaleTable table
        = MSLocaleTable::FromText(QStringLiteral("English\tUnited States\t409\rGerman\tGermany\t407\r"));
    return table;
}

// A CHM book in a temporary folder: an index database whose rows are stored with
// FolderRef::Save and read back as the project window reads them, page files written with
// PageDocument, and an empty destination. The tree, in sort order:
//
//   Home (1, index)
//     Intro (100000, chapter)   Start (100001)
//     About (100002)
class CHMBook : public ::testing::Test {
public:
    using Row = FixtureBook::Row;

    // The store writes itself out when it is let go: bind the default one while the
    // temporary folder is still there, or the write brings the folder back.
    void TearDown() override { Preferences::Load(); }

    // The order matters: preferences are bound before anything can read them, the database is
    // opened before rows are stored in it, and the rows are stored before Reload() reads them into
    // a tree. The parameters come last and hold plain pointers to fixture members, so they are
    // good for as long as the fixture is.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A store inside the temporary folder, so that a switch a test sets, such as
        // TidyExportErrors, stays out of the default preferences and out of the next test.
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
        src = dir.filePath(QStringLiteral("Source"));
        dest = dir.filePath(QStringLiteral("Output"));
        ASSERT_TRUE(QDir().mkpath(src));
        ASSERT_TRUE(QDir().mkpath(dest));

        model.prompts = &modelPrompts;
        book = std::make_shared<BookSettings>();
        FixtureBook::Apply(*book,
            { .src = src,
                .dest = dest,
                .dbFile = QDir(src).filePath(QStringLiteral("Book.zodb")),
                .title = QStringLiteral("Guide"),
                .target = QStringLiteral("CHM (Windows HTML Viewer)"),
                .font = QStringLiteral("Helvetica") });
        // The settings from here on are pinned because they show in the compared output. The
        // navigation width of 200 and the 640 by 480 window, for example, come back as
        // "200,0x0,[0,0,640,480]" in the project's window line.
        book->CaptionSize = 12;
        book->HasSubIndexLinks = false;
        book->ShowNextPreviousLinks = false;
        book->ShowUpLevelLinks = false;
        book->ShowPrintPageLink = false;
        book->DesignatedContentsPage = false;
        book->exportForLocalization = false;
        book->HasCHMContents = true;
        book->HasCHMIndex = true;
        book->HasCHMFullSearch = false;
        book->CHMBaseLanguage.clear();
        book->NavWidth(200);
        book->WinLeft = 0;
        book->WinTop = 0;
        book->WinWidth = 640;
        book->WinHeight = 480;
        book->HasShowHideBtn = book->HasBackBtn = book->HasForwardBtn = false;
        book->HasRefreshBtn = book->HasOptionsBtn = book->HasPrintBtn = false;
        ASSERT_NO_FATAL_FAILURE(FixtureBook::OpenWithIndex(*book, model, QStringLiteral("Home")));
        // The index node gets its page file here but no AddNode: its row comes with OpenWithIndex,
        // and the nodes below name it as their parent with the number 1.
        WritePage(1, QStringLiteral("Welcome home"));
        AddNode({ 100000, 1, "Intro", true });
        AddNode({ 100001, 100000, "Start", false });
        AddNode({ 100002, 1, "About", false });

        model.CurrentBook = book;
        model.SourceFolder = src;
        Reload();

        params.book = book.get();
        params.model = &model;
        params.prompts = &ui;
        params.progress = &progress;
        // The application always has its placeholder library, empty or not.
        params.placeholders = &placeholders;
        // Lines and title are appended together, so the title of a report has the same position in
        // reportTitles as its lines have in reports.
        params.showReport = [this](const QStringList& lines, const QString& title) {
            reports.append(lines);
            reportTitles.append(title);
        };
    }

    // Stores the node's row (nodes are numbered before their page file exists) and writes a page
    // file holding its name.
    void AddNode(const Row& row, bool withPage = true)
    {
        // Siblings come out of the tree in the order they were added, which the expected contents
        // and file lists rely on. A failed assertion leaves this helper and not the test that
        // called it; a caller that must stop wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NO_FATAL_FAILURE(FixtureBook::SaveRow(*book, row, sort));
        if (withPage)
            WritePage(row.id, QStringLiteral("Text of ") + QString::number(row.id));
    }

    // Looks the node up in the loaded tree, so a node that was just added needs a Reload() first.
    // The flag is set on that node and saved to its row, from which a later Reload() reads it.
    void SetDontIndex(qint32 id)
    {
        FolderRefPtr node = root->FindChildByID(id);
        ASSERT_TRUE(node);
        node->dontIndex = true;
        ASSERT_EQ(node->Save(book.get(), -1), id);
    }

    // Reads the stored rows into the model and root. Nodes added since the last call are not in
    // the tree until this has run again.
    void Reload() { ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, model, QStringLiteral("Home"), root)); }

    // The text goes into the RTF as it stands, without escaping, so a backslash or a brace in it
    // would be read as RTF. The brace added at the end closes the group that the header opens.
    // Calling this again for the same id replaces the page's text.
    void WritePage(qint32 id, const QString& text)
    {
        auto doc = PageDocument::Build(FixtureBook::PageContent(id, text,
            S("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;}"
              "\\f0\\fs24 ")
                + text + u'}'));
        ASSERT_TRUE(doc);
        ASSERT_TRUE(PageDocument::Write(FixtureBook::PageFile(src, id), doc.get()));
    }

    // A converter that stands in for the page rendering: "<page id>" documents, an omit for the
    // listed ids (as the converter does for the omit placeholder), a logged failure for others.
    void FakeConverter(QList<qint32> omit, QList<qint32> fail = {}, QString extra = {})
    {
        // The lists and the extra text are captured by value because the converter runs in
        // Build(), long after the arguments of this call are gone.
        params.convert
            = [omit, fail, extra](const FolderRefPtr& page, BookSettings&, const ConvertContext& ctx) -> QString {
            // Both special cases give back an empty document. What tells them apart is the trace
            // they leave: the id in omitArr for an omitted page, a line in the run's error log for
            // a failed one. An id in both lists counts as omitted, since that test comes first.
            if (omit.contains(page->id)) {
                ctx.omitArr->append(page->id);
                return QString();
            }
            if (fail.contains(page->id)) {
                ctx.run->HTMLErrorLogStr.append(
                    QStringLiteral("Error converting content for page ID ") + QString::number(page->id));
                return QString();
            }
            return QStringLiteral("<html><head></head><body>page ") + QString::number(page->id) + extra
                + QStringLiteral("</body></html>");
        };
    }

    // May be called several times in a test: the parameters point at the live book, so a changed
    // setting counts from the next build, which goes into the same folder. When no test has set
    // params.convert, the pages go through the real rendering.
    ExportToCHMResult Build() { return ExportToCHM::ExportToCHM(params, &CHMFixtureLocales()); }

    QString Out(const QString& relative) const { return QDir(dest).filePath(relative); }
    QByteArray Read(const QString& relative) const { return TestSupport::ReadFile(Out(relative)); }
    bool Exists(const QString& relative) const { return QFileInfo::exists(Out(relative)); }
    // Cuts out the file names between the two section marks. "[FILES]" and its line break are nine
    // characters, hence the 9. The end mark begins with the line break of an empty line, so the
    // last name keeps its own: a book with just the index page gives "html/index.htm\r\n". A
    // project without either mark gives an empty array.
    QByteArray ProjectFiles(const QByteArray& project) const
    {
        const qsizetype start = project.indexOf("[FILES]\r\n");
        const qsizetype end = project.indexOf("\r\n\r\n[INFOTYPES]");
        return start < 0 || end < 0 ? QByteArray() : project.mid(start + 9, end - start - 9);
    }

    // Members are destroyed in reverse order, so the folder, declared first, is removed after the
    // book, the model and the tree have been let go.
    QTemporaryDir dir;
    QString src;
    QString dest;
    // Separate from ui, so that what the model asks while the tree is set up does not mix with the
    // build's own questions and alerts.
    TestPrompts modelPrompts;
    ModelContext model;
    std::shared_ptr<BookSettings> book;
    FolderRefPtr root;
    // Kept across AddNode calls, so that nodes added by a test sort behind the three that SetUp
    // stores.
    qint32 sort = 0;
    TestPrompts ui;
    TestProgress progress;
    Placeholders::Dict placeholders;
    ExportToCHMParams params;
    QList<QStringList> reports;
    QStringList reportTitles;
};

TEST_F(CHMBook, BuildsProjectContentsKeywordIndexAndPages)
{
    const ExportToCHMResult result = Build();
    ASSERT_EQ(result.status, ExportToCHMResult::Status::Built) << result.reason.toStdString();
    EXPECT_TRUE(result.Succeeded());
    // Intro, Start and About. The index page is not counted, as it is written as index.htm and not
    // under its number.
    EXPECT_EQ(result.pagesWritten, 3);
    EXPECT_EQ(result.outputRoot, dest);

    // The index node has no entry. Intro opens a list, Start stands in it, and "\t</UL>" closes it
    // before About, which is Intro's sibling.
    EXPECT_EQ(Read(QStringLiteral("contents.hhc")),
        CHMFileContents(
            ChapterLines("Intro", "100000") + PageLines("Start", "100001") + "\t</UL>" + PageLines("About", "100002")));

    // The whole file is compared, since the order of sections and options is part of what is
    // checked. The files are listed in tree order, with the index page last even though it is the
    // root.
    EXPECT_EQ(Read(QStringLiteral("Guide HHP File.hhp")),
        CrLf({ "[OPTIONS]", "Auto Index=Yes", "Binary Index=Yes", "Compatibility=1.1 or later",
            "Compiled file=Guide.chm", "Contents file=contents.hhc", "Default Window=mainwindow",
            "Default topic=html/index.htm", "Display compile progress=No", "Full-text search=No",
            "Index file=helpindex.hhk", "Language=0x409 English (United States)", "Title=Guide", "", "[WINDOWS]",
            "mainwindow=\"Guide\",\"contents.hhc\",helpindex.hhk,\"html/index.htm\",\"html/index.htm\",,,,,0x42120,"
            "200,0x0,[0,0,640,480],0x0,0x0,,0,0,0,",
            "", "", "[FILES]", "html/100000.htm", "html/100001.htm", "html/100002.htm", "html/index.htm", "", "",
            "[INFOTYPES]" }));

    // No page has keywords, so the list is empty, but the file is still written, because the
    // project names it as its index file.
    EXPECT_EQ(Read(QStringLiteral("helpindex.hhk")),
        CrLf({ "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">", "<HTML>", "<HEAD>",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">", "<!-- Sitemap 1.0 -->",
            "</HEAD><BODY>", "<UL>", "</UL>", "</BODY></HTML>" }));

    // Every chapter and page has its file; the index page only becomes index.htm.
    for (const char* page : { "html/100000.htm", "html/100001.htm", "html/100002.htm", "html/styles.css" })
        EXPECT_TRUE(Exists(S(page))) << page;
    EXPECT_FALSE(Exists(QStringLiteral("html/1.htm")));
    EXPECT_TRUE(Read(QStringLiteral("html/100001.htm")).contains("Text of 100001"));

    const QByteArray index = Read(QStringLiteral("html/index.htm"));
    EXPECT_TRUE(index.startsWith(
        CrLf({ "<html>", "<head>", "<title>Guide</title>",
                 "<link href=\"styles.css\"  rel=\"stylesheet\" type=\"text/css\"><meta http-equiv=\"Content-Type\" "
                 "content=\"text/html; charset=utf-8\"></head>",
                 "<body>" },
            true)))
        << index.toStdString();
    EXPECT_TRUE(index.contains("Welcome home"));
    EXPECT_TRUE(index.endsWith("</body>\r\n</html>"));
    EXPECT_EQ(result.homePage, Out(QStringLiteral("html/index.htm")));

    // The destination was empty: nothing in it to delete, so nothing was asked.
    EXPECT_TRUE(ui.questions.isEmpty());
    ASSERT_FALSE(ui.alerts.isEmpty());
    EXPECT_EQ(ui.alerts.last(),
        QStringLiteral("Done saving HTML files. You may now open \"Guide HHP File.hhp\" with HTML Help Workshop and "
                       "create a compressed help file."));
    // The message names the project file the build wrote.
    const QString named = ui.alerts.last().section(u'"', 1, 1);
    EXPECT_TRUE(QFileInfo(Out(named)).isFile()) << named.toStdString();
    EXPECT_FALSE(ui.alertBeeps.last());
    ASSERT_FALSE(progress.reports.isEmpty());
    // A last report with an empty step is what these tests take as the sign that the progress
    // display was cleared.
    EXPECT_EQ(progress.reports.last().step, QString());
    EXPECT_TRUE(reports.isEmpty());
}

// The status window goes once the contents, the style sheet and the default page are written.
// A page's keyword object stays out of its head, so that Tidy keeps the head whole: the title,
// the description and the style sheet link stay there, and Tidy has nothing to move.
TEST_F(CHMBook, APageWithKeywordsKeepsItsHeadWholeThroughTidy)
{
    Preferences::SetBooleanValue(QStringLiteral("TidyExportErrors"), true);
    MetaDataInfo meta;
    meta.Keywords = S("alpha, beta");
    meta.Description = S("All about the guide");
    meta.Indexing = MetaDataInfo::IndexingKeywords;
    PageFileContent content = FixtureBook::PageContent(100002, S("About us"),
        S("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;}"
          "\\uc0 \\f0\\cf0\\fs24 About us}"));
    // The content holds a pointer to meta and not a copy, so meta has to live until the document
    // is built.
    content.metaData = &meta;
    auto doc = PageDocument::Build(content);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(PageDocument::Write(FixtureBook::PageFile(src, 100002), doc.get()));

    const ExportToCHMResult result = Build();
    ASSERT_TRUE(result.Succeeded()) << result.reason.toStdString();
    // Tidy breaks and indents lines as it likes. Each run of white space becomes one blank here,
    // so that the checks below do not depend on the layout.
    const QString page = QString::fromUtf8(Read(S("html/100002.htm"))).simplified();
    const qsizetype headEnd = page.indexOf(S("</head>"));
    // Without this check a page with no "</head>" would give -1, left(-1) would return the whole
    // page, and the head checks could pass on text from the body.
    ASSERT_GT(headEnd, 0) << page.toStdString();
    const QString head = page.left(headEnd);
    const QString body = page.mid(headEnd);
    EXPECT_TRUE(head.contains(S("<title>About</title>"))) << page.toStdString();
    // A line broken after the equals sign turns into a blank there, so both spellings are
    // accepted.
    EXPECT_TRUE(head.contains(S("name=\"description\" content= \"All about the guide\""))
        || head.contains(S("name=\"description\" content=\"All about the guide\"")))
        << page.toStdString();
    EXPECT_TRUE(head.contains(S("href=\"styles.css\""))) << page.toStdString();
    EXPECT_FALSE(head.contains(S("Keyword"))) << page.toStdString();
    for (const char* word : { "alpha", "beta" })
        EXPECT_TRUE(body.contains(S("<param name=\"Keyword\" value=\"") + S(word) + S("\" />"))) << page.toStdString();
    // The messages are searched as well as the page: had the keyword objects stood in the head,
    // Tidy would have repaired the page and said so here.
    const QString tidy = result.tidyMessages.join(u'\n');
    EXPECT_FALSE(tidy.contains(S("<body>"))) << tidy.toStdString();
    EXPECT_FALSE(tidy.contains(S("isn't allowed in <head>"))) << tidy.toStdString();
}

TEST_F(CHMBook, TheStatusWindowIsClosedOnceTheMainFilesAreWritten)
{
    // Each call of closeStatus adds the list of main files that exist at that moment. Comparing
    // with a list of one list checks two things together: the window is closed exactly once, and
    // all three files are there by then.
    QList<QStringList> written;
    params.closeStatus = [this, &written] {
        QStringList present;
        for (const char* file : { "contents.hhc", "html/styles.css", "html/index.htm" }) {
            if (Exists(S(file)))
                present.append(S(file));
        }
        written.append(present);
    };
    ASSERT_TRUE(Build().Succeeded());
    EXPECT_EQ(written, QList<QStringList> { S("contents.hhc|html/styles.css|html/index.htm").split(u'|') });
}

// "Constrain width" holds every built page to the table width in pixels; without it the page
// takes the window's width.
TEST_F(CHMBook, ConstrainWidthHoldsThePagesToTheTableWidth)
{
    struct Case {
        bool constrain;
        qint32 pixels;
        const char* table;
    };
    // The width counts when the switch is on and the width is above zero: off with 640 gives 98%,
    // on with 640 gives 640, and on with 0 falls back to 98% so that no page gets a table without
    // width.
    for (const Case& c : { Case { false, 640, "<table width=\"98%\">" }, Case { true, 640, "<table width=\"640\">" },
             Case { true, 0, "<table width=\"98%\">" } }) {
        SCOPED_TRACE(c.table);
        book->UseTableToContrainWidth = c.constrain;
        book->TableWidthPixels = c.pixels;
        ASSERT_TRUE(Build().Succeeded());
        for (const char* page : { "html/100001.htm", "html/index.htm" })
            EXPECT_TRUE(Read(S(page)).contains(c.table)) << page;
    }
}

TEST_F(CHMBook, NestedChaptersCloseTheirListsOnOneLine)
{
    // Intro gets a last child chapter More -> End, so two chapter closings meet.
    AddNode({ 100003, 100000, "More", true });
    AddNode({ 100004, 100003, "End", false });
    Reload();
    FakeConverter({});
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);
    // Neither closing tag brings a line break, so after End the text runs on as "\t</UL>\t</UL>",
    // and About's entry continues the same line.
    EXPECT_EQ(Read(QStringLiteral("contents.hhc")),
        CHMFileContents(ChapterLines("Intro", "100000") + PageLines("Start", "100001") + ChapterLines("More", "100003")
            + PageLines("End", "100004") + "\t</UL>\t</UL>" + PageLines("About", "100002")));
    // A chapter before its children, in walk order.
    EXPECT_EQ(ProjectFiles(Read(QStringLiteral("Guide HHP File.hhp"))),
        CrLf({ "html/100000.htm", "html/100001.htm", "html/100003.htm", "html/100004.htm", "html/100002.htm",
                 "html/index.htm" },
            true));
}

TEST_F(CHMBook, ATreeWithoutChildrenGivesAnEmptyList)
{
    // Removing Intro and About is enough. Start is not deleted by name, but with its chapter gone
    // nothing leads to it, so it appears in neither the contents nor the file list.
    ASSERT_TRUE(book->DB());
    for (qint32 id : { 100000, 100002 })
        root->DeleteItem(model, id);
    Reload();
    ASSERT_EQ(root->Count(), 0);
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);
    EXPECT_EQ(Read(QStringLiteral("contents.hhc")), CHMFileContents(""));
    EXPECT_EQ(ProjectFiles(Read(QStringLiteral("Guide HHP File.hhp"))), QByteArray("html/index.htm\r\n"));
    EXPECT_TRUE(Exists(QStringLiteral("html/index.htm")));
}

// A page file that goes while the build runs (here while the page before it converts) is passed
// over as on one core: every page after it is written all the same, and nothing the workers made
// of the page that went is left.
TEST_F(CHMBook, APageFileThatGoesDuringTheBuildIsPassedOverOnEveryCore)
{
    // Forty more pages, 100003 to 100042, so that eight workers have plenty in hand on both sides
    // of the page that disappears.
    for (qint32 id = 100003; id < 100043; ++id)
        ASSERT_NO_FATAL_FAILURE(AddNode({ id, 1, "Page", false }));
    Reload();
    const QString gone = FixtureBook::PageFile(src, 100010);
    // The converter itself takes the file away: while it handles 100009, it removes the page file
    // of 100010. By then the build is under way, so this differs from a page that was missing from
    // the start.
    params.convert = [gone](const FolderRefPtr& page, BookSettings&, const ConvertContext&) -> QString {
        if (page->id == 100009)
            QFile::remove(gone);
        return QStringLiteral("<html><head></head><body>page ") + QString::number(page->id)
            + QStringLiteral("</body></html>");
    };
    QStringList oneCore;
    for (const int jobs : { 1, 8 }) {
        // The run before has deleted this file. Without writing it again, the run with eight
        // workers would start without the page and would not test the same thing.
        ASSERT_NO_FATAL_FAILURE(WritePage(100010, QStringLiteral("Text of 100010")));
        params.jobs = jobs;
        const ExportToCHMResult result = Build();
        ASSERT_EQ(result.status, ExportToCHMResult::Status::Built) << jobs;
        EXPECT_FALSE(Exists(QStringLiteral("html/100010.htm"))) << jobs;
        QStringList files;
        // Hidden files are included, so that a leftover temporary file shows up too. The iterator
        // promises no order, hence the sort before the two runs are compared.
        for (QDirIterator it(dest, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            files.append(QDir(dest).relativeFilePath(it.next()));
        files.sort();
        for (qint32 id = 100011; id < 100043; ++id)
            EXPECT_TRUE(files.contains(QStringLiteral("html/%1.htm").arg(id))) << jobs << " workers, page " << id;
        if (jobs == 1)
            oneCore = files;
        else
            EXPECT_EQ(files.join(u' '), oneCore.join(u' '));
    }
}

// No entry names a file that was not written: omitted and failed pages have no entry and no
// file; an omitted chapter stays as a heading over its pages, without a Local parameter.
TEST_F(CHMBook, EntriesOnlyNameWrittenPages)
{
    // One node for each outcome: an omitted chapter, a page kept and a page omitted inside it, a
    // page whose conversion fails, a page flagged dontIndex, and a page without a file.
    AddNode({ 100003, 1, "Drafts", true });
    AddNode({ 100004, 100003, "Kept", false });
    AddNode({ 100005, 100003, "Omitted", false });
    AddNode({ 100006, 1, "Broken", false });
    AddNode({ 100007, 1, "Hidden", false });
    AddNode({ 100008, 1, "No file", false }, false);
    Reload();
    // The flag works differently on the two nodes. Hidden, a page, loses its contents entry but is
    // still written and listed among the project's files. Intro, a chapter, keeps its entry, since
    // the pages under it need their heading.
    SetDontIndex(100007);
    SetDontIndex(100000);
    Reload();
    FakeConverter({ 100003, 100005 }, { 100006 });

    const ExportToCHMResult result = Build();
    ASSERT_EQ(result.status, ExportToCHMResult::Status::Built);
    // Same as ChapterLines but without the Local line: the heading stays so that Kept has a place,
    // and it links to nothing because 100003.htm does not exist.
    const QByteArray drafts
        = "\r\n\t<LI> <OBJECT type=\"text/sitemap\">\r\n\t\t<param name=\"Name\" value=\"Drafts\">\r\n"
          "\t\t</OBJECT>\r\n\t<UL>\r\n";
    EXPECT_EQ(Read(QStringLiteral("contents.hhc")),
        CHMFileContents(ChapterLines("Intro", "100000") + PageLines("Start", "100001") + "\t</UL>"
            + PageLines("About", "100002") + drafts + PageLines("Kept", "100004") + "\t</UL>"));
    EXPECT_EQ(ProjectFiles(Read(QStringLiteral("Guide HHP File.hhp"))),
        CrLf({ "html/100000.htm", "html/100001.htm", "html/100002.htm", "html/100004.htm", "html/100007.htm",
                 "html/index.htm" },
            true));
    for (const char* missing : { "html/100003.htm", "html/100005.htm", "html/100006.htm", "html/100008.htm" })
        EXPECT_FALSE(Exists(S(missing))) << missing;
    EXPECT_TRUE(Exists(QStringLiteral("html/100007.htm")));
    EXPECT_EQ(result.omitted, (QList<qint32> { 100003, 100005 }));
    // Intro, Start, About, Kept and Hidden. The two omitted pages, the failed one and the one
    // without a file do not count, nor does the index page.
    EXPECT_EQ(result.pagesWritten, 5);

    // The page without a file is named before the pages are converted; the failed conversion
    // is reported once, after the pages.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first(),
        (QStringList { QStringLiteral("Errors encountered in HTML export."), QString(),
            QStringLiteral("The page file of \"No file\" (100008) is missing or is not a regular file; the page "
                           "was left out."),
            QStringLiteral("Error converting content for page ID 100006") }));
    EXPECT_TRUE(reportTitles.first().startsWith(QStringLiteral("Exporting Errors:")));
    // Something other than a blank has to follow the colon directly.
    EXPECT_FALSE(reportTitles.first().startsWith(QStringLiteral("Exporting Errors: ")));
}

TEST_F(CHMBook, TheOmitPlaceholderLeavesAPageOut)
{
    // This goes through the real rendering, since recognising the placeholder is the converter's
    // work. One placeholder is enough to leave out the whole page, the word "draft" beside it
    // included.
    WritePage(100001, QStringLiteral("[[placeholder]]ZOV-Omit-From-CHM[[/placeholder]] draft"));
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);
    EXPECT_FALSE(Exists(QStringLiteral("html/100001.htm")));
    const QByteArray contents = Read(QStringLiteral("contents.hhc"));
    EXPECT_FALSE(contents.contains("100001"));
    EXPECT_FALSE(Read(QStringLiteral("Guide HHP File.hhp")).contains("100001"));
}

// Chapter and page names show their placeholders expanded, encoded once; a name the library
// lacks shows bare.
TEST_F(CHMBook, NamesShowTheirPlaceholdersExpanded)
{
    placeholders.SetValue(S("Co"), std::make_shared<GlossaryEntry>(S("Co"), S("A&B")));
    model.expandPlaceholders = [this](const QString& text, const BookSettings&) {
        return Placeholders::ExpandNamePlaceholders(text, &placeholders);
    };
    AddNode({ 100003, 1, "[[placeholder]]Co[[/placeholder]] guide", true });
    AddNode({ 100004, 100003, "About [[placeholder]]nope[[/placeholder]][[placeholder]]Co[[/placeholder]]", false });
    Reload();
    FakeConverter({});
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);
    const QByteArray contents = Read(QStringLiteral("contents.hhc"));
    // Expansion has to come before encoding, and encoding has to happen once: "A&B" becomes
    // "A&amp;B". The other order would leave a bare "&", and a second encoding would give
    // "A&amp;amp;B".
    EXPECT_TRUE(contents.contains("<param name=\"Name\" value=\"A&amp;B guide\">")) << contents.toStdString();
    EXPECT_TRUE(contents.contains("<param name=\"Name\" value=\"About nopeA&amp;B\">")) << contents.toStdString();
    EXPECT_FALSE(contents.contains("[[")) << contents.toStdString();
}

// A title the project file cannot hold whole is written with "?" and the build's log says so.
TEST_F(CHMBook, TitleOutsideTheCodePageIsNoted)
{
    book->Title(S("Caf\xc3\xa9 \xe2\x98\x83"));
    FakeConverter({});
    const ExportToCHMResult result = Build();
    ASSERT_EQ(result.status, ExportToCHMResult::Status::Built);
    EXPECT_TRUE(result.errorLog.contains(QString::fromUtf16(CHMProject::kReplacedNote)))
        << result.errorLog.join(u'\n').toStdString();
    // The snowman is lost in two ways: the file name gets "_" for it and the title line "?". The
    // "é" is in Windows-1252, so the name keeps it and the title holds it as the single byte E9.
    const QByteArray project = Read(S("Caf\xc3\xa9 _ HHP File.hhp"));
    EXPECT_TRUE(project.contains("Title=Caf\xe9 ?\r\n")) << project.toStdString();
}

// Chapter names are HTML-encoded whole; page names keep what Windows-1252 holds as its bytes and
// get references for markup and for what the code page lacks. Control characters become blanks.
TEST_F(CHMBook, NamesAreEncodedForTheContentsFile)
{
    AddNode({ 100003, 1, "Caf\xc3\xa9 & <Co>", true });
    // Four kinds of character in one page name: markup, letters the code page has, the snowman
    // that it lacks, and a clef outside the basic plane, which UTF-16 stores as two units.
    AddNode({ 100004, 100003, "Q&A \"caf\xc3\xa9\" \xe2\x82\xac \xe2\x98\x83 \xf0\x9d\x84\x9e", false });
    AddNode({ 100005, 100003, "Two\nlines\x01", false });
    Reload();
    FakeConverter({});
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);
    const QByteArray contents = Read(QStringLiteral("contents.hhc"));
    // The same "é" is "&#233;" in this chapter name and the byte E9 in the page name below. The
    // clef, U+1D11E, has to come out as the single reference 119070 and not as one for each of its
    // two halves.
    EXPECT_TRUE(contents.contains("<param name=\"Name\" value=\"Caf&#233; &amp; &lt;Co&gt;\">"))
        << contents.toStdString();
    EXPECT_TRUE(contents.contains("<param name=\"Name\" value=\"Q&amp;A &quot;caf\xe9&quot; \x80 &#9731; &#119070;\">"))
        << contents.toStdString();
    // The line feed and the 01 character each turn into one blank, which is why the value ends
    // with a blank.
    EXPECT_TRUE(contents.contains("<param name=\"Name\" value=\"Two lines \">"));
}

TEST(CHMContentsText, Windows1252BytesAndReferences)
{
    struct Case {
        const char* text;
        QByteArray bytes;
    };
    // The texts are UTF-8. The euro sign, the left double quote and the capital Y with diaeresis
    // lie far above U+00FF but have places in Windows-1252, at 80, 93 and 9F, so they become
    // single bytes and not references.
    const Case cases[] = {
        { "plain", "plain" },
        { "\xc3\xa9\xc3\xbf\xc2\xa0", "\xe9\xff\xa0" },
        { "\xe2\x82\xac\xe2\x80\x9c\xc5\xb8", "\x80\x93\x9f" },
        // C1 controls are not the characters Windows-1252 puts at those bytes.
        { "\xc2\x81", "&#129;" },
        { "\xc4\x80", "&#256;" },
        { "\xf0\x9f\x98\x80", "&#128512;" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHMContents::ContentsFileBytes(S(c.text)), c.bytes) << c.text;
    // Half of a surrogate pair is no character. It comes out as the replacement character U+FFFD,
    // which is 65533.
    EXPECT_EQ(CHMContents::ContentsFileBytes(QString(QChar(0xD800))), QByteArray("&#65533;"));
}

TEST_F(CHMBook, ChapterSubIndexPlaceholderIsFilledOrRemoved)
{
    // The marker appears in two spellings, of which the lower-case one alone is a marker. The
    // other has to stay in the page as ordinary text.
    FakeConverter({}, {}, QStringLiteral(" [**subindexplaceholder**] and [**SUBINDEXPLACEHOLDER**]"));
    // The web books' switch is not the CHM book's.
    book->HasSubIndexLinks = true;
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);
    // Two blanks before "and": the marker was cut out, and the blanks on either side of it stayed.
    EXPECT_TRUE(Read(QStringLiteral("html/100000.htm")).contains("page 100000  and [**SUBINDEXPLACEHOLDER**]"));

    book->HasCHMSubindex = true;
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);
    const QByteArray chapter = Read(QStringLiteral("html/100000.htm"));
    EXPECT_TRUE(chapter.contains("pagelinks")) << chapter.toStdString();
    EXPECT_TRUE(chapter.contains("100001.htm")) << chapter.toStdString();
    EXPECT_FALSE(chapter.contains("[**subindexplaceholder**]"));
    // A page is no chapter: its marker goes, and nothing takes its place.
    EXPECT_FALSE(Read(QStringLiteral("html/100001.htm")).contains("pagelinks"));
}

TEST_F(CHMBook, CaptionsReachTheStyleSheet)
{
    FakeConverter({});
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);
    // Read before the second build, which writes the style sheet again in the same place.
    const QByteArray without = Read(QStringLiteral("html/styles.css"));
    // The attribute name is in capitals, so the search for captions must not depend on its case.
    // The caption style goes into the sheet when a page uses it and is left out otherwise.
    FakeConverter({}, {}, QStringLiteral("<div CLASS=\"zov-caption\">x</div>"));
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);
    const QByteArray with = Read(QStringLiteral("html/styles.css"));
    EXPECT_FALSE(without.contains("zov-caption"));
    EXPECT_TRUE(with.contains("zov-caption"));
}

TEST_F(CHMBook, TitleGoesIntoTheDefaultPageEncoded)
{
    book->Title(QStringLiteral("Tips & <Tricks>"));
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);
    EXPECT_TRUE(Read(QStringLiteral("html/index.htm")).contains("<title>Tips &amp; &lt;Tricks&gt;</title>"));
    // The project's file names cannot hold "<" or ">".
    EXPECT_TRUE(Exists(QStringLiteral("Tips & _Tricks_ HHP File.hhp")));
}

TEST_F(CHMBook, EarlierOutputIsRemovedAndNoKeywordIndexWithoutTheSetting)
{
    book->HasCHMIndex = false;
    // One old file under each name that an earlier build could have left. With the keyword index
    // off, helpindex.hhk is not written again, so its absence shows that the old one was removed
    // and not just replaced.
    for (const char* old : { "Guide.chm", "helpindex.hhk", "contents.hhc", "Guide HHP File.hhp", "html/999999.htm" })
        ASSERT_TRUE(TestSupport::WriteFile(Out(S(old)), "old"));
    // Not a name the build uses, so it has to survive the clean-up.
    ASSERT_TRUE(TestSupport::WriteFile(Out(QStringLiteral("notes.txt")), "mine"));
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);
    EXPECT_FALSE(Exists(QStringLiteral("Guide.chm")));
    EXPECT_FALSE(Exists(QStringLiteral("helpindex.hhk")));
    EXPECT_FALSE(Exists(QStringLiteral("html/999999.htm")));
    EXPECT_TRUE(Exists(QStringLiteral("notes.txt")));
    EXPECT_NE(Read(QStringLiteral("contents.hhc")), QByteArray("old"));
    EXPECT_FALSE(Read(QStringLiteral("Guide HHP File.hhp")).contains("helpindex.hhk"));
}

TEST_F(CHMBook, TranslationFolderStaysUntilTheWriterAgrees)
{
    const QString leftover = QStringLiteral("ZOV Translation Base Language/page.htm");
    ASSERT_TRUE(TestSupport::WriteFile(Out(leftover), "translated"));
    // An ordinary page of an earlier build, there to show that a No protects it as well as the
    // translation folder.
    ASSERT_TRUE(TestSupport::WriteFile(Out(QStringLiteral("html/100001.htm")), "old page"));

    ui.confirmAnswer = false;
    const ExportToCHMResult declined = Build();
    // Declined and not Stopped: the user's own No ends the build without an alert, while a failed
    // check shows one.
    EXPECT_EQ(declined.status, ExportToCHMResult::Status::Declined);
    EXPECT_TRUE(Exists(leftover));
    EXPECT_EQ(Read(QStringLiteral("html/100001.htm")), QByteArray("old page"));
    EXPECT_FALSE(Exists(QStringLiteral("contents.hhc")));
    EXPECT_TRUE(ui.alerts.isEmpty());

    ui.confirmAnswer = true;
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);
    EXPECT_FALSE(Exists(QStringLiteral("ZOV Translation Base Language")));
}

TEST_F(CHMBook, LocalisedBuildGoesIntoTheBaseLanguageFolder)
{
    book->exportForLocalization = true;
    book->baselanguage = QStringLiteral("English");
    // This leftover lies in the destination itself and not in the "English" folder that the build
    // writes to, and it has to go all the same.
    ASSERT_TRUE(TestSupport::WriteFile(Out(QStringLiteral("ZOV Translation Base Language/x.htm")), "t"));
    const ExportToCHMResult result = Build();
    ASSERT_EQ(result.status, ExportToCHMResult::Status::Built);
    EXPECT_EQ(result.outputRoot, Out(QStringLiteral("English")));
    for (const char* file : { "English/contents.hhc", "English/Guide HHP File.hhp", "English/helpindex.hhk",
             "English/html/index.htm", "English/html/100001.htm" })
        EXPECT_TRUE(Exists(S(file))) << file;
    EXPECT_FALSE(Exists(QStringLiteral("contents.hhc")));
    EXPECT_FALSE(Exists(QStringLiteral("ZOV Translation Base Language")));
}

TEST_F(CHMBook, ChecksStopBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(CHMBook&)> spoil;
        const char* alert;
    };
    // Each case breaks one condition and names the alert that belongs to it. A destination that
    // exists but is a plain file gets the same alert as one that does not exist.
    const Case cases[] = {
        { "no project window", [](CHMBook& t) { t.params.model = nullptr; },
            "Quillory cannot proceed with this operation while the project window is hidden." },
        { "no source folder", [](CHMBook& t) { t.book->SrcFolder(t.dir.filePath(QStringLiteral("gone"))); },
            "There is a problem accessing the Help System folder." },
        { "no destination", [](CHMBook& t) { t.book->DestFolder(t.dir.filePath(QStringLiteral("gone"))); },
            "You did not select a valid destination folder." },
        { "destination is a file",
            [](CHMBook& t) {
                const QString file = t.dir.filePath(QStringLiteral("file"));
                TestSupport::WriteFile(file, "x");
                t.book->DestFolder(file);
            },
            "You did not select a valid destination folder." },
    };
    for (const Case& c : cases) {
        // The cases share one fixture. The folders are put back at the end of each round and the
        // model pointer at the start of the next, so that a case fails for its own reason and not
        // for the one before it.
        const QString savedSrc = book->SrcFolder();
        const QString savedDest = book->DestFolder();
        // Assigned into the same object, so params.prompts still points at it while the recorded
        // questions and alerts start empty.
        ui = TestPrompts();
        params.model = &model;
        c.spoil(*this);
        const ExportToCHMResult result = Build();
        EXPECT_EQ(result.status, ExportToCHMResult::Status::Stopped) << c.what;
        // A list of exactly one alert: the first failed check ends the build, and no second
        // message follows.
        EXPECT_EQ(ui.alerts, QStringList { S(c.alert) }) << c.what;
        EXPECT_TRUE(ui.questions.isEmpty()) << c.what;
        book->SrcFolder(savedSrc);
        book->DestFolder(savedDest);
    }
    EXPECT_TRUE(QDir(dest).isEmpty());

    ui = TestPrompts();
    // Without a book there is a beep and no alert, unlike the cases above.
    params.book = nullptr;
    EXPECT_EQ(Build().status, ExportToCHMResult::Status::Stopped);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_TRUE(ui.alerts.isEmpty());
}

TEST_F(CHMBook, RefusesToEmptyTheSourceFolder)
{
    // Emptying the destination would delete the page files the book is made from. The build
    // therefore stops with one alert and does not ask first, so a yes cannot let it through.
    book->DestFolder(src);
    const ExportToCHMResult result = Build();
    EXPECT_EQ(result.status, ExportToCHMResult::Status::Stopped);
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(ui.alerts.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(src).filePath(QStringLiteral("100001.xml"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(src).filePath(QStringLiteral("contents.hhc"))));
}

TEST_F(CHMBook, MissingTreeStopsWithTheContentsAlert)
{
    // The tree is not among the conditions checked up front. The build gets as far as the contents
    // and fails there, which is why the progress has to be cleared on this path as well.
    model.BookRef.reset();
    const ExportToCHMResult result = Build();
    EXPECT_EQ(result.status, ExportToCHMResult::Status::Stopped);
    EXPECT_EQ(ui.alerts, QStringList { QStringLiteral("There was a problem saving content files.") });
    EXPECT_FALSE(Exists(QStringLiteral("contents.hhc")));
    ASSERT_FALSE(progress.reports.isEmpty());
    EXPECT_EQ(progress.reports.last().step, QString());
}

TEST_F(CHMBook, UnwritableProjectFileStopsTheBuild)
{
    // A folder in the project file's place cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(Out(QStringLiteral("Guide HHP File.hhp/keep"))));
    // The file inside keeps the folder from being empty, so it cannot simply be removed to make
    // room either.
    ASSERT_TRUE(TestSupport::WriteFile(Out(QStringLiteral("Guide HHP File.hhp/keep/mine.txt")), "x"));
    const ExportToCHMResult result = Build();
    EXPECT_EQ(result.status, ExportToCHMResult::Status::Stopped);
    // Two alerts in this order: the particular one about the file and then the general one. The
    // missing tree above gives just the second.
    EXPECT_EQ(ui.alerts,
        (QStringList { QStringLiteral("There was a problem creating the contents file for this help folder."),
            QStringLiteral("There was a problem saving content files.") }));
}

TEST(CHMIndexText, DefaultPageAndHelpText)
{
    // The title goes in as it is given, with a bare "&": this function does not encode, so the
    // title has to be encoded before it gets here. The body is also taken as it stands, and no
    // line break is put between it and "</body>".
    EXPECT_EQ(CHMIndex::DefaultFileText(QStringLiteral("A & B"), QStringLiteral("<p>x</p>\n")),
        S("<html>\r\n<head>\r\n<title>A & B</title>\r\n<link href=\"styles.css\"  rel=\"stylesheet\" type=\"text/css\">"
          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>\r\n<body>\r\n<p>x</p>\n"
          "</body>\r\n</html>"));
    const QString help = CHMIndex::CHMDefaultFileText();
    EXPECT_TRUE(help.startsWith(QStringLiteral("Click the \"Contents\" tab")));
    // One line break lies between the two paragraphs and one at the very end.
    EXPECT_EQ(help.count(u'\n'), 2);
    EXPECT_TRUE(help.contains(QStringLiteral("information.\n<p>You can also")));
    EXPECT_TRUE(help.endsWith(QStringLiteral("\"Search\" tab.\n")));
}

TEST(CHMIndexText, WritersReplaceOldFilesAndNeedTheirFolder)
{
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("html"));
    BookSettings book;
    book.Title(QStringLiteral("T"));
    // The html folder does not exist yet. The writer reports that and does not create the folder.
    EXPECT_FALSE(CHMIndex::SaveCHMDefaultFile(html, book, QString()));
    ASSERT_TRUE(QDir().mkpath(html));
    // The old files are 5000 bytes, longer than what replaces them. If the writer did not cut the
    // file to its new length, the tail of the old one would remain and the comparison below would
    // fail.
    ASSERT_TRUE(TestSupport::WriteFile(dir.filePath(QStringLiteral("helpindex.hhk")), QByteArray(5000, 'x')));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(html).filePath(QStringLiteral("index.htm")), QByteArray(5000, 'x')));
    // Takes the html folder but writes helpindex.hhk one level above it, beside the project file's
    // place.
    ASSERT_TRUE(CHMIndex::SaveCHMIndexFile(html));
    ASSERT_TRUE(CHMIndex::SaveCHMDefaultFile(html, book, QStringLiteral("body")));
    EXPECT_EQ(TestSupport::ReadFile(dir.filePath(QStringLiteral("helpindex.hhk"))), CHMIndex::IndexFileText());
    EXPECT_EQ(TestSupport::ReadFile(QDir(html).filePath(QStringLiteral("index.htm"))),
        CHMIndex::DefaultFileText(QStringLiteral("T"), QStringLiteral("body")).toUtf8());
}

// The project compiles with chmcmd, and extract_chmLib gets every page and the contents back.
TEST_F(CHMBook, CompilesAndExtractsWithTheHelpTools)
{
    const QString chmcmd = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    const QString extract = QStandardPaths::findExecutable(QStringLiteral("extract_chmLib"));
    if (chmcmd.isEmpty() || extract.isEmpty())
        GTEST_SKIP() << "chmcmd or extract_chmLib is not installed";

    // A page whose name needs encoding, so that the compiler also meets such an entry in the
    // contents file.
    AddNode({ 100003, 100000, "Caf\xc3\xa9 & co", false });
    Reload();
    ASSERT_EQ(Build().status, ExportToCHMResult::Status::Built);

    QProcess compile;
    // The project names its files relative to itself, "html/index.htm" for example, so the
    // compiler runs in the folder that holds it.
    compile.setWorkingDirectory(dest);
    compile.start(chmcmd, { QStringLiteral("Guide HHP File.hhp") });
    // Waits at most a minute; a compiler that hangs makes the call return false, and the test
    // fails here.
    ASSERT_TRUE(compile.waitForFinished(60000));
    const QString compileOutput = QString::fromUtf8(compile.readAllStandardOutput() + compile.readAllStandardError());
    ASSERT_EQ(compile.exitCode(), 0) << compileOutput.toStdString();
    ASSERT_TRUE(Exists(QStringLiteral("Guide.chm"))) << compileOutput.toStdString();

    const QString extracted = dir.filePath(QStringLiteral("extracted"));
    QProcess unpack;
    unpack.start(extract, { Out(QStringLiteral("Guide.chm")), extracted });
    ASSERT_TRUE(unpack.waitForFinished(60000));
    ASSERT_EQ(unpack.exitCode(), 0) << unpack.readAllStandardError().toStdString();

    QStringList found;
    QDirIterator it(extracted, QDir::Files, QDirIterator::Subdirectories);
    // Names are compared in lower case, since the contents file spells the folder "HTML/" for
    // chapters and "html/" for pages.
    while (it.hasNext())
        found.append(QDir(extracted).relativeFilePath(it.next()).toLower());
    for (const char* page : { "html/index.htm", "html/styles.css", "html/100000.htm", "html/100001.htm",
             "html/100002.htm", "html/100003.htm" }) {
        const QString name = S(page);
        EXPECT_TRUE(found.contains(name)) << page << " in " << found.join(u' ').toStdString();
    }
    // Being listed is not enough: the bytes have to match what the build wrote. One page from the
    // fixture and the one with the accented name stand for the rest.
    for (const char* page : { "html/100001.htm", "html/100003.htm" }) {
        EXPECT_EQ(TestSupport::ReadFile(QDir(extracted).filePath(S(page))), Read(S(page))) << page;
    }
    ASSERT_TRUE(found.contains(QStringLiteral("contents.hhc"))) << found.join(u' ').toStdString();
    EXPECT_EQ(TestSupport::ReadFile(QDir(extracted).filePath(QStringLiteral("contents.hhc"))),
        Read(QStringLiteral("contents.hhc")));
}

} // namespace
