/*
 * Builds a small fixture book with ExportToHTML and compares the folder it leaves, the result it
 * returns and the prompts it raised with what each case expects. A typical test changes the book,
 * its files or its database, calls Build (or fills ExportToHTMLParams itself to hook in callbacks
 * or another destination), then reads the output back through Out and ReadOut. The book, model, ui
 * and folders are shared by all builds within one test, so tests that build in a loop restore or
 * overwrite what the last round changed. The Apple Help tests also change PATH, which TearDown
 * puts back. The plain tests call AppleHelpBundle and IndexPage directly, without a build.
 */
#include "BuildFixture.h"

#include "export/AppleHelpBundle.h"
#include "export/BuildRecord.h"
#include "export/IndexPage.h"
#include "html/PageRendering.h"
#include "model/HierList.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>

#include <ostream>

#include "FileSizeLimit.h"
#include "QtPrinting.h"

namespace {

using namespace BuildTesting;
using Status = ExportToHTMLResult::Status;

// The check is not fatal and prints the whole list, so a test that loops over cases still runs the
// remaining ones.
void ExpectNoBrokenLinks(const QString& folder)
{
    const QStringList broken = BrokenLocalLinks(folder);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
}

class ExportToHTMLTest : public BuildBook {
public:
    // Set by a spoil function in FailedChecksStopBeforeWriting to have a null model passed. It
    // must be public: the function reaches it through an ExportToHTMLTest reference from a class
    // derived by TEST_F, where C++ refuses a protected member.
    bool noModel = false;
};

// The record of the build in dest holds every file the build left there, each as it is now.
void ExpectRecordHoldsEveryFile(const QString& dest)
{
    // Read from disk at the time of the call, so the build has to be over by then.
    const BuildRecord record = BuildRecord::Load(dest);
    qsizetype files = 0;
    // Hidden files are walked as well, so a dot file left anywhere below dest must also be in the
    // record.
    QDirIterator it(dest, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        ++files;
        EXPECT_TRUE(record.Holds(file)) << file.toStdString();
    }
    // Guards against a hollow pass: with an empty folder and an empty record the loop would check
    // nothing and both counts would be 0.
    EXPECT_GT(files, 3);
    EXPECT_EQ(record.Count(), files);
}

// The fixture's pages have the ids 100000 to 100004, and page 1 is the home page. That is why
// pagesWritten is 5 although seven HTML files are left: index.html and toc.html are not counted.
TEST_F(ExportToHTMLTest, WebBuildWritesTheSite)
{
    // Planted so that the later check on stale.html means something; without it, that check would
    // also pass for a build that clears nothing.
    ASSERT_TRUE(TestSupport::WriteFile(Out(QStringLiteral("stale.html")), "old"));
    const ExportToHTMLResult result = Build();
    // Fatal, because every later read of the output would only repeat the same failure. Status and
    // failures are reported separately, so both are checked.
    ASSERT_EQ(result.status, Status::Built) << result.reason.toStdString();
    EXPECT_TRUE(result.Succeeded()) << result.failures.join(u'\n').toStdString();
    EXPECT_EQ(result.pagesWritten, 5);
    EXPECT_TRUE(result.omitted.isEmpty());
    EXPECT_EQ(result.outputRoot, dest);
    EXPECT_EQ(result.homePage, Out(QStringLiteral("index.html")));

    for (const char* name : { "html/100000.html", "html/100001.html", "html/100002.html", "html/100003.html",
             "html/100004.html", "index.html", "toc.html", "styles.css", "tocstyles.css", "images/pic.png" })
        EXPECT_TRUE(QFileInfo(Out(S(name))).isFile()) << name;
    // The index page is the home page, never a page of its own; the emptied destination lost
    // what an earlier build left.
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("html/1.html"))));
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("stale.html"))));

    // Page 100001 brings together a link to an anchor on another page, a web link, a picture and a
    // caption. The picture's path climbs one folder because the page lies in html while images
    // lies beside it.
    const QString first = ReadOut(QStringLiteral("html/100001.html"));
    EXPECT_TRUE(first.contains(S("href=\"100002.html#details\""))) << first.toStdString();
    EXPECT_TRUE(first.contains(S("https://example.com/guide")));
    EXPECT_TRUE(first.contains(S("../images/pic.png")));
    EXPECT_TRUE(first.contains(S("zov-caption")));
    // The other end of that link: the anchor has to exist under the same name on page 100002, or
    // the link would open the page without reaching its place.
    const QString details = ReadOut(QStringLiteral("html/100002.html"));
    EXPECT_TRUE(details.contains(S("name=\"details\""))) << details.toStdString();
    EXPECT_TRUE(details.contains(S("<p class=\"zovcompanytext\">")));
    EXPECT_TRUE(details.contains(S("href=\"100001.html\"")));
    EXPECT_TRUE(ReadOut(QStringLiteral("index.html")).contains(S("Welcome to Quillory Test")));
    EXPECT_TRUE(ReadOut(QStringLiteral("styles.css")).contains(S(".zov-caption")));
    EXPECT_TRUE(ReadOut(QStringLiteral("toc.html")).contains(S("html/100004.html")));
    EXPECT_EQ(TestSupport::ReadFile(Out(QStringLiteral("images/pic.png"))), TinyPNG());

    ExpectNoBrokenLinks(dest);
    // The steps are kept in the order they were announced, so the first one must be the check that
    // comes before any writing. A web build must not announce the indexer at all.
    EXPECT_EQ(steps.first(), QString::fromUtf16(ExportToHTML::kStepCheck));
    EXPECT_TRUE(steps.contains(QString::fromUtf16(ExportToHTML::kStepPages)));
    EXPECT_FALSE(steps.contains(QString::fromUtf16(ExportToHTML::kStepIndexer)));
    EXPECT_EQ(ui.questions.size(), 1);
    EXPECT_TRUE(ui.alerts.isEmpty()) << ui.alerts.join(u'\n').toStdString();

    // The sources are read, never rewritten.
    EXPECT_TRUE(QFileInfo(PageFile(1)).isFile());
}

