// quillory-build as a user runs it: the program beside the tests, on the fixture book.

#include "BuildFixture.h"

#include "export/ExportFolders.h"
#include "foundation/Utilities.h"
#include "model/DictionaryItemXMLDoc.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <pugixml.hpp>

#include <csignal>
#include <sys/stat.h>

namespace {

using namespace BuildTesting;

// What one run of the program leaves behind for a test to check: how it ended and both of its
// streams, decoded from UTF-8. Usage for wrong arguments and reasons for failures are looked for
// in err, page counts and the error log in out.
struct Outcome {
    // The tests expect the codes 0 to 3, so -1 for a run that did not end normally can never match
    // an expected code.
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test starts the program as a process of its own, so nothing in the memory of the test
// reaches it. A change to the book has to be on disk before Run is called: in the settings file,
// the database or a page file.
class BuildCommandTest : public BuildBook {
public:
    void SetUp() override
    {
        // The base class comes first, because dir and placeholders, used further down, have to be
        // ready by then.
        BuildBook::SetUp();
        program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quillory-build"));
        // A skip in SetUp keeps Google Test from running the test body, so a tree without the tool
        // reports skipped tests instead of failed ones.
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "quillory-build is not built";
        // The data folder lies inside the test folder, so the libraries and the Trash of the
        // person running the tests play no part.
        dataHome = dir.filePath(QStringLiteral("data-home"));
        // The application's placeholder library, where the tool looks for it.
        const QString library = QDir(dataHome).filePath(
            QString::fromUtf16(Preferences::kBundleIdentifier) + QStringLiteral("/Library Files/ZOV Placeholders.xml"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(library).absolutePath()));
        DictionaryItemXMLDoc doc(library, DictionaryItemXMLDoc::kPlaceholder);
        // One placeholder is enough to show that the library was found: BuildsWithYes looks for
        // its text on the home page.
        ASSERT_TRUE(doc.WriteItems({ placeholders.ValueAt(0) }));
    }

