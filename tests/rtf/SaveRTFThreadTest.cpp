#include "rtf/SaveRTFThread.h"
#include "TestText.h"

#include "TestPrompts.h"
#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <memory>
#include <sys/resource.h>
#include <thread>

namespace {

using TestSupport::ReadFile;
using TestSupport::WriteFile;

using Alerts = QList<std::pair<QString, bool>>;
using Step = std::tuple<QString, qint64, qint64>;

// The alerts with their beeps.
Alerts AlertsOf(const TestPrompts& prompts)
{
    // The two lists are read with one index, so they must grow together: alertBeeps[i] belongs to
    // alerts[i].
    Alerts alerts;
    for (qsizetype i = 0; i < prompts.alerts.size(); ++i)
        alerts.append({ prompts.alerts[i], prompts.alertBeeps[i] });
    return alerts;
}

// The steps shown, with their measures; no step of the export carries a detail message.
QList<Step> Steps(const TestProgress& progress)
{
    QList<Step> steps;
    for (const TestProgress::Report& report : progress.reports) {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // do not compile in a function that returns one.
        EXPECT_TRUE(report.message.isEmpty());
        steps.append({ report.step, report.done, report.total });
    }
    return steps;
}

const QString kEmptyBook = S(uR"({\rtf1\ansi\ansicpg1252{\fonttbl}{\colortbl}\uc0 })");

// Holds the single placeholder "prod". The exports made with it are expected to show it as "\b
// Quill\b0 " in page text, so changing the flags here changes those expected strings.
RTFPlaceholderTable ThreadLibrary()
{
    RTFPlaceholderTable table;
    table.SetValue(QStringLiteral("prod"), RTFHelpers::PlaceholderText { QStringLiteral("Quill"), true, false, false });
    return table;
}

// Whole-document checks that hold for every file the export writes.
void ExpectBalancedGroups(const QString& rtf)
{
    // Counts braces by hand, stepping over whatever follows a backslash. In "{a\{b}" the depth
    // goes to 1, the escaped brace is passed over, and the last brace brings it back to 0.
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == u'\\') {
            ++i; // an escaped character is text
        } else if (rtf[i] == u'{') {
            ++depth;
        } else if (rtf[i] == u'}') {
            --depth;
            // Depth 0 is allowed at the last character alone, so "{a}b" fails at the brace just as
            // "{a}{b}" does. The ASSERT leaves this helper, not the calling test.
            ASSERT_TRUE(depth > 0 || i == rtf.size() - 1) << "group closes early at " << i;
        }
    }
    EXPECT_EQ(depth, 0);
}

// Reads the font and colour tables back from the finished text and checks that every \f and \cf
// number in it has an entry there. This catches a page whose numbers were not carried over to the
// joined tables.
void ExpectNoDanglingThreadReferences(const QString& rtf)
{
    const qsizetype colours = RTFHelpers::RTFParseColors(rtf).size();
    const RTFFontTable fonts = RTFHelpers::RTFParseFonts(rtf);
    // The lookbehind passes over an escaped backslash, so the page text "\\f1" is not taken for a
    // font. \fs24 does not match either, since a digit must follow the f. The entries of the font
    // table itself, such as {\f0, do match and are counted.
    static const QRegularExpression kRef(QStringLiteral("(?<!\\\\)\\\\(f|cf)([0-9]+)"));
    int references = 0;
    for (auto it = kRef.globalMatch(rtf); it.hasNext();) {
        const auto match = it.next();
        ++references;
        // Colours go by position, so three entries allow \cf0 to \cf2. Fonts go by name: \f2 needs
        // the key "f2", whatever the size of the table.
        if (match.captured(1) == QStringLiteral("cf"))
            EXPECT_LT(match.captured(2).toInt(), colours) << match.captured(0).toStdString();
        else
            EXPECT_TRUE(fonts.HasKey(QStringLiteral("f") + match.captured(2))) << match.captured(0).toStdString();
    }
    // Without a single match the loop would check nothing and the test would pass on an empty or
    // broken text.
    EXPECT_GT(references, 0);
}

// The text a word processor's plain-text reader shows; empty when unrtf is not installed.
QString UnrtfText(const QString& file)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    // Callers must test for an empty result before comparing, so that a machine without unrtf
    // still passes.
    if (unrtf.isEmpty())
        return {};
    QProcess process;
    process.start(unrtf, { QStringLiteral("--text"), file });
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// --- The job over a hand-made snapshot ---

RTFExportPage Page(qint32 id, const QString& title, const std::optional<QString>& rtf)
{
    // A page without a value in rtf stands for one whose page file is missing; it keeps its id and
    // title.
    RTFExportPage page;
    page.id = id;
    page.title = title;
    page.rtf = rtf;
    return page;
}

// Lists Times as f1 but uses only f0 in its text, so that a heading in Times can be told apart
// from the body.
const QString kWelcomePage = S(
    uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Helvetica;}{\f1\fnil Times;}}{\colortbl\red0\green0\blue0;}\uc0 \ql\f0\cf0\fs24 Hello\par})");

// Takes the text straight from Build(), which is why the path can stay empty. A cancelled job
// turns into a marker no expected text contains, so the comparison fails with something readable.
QString Build(const RTFExportSnapshot& snapshot)
{
    SaveRTFThread job(QString(), snapshot);
    return job.Build().value_or(QStringLiteral("<cancelled>"));
}

TEST(SaveRTFThread, BookWithoutPageFilesGivesHeaderAndEmptyTables)
{
    // IDs are switched on to show that a page without text gets no heading either: two such pages
    // give the same output as a snapshot with no pages at all.
    RTFExportSnapshot snapshot;
    snapshot.pages = { Page(1, QStringLiteral("Home"), std::nullopt), Page(2, QStringLiteral("Gone"), std::nullopt) };
    snapshot.options.includeIDs = true;
    EXPECT_EQ(Build(snapshot), kEmptyBook);
    EXPECT_EQ(Build(RTFExportSnapshot()), kEmptyBook);
}