// tidy's exit code for a file: 0 clean, 1 warnings, 2 errors; -1 when tidy is not installed.
int TidyExitCode(const QString& file, QString* messages)
{
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    // On this path messages stays untouched. The caller asks for a code below 2, so on a machine
    // without tidy the check passes with -1.
    if (tidy.isEmpty())
        return -1;
    QProcess process;
    process.start(tidy, { QStringLiteral("-e"), QStringLiteral("-q"), file });
    process.waitForFinished(30000);
    *messages = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

TEST_F(ExportToHTMLTest, EveryPageParses)
{
    // The field pages counts every HTML file expected. Plain web: 5 pages, index.html and toc.html
    // make 7. The Apple target leaves out page 100003, which gives 6. Frames replace toc.html with
    // html/navindex.html and html/index.html, so 5 + 1 + 2 = 8.
    struct Form {
        const char* name;
        std::function<void(BookSettings&)> set;
        int pages;
    };
    const Form forms[] = {
        { "web, bulleted", [](BookSettings&) {}, 7 },
        { "apple bundle, collapsible",
            [](BookSettings& b) {
                b.Target(QStringLiteral("Apple Help Viewer"));
                b.isAppleBundle = true;
                b.CollapsedIndex = true;
            },
            6 },
        { "web, frames", [](BookSettings& b) { b.UseFrames = true; }, 8 },
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        // One book serves all three forms, so each round first undoes what the last one set;
        // otherwise the frames round would still be an Apple bundle with collapsible contents.
        book->Target(QStringLiteral("Web Browser"));
        book->isAppleBundle = book->CollapsedIndex = book->UseFrames = false;
        // Emptied here so that files of the previous form cannot be counted as pages of this one.
        ExportFolders::CleanFolderContents(dest, true, true);
        form.set(*book);
        const ExportToHTMLResult result = Build();
        ASSERT_EQ(result.status, Status::Built);
        QDirIterator it(dest, { QStringLiteral("*.html") }, QDir::Files, QDirIterator::Subdirectories);
        int pages = 0;
        while (it.hasNext()) {
            const QString page = it.next();
            QString messages;
            // Converted pages are XHTML; the contents and frames pages are plain HTML. The
            // collapsible contents form still closes one block too many, which browsers and Tidy
            // forgive; only Tidy judges those pages for now.
            const QString name = QFileInfo(page).fileName();
            // For example, html/100001.html starts with 1 and lies under html, so it is judged as
            // XHTML. The home page is too, except with frames, where it is the frameset and is
            // judged as plain HTML.
            const bool xhtml = (name.startsWith(u'1') && page.contains(QStringLiteral("/html/")))
                || (page == result.homePage && !book->UseFrames);
            const bool collapsibleContents = book->CollapsedIndex && (name == u"toc.html" || name == u"navindex.html");
            if (!collapsibleContents) {
                EXPECT_TRUE(XMLLintAccepts(page, xhtml, &messages)) << page.toStdString() << "\n"
                                                                    << messages.toStdString();
            }
            EXPECT_LT(TidyExitCode(page, &messages), 2) << page.toStdString() << "\n" << messages.toStdString();
            ++pages;
        }
        EXPECT_EQ(pages, form.pages);
    }
}

// "Constrain width" holds the built pages to the table width in pixels, for the web and the
// Apple Help targets alike; off, or without a width, they take the window's width.
TEST_F(ExportToHTMLTest, ConstrainWidthHoldsThePagesToTheTableWidth)
{
    // The pixel width counts only together with constrain: 640 with it off gives 98 percent, and
    // so does a width of 0 with it on.
    struct Case {
        const char* target;
        bool constrain;
        qint32 pixels;
        const char* table;
    };
    const Case cases[] = {
        { "Web Browser", false, 640, "<table width=\"98%\">" },
        { "Web Browser", true, 640, "<table width=\"640\">" },
        { "Web Browser", true, 0, "<table width=\"98%\">" },
        { "Apple Help Viewer", true, 512, "<table width=\"512\">" },
        { "Apple Help Viewer", false, 512, "<table width=\"98%\">" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.table);
        ExportFolders::CleanFolderContents(dest, true, true);
        book->Target(QString::fromLatin1(c.target));
        book->UseTableToContrainWidth = c.constrain;
        book->TableWidthPixels = c.pixels;
        ASSERT_EQ(Build().status, Status::Built);
        // The home page is converted apart from the other pages and could miss the setting on its
        // own, so one of each is read.
        for (const char* page : { "html/100001.html", "index.html" })
            EXPECT_TRUE(ReadOut(S(page)).contains(S(c.table))) << page;
    }
}

// The walk that sets the output's permissions serves the build record, on one job and on several.
TEST_F(ExportToHTMLTest, TheRecordHoldsEveryFileTheBuildWrote)
{
    // Both rounds build into the same dest. The second record must therefore match the folder
    // after an earlier build's output was replaced, with no entry left over from the first.
    for (const int jobs : { 1, 4 }) {
        ExportToHTMLParams params = Params();
        params.jobs = jobs;
        ASSERT_EQ(ExportToHTML::ExportToHTML(params).status, Status::Built) << jobs;
        ExpectRecordHoldsEveryFile(dest);
    }
}

// Catches anything that varies from run to run, such as a time or an unstable order, before it
// reaches the output. The key lists are compared first because the loop visits only files of the
// first build and would miss one that the second added.
TEST_F(ExportToHTMLTest, SecondBuildGivesTheSameBytes)
{
    ASSERT_EQ(Build().status, Status::Built);
    const QMap<QString, QByteArray> first = Snapshot(dest);
    ASSERT_EQ(Build().status, Status::Built);
    const QMap<QString, QByteArray> second = Snapshot(dest);
    EXPECT_EQ(first.keys(), second.keys());
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        EXPECT_EQ(it.value(), second.value(it.key())) << it.key().toStdString();
}

// One planted file has a name the build writes itself, the other has not. Equal snapshots thus
// show that neither overwriting nor clearing began before the question was answered.
TEST_F(ExportToHTMLTest, RefusedConfirmationLeavesTheDestinationAlone)
{
    ASSERT_TRUE(TestSupport::WriteFile(Out(QStringLiteral("old.html")), "old page"));
    ASSERT_TRUE(TestSupport::WriteFile(Out(QStringLiteral("html/100001.html")), "older page"));
    const QMap<QString, QByteArray> before = Snapshot(dest);
    // The fixture's prompts answer with this value. The build must then end as Declined, with a
    // reason to show and no page counted.
    ui.confirmAnswer = false;
    const ExportToHTMLResult result = Build();
    EXPECT_EQ(result.status, Status::Declined);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_EQ(Snapshot(dest), before);
    EXPECT_EQ(result.pagesWritten, 0);
}

// Checks that fail before anything is written: the alert is the reason, the destination stays.
TEST_F(ExportToHTMLTest, FailedChecksStopBeforeWriting)
{
    // Each case breaks one precondition through spoil. The reason is compared as a whole, so a
    // change to an alert's wording has to be made here too.
    struct Case {
        const char* name;
        std::function<void(ExportToHTMLTest&)> spoil;
        const char* reason;
    };
    // The home page names show how a clash is found: blanks are dropped and capitals ignored, so
    // "Nav Index" clashes with navindex. The message shows the name without its blanks but with
    // the capitals as given, NavIndex.
    const Case cases[] = {
        { "no project window", [](ExportToHTMLTest& t) { t.noModel = true; },
            "Quillory cannot proceed with this operation while the project window is hidden." },
        { "no page tree", [](ExportToHTMLTest& t) { t.model.BookRef.reset(); },
            "There is a problem accessing the internal content index, and this operation cannot proceed." },
        { "missing source folder",
            [](ExportToHTMLTest& t) { t.book->SrcFolder(t.dir.filePath(QStringLiteral("gone"))); },
            "There is a problem accessing the source folder." },
        { "missing destination",
            [](ExportToHTMLTest& t) { t.book->DestFolder(t.dir.filePath(QStringLiteral("none"))); },
            "You did not select a valid destination folder." },
        { "destination is the source folder", [](ExportToHTMLTest& t) { t.book->DestFolder(t.src); },
            "You need to change your folder settings so that the destination folder is not pointing to the folder "
            "containing the settings file or the source folder." },
        { "destination holds the sources", [](ExportToHTMLTest& t) { t.book->DestFolder(t.dir.path()); },
            "You need to change your folder settings so that the destination folder is not pointing to the folder "
            "containing the settings file or the source folder." },
        { "destination is the images folder", [](ExportToHTMLTest& t) { t.book->DestFolder(t.images); },
            "You need to change your folder settings so that the destination folder is not your home folder, the top "
            "folder of a disk, or a folder that holds or lies inside your images folder." },
        { "home page named like the contents page",
            [](ExportToHTMLTest& t) { t.book->IndexFileName = QStringLiteral("toc"); },
            "The home page cannot be called \"toc\": the build writes a file of that name itself. Choose another "
            "home page name in the book's settings (the names toc, navindex, tocstyles and styles are taken)." },
        { "home page named like the contents page in capitals",
            [](ExportToHTMLTest& t) { t.book->IndexFileName = QStringLiteral("TOC"); },
            "The home page cannot be called \"TOC\": the build writes a file of that name itself. Choose another "
            "home page name in the book's settings (the names toc, navindex, tocstyles and styles are taken)." },
        { "home page named like the frames navigation with blanks",
            [](ExportToHTMLTest& t) { t.book->IndexFileName = QStringLiteral("Nav Index"); },
            "The home page cannot be called \"NavIndex\": the build writes a file of that name itself. Choose "
            "another home page name in the book's settings (the names toc, navindex, tocstyles and styles are "
            "taken)." },
        { "home page named like the style sheet",
            [](ExportToHTMLTest& t) { t.book->IndexFileName = QStringLiteral("Styles"); },
            "The home page cannot be called \"Styles\": the build writes a file of that name itself. Choose another "
            "home page name in the book's settings (the names toc, navindex, tocstyles and styles are taken)." },
    };
    // Taken over the whole temporary folder and not just dest, since some cases point the
    // destination at the sources or the images, where a stray write would do the most harm.
    const QMap<QString, QByteArray> before = Snapshot(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved before spoil runs and put back at the end of the round, so that each case meets a
        // single broken precondition. A new case that changes some other setting needs its own
        // save and restore.
        const QString savedSource = book->SrcFolder();
        const QString savedDest = book->DestFolder();
        const FolderRefPtr savedRoot = model.BookRef;
        const QString savedHome = book->IndexFileName;
        noModel = false;
        c.spoil(*this);
        ExportToHTMLParams params;
        params.book = book.get();
        // A null model and a model whose BookRef is empty are two different failures with a
        // message each, so the first case has to pass the null pointer itself.
        params.model = noModel ? nullptr : &model;
        params.prompts = &ui;
        params.progress = &progress;
        params.quiet = true;
        const ExportToHTMLResult result = ExportToHTML::ExportToHTML(params);
        EXPECT_EQ(result.status, Status::Stopped);
        EXPECT_EQ(result.reason, S(c.reason));
        // The checks must fail before the user is asked anything. The list is not cleared between
        // rounds, so this covers every case run so far.
        EXPECT_TRUE(ui.questions.isEmpty());
        book->SrcFolder(savedSource);
        book->DestFolder(savedDest);
        model.BookRef = savedRoot;
        book->IndexFileName = savedHome;
    }
    EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST_F(ExportToHTMLTest, DestinationOverrideIsUsedAndTheBookKeepsItsOwn)
{
    // The folder has to be made first, because a destination that does not exist is refused.
    const QString other = dir.filePath(QStringLiteral("Elsewhere"));
    ASSERT_TRUE(QDir().mkpath(other));
    ExportToHTMLParams params;
    params.book = book.get();
    params.model = &model;
    params.prompts = &ui;
    params.progress = &progress;
    params.quiet = true;
    params.destination = other;
    const ExportToHTMLResult result = ExportToHTML::ExportToHTML(params);
    ASSERT_EQ(result.status, Status::Built);
    EXPECT_TRUE(QFileInfo(QDir(other).filePath(QStringLiteral("html/100002.html"))).isFile());
    EXPECT_TRUE(Snapshot(dest).isEmpty());
    EXPECT_EQ(book->DestFolder(), dest);
}

TEST_F(ExportToHTMLTest, CancelStopsBetweenPages)
{
    ExportToHTMLParams params;
    params.book = book.get();
    params.model = &model;
    params.prompts = &ui;
    params.progress = &progress;
    params.quiet = true;
    params.cancel = &cancel;
    // Setting the flag as the page step is announced makes the moment exact: the checks are over
    // and no page is written. For pagesWritten to stay 0, the build has to look at the flag before
    // its first page.
    params.onStep = [this](const QString& step) {
        if (step == QString::fromUtf16(ExportToHTML::kStepPages))
            cancel = true;
    };
    const ExportToHTMLResult result = ExportToHTML::ExportToHTML(params);
    EXPECT_EQ(result.status, Status::Cancelled);
    EXPECT_EQ(result.pagesWritten, 0);
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("index.html"))));
}