    // Runs the program to its end with the given arguments and gathers what it left. QProcess
    // buffers both streams while it waits, so they can be read after the program has gone.
    Outcome Run(const QStringList& arguments)
    {
        QProcess process;
        // The system's environment is the base and one variable is replaced in it, so the program
        // still finds its search path and locale.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // function that returns an Outcome. The caller goes on after a timeout, with the failure
        // already recorded.
        EXPECT_TRUE(process.waitForFinished(120000));
        Outcome outcome;
        // QProcess gives a meaningful exit code just for a normal exit, so a crash is turned into
        // -1 here.
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.out = QString::fromUtf8(process.readAllStandardOutput());
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    // Takes the folder as an argument, for tests that build somewhere else with --dest or read
    // from several outputs.
    static QString ReadIn(const QString& folder, const QString& relative)
    {
        return QString::fromUtf8(TestSupport::ReadFile(QDir(folder).filePath(relative)));
    }

    // Full path of the tool, looked for in the folder of the test executable and not along the
    // search path.
    QString program;
    // Handed to the program as XDG_DATA_HOME. The library is installed below it, and the test with
    // killed builds looks for the Trash there.
    QString dataHome;
};

// Help that was asked for is a success: the usage goes to standard output with code 0. The same
// usage after wrong arguments goes to standard error with code 2.
TEST_F(BuildCommandTest, HelpPrintsTheUsage)
{
    const Outcome outcome = Run({ S("--help") });
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.out.startsWith(
        S("Usage: quillory-build [--target web|apple|chm] [--dest DIR] [--library DIR] [--jobs N] [--yes]")));
}

TEST_F(BuildCommandTest, ArgumentsItDoesNotUnderstand)
{
    // The groups are: no settings file at all, an unknown target or option, two settings files, an
    // option at the end without its value, --rtf together with --target, and a job count that is
    // zero, negative or no number. A settings file that exists is given where possible, so that
    // the argument itself is what gets refused.
    const QStringList cases[] = {
        {},
        { S("--target"), S("pdf"), settingsFile },
        { S("--bogus"), settingsFile },
        { settingsFile, settingsFile },
        { settingsFile, S("--dest") },
        { S("--rtf"), S("x.rtf"), S("--target"), S("web"), settingsFile },
        { S("--jobs"), S("0"), settingsFile },
        { S("--jobs"), S("many"), settingsFile },
        { S("--jobs"), S("-3"), settingsFile },
        { settingsFile, S("--jobs") },
    };
    for (const QStringList& arguments : cases) {
        const Outcome outcome = Run(arguments);
        // Code 2 is kept for the command line, so a script can tell a mistyped call from a book
        // that cannot be built, which gives 1.
        EXPECT_EQ(outcome.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(outcome.err.contains(S("Usage:"))) << outcome.err.toStdString();
    }
}

TEST_F(BuildCommandTest, JobsBuildTheSameSite)
{
    // Two separate destinations, so the second build neither finds the files of the first nor has
    // to replace them.
    const QString one = dir.filePath(QStringLiteral("one"));
    const QString four = dir.filePath(QStringLiteral("four"));
    const Outcome a = Run({ S("--jobs"), S("1"), S("--yes"), S("--dest"), one, settingsFile });
    const Outcome b = Run({ S("--jobs"), S("4"), S("--yes"), S("--dest"), four, settingsFile });
    EXPECT_EQ(a.exitCode, 0) << a.err.toStdString();
    EXPECT_EQ(b.exitCode, a.exitCode) << b.err.toStdString();
    // The output names the destination, which differs by design. With the path ending in "four"
    // replaced by the one ending in "one", the rest has to agree word for word, including the
    // order of the messages.
    EXPECT_EQ(QString(b.out).replace(four, one), a.out);
    EXPECT_EQ(Snapshot(four), Snapshot(one));
    // Two empty snapshots would be equal as well, so this makes sure that there was something to
    // compare.
    EXPECT_FALSE(Snapshot(one).isEmpty());
}

TEST_F(BuildCommandTest, BuildsWithYes)
{
    // Without --dest and --target the run takes both from the settings file, so the files are
    // looked for with Out, in the book's own destination.
    const Outcome outcome = Run({ S("--yes"), settingsFile });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    // The fixture has five pages, 100000 to 100004, and the web target takes them all.
    EXPECT_TRUE(outcome.out.contains(S("pages written: 5"))) << outcome.out.toStdString();
    EXPECT_TRUE(outcome.out.contains(S("Tidy messages: ")));
    // The progress steps go to standard error, which keeps the summary on standard output free of
    // them.
    EXPECT_TRUE(outcome.err.contains(QString::fromUtf16(ExportToHTML::kStepPages)));
    EXPECT_TRUE(QFileInfo(Out(QStringLiteral("html/100002.html"))).isFile());
    EXPECT_TRUE(QFileInfo(Out(QStringLiteral("images/pic.png"))).isFile());
    // The library placeholder reached the home page.
    EXPECT_TRUE(ReadOut(QStringLiteral("index.html")).contains(S("Quillory Test")));
}

TEST_F(BuildCommandTest, WithoutYesTheQuestionStopsTheBuild)
{
    // No build wrote this file, so the program may not simply delete it: it has to ask before
    // moving it to the Trash.
    ASSERT_TRUE(TestSupport::WriteFile(Out(QStringLiteral("old.html")), "old"));
    const QMap<QString, QByteArray> before = Snapshot(dest);
    const Outcome outcome = Run({ settingsFile });
    // With no --yes the question counts as refused. The run ends with 1, and the message names the
    // option that would have let it go on.
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.err.contains(S("--yes"))) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains(S("move 1 file in the destination folder")));
    EXPECT_TRUE(outcome.err.contains(S("to the Trash: \"old.html\".")));
    // Comparing names and contents shows that the refusal came before the first change: old.html
    // is still there and nothing was added.
    EXPECT_EQ(Snapshot(dest), before);
}

TEST_F(BuildCommandTest, TargetAndDestinationFromTheCommandLine)
{
    // The test makes neither "new" nor "out" below it. A destination from the command line is
    // created with its parent, while one from the settings needs a parent that exists, as the case
    // "No/Site" further down shows.
    const QString elsewhere = dir.filePath(QStringLiteral("new/out"));
    const Outcome outcome = Run({ S("--target"), S("apple"), S("--dest"), elsewhere, S("-y"), settingsFile });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    // One page fewer than for the web: 100003 is not published for this target, and its file must
    // be absent too.
    EXPECT_TRUE(outcome.out.contains(S("pages written: 4"))) << outcome.out.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(elsewhere).filePath(QStringLiteral("html/100001.html"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(QDir(elsewhere).filePath(QStringLiteral("html/100003.html"))));
    // The book's own destination stays empty, so --dest replaces the folder of the settings and
    // does not add a second one.
    EXPECT_TRUE(Snapshot(dest).isEmpty());
}

// For this target the pages end in .htm and the contents go into contents.hhc, while the
// destination is still the one from the settings.
TEST_F(BuildCommandTest, BuildsTheHTMLHelpProject)
{
    const Outcome outcome = Run({ S("--target"), S("chm"), S("--yes"), settingsFile });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(QFileInfo(Out(QStringLiteral("contents.hhc"))).isFile());
    EXPECT_TRUE(QFileInfo(Out(QStringLiteral("html/100001.htm"))).isFile());
}

// Built for another target than its own, a book's chapters list their pages as its own target's
// settings say: the CHM settings and the others each keep a sub-index switch and text size.
TEST_F(BuildCommandTest, AnotherTargetTakesTheChapterSubIndexOfTheBooksOwn)
{
    // The two switches are opposite in each case, so reading the wrong one changes the result. For
    // "web book as CHM" the book's own switch is on and the CHM one is off: a list must appear, at
    // 9 points. Had the CHM settings been read, there would be no list, and the sizes 9 and 11
    // tell the two sources apart as well.
    const struct {
        const char* name;
        // A reference to a constant that outlives the table, so no string is copied into it.
        const QString& own;
        const char* target;
        bool subIndex; // HasSubIndexLinks, SubIndexFontSize 9
        bool chmSubIndex; // HasCHMSubindex, CHMSubIndexFontSize 11
        const char* listed; // the rule of the style sheet, or nullptr for no list
    } cases[] = {
        { "web book as CHM", kWebTarget, "chm", true, false, "font-size: 9pt;" },
        { "web book without its list as CHM", kWebTarget, "chm", false, true, nullptr },
        { "CHM book as web", kCHMTarget, "web", false, true, "font-size: 11pt;" },
        { "CHM book without its list as web", kCHMTarget, "web", true, false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same book object serves all the cases, so target, switches and sizes are all set
        // anew and nothing carries over from the case before.
        book->Target(c.own);
        book->HasSubIndexLinks = c.subIndex;
        book->SubIndexFontSize = 9;
        book->HasCHMSubindex = c.chmSubIndex;
        book->CHMSubIndexFontSize = 11;
        // The program reads the settings from disk, so the changes count for it from this write
        // on.
        ASSERT_TRUE(book->Write(model));
        const Outcome outcome = Run({ S("--target"), S(c.target), S("--yes"), settingsFile });
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
        // The target decides where to look: html/100000.htm and html/styles.css for chm,
        // html/100000.html and a top-level styles.css for web.
        const bool chm = QString::fromUtf8(c.target) == u"chm";
        const QString chapter = ReadIn(dest, chm ? S("html/100000.htm") : S("html/100000.html"));
        ASSERT_FALSE(chapter.isEmpty());
        EXPECT_EQ(chapter.contains(S("<div class=\"pagelinks\">")), c.listed != nullptr) << chapter.toStdString();
        const QString styles = ReadIn(dest, chm ? S("html/styles.css") : S("styles.css"));
        // With a list, the size has to be the first declaration of the rule, as in ".pagelinks {",
        // a line break and "font-size: 9pt;". Without one, the text searched for shrinks to the
        // opening of the rule, which must then not occur at all.
        EXPECT_EQ(styles.contains(S(".pagelinks {\n") + S(c.listed == nullptr ? "" : c.listed)), c.listed != nullptr)
            << styles.toStdString();
    }
}

TEST_F(BuildCommandTest, FailuresNameTheirReason)
{
    struct Case {
        const char* name;
        // Damages the book on disk just before the run. An ASSERT inside it leaves the lambda and
        // not the test, so the run still follows, with the failure recorded.
        std::function<void(BuildCommandTest&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        { "missing book", [](BuildCommandTest& t) { QFile::remove(t.settingsFile); }, "does not exist" },
        { "unreadable book",
            [](BuildCommandTest& t) { ASSERT_TRUE(TestSupport::WriteFile(t.settingsFile, "not a settings file")); },
            "could not be read" },
        { "missing source folder",
            [](BuildCommandTest& t) {
                t.book->SrcFolder(t.dir.filePath(QStringLiteral("Gone")));
                ASSERT_TRUE(t.book->Write(t.model));
            },
            "source folder" },
        { "destination it must not empty",
            [](BuildCommandTest& t) {
                // The destination is set to the folder with the book's own pages. A build clears
                // old files from its destination, so this has to be refused even though --yes is
                // given.
                t.book->DestFolder(t.src);
                ASSERT_TRUE(t.book->Write(t.model));
            },
            "destination folder is not pointing to the folder containing the settings file or the source folder" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a fresh copy of the settings.
        book->SrcFolder(src);
        book->DestFolder(dest);
        // Writing the settings also brings back the file that the first case deleted and the one
        // that the second filled with text.
        ASSERT_TRUE(book->Write(model));
        c.spoil(*this);
        const Outcome outcome = Run({ S("--yes"), settingsFile });
        EXPECT_EQ(outcome.exitCode, 1);
        // A count of exactly one also catches a reason that is reported twice, for instance by two
        // layers of the program.
        EXPECT_EQ(outcome.err.count(S(c.reason)), 1) << outcome.err.toStdString();
    }
    // The last case pointed the destination at the source folder, so this checks that a page file
    // there survived.
    EXPECT_TRUE(QFileInfo(PageFile(100001)).isFile());
}

// A folder the settings name but that is not there is named as it was looked for; a destination
// not made yet is made when the folder that holds it exists.
TEST_F(BuildCommandTest, MissingFoldersAreNamedAndANewDestinationIsMade)
{
    // Source and destination are given relative to the test folder. The three cases are a source
    // that is missing, a destination whose parent exists and a destination whose parent does not.
    struct Case {
        const char* name;
        const char* source; // relative to the test folder; null for the book's own
        const char* destination;
        int exitCode;
        const char* said; // in stderr, with the test folder's path before it when it starts with "/"
    };
    const Case cases[] = {
        { "source gone", "Gone", "Output", 1, "/Gone" },
        { "destination not made yet", nullptr, "New site", 0, nullptr },
        { "destination without its parent", nullptr, "No/Site", 1, "valid destination folder" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are set in each round, so the missing source of the first case does not
        // leak into the next ones.
        book->SrcFolder(c.source != nullptr ? dir.filePath(S(c.source)) : src);
        const QString destination = dir.filePath(S(c.destination));
        book->DestFolder(destination);
        ASSERT_TRUE(book->Write(model));

        const Outcome outcome = Run({ S("--yes"), settingsFile });

        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
        // Two spaces after the word would mean that a message was put together with an empty path
        // where the folder's name belongs.
        EXPECT_FALSE(outcome.err.contains(S("folder  "))) << outcome.err.toStdString();
        if (c.said != nullptr) {
            // "/Gone" becomes the path of the test folder followed by "/Gone", which is the full
            // path the message has to show. "valid destination folder" does not start with a slash
            // and is searched for as it stands.
            const QString said = c.said[0] == '/' ? dir.path() + S(c.said) : S(c.said);
            EXPECT_TRUE(outcome.err.contains(said)) << outcome.err.toStdString();
        }
        if (c.exitCode == 0) {
            EXPECT_TRUE(QFileInfo(QDir(destination).filePath(S("index.html"))).isFile());
        }
    }
}

// A source folder stored as one relative path is found beside the settings file; one that names
// nothing is told with what the file holds and where it was looked for.
TEST_F(BuildCommandTest, ASourceFolderStoredAsOneRelativePath)
{
    // The settings file and the source folder lie side by side in the test folder, so this is the
    // single name "Source".
    const QString relative = QFileInfo(settingsFile).dir().relativeFilePath(src);
    struct Case {
        QString stored;
        int exitCode;
        QString said;
    };
    // The attribute holds the path in Base64. "Gone" is stored as "R29uZQ==" and has to be
    // reported as a full path beside the settings file. "!!" uses characters outside the Base64
    // alphabet, so the message quotes the stored text itself.
    const Case cases[] = {
        { QString::fromLatin1(relative.toUtf8().toBase64()), 0, QString() },
        { QString::fromLatin1(QByteArray("Gone").toBase64()), 1,
            QFileInfo(settingsFile).dir().filePath(QStringLiteral("Gone")) },
        { QStringLiteral("!!"), 1, QStringLiteral("holds \"!!\" as its source folder") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        book->SrcFolder(src);
        book->DestFolder(dest);
        // First a complete and valid settings file is written, then one attribute of it is
        // exchanged, so a failure can come from that attribute alone.
        ASSERT_TRUE(book->Write(model));
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(settingsFile.toLocal8Bit().constData()));
        // The value is set in the XML directly, because the setter of the book takes a folder and
        // leaves no say over the stored form.
        doc.child("root").attribute("SourceFolder").set_value(c.stored.toUtf8().constData());
        ASSERT_TRUE(doc.save_file(settingsFile.toLocal8Bit().constData()));

        const Outcome outcome = Run({ S("--yes"), settingsFile });
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
        EXPECT_FALSE(outcome.err.contains(S("names no source folder"))) << outcome.err.toStdString();
        if (!c.said.isEmpty()) {
            EXPECT_TRUE(outcome.err.contains(c.said)) << outcome.err.toStdString();
        }
    }
}

// The exit code tells a clean build (0) from one with lines in its error log (3) and from a
// book that is not built at all (1); each says why.
TEST_F(BuildCommandTest, TheExitCodeTellsWhatWentWrong)
{
    // One way to damage the book, with the exit code and the words expected for it. Code 3 means
    // that the site was built and something in it needs attention, code 1 that nothing was built.
    struct Case {
        const char* name;
        std::function<void(BuildCommandTest&)> spoil;
        int exitCode;
        const char* message;
    };
    // Changes a fresh copy of the fixture's settings and writes it over the settings file.
    const auto settings = [](std::function<void(BookSettings&, BuildCommandTest&)> change) {
        // The returned function keeps its own copy of the change, because the parameter is gone by
        // the time the loop calls it.
        return [change](BuildCommandTest& t) {
            // A second settings object is read from the file, so the fixture's book keeps its
            // values in memory and later cases do not inherit the change.
            BookSettings copy(t.settingsFile);
            ASSERT_TRUE(copy.Read(t.model));
            change(copy, t);
            ASSERT_TRUE(copy.Write(t.model));
        };
    };
    const Case cases[] = {
        { "clean", [](BuildCommandTest&) {}, 0, "" },
        { "missing picture", [](BuildCommandTest& t) { QFile::remove(QDir(t.images).filePath(S("pic.png"))); }, 3,
            "is missing from the book's images folder" },
        { "icon that is no picture",
            settings([](BookSettings& b, BuildCommandTest&) { b.AppleIcon(S("/etc/passwd")); }), 3,
            "is not an icon or picture file" },
        { "icon that is a folder", settings([](BookSettings& b, BuildCommandTest& t) {
             // The name ends like a picture but belongs to a folder, so a check of the extension
             // alone would let it through.
             ASSERT_TRUE(QDir().mkpath(t.dir.filePath(S("icon.png"))));
             b.AppleIcon(t.dir.filePath(S("icon.png")));
         }),
            3, "is not an icon or picture file" },
        { "contents style sheet that is no .css file", settings([](BookSettings& b, BuildCommandTest&) {
             b.UseCustomContentsCSS = true;
             // A file that exists and can be read, but does not have the required extension. Its
             // text has a line starting with "root:", which is what the loop at the end of the
             // test searches the output for.
             b.CustomContentsCSSFile = S("/etc/passwd");
         }),
            3, "is not a .css file" },
        { "page whose parent is missing",
            [](BuildCommandTest& t) {
                // The row points to parent 999, which is not in the table. The page cannot be
                // placed in the tree, so it is named and the other pages are built.
                ASSERT_TRUE(t.book->DB()->SQLExecute(S("INSERT INTO FolderRefs(id, ParentID, sortOrder, name, checked, "
                                                       "dontIndex, isIndex, directory) VALUES(200, 999, 1, 'Lost', 1, "
                                                       "0, 0, 0)")));
            },
            3, "The page \"Lost\" (id 200) was left out of the page tree: its parent id 999 was not found." },
        { "pages whose parents form a loop",
            [](BuildCommandTest& t) {
                // Rows added to the database stay from case to case, so the lost page of the case
                // before is taken out again and the loop is the sole fault in the tree.
                ASSERT_TRUE(t.book->DB()->SQLExecute(S("DELETE FROM FolderRefs WHERE id = 200")));
                // 201 has 202 as its parent and 202 has 201, so following the parents never
                // reaches the top. A walk without a check for this would not end.
                ASSERT_TRUE(t.book->DB()->SQLExecute(S("INSERT INTO FolderRefs(id, ParentID, sortOrder, name, checked, "
                                                       "dontIndex, isIndex, directory) VALUES(201, 202, 1, 'Round', 1, "
                                                       "0, 0, 1), (202, 201, 1, 'About', 1, 0, 0, 1)")));
            },
            3, "The page \"About\" (id 202) was left out of the page tree: its chain of parents runs in a loop." },
        { "unknown target", settings([](BookSettings& b, BuildCommandTest&) { b.Target(S("Palm Reader")); }), 1,
            "is not one of" },
        { "index page not in the database", settings([](BookSettings& b, BuildCommandTest&) {
             // The settings name a home page by an id that the database does not hold. Without a
             // home page the build does not start, hence code 1 and not 3.
             b.IndexFileID = 999;
             b.IndexFileName = S("Nowhere");
         }),
            1, "was not found in the book's database" },
        { "empty database",
            [](BuildCommandTest& t) {
                // The connection is closed before the file beneath it is replaced. This case has
                // to stay last: the loop restores the settings and the picture but not the
                // database, so a case after it would find it empty.
                t.book->DB()->Close();
                ASSERT_TRUE(TestSupport::WriteFile(t.book->DBFile(), QByteArray()));
            },
            1, "is empty (0 bytes)" },
    };
    // Kept as bytes, so that each round starts from the very same settings, whatever the case
    // before wrote.
    const QByteArray originalSettings = TestSupport::ReadFile(settingsFile);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestSupport::WriteFile(settingsFile, originalSettings));
        // The picture is put back for the cases that follow the one that deletes it.
        ASSERT_TRUE(TestSupport::WriteFile(QDir(images).filePath(S("pic.png")), TinyPNG()));
        // A new folder for each case, such as exit-1 and exit-2, so pages of an earlier build
        // cannot pass for those of this one.
        const QString out = dir.filePath(QStringLiteral("exit-") + QString::number(++n));
        c.spoil(*this);
        const Outcome outcome = Run({ S("--yes"), S("--dest"), out, settingsFile });
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString() << outcome.out.toStdString();
        // Both streams are searched, because a reason for not building and an entry of the error
        // log do not come out on the same one.
        EXPECT_TRUE(QString(outcome.err + outcome.out).contains(S(c.message))) << outcome.err.toStdString();
        // After code 1 the destination has to be empty. After 0 or 3 the last page of the book has
        // to be there, which shows that one problem did not cut the build short.
        if (c.exitCode == 1)
            EXPECT_TRUE(Snapshot(out).isEmpty());
        else
            EXPECT_TRUE(QFileInfo(QDir(out).filePath(S("html/100004.html"))).isFile());
        // Nothing but pictures and style sheets is published.
        for (const QByteArray& bytes : Snapshot(out))
            EXPECT_FALSE(bytes.contains("root:")) << c.name;
    }
}

// A build only reads the book: an index database it cannot read is named with what is wrong with
// it, and left byte for byte and to the nanosecond as it was; nothing is built.
TEST_F(BuildCommandTest, AnUnreadableDatabaseIsNamedAndLeftAsItIs)
{
    // With the connection closed, the bytes read next are the complete database and nothing in the
    // test writes to it later.
    book->DB()->Close();
    const QString file = book->DBFile();
    const QByteArray whole = TestSupport::ReadFile(file);
    // Two of the cases cut or overwrite from byte 4096 or 8192 on. A database of 8192 bytes or
    // less would come out of the cut whole, and the case would test nothing.
    ASSERT_GT(whole.size(), 8192);
    // The damage goes from obvious to hidden. An SQLite file starts with a header of 100 bytes,
    // which the second case overwrites. The last case keeps the first 4096 bytes, header included,
    // and the full length, so the fault shows up when the later pages are read.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* problem;
    } cases[] = {
        { "empty", QByteArray(), "is empty (0 bytes), so it holds no page tree" },
        { "overwritten header", QByteArray(100, 'x') + whole.mid(100), "cannot be read: file is not a database" },
        { "cut to 8 KB", whole.left(8192), "cannot be read: " },
        { "pages overwritten", whole.left(4096) + QByteArray(whole.size() - 4096, '\x5a'), "cannot be read: " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestSupport::WriteFile(file, c.bytes));
        const QDateTime modified = QFileInfo(file).fileTime(QFileDevice::FileModificationTime);
        // QDateTime counts in milliseconds, so stat is used as well to see a change below that.
        struct stat before { };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
        const QString out = dir.filePath(QStringLiteral("unreadable"));
        const Outcome outcome = Run({ S("--yes"), S("--dest"), out, settingsFile });
        EXPECT_EQ(outcome.exitCode, 1) << outcome.out.toStdString();
        // The message has to give the full path of the database followed by the problem, so the
        // user knows which file to restore.
        EXPECT_TRUE(outcome.err.contains(S("the book's index database ") + file + u' ' + S(c.problem)))
            << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains(S("it was left as it is, and nothing was built.")))
            << outcome.err.toStdString();
        EXPECT_EQ(TestSupport::ReadFile(file), c.bytes);
        struct stat after { };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(QFileInfo(file).fileTime(QFileDevice::FileModificationTime), modified);
        // Nothing beside it either: no journal, no table made in a new file.
        EXPECT_EQ(
            QDir(src).entryList({ S("Guide.zodb*") }, QDir::Files | QDir::Hidden), QStringList { S("Guide.zodb") });
        // The cases share one output folder. That works because each of them has to leave it
        // without files.
        EXPECT_TRUE(Snapshot(out).isEmpty());
    }
}

// The hidden temporary files an interrupted build left in the destination are gone after the next
// build; a user's hidden file and what a link leads to stay.
TEST_F(BuildCommandTest, TemporariesOfAnInterruptedBuildAreRemoved)
{
    const QString out = dir.filePath(S("interrupted"));
    const QDir built(out);
    const QString outside = dir.filePath(S("outside.html"));
    ASSERT_TRUE(TestSupport::WriteFile(outside, "theirs"));
    // The names are made of ".quillory-tmp-", the final file name, a dot and seven characters.
    // There is one in the top folder, one in html and one in images, so the cleaning has to reach
    // all three.
    const QStringList leftovers = { S(".quillory-tmp-index.html.0a1b2c3"), S("html/.quillory-tmp-100001.html.zzzzzzz"),
        S("images/.quillory-tmp-pic.png.1234567") };
    for (const QString& file : leftovers)
        ASSERT_TRUE(TestSupport::WriteFile(built.filePath(file), "cut"));
    // The user's, some named as an older build named its temporaries.
    const QStringList mine = { S(".notes.json"), S("html/.notes.json"), S(".env.example"), S("html/.htaccess.default"),
        S("images/.logo.png.1234567") };
    for (const QString& file : mine)
        ASSERT_TRUE(TestSupport::WriteFile(built.filePath(file), "mine"));
    // The name of the link fits the pattern, but it leads to a file outside the destination.
    // Whatever happens to the link, the file behind it must keep its content.
    ASSERT_TRUE(QFile::link(outside, built.filePath(S("images/.quillory-tmp-link.png.7654321"))));

    const Outcome outcome = Run({ S("--yes"), S("--dest"), out, settingsFile });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString() << outcome.out.toStdString();
    for (const QString& file : leftovers)
        EXPECT_FALSE(QFileInfo::exists(built.filePath(file))) << file.toStdString();
    for (const QString& file : mine)
        EXPECT_EQ(TestSupport::ReadFile(built.filePath(file)), "mine") << file.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(outside), "theirs");
    EXPECT_TRUE(QFileInfo(built.filePath(S("html/100001.html"))).isFile());
}

// A build killed with SIGKILL as it puts its files in place (strace stops it at the chosen call)
// leaves a record of them: the next build deletes them as it deletes a finished build's, asking
// only what every build over an earlier one asks, and moves nothing to the Trash. A file of the
// user's that appeared since is still named for the Trash.
TEST_F(BuildCommandTest, AKilledBuildsFilesAreItsOwnAtTheNextBuild)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed";
    // The cases share this destination, so each killed build works over the output that the case
    // before finished.
    const QString out = dir.filePath(S("killed"));
    // Below the XDG data folder, which is where the desktop standard puts a user's Trash; the
    // trashed files lie in its "files" folder.
    const QString trash = QDir(dataHome).filePath(S("Trash"));
    // One job keeps the order of the system calls steady, which matters because the cases pick the
    // place to stop by counting calls. --yes is left out here and added by the runs that need it.
    const QStringList build = { S("--jobs"), S("1"), S("--dest"), out, settingsFile };
    // Killed before it placed a file, the build leaves only the folders it made.
    const QStringList rebuildQuestions = { S("Quillory needs to delete files and folders in the destination folder \"")
            + out + S("\". Do you want to proceed?"),
        S("Quillory needs to remove empty folders from the destination folder \"") + out
            + S("\". Do you want to proceed?") };
    // A finished build comes first, so there is earlier output with its record to replace when the
    // first kill strikes.
    ASSERT_EQ(Run(QStringList { S("--yes") } + build).exitCode, 0);
    // Each case names a system call and which occurrence of it to stop at. Small numbers stop the
    // build near the start of a phase and larger ones in the middle of it, and "write" can strike
    // while contents are still being written.
    const struct {
        const char* calls;
        int when;
        bool usersFileSince;
    } cases[] = {
        // The pages are linked in, the other files renamed over their names.
        { "linkat", 1, false },
        { "linkat", 3, true },
        { "linkat", 5, false },
        { "rename", 1, false },
        { "rename", 2, false },
        { "rename", 4, true },
        { "rename", 6, false },
        { "write", 40, false },
    };
    int killed = 0;
    // Counts the cases in which the next build found files to delete as its own. Were it zero at
    // the end, none of the kills would have tested the record.
    int ownFilesLeft = 0;
    for (const auto& c : cases) {
        const std::string what = std::string(c.calls) + " #" + std::to_string(c.when);
        SCOPED_TRACE(what);
        // Run always starts the program directly, but here strace has to be the parent, so the
        // same environment is set up again.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        process.setProcessEnvironment(environment);
        const QString calls = QString::fromLatin1(c.calls);
        // For the second case the rule reads "inject=linkat:signal=KILL:when=3": the third linkat
        // brings SIGKILL. -f follows threads and child processes, and the trace itself is thrown
        // away.
        process.start(QStringLiteral("strace"),
            QStringList { S("-f"), S("-qq"), S("-o"), S("/dev/null"), S("-e"), S("trace=") + calls, S("-e"),
                S("inject=") + calls + S(":signal=KILL:when=") + QString::number(c.when), program, S("--yes") }
                + build);
        ASSERT_TRUE(process.waitForFinished(120000));
        // strace ends by the same signal as the program it ran, which QProcess reports as a crash.
        // An exit code of 128 + 9 = 137, the way a shell reports such a death, is accepted too.
        const bool wasKilled = process.exitStatus() == QProcess::CrashExit || process.exitCode() == 128 + SIGKILL;
        ASSERT_TRUE(wasKilled) << "the build was not stopped at " << what;
        ++killed;
        if (c.usersFileSince) {
            // Written after the kill, so it cannot be in any record of the build and has to be
            // treated as the user's.
            ASSERT_TRUE(TestSupport::WriteFile(QDir(out).filePath(S("html/mine.html")), "mine"));
        }

        // Killed before it placed anything, the build leaves an empty folder, which the next one
        // fills without a question.
        const Outcome asked = Run(build);
        if (c.usersFileSince) {
            // The run without --yes stops at the question, and the question has to set the user's
            // file apart from the ones that the last build wrote.
            EXPECT_EQ(asked.exitCode, 1);
            EXPECT_TRUE(asked.err.contains(S("and to move 1 file that its last build did not write there to the "
                                             "Trash: \"html/mine.html\".")))
                << asked.err.toStdString();
        } else {
            EXPECT_FALSE(asked.err.contains(S("Trash"))) << asked.err.toStdString();
            // Code 0 means that there was nothing to ask about. With any other code, one of the
            // two usual questions has to be the cause.
            if (asked.exitCode != 0) {
                EXPECT_TRUE(asked.err.contains(rebuildQuestions.at(0)) || asked.err.contains(rebuildQuestions.at(1)))
                    << asked.err.toStdString();
            }
            ownFilesLeft += asked.err.contains(rebuildQuestions.at(0));
        }
        // This run completes the output again, so the next case starts from a whole site as the
        // first one did.
        const Outcome again = Run(QStringList { S("--yes") } + build);
        EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
        const QStringList trashed
            = QDir(QDir(trash).filePath(S("files"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The user's file was moved and not deleted, and none of the build's own files went with
        // it.
        EXPECT_EQ(trashed, c.usersFileSince ? QStringList { S("mine.html") } : QStringList())
            << trashed.join(u' ').toStdString();
        // The Trash is emptied, so the next case sees just what its own builds put there.
        QDir(trash).removeRecursively();
        EXPECT_TRUE(QFileInfo(QDir(out).filePath(S("html/100004.html"))).isFile());
    }
    EXPECT_EQ(killed, int(std::size(cases)));
    // Some kills fell after pages were in place.
    EXPECT_GT(ownFilesLeft, 0);
}

// A page whose file is missing or no regular file is named in the error log and left out: no
// contents entry and no neighbour's link leads to it, and the rest of the book is built.
TEST_F(BuildCommandTest, AnUnreadablePageIsNamedAndLeftOut)
{
    // The page's file is removed before spoil is called. The function gets the path, now free, and
    // may put something else in its place.
    struct Case {
        const char* name;
        qint32 id;
        std::function<void(const QString& file, BuildCommandTest&)> spoil;
    };
    const Case cases[] = {
        { "missing file", 100002, [](const QString&, BuildCommandTest&) {} },
        { "FIFO", 100003,
            [](const QString& file, BuildCommandTest&) {
                // Opening a FIFO to read waits until someone opens it to write, and here nobody
                // does. A program that opened the page without looking at its type first would
                // hang until the timeout in Run.
                ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
            } },
        { "folder", 100001, [](const QString& file, BuildCommandTest&) { ASSERT_TRUE(QDir().mkpath(file)); } },
        { "link to a page elsewhere", 100004,
            [](const QString& file, BuildCommandTest& t) {
                // The link leads to a good copy of the page, so the content gives no reason to
                // refuse it: it is left out because the entry in the source folder is not a
                // regular file itself.
                const QString elsewhere = t.dir.filePath(S("elsewhere.xml"));
                ASSERT_TRUE(QFile::copy(t.dir.filePath(S("saved.xml")), elsewhere));
                ASSERT_TRUE(QFile::link(elsewhere, file));
            } },
        { "chapter", 100000, [](const QString&, BuildCommandTest&) {} },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = PageFile(c.id);
        const QString saved = dir.filePath(S("saved.xml"));
        // The copy is made before spoil runs, because the case with the link takes its content
        // from it. QFile::copy does not overwrite, so saved.xml must be gone again at the end of
        // each round.
        ASSERT_TRUE(QFile::copy(file, saved));
        ASSERT_TRUE(QFile::remove(file));
        c.spoil(file, *this);

        const QString out = dir.filePath(QStringLiteral("unreadable-") + QString::number(++n));
        const Outcome outcome = Run({ S("--yes"), S("--dest"), out, settingsFile });
        EXPECT_EQ(outcome.exitCode, 3) << outcome.err.toStdString();
        const QString name = Utilities::FormatAsInteger(c.id);
        EXPECT_EQ(outcome.out.count(S("is missing or is not a regular file")), 1) << outcome.out.toStdString();
        EXPECT_TRUE(outcome.out.contains(S("(") + name + S(")"))) << outcome.out.toStdString();
        // Five pages less the damaged one. In the last case that one is the chapter, so the pages
        // below it are built without it.
        EXPECT_TRUE(outcome.out.contains(S("pages written: 4"))) << outcome.out.toStdString();
        // A missing file must not be reported as a page that is meant for other targets.
        EXPECT_FALSE(outcome.out.contains(S("left out for this target")));
        EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath(S("html/") + name + S(".html"))));
        // Neither the contents nor a neighbour's navigation links lead to it.
        const QString link = name + S(".html");
        EXPECT_FALSE(ReadIn(out, S("index.html")).contains(link));
        // The match is the shortest possible, so two navigation paragraphs are not taken as one
        // with the page text between them. Links in the text itself are not checked here.
        static const QRegularExpression navigation(S("<p class=\"navlinks\">.*?</p>"));
        for (const qint32 other : { 100000, 100001, 100002, 100003, 100004 }) {
            const QString page = ReadIn(out, S("html/") + Utilities::FormatAsInteger(other) + S(".html"));
            for (auto match = navigation.globalMatch(page); match.hasNext();)
                EXPECT_FALSE(match.next().captured().contains(link)) << other;
        }

        QFile::remove(QDir(dir.path()).filePath(S("elsewhere.xml")));
        QDir(file).removeRecursively();
        QFile::remove(file);
        ASSERT_TRUE(QFile::rename(saved, file));
    }
}

TEST_F(BuildCommandTest, WritesTheWholeBookAsRTF)
{
    const QString file = dir.filePath(QStringLiteral("book.rtf"));
    const Outcome outcome = Run({ S("--rtf"), file, settingsFile });
    // No --yes is needed, as this mode leaves the destination alone, which the last check
    // confirms.
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(TestSupport::ReadFile(file).startsWith("{\\rtf1"));
    EXPECT_TRUE(Snapshot(dest).isEmpty());
}

// What the RTF file lacks is named, and the exit code is that of a build with problems.
TEST_F(BuildCommandTest, TheWholeBookAsRTFNamesWhatItLacks)
{
    // One page without a file and one with a placeholder that the library lacks give the two
    // problems that are counted at the end.
    ASSERT_TRUE(QFile::remove(PageFile(100004)));
    WritePage(100002, S("[[placeholder]]Nowhere[[/placeholder]] here."));
    const QString file = dir.filePath(QStringLiteral("book.rtf"));
    const Outcome outcome = Run({ S("--rtf"), file, settingsFile });
    EXPECT_EQ(outcome.exitCode, 3) << outcome.err.toStdString();
    // The output has to start with the list, so the problems stand before the line that says the
    // file was written.
    EXPECT_TRUE(outcome.out.startsWith(S("Problems in the RTF file:\n"
                                         "  The page file of \"About\" (100004) is missing; the page was left out.\n"
                                         "  The placeholder \"Nowhere\", which the library does not hold, was written "
                                         "as empty text in \"Details & More\" (100002).\n"
                                         "Wrote ")))
        << outcome.out.toStdString();
    EXPECT_TRUE(outcome.err.contains(S("the RTF file was written with 2 problem(s)"))) << outcome.err.toStdString();
    // The unknown placeholder becomes empty text, and the rest of its sentence is still in the
    // file.
    EXPECT_TRUE(TestSupport::ReadFile(file).contains("here."));
}

// The whole book as RTF from a database made before LinksTable had its later columns: a reader
// of RTF finds every page's text in it, the links' texts among them.
TEST_F(BuildCommandTest, TheWholeBookAsRTFFromAnOldSchemaDatabase)
{
    // An ASSERT in a helper returns from the helper alone. This wrapper ends the test as well, so
    // it does not go on with a half-converted table.
    ASSERT_NO_FATAL_FAILURE(MakeLinksTableOld());
    const QString file = dir.filePath(QStringLiteral("book.rtf"));
    const Outcome outcome = Run({ S("--rtf"), file, settingsFile });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    // The skip comes after the program's exit code was checked, so that part is tested on machines
    // without pandoc too.
    if (pandoc.isEmpty())
        GTEST_SKIP() << "pandoc is not installed: the RTF file was not read back";
    QProcess process;
    // Without --wrap=none pandoc would break long lines, and a sentence split in two would not be
    // found by the search below.
    process.start(pandoc, { S("-f"), S("rtf"), S("-t"), S("plain"), S("--wrap=none"), file });
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* words : { "Read the details or visit our site.", "Details here.", "About this guide.",
             "Only on the web.", "How to begin." })
        EXPECT_TRUE(text.contains(S(words))) << words << '\n' << text.toStdString();
}

