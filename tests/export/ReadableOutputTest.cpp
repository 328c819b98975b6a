// What quillory-build writes for faults the build could not see before, on each of the three
// targets: its files read back (the style sheets, each run's class and rule), its error log and
// its exit code. A build that writes something the reader cannot read, or that leaves a marker
// in the page, says so and ends with exit 3.

#include "BuildFixture.h"

#include "model/DictionaryItemXMLDoc.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>

#include <functional>

namespace {

using namespace BuildTesting;

// An exit code of -1 marks a run that did not end normally. The cases expect only 0 or 3, so such
// a run fails its exit code check on any target.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// One build target. The option goes to the program after --target; the suffix completes both page
// file names and the names expected in the log, so page 100004 is 100004.html for web and
// 100004.htm for chm.
struct Target {
    const char* option;
    const char* suffix;
    // Where the style sheet of the pages lies, relative to the output.
    const char* styles;
    // Whether the target is checked for a frameset. The settings that ask for frames are given to
    // all targets alike, so this flag is what keeps the chm build from being asked for an
    // index.html with columns.
    bool frames;
};

const Target kTargets[] = {
    { "web", ".html", "styles.css", true },
    { "apple", ".html", "styles.css", true },
    { "chm", ".htm", "html/styles.css", false },
};

// The declarations of the rule for exactly this selector, letter case included; empty when the
// text has no such rule.
QString Rule(const QString& css, const QString& selector)
{
    // The selector is escaped because its dot would otherwise match any character. It must begin
    // the text or a line, so asking for ".note" does not find "p.note {". The capture runs to the
    // first closing brace.
    const QRegularExpression rule(
        QStringLiteral("(?:^|\\n)") + QRegularExpression::escape(selector) + QStringLiteral(" \\{([^}]*)\\}"));
    // Without a match the capture is empty, so a check that the rule contains something fails,
    // while a check that it lacks something passes. Pair the second kind with one of the first.
    return rule.match(css).captured(1);
}

// The members are public because the lambdas of the case table reach them through a
// ReadableOutputTest reference. Protected members could not be used that way from the class TEST_F
// derives from this one.
class ReadableOutputTest : public BuildBook {
public:
    void SetUp() override
    {
        BuildBook::SetUp();
        // The program is looked for beside the test executable. Where it is absent, the skip
        // leaves SetUp at once and googletest does not run the test body.
        program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quillory-build"));
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "quillory-build is not built";

        // The library: a quick style "Note" and a CSS definition "note", whose class names differ
        // only in letter case, and the fixture's placeholder.
        library = dir.filePath(QStringLiteral("library"));
        ASSERT_TRUE(QDir().mkpath(library));
        LibraryStore store;
        store.PlaceholderDict = placeholders;
        auto quick = std::make_shared<StyleDef>();
        quick->StyleName = S("Note");
        quick->FontName = S("Courier");
        quick->Size = 16;
        quick->Bold = true;
        store.SetQuickStyle(S("Note"), quick);
        auto css = std::make_shared<UserDefCSS>(S("note"));
        // The colour is stored without a number sign, and the style sheet is expected to show it
        // as "#336699".
        css->AddAttributeValue(S("color"), S("336699"));
        store.CSSDict.SetValue(css->KeyName(), css);
        ASSERT_TRUE(store.WriteLibraryFolder(library).isEmpty());

        // The preferences of the program as New Help Book left them until now: no text size and
        // no font.
        configHome = dir.filePath(QStringLiteral("config"));
        // The identifier serves as both folder and file name, giving config/<id>/<id>.ini, the
        // layout QSettings uses on Linux for an organization and an application of the same name.
        const QString id = QString::fromUtf16(Preferences::kBundleIdentifier);
        // QSettings writes pending changes when it is destroyed. As a local it does so at the end
        // of SetUp, before any build is started to read the file.
        QSettings prefs(QDir(configHome).filePath(id + u'/' + id + QStringLiteral(".ini")), QSettings::IniFormat);
        prefs.setValue(S("defaultTextSize"), S("0"));
        prefs.setValue(S("defaultTextFont"), QString());
        // The support folder, where the navigation-bar style sheet lies.
        dataHome = dir.filePath(QStringLiteral("data"));
        // This folder lies under dataHome, which Run hands to the program as XDG_DATA_HOME. A file
        // a case puts here is therefore seen by the builds that follow.
        support = QDir(dataHome).filePath(QString::fromUtf16(Preferences::kBundleIdentifier));
        ASSERT_TRUE(QDir().mkpath(support));
    }