// Runs one page through each combination of heading options and compares the complete output, so a
// changed space or control word anywhere in the heading shows up.
TEST(SaveRTFThread, PageHeadingFollowsThePreferences)
{
    struct Case {
        const char* name;
        bool ids, idLabels, titles, titleLabels;
        qint32 size;
        const char16_t* font;
        const char16_t* title;
        const char16_t* expectedPrefix;
    };
    const Case cases[] = {
        { "all on", true, true, true, true, 12, u"times", u"Welcome",
            uR"(\par\par\pard\plain\uc0\b\f1\fs24 ID: 12      Title: Welcome\par \b0\ql)" },
        { "both off, labels ignored", false, true, false, true, 12, u"Times", u"Welcome",
            uR"(\par\par\pard\plain\uc0\ql)" },
        { "title alone", false, false, true, false, 9, u"", u"Welcome",
            uR"(\par\par\pard\plain\uc0\b\f0\fs18 Welcome\par \b0\ql)" },
        { "id alone stays in the body's paragraph", true, false, false, false, 12, u"", u"Welcome",
            uR"(\par\par\pard\plain\uc0\b\f0\fs24 12      \b0\ql)" },
        { "size never set", true, true, false, false, 0, u"", u"Welcome",
            uR"(\par\par\pard\plain\uc0\b\f0\fs0 ID: 12      \b0\ql)" },
        { "unused heading font falls back to f0", false, false, true, false, 12, u"Courier", u"W",
            uR"(\par\par\pard\plain\uc0\b\f0\fs24 W\par \b0\ql)" },
        { "title is escaped", false, false, true, false, 12, u"", u"a\\b {c} caf\u00e9 \U0001F600",
            uR"(\par\par\pard\plain\uc0\b\f0\fs24 a\\b \{c\} caf\u233  \u-10179 \u-8704 \par \b0\ql)" },
    };
    for (const Case& c : cases) {
        RTFExportSnapshot snapshot;
        snapshot.pages = { Page(12, S(c.title), kWelcomePage) };
        snapshot.options.includeIDs = c.ids;
        snapshot.options.idLabels = c.idLabels;
        snapshot.options.includeTitles = c.titles;
        snapshot.options.titleLabels = c.titleLabels;
        snapshot.options.headingSize = c.size;
        snapshot.options.headingFont = S(c.font);
        const QString out = Build(snapshot);
        // The header is the same for every case: the page's tables, with the page's own code page
        // value replaced by 1252.
        const QString open = S(
            uR"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fnil Helvetica;}{\f1\fnil Times;}}{\colortbl\red0\green0\blue0;}\uc0 )");
        // The page's \ql is part of the expected prefix because it follows the separator or
        // heading directly; what is added here is the rest of the body.
        EXPECT_EQ(out, open + S(c.expectedPrefix) + S(uR"(\f0\cf0\fs24 Hello\par})")) << c.name;
    }
}

TEST(SaveRTFThread, HeadingFontIsAlwaysAListedFont)
{
    // No page has an f0: the heading takes the first listed font instead of naming none.
    RTFExportSnapshot snapshot;
    snapshot.options.includeTitles = true;
    snapshot.options.headingSize = 10;
    snapshot.pages = { Page(3, QStringLiteral("T"),
        S(uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f2\fnil Courier;}}{\colortbl\red0\green0\blue0;}\uc0 \ql\f2 x})")) };
    QString out = Build(snapshot);
    // The only font keeps the number f2 it had in its page. Writing a fixed \f0 into the heading
    // would name a font that the table does not list.
    EXPECT_TRUE(out.contains(S(uR"(\par\par\pard\plain\uc0\b\f2\fs20 T\par \b0\ql\f2 x})"))) << out.toStdString();
    ExpectNoDanglingThreadReferences(out);

    // No fonts at all: the heading names none.
    snapshot.pages
        = { Page(3, QStringLiteral("T"), S(uR"({\rtf1\ansi\ansicpg256{\colortbl\red0\green0\blue0;}\uc0 \ql x})")) };
    out = Build(snapshot);
    // \b is followed at once by \fs20, with no font word between them. The page has no font table,
    // yet the output still carries an empty one.
    EXPECT_EQ(out,
        S(uR"({\rtf1\ansi\ansicpg1252{\fonttbl}{\colortbl\red0\green0\blue0;}\uc0 \par\par\pard\plain\uc0\b\fs20 T\par \b0\ql x})"));
}

TEST(SaveRTFThread, JoinsNeverRunIntoTheBody)
{
    // A body without an alignment word starts with text; the separator's word must end first.
    RTFExportSnapshot snapshot;
    snapshot.pages = { Page(4, QStringLiteral("P"),
        S(uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Helvetica;}}{\colortbl\red0\green0\blue0;}\uc0 2 apples\par})")) };
    EXPECT_TRUE(Build(snapshot).endsWith(S(uR"(\uc0 \par\par\pard\plain\uc0 2 apples\par})")))
        << Build(snapshot).toStdString();
    snapshot.options.includeIDs = true;
    // Same danger after a heading: "\b0" and "2" need the space between them. The heading size was
    // left at its default, which gives \fs0.
    EXPECT_TRUE(Build(snapshot).endsWith(S(uR"(\fs0 4      \b0 2 apples\par})"))) << Build(snapshot).toStdString();
}

TEST(SaveRTFThread, EscapeRightAfterAParagraphMarkStays)
{
    RTFExportSnapshot snapshot;
    snapshot.pages = {
        Page(4, QStringLiteral("P"),
            S(uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Helvetica;}}{\colortbl\red0\green0\blue0;}\uc0 \ql\f0\cf0\fs24 one\par\u8226 two\par\par three})"))
    };
    const QString rtf = Build(snapshot);
    EXPECT_TRUE(rtf.endsWith(S(uR"(\par\par\pard\plain\uc0\ql\f0\cf0\fs24 one\par\u8226 two\par\par three})")))
        << rtf.toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Book.rtf"));
    SaveRTFThread job(file, snapshot);
    ASSERT_TRUE(job.Run().ok);
    // unrtf's text mode leaves out characters beyond ASCII; the lines must still be whole.
    const QString text = UnrtfText(file);
    if (!text.isEmpty()) {
        // Each \par is one line break, so the two in a row leave an empty line. The bullet itself
        // is missing from this text.
        EXPECT_TRUE(text.contains(S(u"one\ntwo\n\nthree"))) << text.toStdString();
    }
}