// The RTF file may not land on the book's own files: each such path is refused and the book's
// folders stay as they were.
TEST_F(BuildCommandTest, TheRTFFileMayNotReplaceTheBooksFiles)
{
    book->DB()->Close();
    const QString alias = dir.filePath(S("alias"));
    // A second way into the source folder. Comparing the paths as text would miss it, so the
    // program has to follow the link first.
    ASSERT_TRUE(QFile::link(src, alias));
    // The paths include files that exist, files that do not, a subfolder "sub" that the test does
    // not make, a path through the link and one that climbs out of the destination with "..". A
    // refusal must rest on where the file would land, not on whether something is there already.
    const struct {
        QString path;
        const char* what;
    } cases[] = {
        { settingsFile, "the book's settings file" },
        { book->DBFile(), "a file in the book's source folder" },
        { PageFile(100001), "a file in the book's source folder" },
        { QDir(src).filePath(S("new.rtf")), "a file in the book's source folder" },
        { QDir(images).filePath(S("pic.png")), "a file in the book's images folder" },
        { QDir(images).filePath(S("sub/new.rtf")), "a file in the book's images folder" },
        { QDir(alias).filePath(S("new.rtf")), "a file in the book's source folder" },
        { dest + S("/../Source/new.rtf"), "a file in the book's source folder" },
    };
    // Contents by folder and then by file name, taken before the runs, so one comparison at the
    // end covers all the refused paths.
    QMap<QString, QMap<QString, QByteArray>> before;
    for (const QString& folder : { src, images })
        before.insert(folder, Snapshot(folder));
    const QByteArray settingsBefore = TestSupport::ReadFile(settingsFile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Outcome outcome = Run({ S("--rtf"), c.path, settingsFile });
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.err.contains(S("would replace ") + S(c.what))) << outcome.err.toStdString();
    }
    for (const QString& folder : { src, images })
        EXPECT_EQ(Snapshot(folder), before.value(folder)) << folder.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(settingsFile), settingsBefore);

    // Beside the settings file and in the destination the file is written.
    for (const QString& path : { dir.filePath(S("beside.rtf")), QDir(dest).filePath(S("book.rtf")) }) {
        // The destination is not among the refused folders, so the check is not so broad that it
        // rejects whatever lies near the book.
        const Outcome outcome = Run({ S("--rtf"), path, settingsFile });
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
        EXPECT_TRUE(TestSupport::ReadFile(path).startsWith("{\\rtf1"));
    }
}