    // Builds the book once into the folder out and returns when the program has ended. It reads
    // the settings file and library from disk, so a case must have written its changes before this
    // is called.
    Outcome Run(const Target& target, const QString& out)
    {
        QProcess process;
        // The system environment is kept and only two variables are replaced, so the program finds
        // what it needs to run but reads the test's preferences and support folder instead of
        // those of the user running the test.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        process.setProcessEnvironment(environment);
        process.start(program,
            { S("--yes"), S("--jobs"), S("2"), S("--target"), S(target.option), S("--library"), library, S("--dest"),
                out, settingsFile });
        // The limit is two minutes. The check is an EXPECT because the ASSERT macros return
        // without a value and cannot be used in a function that returns an Outcome.
        EXPECT_TRUE(process.waitForFinished(120000));
        Outcome outcome;
        // QProcess gives a meaningful exit code only after a normal exit, so a crash is turned
        // into -1 instead of passing on whatever number is there.
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.out = QString::fromUtf8(process.readAllStandardOutput());
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    // Writes the page's text in the form the editor stores it.
    void WriteStoredPage(qint32 id, const QString& body, const ImageDict* pictures = nullptr)
    {
        // The body is placed in the RTF unescaped, after a header that sets Helvetica at \fs24,
        // which is 12 pt in half points. A case can thus use controls such as \par, but a literal
        // backslash or brace in its text would be read as RTF.
        WritePage(id,
            S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;}"
              "\\uc0 \\ql\\f0\\cf0\\fs24 ")
                + body + u'}',
            true, pictures);
    }

    // Writes the settings as the change makes them, over the settings file.
    void ChangeSettings(const std::function<void(BookSettings&)>& change)
    {
        // The settings are read from the file again, so the change builds on what the test loop
        // has just restored. A failed ASSERT leaves only this method; the ASSERT_NO_FATAL_FAILURE
        // around the case's make stops the test.
        BookSettings copy(settingsFile);
        ASSERT_TRUE(copy.Read(model));
        change(copy);
        ASSERT_TRUE(copy.Write(model));
    }

    QString program;
    QString library;
    QString configHome;
    QString dataHome;
    QString support;
};

// One finished build as the checks see it. The target is held by reference, which is sound because
// it is an element of kTargets and outlives the build.
struct Built {
    const Target& target;
    QString out;
    Outcome outcome;

    QString Read(const QString& relative) const
    {
        return QString::fromUtf8(TestSupport::ReadFile(QDir(out).filePath(relative)));
    }
    // The page with its lines as Tidy wraps them joined again.
    QString Page(qint32 id) const
    {
        // Runs of white space become one blank first, and only then is a blank after an equals
        // sign dropped. An attribute broken after its equals sign, as in class= then "Note" on the
        // next line, ends up as class="Note". Expected texts must therefore use single blanks.
        static const QRegularExpression blanks(S("\\s+"));
        return Read(S("html/") + QString::number(id) + S(target.suffix))
            .replace(blanks, S(" "))
            .replace(S("= \""), S("=\""));
    }
    // A frames site keeps its style sheet beside its pages.
    QString Styles() const
    {
        // An empty result is taken to mean that the sheet is not at the first place. For chm both
        // places are the same path, so the second read changes nothing.
        const QString top = Read(S(target.styles));
        return top.isEmpty() ? Read(S("html/styles.css")) : top;
    }
    // What the program printed, its error log among it.
    QString Printed() const { return outcome.out + outcome.err; }
};