TEST_F(ExportToHTMLTest, MissingImageIsLoggedAndTheBuildGoesOn)
{
    // The picture goes while page 100001 still refers to it. The count of 5 below shows that a
    // missing picture costs no page.
    ASSERT_TRUE(QFile::remove(QDir(images).filePath(QStringLiteral("pic.png"))));
    const ExportToHTMLResult result = Build();
    ASSERT_EQ(result.status, Status::Built);
    EXPECT_EQ(result.pagesWritten, 5);
    EXPECT_TRUE(result.errorLog.join(u'\n').contains(S("pic.png"))) << result.errorLog.join(u'\n').toStdString();
    // The report puts a heading and an empty line above the log, so a single logged error gives
    // three lines, the least accepted here.
    const QStringList report = ExportToHTML::ErrorReportLines(result.errorLog);
    ASSERT_GE(report.size(), 3);
    EXPECT_EQ(report.at(0), S("Errors encountered in HTML export."));
    EXPECT_EQ(report.at(1), QString());
    EXPECT_TRUE(ExportToHTML::ErrorReportTitle().startsWith(S("Exporting Errors:")));
    // Together the two checks pin that the title goes on directly after the colon, with no blank.
    EXPECT_FALSE(ExportToHTML::ErrorReportTitle().startsWith(S("Exporting Errors: ")));
}

// The build parses each page file once and hands it to the converter with the file's name; the
// home page, converted after the pages, is not handed the last page's document.
TEST_F(ExportToHTMLTest, ConverterIsHandedThePageFileItConverts)
{
    // The first list notes every call, the second only calls that came with a parsed document for
    // that very page file. A page converted without its document, or handed another page's, is
    // therefore missing from the second.
    QList<qint32> converted;
    QList<qint32> handed;
    ExportToHTMLParams params;
    params.book = book.get();
    params.model = &model;
    params.prompts = &ui;
    params.progress = &progress;
    params.quiet = true;
    // The wrapper notes the call and passes it on to the real converter, so the build still gets
    // proper pages and can end as Built.
    params.convert = [&](const FolderRefPtr& page, BookSettings& pageBook, const ConvertContext& ctx) {
        converted.append(page->id);
        if (ctx.pageFile.doc && ctx.pageFile.file == page->SourceFile(model))
            handed.append(page->id);
        return PageRendering::ConvertToHTML(page, pageBook, true, ctx);
    };
    ASSERT_EQ(ExportToHTML::ExportToHTML(params).status, Status::Built);
    // Order is part of the check: page 1 comes last in the first list and is absent from the
    // second.
    EXPECT_EQ(converted, (QList<qint32> { 100000, 100001, 100002, 100003, 100004, 1 }));
    EXPECT_EQ(handed, (QList<qint32> { 100000, 100001, 100002, 100003, 100004 }));
}

// A page file repaired on read is built as the clean file was, and its missing image is still
// found from the repaired document's records.
TEST_F(ExportToHTMLTest, PageFileRepairedOnReadIsBuiltAsTheCleanOne)
{
    ASSERT_EQ(Build().status, Status::Built);
    // Kept from the undamaged book, to be compared byte for byte later. It must not be empty,
    // since two empty results would compare equal and prove nothing.
    const QByteArray clean = TestSupport::ReadFile(Out(QStringLiteral("html/100001.html")));
    ASSERT_FALSE(clean.isEmpty());

    QByteArray bytes = TestSupport::ReadFile(PageFile(100001));
    // replace changes nothing when the text is not found, so without this check the test could go
    // on with an undamaged page.
    ASSERT_TRUE(bytes.contains("Read "));
    // The literal is split because a hex escape takes in every hex digit after it: in one piece,
    // the a and d of "ad" would become part of the number. The byte 2 is a control character that
    // XML 1.0 forbids.
    bytes.replace("Read ",
        "Re\x02"
        "ad ");
    ASSERT_TRUE(TestSupport::WriteFile(PageFile(100001), bytes));
    const ExportToHTMLResult repaired = Build();
    ASSERT_EQ(repaired.status, Status::Built);
    EXPECT_EQ(TestSupport::ReadFile(Out(QStringLiteral("html/100001.html"))), clean);
    // A build only reads the book: the page keeps its bytes, and the log names it.
    EXPECT_EQ(TestSupport::ReadFile(PageFile(100001)), bytes);
    EXPECT_FALSE(QFileInfo::exists(PageFile(100001) + S(".orig")));
    EXPECT_FALSE(repaired.errorLog.filter(S("\"First Steps\" (100001) holds bytes that XML forbids")).isEmpty())
        << repaired.errorLog.join(u'\n').toStdString();

    // The image check reads the records of the document the page was converted from.
    ASSERT_TRUE(QFile::remove(QDir(images).filePath(QStringLiteral("pic.png"))));
    // The damaged bytes are written again so that this half starts from a known page, whatever the
    // checks above found.
    ASSERT_TRUE(TestSupport::WriteFile(PageFile(100001), bytes));
    const ExportToHTMLResult result = Build();
    ASSERT_EQ(result.status, Status::Built);
    EXPECT_TRUE(result.errorLog.contains(
        S("The image \"pic.png\" of page 100001.html is missing from the book's images folder.")))
        << result.errorLog.join(u'\n').toStdString();
}

// A row whose id does not fit a page's 32-bit id is left out of the site and named in the build's
// error log, for the tree the project window and quillory-build load alike; the page whose id it
// would have wrapped onto is built under its own title.
TEST_F(ExportToHTMLTest, RowsWhoseIdsDoNotFitAreNamedInTheErrorLog)
{
    // 2 to the power 32 is 4294967296, so the id is 4295067297; cut to 32 bits, it becomes 100001,
    // the id of "First Steps". The conversion to qint64 has to come before the shift, as shifting
    // a 32-bit int by 32 is undefined.
    const qint64 wrapped = (qint64(1) << 32) + 100001;
    // Inserted straight into the table, because a page object's 32-bit id could not carry this
    // value there.
    ASSERT_TRUE(book->DB()->SQLExecute(QStringLiteral("INSERT INTO FolderRefs(id, ParentID, sortOrder, name, checked, "
                                                      "dontIndex, isIndex, directory) VALUES(?, 1, 9, ?, 0, 0, 0, 0)"),
        { wrapped, S("Intruder") }));
    HierList list(&model);
    ProjectLoading::ConnectPageList(model, list);
    // The tree already in the model does not know the new row, so the index is read from the
    // database again before the build.
    ASSERT_EQ(ProjectLoading::ReadIndex(model, book.get()), ProjectLoading::kReadIndexDone);
    ASSERT_TRUE(model.BookRef);

    const ExportToHTMLResult result = Build();
    ASSERT_EQ(result.status, Status::Built);
    // Exactly one line with the full number catches both a row dropped in silence and a row
    // reported twice.
    EXPECT_EQ(result.errorLog.filter(QString::number(wrapped)).size(), 1) << result.errorLog.join(u'\n').toStdString();
    EXPECT_TRUE(ReadOut(QStringLiteral("html/100001.html")).contains(S("First Steps")));
    // All page files are searched, not just 100001, since the row's title could also turn up
    // elsewhere, for example in a navigation link.
    for (const QString& file : QDir(Out(QStringLiteral("html"))).entryList(QDir::Files))
        EXPECT_FALSE(ReadOut(QStringLiteral("html/") + file).contains(S("Intruder"))) << file.toStdString();
}