// A build opens the book and writes nothing into it: its database, pages, pictures and settings
// keep every byte, also where the database was indexed only by an earlier version.
TEST_F(BuildCommandTest, ABuildLeavesEveryFileOfTheBookAsItWas)
{
    // This leaves the database with an index on ParentID, as an earlier version would have. A
    // build that added its own indexes on opening the book would change the file.
    ASSERT_TRUE(book->DB()->SQLExecute(S("CREATE INDEX FolderRefs_ParentID ON FolderRefs(ParentID)")));
    book->DB()->Close();
    QMap<QString, QMap<QString, QByteArray>> before;
    for (const QString& folder : { src, images })
        before.insert(folder, Snapshot(folder));
    const QByteArray settingsBefore = TestSupport::ReadFile(settingsFile);

    const Outcome outcome = Run({ S("--yes"), settingsFile });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString() << outcome.out.toStdString();
    // Shows that a build really took place, since an unchanged book would prove little otherwise.
    EXPECT_TRUE(QFileInfo::exists(QDir(dest).filePath(S("html/100004.html"))));
    for (const QString& folder : { src, images })
        EXPECT_EQ(Snapshot(folder), before.value(folder)) << folder.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(settingsFile), settingsBefore);
}

// A copy of a book folder, opened and built, reads its own pages and writes its own output: the
// original is neither read nor touched.
TEST_F(BuildCommandTest, ACopiedBookBuildsFromItsOwnFolder)
{
    book->DB()->Close();
    const QString copy = dir.filePath(QStringLiteral("Copy"));
    // Each folder is copied into Copy under its own name, so Source becomes Copy/Source and the
    // copy has the layout of the original.
    for (const QString& folder : { src, images, dest })
        ASSERT_EQ(ExportFolders::CopyFolder(folder, copy, QString()), 0);
    const QString copiedSettings = QDir(copy).filePath(QStringLiteral("Guide.zo5i"));
    // The settings are copied as they are and not adjusted, so the program has to work out the
    // folders from where this file lies.
    ASSERT_TRUE(ExportFolders::CopyFileReplacing(settingsFile, copiedSettings));

    // The copy's page differs from the original's, and so does its picture.
    const QString copiedSource = QDir(copy).filePath(QStringLiteral("Source"));
    const QString text = S("About the copy.");
    // The new text goes in both as plain text and as RTF, so the two forms of the page agree
    // whichever one is used.
    const auto page = PageDocument::Build(FixtureBook::PageContent(100004, text,
        S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs24 ")
            + text + u'}'));
    ASSERT_TRUE(PageDocument::Write(FixtureBook::PageFile(copiedSource, 100004), page.get()));
    // The extra bytes follow the complete picture, so the start is still the same PNG while the
    // content can be told from the original's.
    const QByteArray copiedPicture = TinyPNG() + "copy";
    ASSERT_TRUE(TestSupport::WriteFile(QDir(copy).filePath(QStringLiteral("Images/pic.png")), copiedPicture));

    QMap<QString, QMap<QString, QByteArray>> before;
    // The original's destination is watched too: a build that still followed the old paths would
    // write there.
    for (const QString& folder : { src, images, dest })
        before.insert(folder, Snapshot(folder));
    const QByteArray settingsBefore = TestSupport::ReadFile(settingsFile);

    const Outcome outcome = Run({ S("--yes"), copiedSettings });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString() << outcome.out.toStdString();
    const QString copiedOut = QDir(copy).filePath(QStringLiteral("Output"));
    const QString built
        = QString::fromUtf8(TestSupport::ReadFile(QDir(copiedOut).filePath(QStringLiteral("html/100004.html"))));
    // The new text has to be there and the original's sentence must not be. Checking the first
    // alone would not notice a page that holds both.
    EXPECT_TRUE(built.contains(text)) << built.toStdString();
    EXPECT_FALSE(built.contains(S("About this guide.")));
    EXPECT_EQ(TestSupport::ReadFile(QDir(copiedOut).filePath(QStringLiteral("images/pic.png"))), copiedPicture);
    EXPECT_TRUE(BrokenLocalLinks(copiedOut).isEmpty()) << BrokenLocalLinks(copiedOut).join(u'\n').toStdString();

    for (const QString& folder : { src, images, dest })
        EXPECT_EQ(Snapshot(folder), before.value(folder)) << folder.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(settingsFile), settingsBefore);
}