TEST_F(ReadableOutputTest, EveryTargetWritesReadableOutputAndTellsWhatItCouldNotWrite)
{
    // One row of the table. make prepares the book once, then the three targets are built from
    // that same state, and check runs after each build. The exit code therefore has to hold for
    // all three.
    struct Case {
        const char* name;
        std::function<void(ReadableOutputTest&)> make;
        std::function<void(const Built&)> check;
        int exitCode;
    };
    const Case cases[] = {
        { "a book and preferences without sizes or fonts",
            [](ReadableOutputTest& t) {
                // Font and sizes are emptied here while SetUp emptied the preferences too, so
                // neither source can supply a value and the built-in ones must appear. Each
                // replacement is also logged, hence the exit code of 3.
                t.ChangeSettings([](BookSettings& b) {
                    b.Font(QString());
                    b.Size(0);
                    b.CaptionSize = 0;
                    b.HasSubIndexLinks = true;
                    b.SubIndexFontSize = 0;
                    b.HasCHMSubindex = true;
                    b.CHMSubIndexFontSize = 0;
                    b.UseFrames = true;
                    b.FrameFixedWidthPixels = 0;
                });
            },
            [](const Built& b) {
                const QString styles = b.Styles();
                EXPECT_TRUE(styles.contains(S("font-family: Helvetica, Arial, sans-serif;\nfont-size: 12pt;")))
                    << styles.toStdString();
                EXPECT_TRUE(Rule(styles, S(".pagelinks")).contains(S("font-size: 12pt;"))) << styles.toStdString();
                // Nothing written anywhere has a size of 0 or an empty font list.
                static const QRegularExpression unreadable(S("font-size:\\s*0(?:pt)?;|font-family:\\s*;"));
                // All output files are searched, not just the style sheets. The pattern wants the
                // 0 right after the colon and blanks, so "font-size: 0pt;" is caught and
                // "font-size: 10pt;" is not.
                const QMap<QString, QByteArray> files = Snapshot(b.out);
                for (auto file = files.cbegin(); file != files.cend(); ++file)
                    EXPECT_FALSE(QString::fromUtf8(file.value()).contains(unreadable)) << file.key().toStdString();
                const QString printed = b.Printed();
                EXPECT_TRUE(printed.contains(S("nor does the preference \"defaultTextFont\": the pages use Helvetica, "
                                               "Arial, sans-serif.")))
                    << printed.toStdString();
                EXPECT_TRUE(printed.contains(S("nor does the preference \"defaultTextSize\": the pages use 12 pt.")));
                EXPECT_TRUE(printed.contains(S("lists of a chapter's pages")));
                EXPECT_TRUE(printed.contains(S("they use the text size, 12 pt.")));
                if (b.target.frames) {
                    // The fixed width of 0 becomes 200 pixels, and the star leaves the rest of the
                    // window to the other frame.
                    EXPECT_TRUE(b.Read(S("index.html")).contains(S("cols=\"200,*\"")))
                        << b.Read(S("index.html")).toStdString();
                    EXPECT_TRUE(printed.contains(S("the frame is 200 pixels wide.")));
                }
            },
            3 },
        { "a quick style around an anchor",
            [](ReadableOutputTest& t) {
                t.WriteStoredPage(100004,
                    S("[[style=\"Note\"]][[anchor name=\"top\"]]Heading[[/anchor]][[/style]]\\par After the heading."));
            },
            [](const Built& b) {
                const QString page = b.Page(100004);
                // The optional blanks allow for line breaks that Page has folded into a blank
                // beside the link, and the open part of the tag allows the anchor further
                // attributes.
                static const QRegularExpression styled(
                    S("<span class=\"Note\"> ?<a name=\"top\"[^>]*>Heading</a> ?</span>"));
                EXPECT_TRUE(page.contains(styled)) << page.toStdString();
                // The style has to close before the next paragraph. A missing closing tag would
                // give -1 and pass this comparison, so the match above, which requires the tag, is
                // needed with it.
                const qsizetype span = page.indexOf(S("<span class=\"Note\">"));
                EXPECT_LT(page.indexOf(S("</span>"), span), page.indexOf(S("After the heading.")))
                    << page.toStdString();
                EXPECT_FALSE(page.contains(S("[[/style]]"))) << page.toStdString();
            },
            0 },
        { "a quick style and a CSS definition whose names differ in case",
            [](ReadableOutputTest& t) {
                t.WriteStoredPage(100004,
                    S("[[style=\"Note\"]]styled[[/style]] and "
                      "[[CSSQuickStyle name=\"note\" type=\"span\"]]noted[[/CSSQuickStyle]]"));
            },
            [](const Built& b) {
                const QString page = b.Page(100004);
                EXPECT_TRUE(page.contains(S("<span class=\"Note\">styled</span>"))) << page.toStdString();
                EXPECT_TRUE(page.contains(S("<span class=\"note\">noted</span>"))) << page.toStdString();
                const QString styles = b.Styles();
                const QString quick = Rule(styles, S(".Note"));
                EXPECT_TRUE(quick.contains(S("font-family: Courier;"))) << styles.toStdString();
                EXPECT_TRUE(quick.contains(S("font-size: 16pt;"))) << styles.toStdString();
                EXPECT_TRUE(quick.contains(S("font-weight: bold;"))) << styles.toStdString();
                // The colour belongs to ".note" alone, so finding it here would mean the two rules
                // were mixed up. The checks above have shown that the rule was found, so this does
                // not pass merely on an empty text.
                EXPECT_FALSE(quick.contains(S("color"))) << styles.toStdString();
                EXPECT_TRUE(Rule(styles, S(".note")).contains(S("color: #336699;"))) << styles.toStdString();
            },
            0 },
        { "a placeholder the library does not hold",
            [](ReadableOutputTest& t) {
                t.WriteStoredPage(100004, S("Version [[placeholder]]ProductVersion[[/placeholder]] is out."));
            },
            [](const Built& b) {
                EXPECT_TRUE(b.Printed().contains(S("The page \"About\" (100004) uses the placeholder "
                                                   "\"ProductVersion\", which the library does not hold")))
                    << b.Printed().toStdString();
                // The count runs over both output streams together, so the same message on each of
                // them would fail as well.
                EXPECT_EQ(b.Printed().count(S("ProductVersion")), 1) << b.Printed().toStdString();
                // The page keeps its marker, as the writer typed it.
                EXPECT_TRUE(b.Page(100004).contains(S("[[placeholder]]ProductVersion[[/placeholder]]")));
            },
            3 },
        { "a quick style the library does not hold",
            [](ReadableOutputTest& t) {
                t.WriteStoredPage(100004,
                    S("Read [[style=\"Warning\"]]this first[[/style]] and [[style=\"Warning\"]]this[[/style]], "
                      "then [[style=\"Note\"]]that[[/style]]."));
            },
            [](const Built& b) {
                EXPECT_TRUE(b.Printed().contains(S("The page \"About\" (100004) uses the quick style "
                                                   "\"Warning\", which the library does not hold")))
                    << b.Printed().toStdString();
                // The style is used twice on the page but reported once. The quotes are part of
                // what is counted, so the bare word elsewhere in the log would not matter.
                EXPECT_EQ(b.Printed().count(S("\"Warning\"")), 1) << b.Printed().toStdString();
                // The reader sees the text, never the tags; the style the library holds still applies.
                const QString page = b.Page(100004);
                // The opening marker is searched without its name or closing bracket, so a
                // leftover of either style, "Warning" or "Note", is caught.
                EXPECT_FALSE(page.contains(S("[[style"), Qt::CaseInsensitive)) << page.toStdString();
                EXPECT_FALSE(page.contains(S("[[/style]]"), Qt::CaseInsensitive)) << page.toStdString();
                // The words must follow one another without a tag between them, so text in an
                // unknown quick style gets no element of its own.
                EXPECT_TRUE(page.contains(S("Read this first and this, then"))) << page.toStdString();
                EXPECT_TRUE(page.contains(S("<span class=\"Note\">that</span>"))) << page.toStdString();
            },
            3 },
        { "a CSS quick style the library does not hold",
            [](ReadableOutputTest& t) {
                t.WriteStoredPage(100004,
                    S("E [[CSSQuickStyle name=\"gone\" type=\"span\"]]lost text[[/CSSQuickStyle]] F and "
                      "[[CSSQuickStyle name=\"gone\" type=\"span\"]]more[[/CSSQuickStyle]]."));
            },
            [](const Built& b) {
                EXPECT_TRUE(b.Printed().contains(S("The page \"About\" (100004) uses the CSS definition \"gone\", "
                                                   "which the library does not hold")))
                    << b.Printed().toStdString();
                EXPECT_EQ(b.Printed().count(S("\"gone\"")), 1) << b.Printed().toStdString();
                // The text stays, in an element of the class the writer chose.
                const QString page = b.Page(100004);
                // Unlike an unknown quick style, an unknown CSS definition still yields its span,
                // so both uses are expected with the class "gone".
                EXPECT_TRUE(page.contains(S("E <span class=\"gone\">lost text</span> F and <span "
                                            "class=\"gone\">more</span>.")))
                    << page.toStdString();
                EXPECT_FALSE(page.contains(S("[[CSSQuickStyle"), Qt::CaseInsensitive)) << page.toStdString();
            },
            3 },
        { "a navigation-bar style sheet without a header comment",
            [](ReadableOutputTest& t) {
                t.ChangeSettings([](BookSettings& b) { b.AppleNavLinks = true; });
                // The loop does not remove this file after the case. The cases that follow look
                // only at messages and exit codes; one that checks styles with navigation links on
                // would have to write or remove the sheet itself.
                ASSERT_TRUE(TestSupport::WriteFile(QDir(t.support).filePath(S("NavBar.css")),
                    "#navbox { border: 1px solid #123456; }\n.navlink { color: #654321; }\n"));
            },
            [](const Built& b) {
                const QString styles = b.Styles();
                // HTML Help pages have no navigation box and get none of its rules.
                if (QByteArray(b.target.option) == "chm") {
                    EXPECT_FALSE(styles.contains(S("#123456"))) << styles.toStdString();
                    return;
                }
                // The line break before "#navbox" requires the first rule to start a line of its
                // own and to be whole, since here it stands where a header comment would otherwise
                // be.
                EXPECT_TRUE(
                    styles.contains(S("\n#navbox { border: 1px solid #123456; }\n.navlink { color: #654321; }")))
                    << styles.toStdString();
            },
            0 },
        { "a movie missing from the extras folder",
            [](ReadableOutputTest& t) {
                ImageDict pictures;
                ImageRef movie;
                // The id must equal the one in the page's marker, id="6", and is also the key in
                // the dictionary. No clip.mov is written anywhere, which is what makes the build
                // report it.
                movie.id = 6;
                movie.ImageName = QStringLiteral("clip.mov");
                movie.isQTMovie = true;
                movie.Width = 320;
                movie.Height = 240;
                pictures.SetValue(movie.id, movie);
                t.WriteStoredPage(
                    100004, S("Watch:\\par [[IMAGELINK]]src=clip.mov; id=\"6\"[[/IMAGELINK]]"), &pictures);
            },
            [](const Built& b) {
                const QString line = S("The movie \"clip.mov\" of page 100004") + S(b.target.suffix)
                    + S(" is missing from the book's extras folder.");
                EXPECT_TRUE(b.Printed().contains(line)) << b.Printed().toStdString();
                // A movie is to be reported against the extras folder only, not a second time as a
                // missing picture.
                EXPECT_FALSE(b.Printed().contains(S("images folder"))) << b.Printed().toStdString();
            },
            3 },
        { "a picture missing from the images folder",
            [](ReadableOutputTest& t) { QFile::remove(QDir(t.images).filePath(S("pic.png"))); },
            [](const Built& b) {
                const QString line = S("The image \"pic.png\" of page 100001") + S(b.target.suffix)
                    + S(" is missing from the book's images folder.");
                EXPECT_TRUE(b.Printed().contains(line)) << b.Printed().toStdString();
            },
            3 },
    };
    // The originals are read before any case changes them and written back before each case, so
    // changes do not add up. Only the settings, page 100004 and pic.png are restored; a case that
    // alters anything else has to undo it itself.
    const QByteArray settings = TestSupport::ReadFile(settingsFile);
    const QByteArray about = TestSupport::ReadFile(PageFile(100004));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestSupport::WriteFile(settingsFile, settings));
        ASSERT_TRUE(TestSupport::WriteFile(PageFile(100004), about));
        ASSERT_TRUE(TestSupport::WriteFile(QDir(images).filePath(S("pic.png")), TinyPNG()));
        // A fatal failure inside make returns only from make. This macro ends the test as well, so
        // no build runs on a half-prepared book.
        ASSERT_NO_FATAL_FAILURE(c.make(*this));
        for (const Target& target : kTargets) {
            SCOPED_TRACE(target.option);
            // The counter runs on across cases and targets: the first case fills out-1 to out-3,
            // and the ninth ends with out-27. No build finds files of an earlier one, which the
            // search through all output files relies on.
            const QString out = dir.filePath(QStringLiteral("out-") + QString::number(++n));
            Built built { target, out, Run(target, out) };
            // A wrong exit code does not stop the loop, so the check of the files and the
            // remaining targets still run and report.
            EXPECT_EQ(built.outcome.exitCode, c.exitCode) << built.Printed().toStdString();
            c.check(built);
        }
    }
}

} // namespace