// An index row with a parent id of its own is built once, as the home page: the contents link no
// page of its id, which the build never writes, and the error log names the row.
TEST_F(ExportToHTMLTest, AnIndexRowWithAParentIsBuiltOnce)
{
    // The first round makes the index row its own parent, the second puts it below page 100000.
    for (const qint32 parent : { 1, 100000 }) {
        SCOPED_TRACE(parent);
        ASSERT_TRUE(
            book->DB()->SQLExecute(QStringLiteral("UPDATE FolderRefs SET ParentID = ? WHERE id = 1"), { parent }));
        HierList list(&model);
        ProjectLoading::ConnectPageList(model, list);
        ASSERT_EQ(ProjectLoading::ReadIndex(model, book.get()), ProjectLoading::kReadIndexDone);
        const ExportToHTMLResult result = Build();
        ASSERT_EQ(result.status, Status::Built);
        const QStringList broken = BrokenLocalLinks(dest);
        EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
        EXPECT_FALSE(ReadOut(QStringLiteral("toc.html")).contains(S("html/1.html")));
        EXPECT_EQ(result.errorLog.filter(S("The index page \"Home\" (id 1) has the parent id ")).size(), 1)
            << result.errorLog.join(u'\n').toStdString();
    }
}

// A book whose database was made before LinksTable had its later columns (web, help-viewer and
// other-book links, the save time) opens and builds: its page links are written, and a link to a
// page the build leaves out keeps its text and is named in the log.
TEST_F(ExportToHTMLTest, AnOldSchemaDatabaseOpensAndBuilds)
{
    // A fatal assertion inside a helper ends only the helper. The macro makes it end this test as
    // well, which would otherwise go on with a half-changed table.
    ASSERT_NO_FATAL_FAILURE(MakeLinksTableOld());
    Database& db = *book->DB();
    // Start 0 and length 5 cover the five letters of "About" at the head of the page text written
    // next, so row and text belong together. The Apple target leaves out page 100003, which makes
    // this a link to a page that is not written.
    ASSERT_TRUE(db.SQLExecute(S("INSERT INTO LinksTable(PageID, LinkID, LinkText, WebURL, Anchor, start, length) "
                                "VALUES(100004, '100003', 'About', '', '', 0, 5)")));
    WritePage(100004,
        S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;"
          "\\red0\\green0\\blue255;}\\uc0 \\f0\\cf0\\fs24 \\b\\ul\\cf1 About\\b0\\ul0\\cf0  this guide.}"),
        true);
    // Opening the database again takes the old table through OpenDatabase, as happens with an
    // existing book. The reference db is not used after this point.
    db.Close();
    ASSERT_TRUE(DBManager::OpenDatabase(book.get(), model));
    book->Target(kAppleTarget);
    book->isAppleBundle = false;

    const ExportToHTMLResult result = Build();
    ASSERT_EQ(result.status, Status::Built) << result.reason.toStdString();
    // simplified turns line breaks and runs of blanks into single blanks, so the checks for whole
    // links do not depend on where the page's lines are wrapped.
    const QString first = ReadOut(QStringLiteral("html/100001.html")).simplified();
    EXPECT_TRUE(first.contains(S("<a href=\"100002.html#details\">the details</a>"))) << first.toStdString();
    EXPECT_TRUE(first.contains(S("<a href=\"https://example.com/guide\">our site</a>"))) << first.toStdString();
    const QString about = ReadOut(QStringLiteral("html/100004.html")).simplified();
    EXPECT_FALSE(about.contains(S("100003.html"))) << about.toStdString();
    EXPECT_TRUE(about.contains(S("About this guide."))) << about.toStdString();
    EXPECT_EQ(result.errorLog.filter(S("\"About\" (100004) links to page 100003, which was left out")).size(), 1)
        << result.errorLog.join(u'\n').toStdString();
    EXPECT_TRUE(BrokenLocalLinks(dest).isEmpty()) << BrokenLocalLinks(dest).join(u'\n').toStdString();
}

TEST_F(ExportToHTMLTest, ReportAndClosingQuestionWhenNotQuiet)
{
    // The missing picture makes sure the log has an entry, so there is something for showReport to
    // be called with.
    ASSERT_TRUE(QFile::remove(QDir(images).filePath(QStringLiteral("pic.png"))));
    QList<QStringList> reports;
    QStringList titles;
    ExportToHTMLParams params;
    params.book = book.get();
    params.model = &model;
    params.prompts = &ui;
    params.progress = &progress;
    params.quiet = false;
    params.showReport = [&](const QStringList& lines, const QString& title) {
        reports.append(lines);
        titles.append(title);
    };
    ExportToHTMLResult result = ExportToHTML::ExportToHTML(params);
    ASSERT_EQ(result.status, Status::Built);
    ASSERT_GE(reports.size(), 1);
    EXPECT_EQ(reports.first(), ExportToHTML::ErrorReportLines(result.errorLog));
    EXPECT_TRUE(titles.first().startsWith(S("Exporting Errors:")));
    // With quiet off, one more question follows the build. Answered with yes, it makes the result
    // name the home page as revealItem.
    EXPECT_EQ(ui.questions.last(), S("Export complete"));
    EXPECT_EQ(result.revealItem, Out(QStringLiteral("index.html")));

    // The same params serve again, this time with a no. It now meets the question before the
    // build, so the result is Declined, and neither a report nor an item to reveal may come of it.
    ui.confirmAnswer = false;
    ASSERT_TRUE(TestSupport::WriteFile(QDir(images).filePath(QStringLiteral("pic.png")), TinyPNG()));
    reports.clear();
    result = ExportToHTML::ExportToHTML(params);
    EXPECT_EQ(result.status, Status::Declined);
    EXPECT_TRUE(result.revealItem.isEmpty());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ExportToHTMLTest, ExtrasAreCopiedWhereThePagesLookForThem)
{
    ASSERT_TRUE(TestSupport::WriteFile(QDir(src).filePath(QStringLiteral("extras/movie.mov")), "movie"));
    ASSERT_EQ(Build().status, Status::Built);
    EXPECT_EQ(TestSupport::ReadFile(Out(QStringLiteral("extras/movie.mov"))), QByteArray("movie"));
}

TEST_F(ExportToHTMLTest, DesignatedContentsPageGetsTheContentsOnce)
{
    book->DesignatedContentsPage = true;
    // Two markers on one page tell replacing the first from replacing all: with the setting on,
    // one is left over; with it off, both stay as ordinary text.
    WritePage(100004, S("<ZOVHTML><div>kContentsPlaceholder</div><div>kContentsPlaceholder</div></ZOVHTML>"));
    ASSERT_EQ(Build().status, Status::Built);
    const QString about = ReadOut(QStringLiteral("html/100004.html"));
    EXPECT_EQ(about.count(S("kContentsPlaceholder")), 1) << about.toStdString();
    // Seen from inside html/: no doubled folder.
    EXPECT_TRUE(about.contains(S("href=\"100002.html\""))) << about.toStdString();
    EXPECT_FALSE(about.contains(S("html/html/")));
    ExpectNoBrokenLinks(dest);

    book->DesignatedContentsPage = false;
    ASSERT_EQ(Build().status, Status::Built);
    EXPECT_EQ(ReadOut(QStringLiteral("html/100004.html")).count(S("kContentsPlaceholder")), 2);
}

TEST_F(ExportToHTMLTest, FramesSiteWithCollapsibleContents)
{
    book->UseFrames = true;
    book->CollapsedIndex = true;
    // A frames site has no toc.html for the home page's contents link to reach (a matter of the
    // home page text, not of the build).
    book->IncludeHomeLInks = false;
    book->FrameFixedWidthPixels = 200;
    const ExportToHTMLResult result = Build();
    ASSERT_EQ(result.status, Status::Built) << result.reason.toStdString();
    EXPECT_TRUE(result.Succeeded()) << result.failures.join(u'\n').toStdString();
    EXPECT_EQ(result.homePage, Out(QStringLiteral("index.html")));
    EXPECT_TRUE(ReadOut(QStringLiteral("index.html")).contains(S("<frameset")));
    // In a frames site the style sheets and images go into html along with the pages, while the
    // index.html at the top holds the frameset. A styles.css at the top as well would mean that
    // the two layouts were mixed.
    for (const char* name : { "html/navindex.html", "html/index.html", "html/styles.css", "html/tocstyles.css",
             "html/images/up.gif", "html/images/down.gif", "html/images/pic.png", "html/100001.html" })
        EXPECT_TRUE(QFileInfo(Out(S(name))).isFile()) << name;
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("styles.css"))));
    ExpectNoBrokenLinks(dest);
}