// The example book with its own placeholder library named on the command line.
TEST_F(BuildCommandTest, LibraryFolderGivenOnTheCommandLine)
{
    const QString sample = TestSupport::DataPath(QStringLiteral("../../examples/sample-book"));
    const QString settings = QDir(sample).filePath(QStringLiteral("Quillory Sample Book.zo5i"));
    if (!QFileInfo(settings).isFile())
        GTEST_SKIP() << "no example book";
    // CopyFolder puts the book into the test folder under its own name, which gives this path.
    // Building from the copy keeps output and changes out of the examples.
    const QString copy = dir.filePath(QStringLiteral("sample-book"));
    ASSERT_EQ(ExportFolders::CopyFolder(sample, dir.path(), QString()), 0);
    const QString out = dir.filePath(QStringLiteral("library-out"));
    // The book folder also holds the placeholder library, so it is given as the library folder
    // itself.
    const Outcome outcome = Run({ S("--yes"), S("--library"), copy, S("--dest"), out,
        QDir(copy).filePath(QStringLiteral("Quillory Sample Book.zo5i")) });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString() << outcome.out.toStdString();
    QDirIterator pages(QDir(out).filePath(QStringLiteral("html")), { QStringLiteral("*.html") }, QDir::Files);
    while (pages.hasNext()) {
        const QString page = pages.next();
        // A placeholder that was not found or not replaced would leave its opening tag in the
        // page.
        EXPECT_FALSE(QString::fromUtf8(TestSupport::ReadFile(page)).contains(S("[[placeholder"))) << page.toStdString();
    }

    // A library folder that does not exist counts as a wrong argument, hence code 2. The run ends
    // there, so it can name the original settings file without building from it.
    const Outcome missing = Run({ S("--library"), dir.filePath(QStringLiteral("nowhere")), settings });
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(S("does not exist"))) << missing.err.toStdString();
}