// Two pages number the same fonts and colours differently, and the second has to be renumbered to
// the joined tables.
TEST(SaveRTFThread, PagesShareOneSetOfTables)
{
    RTFExportSnapshot snapshot;
    snapshot.pages = {
        Page(1, QStringLiteral("A"),
            S(uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Helvetica;}}{\colortbl\red0\green0\blue0;\red0\green0\blue255;}\uc0 \ql\f0\cf0 A \cf1 blue})")),
        Page(2, QStringLiteral("B"),
            S(uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Times;}{\f1\fnil Helvetica;}}{\colortbl\red255\green0\blue0;\red0\green0\blue255;}\uc0 \ql\f0\cf0 red \f1\cf1 blue\cf7 x})")),
    };
    const QString out = Build(snapshot);
    // On page two Times goes from f0 to f1 and Helvetica from f1 to f0. Red is new and becomes
    // cf2, while blue is already there as cf1. \cf7 has no entry in that page's own table, so it
    // is dropped along with the space that ended it, and "blue\cf7 x" becomes "bluex".
    EXPECT_EQ(out,
        S(uR"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fnil Helvetica;}{\f1\fnil Times;}}{\colortbl\red0\green0\blue0;\red0\green0\blue255;\red255\green0\blue0;}\uc0 )"
          uR"(\par\par\pard\plain\uc0\ql\f0\cf0 A \cf1 blue\par\par\pard\plain\uc0\ql\f1\cf2 red \f0\cf1 bluex})"));
    ExpectNoDanglingThreadReferences(out);
    ExpectBalancedGroups(out);
}

// --- A book on disk ---

class SaveRTFBook : public ::testing::Test {
protected:
    // Builds the book in the order the steps depend on: folder, settings, database, context, then
    // nodes. The index page is the root; it holds chapter 2, with pages 4 and 3, and page 5, which
    // has no file.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source = QDir(dir.path()).filePath(QStringLiteral("Manual"));
        ASSERT_TRUE(QDir().mkpath(source));
        book = std::make_shared<BookSettings>();
        book->SrcFolder(source);
        book->DBFile(QDir(source).filePath(QStringLiteral("Book.zodb")));
        ASSERT_TRUE(DBManager::OpenDatabase(book.get(), context));
        context.CurrentBook = book;
        context.SourceFolder = source;
        // Replaces this one placeholder with the bare name, which is how titles are expected to
        // come out. Page text is expected in bold instead, from the table that ThreadLibrary
        // returns.
        context.expandPlaceholders = [](const QString& text, const BookSettings&) {
            QString expanded = text;
            return expanded.replace(QStringLiteral("[[placeholder]]prod[[/placeholder]]"), QStringLiteral("Quill"));
        };

        const QString header = S(
            uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Helvetica;}}{\colortbl\red0\green0\blue0;\red0\green0\blue255;}\uc0 )");
        // The braces in the title need escaping in a heading but not in the snapshot. A parent has
        // to be added before its children, since AddNode takes the parent's id and enters the
        // child in it.
        root = AddNode(nullptr, 1, QStringLiteral("Home {1}"), 0, false,
            header
                + S(uR"(\ql\f0\cf0\fs24 Welcome to the \b\ul\cf1 Setup\b0\ul0\cf0  guide.\par [[placeholder]]prod[[/placeholder]] rocks.})"));
        root->isIndex = true;
        // Font 0 is Times here and Helvetica in the root page, and colour 0 differs too, so
        // copying the numbers unchanged would give the wrong look. The backslash in the name tests
        // title escaping.
        const FolderRefPtr chapter = AddNode(root, 2, QStringLiteral("[[placeholder]]prod[[/placeholder]] Ch\\apter"),
            0, true,
            S(uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Times;}{\f1\fnil Helvetica;}}{\colortbl\red255\green255\blue255;\red255\green0\blue0;}\uc0 )"
              uR"(\qc\f0\cf1 Chapter \f1\cf0 intro [[anchor name="a"]]anchored[[/anchor]]\par})"));
        // Sort order 1 puts this page after page 4, which has 0, although it is added first and
        // has the lower id.
        AddNode(chapter, 3, S(u"Caf\u00e9"), 1, false,
            S(uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Courier;}}{\colortbl\red0\green128\blue0;\red255\green0\blue0;}\uc0 )"
              uR"(\ql\f0\cf0 green [[style="Note"]]styled[[/style]] \cf1 red [[str-4]]tagged[[/str-4]]})"));
        // The text starts without an alignment word, and the image link and HTML list have to be
        // turned into readable text.
        AddNode(chapter, 4, QStringLiteral("Plain"), 0, false,
            S(uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Helvetica;}}{\colortbl\red0\green0\blue0;}\uc0 )"
              uR"(Plain start \u233 t\u233  [[IMAGELINK]]src=chart.png; id="7"[[/IMAGELINK]] <zovhtml><ul><li>One</li></ul></zovhtml>})"));
        // In the tree and the database, but without a page file: every export of this book
        // therefore has one problem to report.
        AddNode(root, 5, QStringLiteral("Missing"), 2, false, std::nullopt);
        context.BookRef = root;
    }

    // Saves a node under a fixed id, hangs it into its parent and, if there is text, writes its
    // page file. The ids are chosen by the caller so that tests can name them in expected
    // messages.
    FolderRefPtr AddNode(const FolderRefPtr& parent, qint32 id, const QString& name, qint32 sortOrder, bool directory,
        const std::optional<QString>& rtf)
    {
        auto node = std::make_shared<FolderRef>(0, name, parent ? parent->id : 0);
        node->sortOrder = sortOrder;
        node->directory = directory;
        EXPECT_EQ(node->Save(book.get(), id), id);
        // Comes after Save, because node->id is the key of the entry and Save is what receives the
        // wanted id.
        if (parent)
            parent->SetValue(node->id, node);
        if (rtf) {
            PageFileContent content;
            content.textFont = QStringLiteral("Helvetica");
            content.fontSize = 12;
            content.title = name;
            content.rtf = *rtf;
            content.plainText = *rtf;
            const auto doc = PageDocument::Build(content);
            // The node works out the path from the context, so SetUp fills in the context before
            // it adds the first node.
            EXPECT_TRUE(PageDocument::Write(node->SourceFile(context), doc.get()));
        }
        return node;
    }

    // Page text is taken at this moment. Add or change nodes before calling it; later edits to
    // page files do not reach the job.
    RTFExportSnapshot Snapshot(const RTFExportOptions& options = {}) const
    {
        return RTFExportSnapshot::Take(context, ThreadLibrary(), options);
    }

    // Output goes beside the book's folder, not into it, so it cannot mix with the page files.
    QString Out(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Members are destroyed in reverse order, so the temporary folder, declared first, is removed
    // after the root, the context and the book are gone.
    QTemporaryDir dir;
    QString source;
    std::shared_ptr<BookSettings> book;
    ModelContext context;
    FolderRefPtr root;
};