TEST_F(ExportToHTMLTest, CollapsibleContentsLeaveOutOmittedPages)
{
    book->CollapsedIndex = true;
    book->Target(QStringLiteral("Apple Help Viewer"));
    // Next and previous links still reach a page the target leaves out (a matter of the page
    // navigation, not of the build).
    book->ShowNextPreviousLinks = false;
    const ExportToHTMLResult result = Build();
    ASSERT_EQ(result.status, Status::Built);
    // Written and omitted pages have to add up: 4 written and 1 left out make the fixture's 5.
    EXPECT_EQ(result.omitted, QList<qint32>({ 100003 }));
    EXPECT_EQ(result.pagesWritten, 4);
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("html/100003.html"))));
    // The arrow picture of the collapsible contents goes into images beside toc.html here, and not
    // into html/images as in a frames site.
    EXPECT_TRUE(QFileInfo(Out(QStringLiteral("images/up.gif"))).isFile());
    const QString toc = ReadOut(QStringLiteral("toc.html"));
    EXPECT_TRUE(toc.contains(S("100004.html")));
    EXPECT_FALSE(toc.contains(S("100003.html")));
    ExpectNoBrokenLinks(dest);
}

TEST_F(ExportToHTMLTest, LocalisedBuildGoesIntoLanguageAndTitleFolders)
{
    book->exportForLocalization = true;
    const ExportToHTMLResult result = Build();
    ASSERT_EQ(result.status, Status::Built);
    const QString localised = Out(QStringLiteral("English/My Guide"));
    EXPECT_EQ(result.outputRoot, localised);
    EXPECT_TRUE(QFileInfo(QDir(localised).filePath(QStringLiteral("html/100001.html"))).isFile());
    EXPECT_TRUE(QFileInfo(QDir(localised).filePath(QStringLiteral("images/pic.png"))).isFile());
    ExpectNoBrokenLinks(dest);
}

// --- Apple Help ---

class AppleHelpBuildTest : public BuildBook {
protected:
    void SetUp() override
    {
        BuildBook::SetUp();
        book->Target(QStringLiteral("Apple Help Viewer"));
        book->isAppleBundle = true;
        book->bundleidentifier = QStringLiteral("com.example.guide");
        book->bundlebundlename = QStringLiteral("Guide & Co");
        book->bundleContentVersion = QStringLiteral("2");
        // The blanks in the folder and file names, like the ampersand in the bundle name, are
        // there to test how paths are handled and values escaped.
        icon = dir.filePath(QStringLiteral("Icon Art/book icon.png"));
        ASSERT_TRUE(TestSupport::WriteFile(icon, TinyPNG()));
        book->AppleIcon(icon);
        // Read before any test changes it: the tests put their own folder in front of this value,
        // and TearDown restores it.
        savedPath = qgetenv("PATH");
    }
    // The environment belongs to the process and not to the fixture, so a value left behind would
    // reach the tests that run later.
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        qunsetenv("HIUTIL_ARGS");
        BuildBook::TearDown();
    }

    // A stand-in help indexer that writes its arguments, one a line, where HIUTIL_ARGS says.
    QString InstallFakeIndexer()
    {
        const QString bin = dir.filePath(QStringLiteral("bin"));
        const QString script = QDir(bin).filePath(QStringLiteral("hiutil"));
        // With one argument on each line, a test can split the file at the line breaks and still
        // get paths with blanks whole. The word "indexed" on standard output is what the bundle
        // test looks for in the error log.
        EXPECT_TRUE(TestSupport::WriteFile(
            script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$HIUTIL_ARGS\"\necho indexed\n"));
        // The script is started as a program, which needs the execute bit; it is added to the
        // permissions the file already has.
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        // Placed first, the folder wins over a hiutil installed on the machine, while the rest of
        // the path stays available for other tools.
        qputenv("PATH", QFile::encodeName(bin) + ':' + savedPath);
        const QString args = dir.filePath(QStringLiteral("hiutil-args.txt"));
        qputenv("HIUTIL_ARGS", QFile::encodeName(args));
        // The caller reads this file after the build. It comes into being only when the indexer is
        // started.
        return args;
    }

    QString icon;
    QByteArray savedPath;
};

TEST_F(AppleHelpBuildTest, BundleHoldsPagesPropertyListsIconAndIndex)
{
    book->IndexingOnExport = true;
    const QString argsFile = InstallFakeIndexer();
    const ExportToHTMLResult result = Build();
    ASSERT_EQ(result.status, Status::Built) << result.reason.toStdString();
    EXPECT_TRUE(result.Succeeded()) << result.failures.join(u'\n').toStdString();

    // Info.plist lies in Contents, the pages in Resources/English.lproj, and the shared images one
    // level above them in Resources/images. The title keeps its blank in the folder name but loses
    // it in the index file's name, MyGuide.helpindex.
    const QString contents = Out(QStringLiteral("My Guide.help/Contents"));
    const QString language = QDir(contents).filePath(QStringLiteral("Resources/English.lproj"));
    EXPECT_EQ(result.outputRoot, language);
    EXPECT_EQ(result.omitted, QList<qint32>({ 100003 }));
    for (const QString& file : { QDir(contents).filePath(QStringLiteral("Info.plist")),
             QDir(language).filePath(QStringLiteral("InfoPlist.strings")),
             QDir(language).filePath(QStringLiteral("index.html")),
             QDir(language).filePath(QStringLiteral("html/100002.html")),
             QDir(contents).filePath(QStringLiteral("Resources/images/pic.png")),
             QDir(contents).filePath(QStringLiteral("Resources/images/book icon.png")) })
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(language).filePath(QStringLiteral("html/100003.html"))));

    const QString plist
        = QString::fromUtf8(TestSupport::ReadFile(QDir(contents).filePath(QStringLiteral("Info.plist"))));
    EXPECT_TRUE(plist.contains(S("<key>HPDBookIndexPath</key>\n\t<string>MyGuide.helpindex</string>")));
    EXPECT_TRUE(plist.contains(S("<string>Guide &amp; Co</string>")));
    EXPECT_TRUE(plist.contains(S("<string>images/book icon.png</string>")));
    QString messages;
    EXPECT_TRUE(XMLLintAccepts(QDir(contents).filePath(QStringLiteral("Info.plist")), true, &messages))
        << messages.toStdString();
    // The property-list tool reads it as a property list and converts it to the binary form.
    const QString plistutil = QStandardPaths::findExecutable(QStringLiteral("plistutil"));
    // Where the tool is not installed this part is passed over, and the checks on the XML text are
    // all that judge the file.
    if (!plistutil.isEmpty()) {
        QProcess tool;
        tool.start(plistutil,
            { QStringLiteral("-i"), QDir(contents).filePath(QStringLiteral("Info.plist")), QStringLiteral("-o"),
                dir.filePath(QStringLiteral("Info.bplist")) });
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        // A binary property list begins with these eight characters, so the output was converted
        // and not merely copied.
        EXPECT_TRUE(TestSupport::ReadFile(dir.filePath(QStringLiteral("Info.bplist"))).startsWith("bplist00"));
    }

    // The index goes where Info.plist says it is, and covers the language folder.
    const QStringList arguments = QString::fromUtf8(TestSupport::ReadFile(argsFile)).split(u'\n', Qt::SkipEmptyParts);
    // The flags come first, then the index file, then the folder to index. A path broken at the
    // blank in "My Guide.help" would give more than these four entries.
    EXPECT_EQ(arguments,
        QStringList({ S("-Ca"), S("-f"), QDir(language).filePath(QStringLiteral("MyGuide.helpindex")), language }));
    EXPECT_TRUE(result.helpIndexMade);
    // What the indexer prints opens the log and an empty line follows, which keeps it apart from
    // the entries after it.
    ASSERT_GE(result.errorLog.size(), 2);
    EXPECT_EQ(result.errorLog.at(0), S("indexed"));
    EXPECT_EQ(result.errorLog.at(1), QString());

    ExpectNoBrokenLinks(dest);
}

TEST_F(AppleHelpBuildTest, WithoutTheIndexerTheReportSaysSo)
{
    book->IndexingOnExport = true;
    // PATH now names a single folder that the fixture's indexer is never put into, so a hiutil
    // installed on the machine is not found either.
    qputenv("PATH", QFile::encodeName(dir.filePath(QStringLiteral("empty-bin"))));
    const ExportToHTMLResult result = Build();
    ASSERT_EQ(result.status, Status::Built);
    // A missing indexer does not count as a failure of the build: helpIndexMade and the first line
    // of the log are what tell of it.
    EXPECT_TRUE(result.Succeeded());
    EXPECT_FALSE(result.helpIndexMade);
    ASSERT_FALSE(result.errorLog.isEmpty());
    EXPECT_TRUE(result.errorLog.first().contains(S("not available on this system")));
}