// A library file that cannot be read is named, and the build goes on without it.
TEST_F(BuildCommandTest, UnreadableLibraryFileIsNamed)
{
    const QString library = dir.filePath(QStringLiteral("library"));
    // The root element is never closed, so this is not well-formed XML and cannot be loaded.
    ASSERT_TRUE(TestSupport::WriteFile(QDir(library).filePath(QStringLiteral("ZOV CSS Definitions.xml")), "<root>"));
    DictionaryItemXMLDoc doc(
        QDir(library).filePath(QStringLiteral("ZOV Placeholders.xml")), DictionaryItemXMLDoc::kPlaceholder);
    // A good library file lies beside the broken one, so one bad file must not stop the others
    // from being used.
    ASSERT_TRUE(doc.WriteItems({ placeholders.ValueAt(0) }));
    const Outcome outcome = Run({ S("--yes"), S("--library"), library, settingsFile });
    // The broken file is reported on standard error but does not raise the exit code to 3, as the
    // site itself came out whole.
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.startsWith(S("quillory-build: the library file ZOV CSS Definitions.xml was not read: ")))
        << outcome.err.toStdString();
    EXPECT_EQ(outcome.err.count(S("was not read")), 1);
}

// Every local link and picture of the built sample book leads to a file of the build.
TEST_F(BuildCommandTest, EveryLocalLinkOfTheSampleBookResolves)
{
    const QString sample = TestSupport::DataPath(QStringLiteral("../../examples/sample-book"));
    if (!QFileInfo(QDir(sample).filePath(QStringLiteral("Quillory Sample Book.zo5i"))).isFile())
        GTEST_SKIP() << "no example book";
    const QString copy = dir.filePath(QStringLiteral("sample-book"));
    ASSERT_EQ(ExportFolders::CopyFolder(sample, dir.path(), QString()), 0);
    const QString out = dir.filePath(QStringLiteral("links-out"));
    const Outcome outcome = Run({ S("--yes"), S("--library"), copy, S("--dest"), out,
        QDir(copy).filePath(QStringLiteral("Quillory Sample Book.zo5i")) });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString() << outcome.out.toStdString();

    // Finds the value of an href or src in double quotes; the first group is the address without
    // the quotes.
    static const QRegularExpression reference(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    // Addresses with a scheme, such as mailto:, and jumps within the same page lead to no file of
    // the build.
    static const QRegularExpression external(
        QStringLiteral("^(?:[a-z]+:|#)"), QRegularExpression::CaseInsensitiveOption);
    int checked = 0;
    QDirIterator pages(out, { QStringLiteral("*.html") }, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        const QString page = pages.next();
        const QString text = QString::fromUtf8(TestSupport::ReadFile(page));
        for (auto match = reference.globalMatch(text); match.hasNext();) {
            const QString address = match.next().captured(1);
            // The part from "#" on is cut off before the file is looked up: "100002.html#top" is
            // checked as "100002.html".
            const QString path = address.section(u'#', 0, 0);
            if (path.isEmpty() || external.match(address).hasMatch())
                continue;
            ++checked;
            // The address is taken relative to the folder of the page it stands on, as a browser
            // does, so a page in html and one at the top are both judged correctly.
            EXPECT_TRUE(QFileInfo::exists(QFileInfo(page).dir().filePath(path)))
                << page.toStdString() << " -> " << address.toStdString();
        }
    }
    // Were the pattern to stop matching, no link would be checked and nothing would fail. This
    // lower bound prevents that.
    EXPECT_GT(checked, 50);
}

// The example book in the repository, built from a copy with its placeholder library installed.
TEST_F(BuildCommandTest, SampleBookBuilds)
{
    const QString sample = TestSupport::DataPath(QStringLiteral("../../examples/sample-book"));
    const QString settings = QDir(sample).filePath(QStringLiteral("Quillory Sample Book.zo5i"));
    if (!QFileInfo(settings).isFile())
        GTEST_SKIP() << "no example book";
    const QString copy = dir.filePath(QStringLiteral("sample-book"));
    ASSERT_EQ(ExportFolders::CopyFolder(sample, dir.path(), QString()), 0);
    const QString library = QDir(dataHome).filePath(
        QString::fromUtf16(Preferences::kBundleIdentifier) + QStringLiteral("/Library Files/ZOV Placeholders.xml"));
    // SetUp already put a library with the fixture's placeholder at this path, so the copy has to
    // replace it.
    ASSERT_TRUE(ExportFolders::CopyFileReplacing(QDir(copy).filePath(QStringLiteral("ZOV Placeholders.xml")), library));

    const QString out = dir.filePath(QStringLiteral("sample-out"));
    const Outcome outcome
        = Run({ S("--yes"), S("--dest"), out, QDir(copy).filePath(QStringLiteral("Quillory Sample Book.zo5i")) });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString() << outcome.out.toStdString();
    EXPECT_TRUE(outcome.out.contains(S("pages written: 13"))) << outcome.out.toStdString();
    // The home page has a name of its own here and not index.html, and it lies in the top folder
    // of the output.
    const QString home = QDir(out).filePath(QStringLiteral("QuillorySampleBook.html"));
    ASSERT_TRUE(QFileInfo(home).isFile());
    EXPECT_FALSE(QString::fromUtf8(TestSupport::ReadFile(home)).contains(S("[[placeholder]]")));
    for (const char* image : { "figure-001.png", "figure-002.png", "figure-003.png" })
        EXPECT_TRUE(QFileInfo(QDir(out).filePath(S("images/") + S(image))).isFile()) << image;

    // This goes through the html folder alone; the home page lies above it and is checked
    // separately after the loop.
    QDirIterator pages(QDir(out).filePath(QStringLiteral("html")), { QStringLiteral("*.html") }, QDir::Files);
    while (pages.hasNext()) {
        const QString page = pages.next();
        QString messages;
        EXPECT_TRUE(XMLLintAccepts(page, true, &messages)) << page.toStdString() << "\n" << messages.toStdString();
    }
    QString messages;
    EXPECT_TRUE(XMLLintAccepts(home, true, &messages)) << messages.toStdString();
    // The repository's copy is only read.
    EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(sample) + QStringLiteral("-site")));
}

} // namespace