TEST_F(SaveRTFBook, SnapshotHoldsTheTreeInOrder)
{
    const RTFExportSnapshot snapshot = Snapshot();
    QList<qint32> ids;
    for (const RTFExportPage& page : snapshot.pages)
        ids.append(page.id);
    // The index page first, a chapter before its pages, siblings by sortOrder.
    EXPECT_EQ(ids, QList<qint32>({ 1, 2, 4, 3, 5 }));
    // Five entries but a count of four: the page without a file stays in the list, so that it can
    // be reported, and is not counted.
    EXPECT_EQ(snapshot.pageCount, 4);
    EXPECT_EQ(snapshot.sourceFolder, source);
    // The placeholder is already replaced while the backslash is still single; escaping for RTF
    // happens when the heading is written.
    EXPECT_EQ(snapshot.pages[1].title, QStringLiteral("Quill Ch\\apter"));
    EXPECT_TRUE(snapshot.pages[1].directory);
    EXPECT_FALSE(snapshot.pages[4].rtf.has_value());
    EXPECT_TRUE(snapshot.pages[0].rtf->contains(QStringLiteral("Welcome to the")));
}

// Switches every heading option on and checks the result, the bytes, the structure, the order of
// the pages and the progress steps of one complete export.
TEST_F(SaveRTFBook, WritesTheWholeBook)
{
    RTFExportOptions options;
    options.includeIDs = true;
    options.idLabels = true;
    options.includeTitles = true;
    options.titleLabels = true;
    options.headingSize = 14;
    options.headingFont = QStringLiteral("Times");
    const QString file = Out(QStringLiteral("Book.rtf"));
    SaveRTFThread job(file, Snapshot(options));
    TestProgress progress;
    job.SetProgress(&progress);
    const SaveRTFResult result = job.Run();
    const QList<Step> steps = Steps(progress);
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.cancelled);
    const QString missing = S(u"The page file of \"Missing\" (5) is missing; the page was left out.");
    EXPECT_EQ(result.problems, QStringList({ missing }));
    // The message is the problems, one on each line, followed by the closing line. A missing page
    // does not make the export fail.
    EXPECT_EQ(result.message, missing + S(u"\nDone saving to RTF file."));
    EXPECT_EQ(result.pagesWritten, 4);

    const QByteArray bytes = ReadFile(file);
    // The cast makes the check work on platforms where plain char is unsigned: there a byte of
    // 0x80 or more would never be below zero.
    for (const char byte : bytes)
        ASSERT_GE(static_cast<signed char>(byte), 0) << "the file is plain ASCII";
    const QString rtf = QString::fromLatin1(bytes);
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Helvetica;}")));
    ExpectBalancedGroups(rtf);
    ExpectNoDanglingThreadReferences(rtf);
    EXPECT_FALSE(rtf.contains(QStringLiteral("[["))) << rtf.toStdString();
    // One separator with a bold heading for each page written. The missing page must not leave an
    // empty heading behind.
    EXPECT_EQ(rtf.count(QStringLiteral("\\par\\par\\pard\\plain\\uc0\\b\\")), 4);
    EXPECT_FALSE(rtf.contains(QStringLiteral("Missing")));

    // Headings, escaped, in the Times font the tables gave out.
    const QString timesKey = RTFTables::RTFFont(RTFHelpers::RTFParseFonts(rtf), QStringLiteral("times"));
    // The number given to Times is looked up rather than written down, so the test does not depend
    // on the order in which fonts enter the table.
    ASSERT_FALSE(timesKey.isEmpty());
    const QString open = QStringLiteral("\\b\\") + timesKey + QStringLiteral("\\fs28 ");
    EXPECT_TRUE(rtf.contains(open + QStringLiteral("ID: 1      Title: Home \\{1\\}\\par \\b0\\ql")));
    EXPECT_TRUE(rtf.contains(open + QStringLiteral("ID: 2      Title: Quill Ch\\\\apter\\par \\b0\\qc")));
    EXPECT_TRUE(rtf.contains(open + QStringLiteral("ID: 3      Title: Caf\\u233 \\par \\b0\\ql")));

    // The page text, in tree order, with the markup made readable.
    const QStringList inOrder { QStringLiteral("Welcome to the"), QStringLiteral("Chapter"),
        QStringLiteral("Plain start"), QStringLiteral("green styled") };
    // Starting at -1 also catches text that is absent: indexOf then returns -1, which is not
    // greater than any earlier position.
    qsizetype last = -1;
    for (const QString& text : inOrder) {
        const qsizetype at = rtf.indexOf(text);
        EXPECT_GT(at, last) << text.toStdString();
        last = at;
    }
    // \'95 is the bullet of code page 1252, written as an escape so that the file stays ASCII.
    for (const QString& text : { QStringLiteral("\\b Quill\\b0  rocks."), QStringLiteral("intro anchored"),
             QStringLiteral("IMAGE: chart.png"), QStringLiteral("\\'95   One"), QStringLiteral("red tagged") })
        EXPECT_TRUE(rtf.contains(text)) << text.toStdString();

    // Gathering with no measure, then one step per node of the tree, then the display hidden.
    ASSERT_EQ(steps.size(), 7);
    // The seven reports are this one, five for the nodes, the missing page included, and a last
    // one with an empty step.
    EXPECT_EQ(steps.first(), std::make_tuple(QStringLiteral("Gathering information"), qint64(0), qint64(0)));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(steps[i + 1], std::make_tuple(QStringLiteral("Saving..."), qint64(i + 2), qint64(4)));
    EXPECT_EQ(steps.last(), std::make_tuple(QString(), qint64(0), qint64(0)));

    const QString text = UnrtfText(file);
    if (!text.isEmpty()) {
        for (const QString& expected : { QStringLiteral("Welcome to the"), QStringLiteral("Title: Home {1}"),
                 QStringLiteral("IMAGE: chart.png"), QStringLiteral("green styled") })
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("[["))) << text.toStdString();
    }
}