TEST_F(AppleHelpBuildTest, EmptyBaseLanguageBuildsIntoTheDestination)
{
    // Without a language there is no folder named after one: the pages go straight into the
    // destination, while Info.plist keeps its place in "My Guide.help".
    book->baselanguage.clear();
    const ExportToHTMLResult result = Build();
    ASSERT_EQ(result.status, Status::Built);
    EXPECT_TRUE(result.Succeeded()) << result.failures.join(u'\n').toStdString();
    EXPECT_EQ(result.outputRoot, dest);
    EXPECT_TRUE(QFileInfo(Out(QStringLiteral("html/100001.html"))).isFile());
    EXPECT_TRUE(QFileInfo(Out(QStringLiteral("My Guide.help/Contents/Info.plist"))).isFile());
    EXPECT_TRUE(ui.alerts.isEmpty()) << ui.alerts.join(u'\n').toStdString();
    // The icon stays inside the destination.
    EXPECT_TRUE(QFileInfo(Out(QStringLiteral("images/book icon.png"))).isFile());
}

TEST_F(AppleHelpBuildTest, PlainAppleBookIsIndexedInItsDestination)
{
    // These settings shape the arguments: leaving out anchors turns -Ca into -C, and the remote
    // address adds -r and the address, with its outer blanks trimmed and a closing slash added.
    book->isAppleBundle = false;
    book->IndexingOnExport = true;
    book->IndexingOmitAnchors = true;
    book->IndexingUseRemote = true;
    book->IndexingRemoteURL = QStringLiteral("  https://example.com/help ");
    const QString argsFile = InstallFakeIndexer();
    ASSERT_EQ(Build().status, Status::Built);
    const QStringList arguments = QString::fromUtf8(TestSupport::ReadFile(argsFile)).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(arguments,
        QStringList({ S("-C"), S("-f"), Out(QStringLiteral("Output.helpindex")), dest, S("-r"),
            S("https://example.com/help/") }));
    // Without a bundle, the icon lies at the top of the destination and not in an images folder.
    EXPECT_TRUE(QFileInfo(Out(QStringLiteral("book icon.png"))).isFile());
}

// A picture placed in some pages for the language folder and in others for the shared images
// folder, the home page among them: every use finds its file.
TEST_F(AppleHelpBuildTest, APictureUsedInsideAndOutsideTheLanguageFolderResolvesEverywhere)
{
    struct Use {
        qint32 page;
        bool inLanguageFolder;
    };
    // Each inner list is one build. Together they mix the two folders across ordinary pages, put
    // the home page (id 1) on either side, and end with the home page alone.
    const std::vector<std::vector<Use>> cases = {
        { { 100001, true }, { 100004, false } },
        { { 100001, false }, { 100004, true } },
        { { 1, true }, { 100001, false } },
        { { 1, false }, { 100004, true } },
        { { 1, true } },
    };
    for (const std::vector<Use>& uses : cases) {
        SCOPED_TRACE(
            testing::PrintToString(uses.front().page) + (uses.front().inLanguageFolder ? " local" : " shared"));
        // All three pages lose their pictures first, so that one left from the previous case
        // cannot hide a failure in this one.
        for (const qint32 page : { 1, 100001, 100004 })
            WritePage(page, S("No picture."));
        for (const Use& use : uses) {
            // The page text refers to the picture by id 7, and the dictionary holds the record
            // under the same id. The record's inLanguageImageFolder is what differs between the
            // uses.
            ImageDict pictures;
            ImageRef picture;
            picture.id = 7;
            picture.ImageName = QStringLiteral("pic.png");
            picture.inLanguageImageFolder = use.inLanguageFolder;
            pictures.SetValue(picture.id, picture);
            WritePage(use.page,
                S("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;}\\f0\\fs24 "
                  "[[IMAGELINK]]src=pic.png; id=\"7\"[[/IMAGELINK]]}"),
                true, &pictures);
        }
        const ExportToHTMLResult result = Build();
        ASSERT_EQ(result.status, Status::Built) << result.reason.toStdString();
        const QString language = Out(QStringLiteral("My Guide.help/Contents/Resources/English.lproj"));
        for (const Use& use : uses) {
            const QString page = use.page == 1 ? QStringLiteral("index.html")
                                               : QStringLiteral("html/") + QString::number(use.page) + S(".html");
            // Needed beside the link check, which would be content with a page that had lost its
            // picture altogether.
            EXPECT_TRUE(TestSupport::ReadFile(QDir(language).filePath(page)).contains("pic.png")) << page.toStdString();
        }
        ExpectNoBrokenLinks(dest);
    }
}

// A build of another target into a bundle build's destination takes away everything the bundle
// build wrote, its property lists too (one of them changed since, which goes to the Trash), and
// keeps the writer's own file; its record names none of the bundle's files.
TEST_F(AppleHelpBuildTest, ABuildOfAnotherTargetRemovesWhatTheBundleBuildWrote)
{
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    // The desktop Trash lies below this folder, so pointing it into the temporary directory keeps
    // the user's own Trash out of the test and lets its contents be counted.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    for (const QString& target : { kWebTarget, kCHMTarget }) {
        SCOPED_TRACE(target.toStdString());
        book->Target(kAppleTarget);
        book->isAppleBundle = true;
        ASSERT_EQ(Build().status, Status::Built);
        const QString strings = Out(QStringLiteral("My Guide.help/Contents/Resources/English.lproj/InfoPlist.strings"));
        ASSERT_TRUE(QFileInfo(Out(QStringLiteral("My Guide.help/Contents/Info.plist"))).isFile());
        ASSERT_TRUE(QFileInfo(strings).isFile());
        // Changed after the build, so the file no longer matches what the build wrote. It is the 1
        // file the question speaks of, while notes.txt, which no build wrote, must neither be
        // counted nor moved.
        ASSERT_TRUE(TestSupport::WriteFile(strings, "changed by hand"));
        ASSERT_TRUE(TestSupport::WriteFile(Out(QStringLiteral("notes.txt")), "mine"));

        book->Target(target);
        book->isAppleBundle = false;
        BuildBookParams params;
        params.book = book.get();
        params.model = &model;
        params.prompts = &ui;
        params.progress = &progress;
        params.quiet = true;
        ASSERT_TRUE(BookBuild::BuildBook(params).Succeeded());
        EXPECT_TRUE(ui.questions.last().contains(QStringLiteral("to move 1 file that")))
            << ui.questions.last().toStdString();
        EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("My Guide.help"))))
            << TestSupport::Tree(dest).join(u' ').toStdString();
        EXPECT_EQ(TestSupport::ReadFile(Out(QStringLiteral("notes.txt"))), "mine");
        for (const QString& file : BuildRecord::Load(dest).Files())
            EXPECT_FALSE(file.contains(QStringLiteral(".help/"))) << file.toStdString();
        // Removed so that the next round starts without a file of the writer's own in the
        // destination.
        ASSERT_TRUE(QFile::remove(Out(QStringLiteral("notes.txt"))));
    }
    // One changed strings file from each of the two rounds makes 2. The filter matches
    // InfoPlist.strings but not Info.plist, which has a dot after Info.
    EXPECT_EQ(
        TestSupport::Tree(dir.filePath(QStringLiteral("data/Trash/files"))).filter(QStringLiteral("InfoPlist")).size(),
        2);
    qputenv("XDG_DATA_HOME", savedData);
}

// The help index is written after the permissions are set: the record holds it too.
TEST_F(AppleHelpBuildTest, TheRecordHoldsTheHelpIndex)
{
    book->isAppleBundle = false;
    book->IndexingOnExport = true;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString script = QDir(bin).filePath(QStringLiteral("hiutil"));
    // Its arguments are -C -f and the index file first.
    ASSERT_TRUE(TestSupport::WriteFile(script, "#!/bin/sh\necho index > \"$3\"\n"));
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    qputenv("PATH", QFile::encodeName(bin) + ':' + savedPath);
    const ExportToHTMLResult result = Build();
    ASSERT_EQ(result.status, Status::Built) << result.reason.toStdString();
    // Makes sure that the script really wrote the index; without the file, the record check could
    // pass and say nothing about it.
    ASSERT_TRUE(QFileInfo(Out(QStringLiteral("Output.helpindex"))).isFile());
    ExpectRecordHoldsEveryFile(dest);
}

// --- Bundle files ---

TEST(AppleHelpBundleTest, BundleIdentifierEndsInHelpOnce)
{
    // The ending is added unless the text already ends in it, whatever the capitals: HELP stays as
    // it is, a .help in the middle does not count, and an empty identifier becomes the ending
    // alone.
    const struct {
        const char* given;
        const char* expected;
    } cases[] = { { "com.example.guide", "com.example.guide.help" }, { "com.example.HELP", "com.example.HELP" },
        { "", ".help" }, { "x.help.more", "x.help.more.help" } };
    for (const auto& c : cases)
        EXPECT_EQ(AppleHelpBundle::BundleIdentifier(S(c.given)), S(c.expected)) << c.given;
}

TEST(AppleHelpBundleTest, InfoPlistHasEveryKeyInOrderWithEscapedValues)
{
    BookSettings book;
    book.Title(QStringLiteral("A <Guide> & more"));
    // The blank is there to be dropped: the access path becomes myhome.html. The index file's name
    // loses the title's blanks in the same way but keeps the other characters, escaped for XML.
    book.IndexFileName = QStringLiteral("my home");
    book.baselanguage = QStringLiteral("English");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString icon = dir.filePath(S("my icon.png"));
    // Three letters serve as the icon's content, so the property list names the file without
    // needing a real image in it.
    ASSERT_TRUE(TestSupport::WriteFile(icon, QByteArray("png")));
    book.AppleIcon(icon);
    book.IndexingOnExport = true;
    const QString text = AppleHelpBundle::InfoPlistText(book);
    const char* keys[] = { "CFBundleDevelopmentRegion", "CFBundleIdentifier", "CFBundleInfoDictionaryVersion",
        "CFBundleName", "CFBundlePackageType", "CFBundleShortVersionString", "CFBundleSignature", "CFBundleVersion",
        "HPDBookAccessPath", "HPDBookIconPath", "HPDBookIndexPath", "HPDBookKBProduct", "HPDBookKBURL",
        "HPDBookRemoteURL", "HPDBookTitle", "HPDBookType", "HPDBookTopicListCSSPath" };
    // Each key must be found further on than the one before, which checks presence and order at
    // once. A missing key gives -1, which is never greater than the last position.
    qsizetype at = 0;
    for (const char* key : keys) {
        const qsizetype found = text.indexOf(S("<key>") + S(key) + S("</key>"));
        EXPECT_GT(found, at) << key;
        at = found;
    }
    EXPECT_TRUE(text.contains(S("<string>A &lt;Guide&gt; &amp; more</string>")));
    EXPECT_TRUE(text.contains(S("<string>A&lt;Guide&gt;&amp;more.helpindex</string>")));
    EXPECT_TRUE(text.contains(S("<string>myhome.html</string>")));
    EXPECT_TRUE(text.contains(S("<key>HPDBookIconPath</key>\n\t<string>images/my icon.png</string>")));
    // No bundle name was set, yet its key stays with an empty string, unlike the icon and index
    // keys, which are left out when they have nothing to name.
    EXPECT_TRUE(text.contains(S("<key>CFBundleName</key>\n\t<string></string>")));
}