// Whether the text stands in italics where an HTML rendering of the file first shows it: more
// italic elements opened than closed before it.
bool ItalicAt(const QString& html, const QString& text)
{
    // When the text is not found the expectation has already failed; left(-1) then gives the whole
    // string, so the rest still runs without harm.
    const qsizetype at = html.indexOf(text);
    EXPECT_GE(at, 0) << text.toStdString() << "\n" << html.toStdString();
    const QString before = html.left(at);
    // Both tag names are counted because readers differ in which they write. For "<i>a</i> <em>b"
    // there are two opened and one closed before b, so b is italic.
    return before.count(S("<i>")) + before.count(S("<em>")) > before.count(S("</i>")) + before.count(S("</em>"));
}

// A page ending in italics leaves the next page's title and text upright, as two other readers
// of RTF read the file.
TEST_F(SaveRTFBook, EveryPageStartsFromPlainTextInOtherReaders)
{
    const QString header
        = S(uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Helvetica;}}{\colortbl\red0\green0\blue0;}\uc0 )");
    // \i is never switched off in this page. Its sort order places it directly before
    // "Afterwards", so a separator that did not reset the formatting would slant that page's title
    // and text.
    AddNode(root, 6, S(u"Slanted"), 3, false, header + S(uR"(\ql\f0\cf0\fs24 Upright \i slanted to the end})"));
    AddNode(root, 7, S(u"Afterwards"), 4, false, header + S(uR"(\ql\f0\cf0\fs24 Upright again \u233 t\u233 .\par})"));
    RTFExportOptions options;
    options.includeTitles = true;
    options.headingSize = 12;
    const QString file = Out(QStringLiteral("Book.rtf"));
    SaveRTFThread job(file, Snapshot(options));
    ASSERT_TRUE(job.Run().ok);

    const struct {
        const char* program;
        QStringList arguments;
    } readers[] = {
        { "pandoc", { S("-f"), S("rtf"), S("-t"), S("html"), S("--wrap=none"), file } },
        { "unrtf", { S("--html"), file } },
    };
    int read = 0;
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.program);
        const QString program = QStandardPaths::findExecutable(S(reader.program));
        // A reader that is not installed is passed over; the others still run.
        if (program.isEmpty())
            continue;
        QProcess process;
        process.start(program, reader.arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QString html = QString::fromUtf8(process.readAllStandardOutput());
        ++read;
        EXPECT_TRUE(ItalicAt(html, S(u"slanted to the end")));
        EXPECT_FALSE(ItalicAt(html, S(u"Afterwards")));
        EXPECT_FALSE(ItalicAt(html, S(u"Upright again")));
    }
    // Skipped only when no reader ran at all, so that a pass always means the file was read back
    // at least once.
    if (read == 0)
        GTEST_SKIP() << "neither pandoc nor unrtf is installed: the file was not read back";
}

// A placeholder the library lacks and a page without its file are named before the end.
TEST_F(SaveRTFBook, WhatTheFileLacksIsNamedBeforeTheEnd)
{
    // The unknown placeholder appears twice, in different case, to show that a page reports it
    // once and with the spelling met first.
    AddNode(root, 6, S(u"Uses"), 3, false,
        S(uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Helvetica;}}{\colortbl\red0\green0\blue0;}\uc0 )"
          uR"(\ql\f0\cf0\fs24 [[placeholder]]prod[[/placeholder]] [[placeholder]]Gone[[/placeholder]] and )"
          uR"([[placeholder]]gone[[/placeholder]].})"));
    const QString file = Out(QStringLiteral("Book.rtf"));
    SaveRTFThread job(file, Snapshot());
    const SaveRTFResult result = job.Run();
    ASSERT_TRUE(result.ok);
    const QStringList problems {
        S(u"The page file of \"Missing\" (5) is missing; the page was left out."),
        S(u"The placeholder \"Gone\", which the library does not hold, was written as empty text in \"Uses\" (6)."),
    };
    EXPECT_EQ(result.problems, problems);
    EXPECT_EQ(result.message, (QStringList(problems) << S(u"Done saving to RTF file.")).join(u'\n'));
    const QString rtf = QString::fromLatin1(ReadFile(file));
    // Of the three spaces after \b0 the first ends the control word, and the other two stood on
    // either side of the placeholder that became empty text.
    EXPECT_TRUE(rtf.contains(S(uR"(Quill\b0   and .})"))) << rtf.toStdString();
}