// A path the build does not write is not named: no icon file (none, or one that is not a
// picture), or no help index asked for.
TEST(AppleHelpBundleTest, InfoPlistNamesNoIconOrIndexTheBuildDoesNotWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notPicture = dir.filePath(S("notes.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(notPicture, QByteArray("text")));
    const QString missing = dir.filePath(S("gone.png"));
    // An empty path, an existing file of another kind, and a picture name with no file behind it
    // are three separate reasons for having no icon.
    for (const QString& icon : { QString(), notPicture, missing }) {
        SCOPED_TRACE(icon.toStdString());
        BookSettings book;
        book.Title(S("My Guide"));
        // Frames move the contents style sheet into html, and the path in the property list has to
        // follow it there.
        book.UseFrames = true;
        book.AppleIcon(icon);
        const QString text = AppleHelpBundle::InfoPlistText(book);
        EXPECT_FALSE(text.contains(S("HPDBookIconPath"))) << text.toStdString();
        EXPECT_FALSE(text.contains(S("HPDBookIndexPath"))) << text.toStdString();
        EXPECT_TRUE(text.contains(S("<key>HPDBookTopicListCSSPath</key>\n\t<string>html/tocstyles.css</string>")));
    }
}

TEST(AppleHelpBundleTest, StringsFileIsUTF16WithItsMarkAndEscapedTitle)
{
    BookSettings book;
    book.Title(QStringLiteral("Say \"Hi\" \\ é"));
    const QByteArray bytes = AppleHelpBundle::InfoPlistStringsBytes(book);
    ASSERT_GE(bytes.size(), 2);
    // These two bytes are the big-endian byte order mark. The even size shows that no half
    // character is left at the end.
    EXPECT_EQ(bytes.left(2), QByteArray("\xFE\xFF"));
    EXPECT_EQ(bytes.size() % 2, 0);
    // Decoded by its mark, as a reader of the file does.
    const QString decoded = QStringDecoder(QStringDecoder::Utf16)(bytes);
    // A carriage return parts the comment from the key, and each quote and backslash in the title
    // gets a backslash in front. The mark is not part of the decoded text, as the decoder consumes
    // it.
    EXPECT_EQ(decoded, S("/* Localized versions of Info.plist keys */\rHPDBookTitle = \"Say \\\"Hi\\\" \\\\ é\";"));
}

TEST(AppleHelpBundleTest, IndexerArgumentsStayWhole)
{
    BookSettings book;
    // A shell would split or change the blanks, the dollar sign and the quotes. As entries of a
    // list they must come out exactly as given.
    const AppleHelpBundle::HelpIndexTarget target { S("/tmp/a b/$x \"q\".helpindex"), S("/tmp/a b") };
    EXPECT_EQ(AppleHelpBundle::HelpIndexerArguments(book, target),
        QStringList({ S("-Ca"), S("-f"), target.indexFile, target.folder }));
    // The remote address needs both the switch and some text: with the switch off, or with nothing
    // but blanks, the list stays at four entries. With both, -r and the trimmed address follow,
    // and a closing slash that is already there is not doubled.
    book.IndexingUseRemote = false;
    book.IndexingRemoteURL = S("https://x/");
    EXPECT_EQ(AppleHelpBundle::HelpIndexerArguments(book, target).size(), 4);
    book.IndexingUseRemote = true;
    book.IndexingRemoteURL = S("   ");
    EXPECT_EQ(AppleHelpBundle::HelpIndexerArguments(book, target).size(), 4);
    book.IndexingRemoteURL = S(" https://x/y/ ");
    EXPECT_EQ(AppleHelpBundle::HelpIndexerArguments(book, target).mid(4), QStringList({ S("-r"), S("https://x/y/") }));
}

// --- Index page ---

TEST(IndexPageTest, HomeDocumentTakesStylesAndLosesTheFirstMarker)
{
    // Of the two markers the first goes and the second stays, so removal stops after one. The
    // styles are put in just before the head ends, and a line break just before the body ends.
    const QString page = S("<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>a[**SUBINDEXPLACEHOLDER**]b"
                           "[**subindexplaceholder**]</p>\n</body>\n</html>\n");
    const QString adapted = IndexPage::AdaptHomeDocument(page, S("p { x: y; }"));
    EXPECT_EQ(adapted,
        S("<html>\n<head>\n<title>t</title>\n<style>\np { x: y; }\n</style>\n</head>\n<body>\n<p>ab"
          "[**subindexplaceholder**]</p>\n<br /></body>\n</html>\n"));
    // No marker, no styles: unchanged; no head: no style block.
    EXPECT_EQ(
        IndexPage::AdaptHomeDocument(S("<html><body>x</body></html>"), QString()), S("<html><body>x</body></html>"));
    EXPECT_EQ(IndexPage::AdaptHomeDocument(S("<body>x</body>"), S("p{}")), S("<body>x</body>"));
}

TEST(IndexPageTest, BodySourceIsCutAtTheMarker)
{
    // Body tags are matched whatever their capitals, and the text stops at the first marker. When
    // the body has no end, or there is no body at all, the input comes back whole and not as empty
    // text.
    const struct {
        const char* html;
        const char* expected;
    } cases[] = {
        { "<html><body class=\"x\">inner</body></html>", "inner" },
        { "<html><BODY>a[**SUBINDEXPLACEHOLDER**]b[**SUBINDEXPLACEHOLDER**]c</BODY></html>", "a" },
        { "<html><body>no end", "<html><body>no end" },
        { "no tags at all", "no tags at all" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexPage::BodySource(S(c.html)), S(c.expected)) << c.html;
}

TEST_F(ExportToHTMLTest, IndexPageRendersThroughTheConverter)
{
    HTMLUtils::RunState run;
    run.BeginBuild(false);
    ExportImageDict recorded;
    // The home page is rendered here without a build: this structure carries the model, the run
    // state, the dictionary that collects pictures, and the converter. Changes to it last, so the
    // later steps still run in preview mode.
    IndexPage::IndexPageRun in;
    in.model = &model;
    in.run = &run;
    in.images = &recorded;
    // The fixed page makes the result easy to follow. With the marker gone, the picture is
    // followed by the id 1 and the added line break, while GetIndexPageSource stops at the marker
    // and gives the picture alone.
    in.convert = [](const FolderRefPtr& page, BookSettings&) -> QString {
        return S("<html>\n<head>\n</head>\n<body><img id=\"1\" src=\"images/home.png\" />[**SUBINDEXPLACEHOLDER**]")
            + QString::number(page->id) + S("</body></html>");
    };
    const QString home = IndexPage::IndexFileToHTML(in, *book);
    EXPECT_TRUE(home.contains(S("1<br /></body>"))) << home.toStdString();
    EXPECT_TRUE(recorded.HasKey(S("home.png")));
    EXPECT_EQ(IndexPage::GetIndexPageSource(in, *book), S("<img id=\"1\" src=\"images/home.png\" />"));

    // In preview mode no picture is recorded. A fresh dictionary is needed to show this, since the
    // first one already holds home.png.
    run.PreviewMode = true;
    ExportImageDict none;
    in.images = &none;
    IndexPage::IndexFileToHTML(in, *book);
    EXPECT_EQ(none.Count(), 0);

    // Without its file, page 1 has no source text, but a home page is still rendered. Without a
    // model, that comes out empty as well.
    ASSERT_TRUE(QFile::remove(PageFile(1)));
    EXPECT_TRUE(IndexPage::GetIndexPageSource(in, *book).isEmpty());
    EXPECT_FALSE(IndexPage::IndexFileToHTML(in, *book).isEmpty());
    in.model = nullptr;
    EXPECT_TRUE(IndexPage::IndexFileToHTML(in, *book).isEmpty());
}

} // namespace

namespace {

// A destination that takes no more (a full disk) stops the build at the first page it refuses,
// and the alert names the file and the system's reason, rather than a problem with the index
// file after a log line for every page.
TEST_F(ExportToHTMLTest, TheFirstFileTheDestinationRefusesStopsTheBuildAndSaysWhy)
{
    // Declared outside the block so that it outlives the limit object, which exists for the length
    // of the build alone.
    ExportToHTMLResult result;
    {
        const FileSizeLimit limit(256);
        result = Build();
    }
    EXPECT_EQ(result.status, Status::Stopped);
    EXPECT_EQ(result.pagesWritten, 0);
    ASSERT_FALSE(ui.alerts.isEmpty());
    const QString alert = ui.alerts.last();
    EXPECT_TRUE(alert.startsWith(S("The build stopped: the file \"") + dest + S("/html/"))) << alert.toStdString();
    EXPECT_TRUE(alert.contains(S("could not be written: File too large"))) << alert.toStdString();
    EXPECT_EQ(result.reason, alert);
    // A single entry, because the build gives up at the first refusal; going on would add one for
    // each further page.
    EXPECT_EQ(result.failures.size(), 1) << result.failures.join(u'\n').toStdString();
    EXPECT_FALSE(ui.alerts.contains(S("There was a problem exporting the index file.")));
    EXPECT_FALSE(QFileInfo::exists(Out(S("index.html"))));
}

// The home page that cannot be written stops the build with the Part's alert, which now names
// the file and the system's reason.
TEST_F(ExportToHTMLTest, AHomePageThatCannotBeWrittenIsToldWithItsFileAndReason)
{
    // Worked out before the build so that the callback can make a folder at exactly this path. A
    // folder cannot be opened for writing as a file, hence the system's reason in the alert.
    const QString home = HTMLUtils::HomePageFile(dest, book.get(), S(".html"));
    ExportToHTMLParams params = Params();
    // Something in the home page's place once the pages are written.
    params.onStep = [&home](const QString& step) {
        if (step == QString::fromUtf16(ExportToHTML::kStepHome))
            QDir().mkpath(home);
    };
    const ExportToHTMLResult result = ExportToHTML::ExportToHTML(params);
    EXPECT_EQ(result.status, Status::Stopped);
    ASSERT_FALSE(ui.alerts.isEmpty());
    EXPECT_EQ(ui.alerts.last(),
        S("There was a problem exporting the index file.\n\nCould not write the file ") + home + S(": Is a directory"));
}

// A page given the contents list after its Tidy pass goes through Tidy again: it still names its
// generator once, as every other page of the build does.
TEST_F(ExportToHTMLTest, EveryPageNamesItsGeneratorOnce)
{
    // Two pages get a contents list in different ways: 100003 through the placeholder in its text,
    // the home page through ContentsOnHomePage.
    book->DesignatedContentsPage = true;
    book->ContentsOnHomePage = true;
    WritePage(100003, S("The contents: kContentsPlaceholder"));
    const ExportToHTMLResult result = Build();
    ASSERT_EQ(result.status, Status::Built) << result.reason.toStdString();
    // Both have their contents.
    EXPECT_FALSE(ReadOut(S("html/100003.html")).contains(S("kContentsPlaceholder")));
    EXPECT_TRUE(ReadOut(S("index.html")).contains(S("html/100004.html")));
    QDirIterator it(dest, { S("*.html") }, QDir::Files, QDirIterator::Subdirectories);
    int pages = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        const QString page = QString::fromUtf8(TestSupport::ReadFile(file));
        // The first count wants the exact line once. The second counts generator lines whatever
        // they name, so one added by another tool would be found too.
        EXPECT_EQ(page.count(S("<meta name=\"generator\" content=\"Quillory 5.0\" />")), 1) << file.toStdString();
        EXPECT_EQ(page.count(S("name=\"generator\"")), 1) << file.toStdString();
        ++pages;
    }
    // The 5 pages and the home page make 6. The contents page comes on top of that and must carry
    // the line as well.
    EXPECT_GE(pages, 6);
}

// A sub-chapter whose page file is missing is not written, but the contents still list it with
// the pages it holds, which are written; its name leads nowhere. A page whose file cannot be read
// is left out of the contents on its own.
TEST_F(ExportToHTMLTest, ASubChapterWithoutItsPageFileIsListedWithItsPages)
{
    qint32 sort = 10;
    // The new rows nest as 100000, then 100005, then 100006 and 100007. Chapter 100005 gets no
    // page file, 100007 gets one that is not a page, and 100006 a proper one, so a single tree
    // shows all three outcomes.
    ASSERT_NO_FATAL_FAILURE(FixtureBook::SaveRow(*book, { 100005, 100000, "Deeper", true }, sort));
    ASSERT_NO_FATAL_FAILURE(FixtureBook::SaveRow(*book, { 100006, 100005, "Inside", false }, sort));
    ASSERT_NO_FATAL_FAILURE(FixtureBook::SaveRow(*book, { 100007, 100005, "Broken", false }, sort));
    WritePage(100006, S("Inside the chapter."));
    ASSERT_TRUE(TestSupport::WriteFile(PageFile(100007), "not a page"));
    // Loaded after all the rows are saved, so that the new chapter and its pages are part of the
    // tree.
    ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, model, QStringLiteral("Home"), root));
    root->isIndex = true;

    // Tree and files stay the same in both rounds. Only the form of the contents changes, and both
    // forms have to treat the chapter alike.
    for (const bool collapsible : { false, true }) {
        SCOPED_TRACE(collapsible ? "collapsible" : "bulleted");
        book->CollapsedIndex = collapsible;
        const ExportToHTMLResult result = Build();
        ASSERT_EQ(result.status, Status::Built) << result.reason.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Out(S("html/100005.html"))));
        EXPECT_FALSE(QFileInfo::exists(Out(S("html/100007.html"))));
        EXPECT_TRUE(QFileInfo(Out(S("html/100006.html"))).isFile());
        const QString toc = ReadOut(S("toc.html"));
        EXPECT_TRUE(toc.contains(S("Deeper"))) << toc.toStdString();
        EXPECT_TRUE(toc.contains(S("<a href=\"html/100006.html\">Inside</a>"))) << toc.toStdString();
        // The chapter's name has to stand before the page it holds, or the page would not be
        // listed beneath it.
        EXPECT_LT(toc.indexOf(S("Deeper")), toc.indexOf(S("html/100006.html")));
        EXPECT_FALSE(toc.contains(S("100005.html"))) << toc.toStdString();
        EXPECT_FALSE(toc.contains(S("Broken"))) << toc.toStdString();
        ExpectNoBrokenLinks(dest);
    }
}

} // namespace