// A character above U+FFFF, in a stored page (where the page store writes its code point) and in
// a title, leaves as its two UTF-16 halves in the signed form readers take.
TEST_F(SaveRTFBook, AstralCharactersReadBackThroughPandoc)
{
    AddNode(root, 6, S(u"Smile \U0001F600"), 3, false,
        S(uR"({\rtf1\ansi\ansicpg256{\fonttbl{\f0\fnil Helvetica;}}{\colortbl\red0\green0\blue0;}\uc0 )"
          uR"(\ql\f0\cf0 Grin \u128512  fish \u40060  caf\u233 .\par})"));
    RTFExportOptions options;
    options.includeTitles = true;
    const QString file = Out(QStringLiteral("Book.rtf"));
    SaveRTFThread job(file, Snapshot(options));
    ASSERT_TRUE(job.Run().ok);
    const QString rtf = QString::fromLatin1(ReadFile(file));
    // Numbers above 32767 are written less 65536, so 40060 becomes -25476. In page text the two
    // halves follow each other directly; in the title below, each half has its own closing space.
    EXPECT_TRUE(rtf.contains(S(uR"(Grin \u-10179\u-8704  fish \u-25476  caf\u233 .)"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(S(uR"(Smile \u-10179 \u-8704 \par)"))) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(QStringLiteral("128512")));

    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (pandoc.isEmpty())
        GTEST_SKIP() << "pandoc is not installed: the written RTF was not read back";
    QProcess process;
    process.start(
        pandoc, { QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"), QStringLiteral("plain"), file });
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // pandoc reads every \u as one UTF-16 unit and, so far, does not join a pair again: it gives
    // each half as U+FFFD. Either reading shows that the character went out as exactly its two
    // halves with nothing around it lost; the old code point form read as the wrong character
    // U+F600.
    const QString pair = S(u"\U0001F600");
    const QString halves = S(u"\uFFFD\uFFFD");
    // The title decides which form pandoc used, and the page text must then use the same one. The
    // first form found settles the test, so the failure below is reached only when neither fits.
    for (const QString& form : { pair, halves }) {
        if (text.contains(S(u"Smile ") + form)) {
            EXPECT_TRUE(text.contains(S(u"Grin ") + form + S(u" fish \u9C7C caf\u00e9."))) << text.toStdString();
            return;
        }
    }
    ADD_FAILURE() << "the title's character was not read as one character or its two halves\n" << text.toStdString();
}

TEST_F(SaveRTFBook, BothPassesSeeTheTextReadAtTheStart)
{
    // The file is changed between taking the snapshot and building. A second pass that read the
    // page again could name colours which the tables gathered by the first pass do not hold.
    RTFExportSnapshot snapshot = Snapshot();
    // A page edited after the snapshot, with a new colour, does not reach the file.
    const QString pageFile = root->SourceFile(context);
    ASSERT_TRUE(
        WriteFile(pageFile, QByteArray("<page>{\\rtf1{\\colortbl\\red9\\green9\\blue9;}\\ql\\cf0 edited}</page>")));
    SaveRTFThread job(QString(), std::move(snapshot));
    const QString rtf = job.Build().value_or(QString());
    EXPECT_TRUE(rtf.contains(QStringLiteral("Welcome to the")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("edited")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\red9")));
    ExpectNoDanglingThreadReferences(rtf);
}

TEST_F(SaveRTFBook, ReplacesAnOldFileWhole)
{
    const QString file = Out(QStringLiteral("Book.rtf"));
    // Longer than the export by far, so if the old file were overwritten in place without being
    // cut, a tail of x would remain.
    ASSERT_TRUE(WriteFile(file, QByteArray(100000, 'x')));
    SaveRTFThread job(file, Snapshot());
    ASSERT_TRUE(job.Run().ok);
    const QByteArray bytes = ReadFile(file);
    EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
    EXPECT_TRUE(bytes.endsWith("}"));
    EXPECT_FALSE(bytes.contains("xxx"));
}

TEST_F(SaveRTFBook, WriteErrorsAreReportedAndKeepTheOldFile)
{
    // A folder that is a file: nothing can be created there.
    const QString notAFolder = Out(QStringLiteral("plain.txt"));
    ASSERT_TRUE(WriteFile(notAFolder, "data"));
    // A path below a plain file can never be created, whichever user runs the test, so this needs
    // no permissions.
    SaveRTFThread job(notAFolder + QStringLiteral("/Book.rtf"), Snapshot());
    TestProgress progress;
    job.SetProgress(&progress);
    const SaveRTFResult result = job.Run();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.message, SaveRTFThread::kWriteFailedMessage);
    EXPECT_NE(result.message, SaveRTFThread::kDoneMessage);
    ASSERT_FALSE(progress.reports.isEmpty());
    EXPECT_EQ(progress.reports.last().step, QString()) << "the progress display is hidden after a failure too";
    EXPECT_EQ(ReadFile(notAFolder), QByteArray("data"));

    // The disk fills up in the middle of the write: the old file is still whole.
    const QString file = Out(QStringLiteral("Old.rtf"));
    const QByteArray old(3000, 'o');
    ASSERT_TRUE(WriteFile(file, old));
    // A limit on file size stands in for a full disk: writing past it fails in the same place,
    // partway through the data.
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return an error instead, so this must come before the limit is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 256 bytes is less than the export needs. Only the soft limit is lowered, because a process
    // may raise that again up to the hard one.
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveRTFThread full(file, Snapshot());
    const SaveRTFResult fullResult = full.Run();
    // The limit holds for the whole process, so it is lifted before any check runs. An ASSERT
    // between setting and lifting it could return early and leave later tests unable to write.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(fullResult.ok);
    EXPECT_EQ(fullResult.message, SaveRTFThread::kWriteFailedMessage);
    EXPECT_EQ(ReadFile(file), old);
    // The filter finds every name that contains "Old.rtf", so a temporary file named after the
    // target would make the count 2.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("Old.rtf")).size(), 1)
        << "no temporary file is left beside it";
}

TEST_F(SaveRTFBook, FolderThatCannotBeWritten)
{
    const QString locked = Out(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString file = QDir(locked).filePath(QStringLiteral("Book.rtf"));
    ASSERT_TRUE(WriteFile(file, "old"));
    // Reading and entering stay allowed, adding entries does not. Book.rtf keeps its own
    // permissions, so the failure expected here comes from the export needing a new entry in the
    // folder.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    // Root is not held back by permission bits, so a trial write finds out whether the test can
    // mean anything.
    const bool stillWritable = WriteFile(QDir(locked).filePath(QStringLiteral("probe")), "p");
    if (stillWritable) {
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "permissions do not bind this user (root)";
    }
    SaveRTFThread job(file, Snapshot());
    const SaveRTFResult result = job.Run();
    // Write permission is given back before the checks, so that the temporary folder can be
    // removed whatever their outcome.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, SaveRTFThread::kWriteFailedMessage);
    EXPECT_EQ(ReadFile(file), QByteArray("old"));
}

TEST_F(SaveRTFBook, CancelStopsWithoutWriting)
{
    const QString file = Out(QStringLiteral("Book.rtf"));
    ASSERT_TRUE(WriteFile(file, "old"));

    SaveRTFThread before(file, Snapshot());
    // Cancelling before Run must hold: Run may not clear the request when it starts.
    before.Cancel();
    SaveRTFResult result = before.Run();
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(ReadFile(file), QByteArray("old"));

    // Cancelled in the middle of the writing pass.
    SaveRTFThread during(file, Snapshot());
    TestProgress progress;
    progress.onReport = [&during](const TestProgress::Report& report) {
        // The first page reports 2, so 3 is the second page. The handler is called from inside
        // Run, which makes the moment of cancelling exact.
        if (report.step == QStringLiteral("Saving...") && report.done == 3)
            during.Cancel();
    };
    during.SetProgress(&progress);
    result = during.Run();
    EXPECT_TRUE(result.cancelled);
    // Two pages count as written although nothing reaches the disk: the file is replaced only
    // after the last page, so the old content is still there.
    EXPECT_EQ(result.pagesWritten, 2) << "the page being saved when asked is the last";
    EXPECT_EQ(progress.Steps().last(), QString());
    EXPECT_EQ(ReadFile(file), QByteArray("old"));
}

TEST_F(SaveRTFBook, RunsOnAStdThreadAndIsCancelledFromAnother)
{
    const QString file = Out(QStringLiteral("Book.rtf"));
    SaveRTFThread done(file, Snapshot());
    SaveRTFResult result;
    std::thread worker([&] { result = done.Run(); });
    // After the join the result can be read without a lock, since the worker has finished with it.
    worker.join();
    EXPECT_TRUE(result.ok);
    const QByteArray whole = ReadFile(file);
    EXPECT_TRUE(whole.contains("Welcome to the"));

    // The worker waits in its first page until this thread has cancelled it.
    SaveRTFThread job(Out(QStringLiteral("Other.rtf")), Snapshot());
    // Two promises fix the order between the threads: "reached" tells this thread that the worker
    // is in its first page, and "cancelled" lets the worker go on.
    std::promise<void> reached;
    std::promise<void> cancelled;
    std::future<void> mayGoOn = cancelled.get_future();
    TestProgress progress;
    progress.onReport = [&](const TestProgress::Report& report) {
        // Must match one report only, because setting a promise a second time throws.
        if (report.step == QStringLiteral("Saving...") && report.done == 2) {
            reached.set_value();
            mayGoOn.wait();
        }
    };
    job.SetProgress(&progress);
    std::thread cancelledWorker([&] { result = job.Run(); });
    reached.get_future().wait();
    // The order matters: if the worker were released first, it could finish the book before the
    // request arrived.
    job.Cancel();
    cancelled.set_value();
    cancelledWorker.join();
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("Other.rtf"))));
}

// Spins the event loop until the condition holds or ten seconds pass.
template <typename Condition> bool WaitFor(Condition condition)
{
    // Callbacks from the worker arrive through the calling thread's event loop, so a plain sleep
    // would never let them in. The loop has to be run while waiting.
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(1);
    }
    // Asked once more, so that a condition which came true just as the time ran out still counts.
    return condition();
}

TEST_F(SaveRTFBook, StartRunsOnAQThreadAndReportsOnTheCallingThread)
{
    const QString file = Out(QStringLiteral("Book.rtf"));
    auto job = std::make_shared<SaveRTFThread>(file, Snapshot());
    QThread* const caller = QThread::currentThread();
    TestProgress progress;
    // Starts true and stays false after one report from another thread. The handlers write to
    // local variables without a lock, which is sound only if they run on this thread.
    bool progressOnCaller = true;
    progress.onReport = [&](const TestProgress::Report&) {
        progressOnCaller = progressOnCaller && QThread::currentThread() == caller;
    };
    job->SetProgress(&progress);
    std::optional<SaveRTFResult> result;
    bool doneOnCaller = false;
    QThread* worker = SaveRTFThread::Start(job, [&](const SaveRTFResult& r) {
        result = r;
        doneOnCaller = QThread::currentThread() == caller;
    });
    ASSERT_NE(worker, nullptr);
    // The result is set by the done callback, so once it is there all earlier reports must have
    // been delivered too, which the count of seven checks.
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(result->ok);
    EXPECT_TRUE(doneOnCaller);
    EXPECT_TRUE(progressOnCaller);
    ASSERT_EQ(progress.reports.size(), 7) << "every step arrives before done";
    EXPECT_EQ(progress.Steps().last(), QString());
    EXPECT_TRUE(ReadFile(file).contains("Welcome to the"));
}

// --- The commands ---

class FakeHost : public SaveAllToRTFHost {
public:
    // Null until a test sets it, which stands for having no book open.
    const ModelContext* MainWin() override { return context; }
    RTFPlaceholderTable Placeholders() override { return ThreadLibrary(); }
    // Keeps every call in order, so {true, false} shows that the wait cursor was switched on once
    // and off again.
    void SetWaitCursor(bool wait) override { cursor.append(wait); }

    const ModelContext* context = nullptr;
    QList<bool> cursor;
    TestPrompts prompts;
    TestProgress progress;
};

// The whole-book command with the host's prompts and progress display.
std::shared_ptr<SaveRTFThread> StartCommand(FakeHost& host) { return SaveAllToRTF(host, host.prompts, host.progress); }

TEST_F(SaveRTFBook, CommandNeedsAnOpenBook)
{
    FakeHost host;
    EXPECT_EQ(StartCommand(host), nullptr);
    // A context without a source folder is refused like no context at all, with the same alert,
    // and before any dialog or cursor change.
    ModelContext noSource;
    host.context = &noSource;
    EXPECT_EQ(StartCommand(host), nullptr);
    const std::pair<QString, bool> expected { QStringLiteral("Can't access the Help book internal index."), true };
    EXPECT_EQ(AlertsOf(host.prompts), Alerts({ expected, expected }));
    EXPECT_TRUE(host.prompts.saveDialogs.isEmpty());
    EXPECT_TRUE(host.cursor.isEmpty());
}

TEST_F(SaveRTFBook, CommandCancelAndUncreatableFile)
{
    FakeHost host;
    // The trailing slash must not spoil the suggested name, which is built from the folder's last
    // part, "Manual".
    context.SourceFolder = source + u'/';
    host.context = &context;
    EXPECT_EQ(StartCommand(host), nullptr);
    // Nothing was set as the answer, so the dialog counts as cancelled. That is a normal end and
    // gives no alert.
    EXPECT_EQ(host.prompts.saveDialogs, QStringList({ QStringLiteral("Save RTF as...|Manual Styled Text.rtf") }));
    EXPECT_TRUE(host.prompts.alerts.isEmpty());
    EXPECT_TRUE(host.cursor.isEmpty());

    const QString notAFolder = Out(QStringLiteral("plain.txt"));
    ASSERT_TRUE(WriteFile(notAFolder, "data"));
    host.prompts.saveFileAnswer = notAFolder + QStringLiteral("/Book.rtf");
    EXPECT_EQ(StartCommand(host), nullptr);
    ASSERT_EQ(host.prompts.alerts.size(), 1);
    EXPECT_EQ(AlertsOf(host.prompts).value(0),
        std::make_pair(QStringLiteral("There was a problem creating the destination file."), true));
    // The file is found to be uncreatable before the export starts, so the wait cursor is never
    // switched on.
    EXPECT_TRUE(host.cursor.isEmpty());
}

TEST_F(SaveRTFBook, CommandRunsTheExportAndAnnouncesTheEnd)
{
    FakeHost host;
    host.context = &context;
    const QString file = Out(QStringLiteral("Manual Styled Text.rtf"));
    ASSERT_TRUE(WriteFile(file, "old"));
    host.prompts.saveFileAnswer = file;
    const std::shared_ptr<SaveRTFThread> job = StartCommand(host);
    ASSERT_NE(job, nullptr);
    // The wait ends on the alert, so the checks below need the cursor and the progress display to
    // have been reset by then.
    ASSERT_TRUE(WaitFor([&] { return !host.prompts.alerts.isEmpty(); }));
    EXPECT_EQ(AlertsOf(host.prompts),
        Alerts({ { S(u"The page file of \"Missing\" (5) is missing; the page was left out.\nDone saving to RTF file."),
            true } }));
    EXPECT_EQ(host.cursor, QList<bool>({ true, false }));
    const QList<Step> steps = Steps(host.progress);
    ASSERT_EQ(steps.size(), 7);
    EXPECT_EQ(steps.first(), std::make_tuple(QStringLiteral("Gathering information"), qint64(0), qint64(0)));
    EXPECT_EQ(steps.last(), std::make_tuple(QString(), qint64(0), qint64(0)));
    const QByteArray bytes = ReadFile(file);
    EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(bytes.contains("\\b Quill\\b0  rocks."));
}

class SaveAsRTFTest : public SaveRTFBook {
protected:
    // The request holds plain pointers to the fixture's context and book and to the page, so it
    // must not outlive the test. The title differs from the node's name "Home {1}" and is what the
    // suggested file name comes from.
    SaveAsRTFRequest Request(const FolderRef* page)
    {
        SaveAsRTFRequest request;
        request.context = &context;
        request.page = page;
        request.book = book.get();
        request.pageTitle = QStringLiteral("Home");
        request.placeholders = ThreadLibrary();
        return request;
    }
    TestPrompts ui;
};

TEST_F(SaveAsRTFTest, RefusesWithoutASourceFileOrWithChanges)
{
    const std::pair<QString, bool> noSource { QStringLiteral("Can't access the source file for this page."), true };
    EXPECT_FALSE(SaveAsRTF(Request(nullptr), ui));
    // This node exists in the tree but has no page file; it gets the same alert as a null page.
    const FolderRefPtr missing = root->FindChildByID(5);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(SaveAsRTF(Request(missing.get()), ui));
    // Uses a page that does have a file, so that the unsaved changes are the only reason to
    // refuse. This alert comes without a beep, unlike the other two.
    SaveAsRTFRequest dirty = Request(root.get());
    dirty.isDirty = true;
    EXPECT_FALSE(SaveAsRTF(dirty, ui));
    EXPECT_EQ(AlertsOf(ui),
        Alerts({ noSource, noSource,
            { QStringLiteral("Please save your changes (choose File>Save) before proceeding."), false } }));
    EXPECT_TRUE(ui.saveDialogs.isEmpty());
}

TEST_F(SaveAsRTFTest, WritesThePageAsAWholeDocument)
{
    // Cancel: the dialog was asked, nothing written.
    EXPECT_FALSE(SaveAsRTF(Request(root.get()), ui));
    EXPECT_EQ(ui.saveDialogs, QStringList({ QStringLiteral("Save RTF file as:|Home.rtf") }));

    const QString file = Out(QStringLiteral("Home.rtf"));
    // Longer than the page's RTF, so leftovers of the old file would be found by the search for
    // "xxx" below.
    ASSERT_TRUE(WriteFile(file, QByteArray(50000, 'x')));
    ui.saveFileAnswer = file;
    EXPECT_TRUE(SaveAsRTF(Request(root.get()), ui));
    EXPECT_TRUE(ui.alerts.isEmpty());
    const QString rtf = QString::fromLatin1(ReadFile(file));
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Helvetica;}}")));
    // The page's colour numbers stay as they were, since with a single page there are no other
    // tables to join.
    EXPECT_TRUE(rtf.contains(QStringLiteral("Welcome to the \\b\\ul\\cf1 Setup\\b0\\ul0\\cf0  guide.")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\b Quill\\b0  rocks.")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("[[")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("xxx")));
    ExpectBalancedGroups(rtf);
    ExpectNoDanglingThreadReferences(rtf);
    const QString text = UnrtfText(file);
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains(QStringLiteral("Welcome to the Setup guide."))) << text.toStdString();
    }

    // A file that cannot be created is reported.
    const QString notAFolder = Out(QStringLiteral("plain.txt"));
    ASSERT_TRUE(WriteFile(notAFolder, "data"));
    ui.saveFileAnswer = notAFolder + QStringLiteral("/Home.rtf");
    EXPECT_FALSE(SaveAsRTF(Request(root.get()), ui));
    // No alert had been shown up to this point, so the one counted here belongs to the failed
    // save.
    ASSERT_EQ(ui.alerts.size(), 1);
    EXPECT_EQ(ui.alerts[0],
        QStringLiteral("There was a problem creating the file. Please make sure you are not trying to overwrite a file "
                       "that is already open."));
    EXPECT_TRUE(ui.alertBeeps[0]);
}

} // namespace
