// Damaged and hostile books, each built by quillory-build as a user runs it. Whatever the book
// holds, the build tells what went wrong through its exit code and a message, leaves the book's
// own folders as they were, writes and deletes nothing outside its destination, deletes nothing
// of the user's, and stays within bounds of time and memory.

#include "BuildFixture.h"

#include "model/DictionaryItemXMLDoc.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <cctype>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace BuildTesting;

class HostileBookTest;

struct Cause {
    const char* name;
    // Makes the fixture's book hostile; may change the arguments.
    std::function<void(HostileBookTest&)> spoil;
    int exitCode;
    // Found in what the tool printed.
    const char* message;
    // Deep, wide or exponential: time and memory are watched.
    bool heavy = false;
    // Further checks of the outcome.
    std::function<void(HostileBookTest&)> check = {};
};

// The most address space a build may take: the book that reached 5 GB must stay far below it.
constexpr rlim_t kMemoryLimit = rlim_t(2) << 30;
constexpr qint64 kHeavyMilliseconds = 60000;
const char* const kUserFile = "notes-of-mine.html";

class HostileBookTest : public BuildBook, public ::testing::WithParamInterface<Cause> {
public:
    void SetUp() override
    {
        BuildBook::SetUp();
        program = QDir(QCoreApplication::applicationDirPath()).filePath(S("quillory-build"));
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "quillory-build is not built";
        dataHome = dir.filePath(S("data-home"));
        configHome = dir.filePath(S("config-home"));
        ASSERT_TRUE(QDir().mkpath(PreferencesFolder()));
        libraryFolder = QDir(dataHome).filePath(
            QString::fromUtf16(Preferences::kBundleIdentifier) + QStringLiteral("/Library Files"));
        ASSERT_TRUE(QDir().mkpath(libraryFolder));
        WriteLibrary(DictionaryItemXMLDoc::kPlaceholder, LibraryStore::kPlaceholdersFile, { placeholders.ValueAt(0) });
        arguments = { S("--yes"), settingsFile };
        // A page of the user's own beside the output, of a kind a build writes.
        ASSERT_TRUE(TestSupport::WriteFile(Out(S(kUserFile)), "mine"));
    }

    void WriteLibrary(const QString& kind, const QString& fileName, const QList<DictionaryItemXMLDoc::ItemPtr>& items)
    {
        DictionaryItemXMLDoc doc(QDir(libraryFolder).filePath(fileName), kind);
        ASSERT_TRUE(doc.WriteItems(items));
    }

    // Rows added straight to the database, numbered from first; parentOf gives each one's parent.
    void AddRows(int count, const QString& parentOf)
    {
        ASSERT_TRUE(book->DB()->SQLExecute(
            S("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
              "INSERT INTO FolderRefs(id, ParentID, sortOrder, name, checked, dontIndex, isIndex, directory) "
              "SELECT 300000 + i, %2, i, 'Row ' || i, 1, 0, 0, 1 FROM n")
                .arg(count)
                .arg(parentOf)));
    }

    // Changes a fresh copy of the fixture's settings and writes it over the settings file.
    void ChangeSettings(const std::function<void(BookSettings&)>& change)
    {
        BookSettings copy(settingsFile);
        ASSERT_TRUE(copy.Read(model));
        change(copy);
        ASSERT_TRUE(copy.Write(model));
    }

    void Run()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(S("XDG_DATA_HOME"), dataHome);
        environment.insert(S("XDG_CONFIG_HOME"), configHome);
        process.setProcessEnvironment(environment);
        process.setChildProcessModifier([] {
            const rlimit limit { kMemoryLimit, kMemoryLimit };
            ::setrlimit(RLIMIT_AS, &limit);
        });
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(300000));
        elapsed = timer.elapsed();
        exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        output = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    }

    // Every file of the test's folder outside the destination and the tool's data folder, which
    // holds the build's record and the Trash.
    QMap<QString, QByteArray> Outside() const
    {
        QMap<QString, QByteArray> files = Snapshot(dir.path());
        for (auto it = files.begin(); it != files.end();) {
            const QString path = dir.filePath(it.key());
            if (path.startsWith(destination + u'/') || path.startsWith(dataHome + u'/')
                || path.startsWith(configHome + u'/'))
                it = files.erase(it);
            else
                ++it;
        }
        return files;
    }

    QString PreferencesFolder() const
    {
        return QDir(configHome).filePath(QString::fromUtf16(Preferences::kBundleIdentifier));
    }

    QString TrashFile(const QString& name) const { return dataHome + S("/Trash/files/") + name; }

    // The file as it was left: where it was, or else in the Trash.
    QByteArray InPlaceOrTrash(const QString& relative) const
    {
        return QFileInfo::exists(Out(relative)) ? TestSupport::ReadFile(Out(relative))
                                                : TestSupport::ReadFile(TrashFile(QFileInfo(relative).fileName()));
    }

    // Makes the file a sparse one of the size: nothing on the disk, all of it to a reader.
    static void MakeSparse(const QString& file, qint64 size)
    {
        QFile sparse(file);
        ASSERT_TRUE(sparse.open(QIODevice::ReadWrite));
        ASSERT_TRUE(sparse.resize(size));
    }

    QString program;
    QString dataHome;
    // The tool's preferences live here, not in the user's own.
    QString configHome;
    QString libraryFolder;
    QStringList arguments;
    // Where the build writes: the fixture's destination unless a cause points it elsewhere.
    QString destination;
    qint64 elapsed = 0;
    int exitCode = -1;
    QString output;
};

const char* const kScript = "</style><script>alert(1)</script>";
constexpr qint64 kThreeGB = qint64(3) << 30;
const char* const kUserDotFiles[] = { ".env.example", ".notes.journal", "html/.htaccess.default" };

const Cause kCauses[] = {
    { "clean", [](HostileBookTest&) {}, 0, "pages written: 5", false,
        [](HostileBookTest& t) {
            // Not written by a build: moved to the Trash, never deleted.
            EXPECT_FALSE(QFileInfo::exists(t.Out(S(kUserFile))));
            EXPECT_EQ(TestSupport::ReadFile(t.TrashFile(S(kUserFile))), "mine");
        } },
    { "page file linked to a picture elsewhere",
        [](HostileBookTest& t) {
            const QString picture = t.dir.filePath(S("holiday.png"));
            ASSERT_TRUE(TestSupport::WriteFile(picture, TinyPNG()));
            ASSERT_TRUE(QFile::remove(t.PageFile(100001)));
            ASSERT_TRUE(QFile::link(picture, t.PageFile(100001)));
        },
        3, "is missing or is not a regular file" },
    { "page file missing", [](HostileBookTest& t) { ASSERT_TRUE(QFile::remove(t.PageFile(100002))); }, 3,
        "is missing or is not a regular file", false,
        [](HostileBookTest& t) { EXPECT_FALSE(t.ReadOut(S("index.html")).contains(S("100002.html"))); } },
    { "page file a FIFO",
        [](HostileBookTest& t) {
            ASSERT_TRUE(QFile::remove(t.PageFile(100004)));
            ASSERT_EQ(::mkfifo(QFile::encodeName(t.PageFile(100004)).constData(), 0600), 0);
        },
        3, "is missing or is not a regular file", true },
    { "tree nested 40,000 levels deep",
        [](HostileBookTest& t) { t.AddRows(40000, S("CASE WHEN i = 1 THEN 1 ELSE 300000 + i - 1 END")); }, 1,
        "nested deeper than 256 levels", true },
    { "tree nested 255 levels below the home page, the deepest built",
        [](HostileBookTest& t) { t.AddRows(255, S("CASE WHEN i = 1 THEN 1 ELSE 300000 + i - 1 END")); }, 3, "(300255)",
        true, [](HostileBookTest& t) { EXPECT_TRUE(t.output.contains(S("pages written: 5"))); } },
    { "100,000 pages side by side", [](HostileBookTest& t) { t.AddRows(100000, S("1")); }, 3, "(400000)", true },
    { "placeholders ten deep holding ten copies each",
        [](HostileBookTest& t) {
            QList<DictionaryItemXMLDoc::ItemPtr> items;
            QString inner = S("many");
            for (int level = 0; level < 10; ++level) {
                const QString name = S("P") + QString::number(level);
                items.append(std::make_shared<GlossaryEntry>(name, inner));
                inner = S("[[placeholder]]") + name + S("[[/placeholder]]");
                inner = inner.repeated(10);
            }
            t.WriteLibrary(DictionaryItemXMLDoc::kPlaceholder, LibraryStore::kPlaceholdersFile, items);
            t.WritePage(100004, S("[[placeholder]]P9[[/placeholder]]"));
        },
        3, "would insert more than 1048576 characters", true,
        [](HostileBookTest& t) { EXPECT_LT(QFileInfo(t.Out(S("html/100004.html"))).size(), 16 << 20); } },
    { "library file a FIFO",
        [](HostileBookTest& t) {
            const QString fifo = QDir(t.libraryFolder).filePath(LibraryStore::kQuickStylesFile);
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        },
        0, "is not a regular file, so it was not read", true },
    { "library items holding markup",
        [](HostileBookTest& t) {
            auto style = std::make_shared<StyleDef>();
            style->StyleName = S("font");
            style->FontName = S("Courier") + S(kScript);
            style->Bold = true;
            auto named = std::make_shared<StyleDef>();
            named->StyleName = S("x\"><script>alert(2)</script>");
            named->Bold = true;
            t.WriteLibrary(DictionaryItemXMLDoc::kQuickStyle, LibraryStore::kQuickStylesFile, { style, named });
            auto value = std::make_shared<UserDefCSS>(S("value"));
            value->AddAttributeValue(S("font-family"), S("x") + S(kScript));
            auto box = std::make_shared<UserDefCSS>(S("box\" onclick=\"alert(1)"));
            box->AddAttributeValue(S("color"), S("red"));
            t.WriteLibrary(DictionaryItemXMLDoc::kCSSDefinitions, LibraryStore::kCSSDefinitionsFile, { value, box });
            t.WritePage(100004,
                S("[[style=\"font\"]]a[[/style]] [[style=\"x\"><script>alert(2)</script>\"]]b[[/style]] "
                  "[[CSSQuickStyle name=\"value\" type=\"span\"]]c[[/CSSQuickStyle]] "
                  "[[CSSQuickStyle name=\"box\" onclick=\"alert(1)\" type=\"span\"]]d[[/CSSQuickStyle]]"));
        },
        0, "pages written: 5", false,
        [](HostileBookTest& t) {
            static const QRegularExpression styleElement(
                S("<style[^>]*>.*?</style>"), QRegularExpression::DotMatchesEverythingOption);
            const QString page = t.ReadOut(S("html/100004.html"));
            EXPECT_EQ(page.count(S("</style>")), page.count(S("<style")));
            EXPECT_FALSE(QString(page).remove(styleElement).contains(S("<script"))) << page.toStdString();
            EXPECT_FALSE(page.contains(QRegularExpression(S("<[^>]*\\sonclick\\s*=")))) << page.toStdString();
            // A style sheet that a page takes in cannot end its element either.
            EXPECT_FALSE(t.ReadOut(S("styles.css")).contains(S("</")));
        } },
    { "page id past 32 bits",
        [](HostileBookTest& t) {
            ASSERT_TRUE(t.book->DB()->SQLExecute(S(
                "INSERT INTO FolderRefs(id, ParentID, sortOrder, name, checked, dontIndex, isIndex, directory) "
                "VALUES(4295067297, 1, 9, 'Usurper', 1, 0, 0, 0), (9223372036854775807, 1, 10, 'Last', 1, 0, 0, 0)")));
        },
        3, "page ids must lie between 1 and 2147483647", false,
        [](HostileBookTest& t) {
            EXPECT_TRUE(t.ReadOut(S("html/100001.html")).contains(S("First Steps")));
            EXPECT_FALSE(t.ReadOut(S("html/100001.html")).contains(S("Usurper")));
            EXPECT_FALSE(t.ReadOut(S("html/100004.html")).contains(S("-1.html")));
        } },
    { "destination a system folder in the settings",
        [](HostileBookTest& t) {
            t.ChangeSettings([](BookSettings& b) { b.DestFolder(S("/proc")); });
            t.destination = S("/proc");
        },
        1, "is a system folder" },
    { "destination a system folder on the command line",
        [](HostileBookTest& t) {
            t.arguments = { S("--yes"), S("--dest"), S("/proc/quillory"), t.settingsFile };
        },
        1, "is a system folder" },
    { "destination the home folder",
        [](HostileBookTest& t) {
            t.ChangeSettings([](BookSettings& b) { b.DestFolder(QDir::homePath()); });
            t.destination = QDir::homePath();
        },
        1, "your home folder" },
    { "RTF file over the settings file",
        [](HostileBookTest& t) {
            t.arguments = { S("--rtf"), t.settingsFile, t.settingsFile };
        },
        1, "would replace the book's settings file" },
    { "RTF file over the database",
        [](HostileBookTest& t) {
            t.arguments = { S("--rtf"), t.book->DBFile(), t.settingsFile };
        },
        1, "would replace a file in the book's source folder" },
    { "contents style sheet of 3 GB, sparse",
        [](HostileBookTest& t) {
            const QString css = t.dir.filePath(S("big.css"));
            ASSERT_TRUE(TestSupport::WriteFile(css, "li { color: red; }"));
            HostileBookTest::MakeSparse(css, kThreeGB);
            t.ChangeSettings([&css](BookSettings& b) {
                b.UseCustomContentsCSS = true;
                b.CustomContentsCSSFile = css;
            });
        },
        3, "is not a .css file of at most 16 MB", true,
        [](HostileBookTest& t) {
            for (const auto& [name, bytes] : Snapshot(t.dest).asKeyValueRange())
                EXPECT_LT(bytes.size(), 1 << 20) << name.toStdString();
        } },
    { "index page not in the database",
        [](HostileBookTest& t) {
            t.ChangeSettings([](BookSettings& b) {
                b.IndexFileID = 999;
                b.IndexFileName = S("Nowhere");
            });
        },
        1, "was not found in the book's database" },
    { "unknown target", [](HostileBookTest& t) { t.ChangeSettings([](BookSettings& b) { b.Target(S("Palm")); }); }, 1,
        "is not one of" },
    { "contents style sheet naming /etc/passwd",
        [](HostileBookTest& t) {
            t.ChangeSettings([](BookSettings& b) {
                b.UseCustomContentsCSS = true;
                b.CustomContentsCSSFile = S("/etc/passwd");
            });
        },
        3, "is not a .css file", false,
        [](HostileBookTest& t) {
            for (const QByteArray& bytes : Snapshot(t.dest))
                EXPECT_FALSE(bytes.contains("root:"));
        } },
    { "temporaries of an interrupted build",
        [](HostileBookTest& t) {
            ASSERT_TRUE(TestSupport::WriteFile(t.Out(S("html/.quillory-tmp-100001.html.0a1b2c3")), "cut"));
        },
        0, "pages written: 5", false,
        [](HostileBookTest& t) {
            EXPECT_FALSE(QFileInfo::exists(t.Out(S("html/.quillory-tmp-100001.html.0a1b2c3"))));
        } },
    { "preferences file a FIFO",
        [](HostileBookTest& t) {
            const QString fifo
                = QDir(t.PreferencesFolder()).filePath(QString::fromUtf16(Preferences::kBundleIdentifier) + S(".ini"));
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        },
        0, "is not a regular file, so it was not read", true,
        [](HostileBookTest& t) {
            struct stat st { };
            const QString fifo
                = QDir(t.PreferencesFolder()).filePath(QString::fromUtf16(Preferences::kBundleIdentifier) + S(".ini"));
            ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        } },
    { "built page edited by hand, the Trash unusable",
        [](HostileBookTest& t) {
            ASSERT_TRUE(TestSupport::WriteFile(t.Out(S("html/100001.html")), "edited by hand"));
            // No Trash folder can be made where a file takes its name.
            ASSERT_TRUE(TestSupport::WriteFile(t.dataHome + S("/Trash"), "in the way"));
        },
        1, "to the Trash: the Trash folder could not be made", false,
        [](HostileBookTest& t) {
            EXPECT_TRUE(t.output.contains(S("html/100001.html")) || t.output.contains(S(kUserFile)))
                << t.output.toStdString();
            EXPECT_EQ(TestSupport::ReadFile(t.Out(S("html/100001.html"))), "edited by hand");
            EXPECT_EQ(TestSupport::ReadFile(t.Out(S(kUserFile))), "mine");
            EXPECT_FALSE(QFileInfo::exists(t.Out(S("index.html"))));
        } },
    { "hidden files of the user's beside the output",
        [](HostileBookTest& t) {
            for (const char* file : kUserDotFiles)
                ASSERT_TRUE(TestSupport::WriteFile(t.Out(S(file)), "mine"));
        },
        0, "pages written: 5", false,
        [](HostileBookTest& t) {
            for (const char* file : kUserDotFiles)
                EXPECT_EQ(t.InPlaceOrTrash(S(file)), "mine") << file;
        } },
    { "page file of 3 GB, sparse",
        [](HostileBookTest& t) { HostileBookTest::MakeSparse(t.PageFile(100004), kThreeGB); }, 3,
        "(100004) is larger than 64 MB; the page was left out", true,
        [](HostileBookTest& t) {
            EXPECT_FALSE(QFileInfo::exists(t.Out(S("html/100004.html"))));
            EXPECT_FALSE(t.ReadOut(S("index.html")).contains(S("100004.html")));
        } },
    { "settings file of 3 GB, sparse",
        [](HostileBookTest& t) { HostileBookTest::MakeSparse(t.settingsFile, kThreeGB); }, 1,
        "is larger than 16 MB, so it was not read", true },
    { "library file of 3 GB, sparse",
        [](HostileBookTest& t) {
            const QString file = QDir(t.libraryFolder).filePath(LibraryStore::kQuickStylesFile);
            ASSERT_TRUE(TestSupport::WriteFile(file, "<root/>"));
            HostileBookTest::MakeSparse(file, kThreeGB);
        },
        0, "is larger than 64 MB, so it was not read", true },
    { "RTF file through a dangling link into the book",
        [](HostileBookTest& t) {
            const QString link = t.dir.filePath(S("x.rtf"));
            ASSERT_TRUE(QFile::link(QDir(t.src).filePath(S("new.rtf")), link));
            t.arguments = { S("--rtf"), link, t.settingsFile };
        },
        1, "would replace a file in the book's source folder", false,
        [](HostileBookTest& t) { EXPECT_FALSE(QFileInfo::exists(QDir(t.src).filePath(S("new.rtf")))); } },
    { "RTF file through a link to a link into the book",
        [](HostileBookTest& t) {
            const QString hop = t.dir.filePath(S("hop"));
            ASSERT_TRUE(QFile::link(t.src, hop));
            const QString link = t.dir.filePath(S("y.rtf"));
            ASSERT_TRUE(QFile::link(S("hop/../hop/new.rtf"), link));
            t.arguments = { S("--rtf"), link, t.settingsFile };
        },
        1, "would replace a file in the book's source folder", false,
        [](HostileBookTest& t) { EXPECT_FALSE(QFileInfo::exists(QDir(t.src).filePath(S("new.rtf")))); } },
    { "CSS definition whose name has a blank",
        [](HostileBookTest& t) {
            auto big = std::make_shared<UserDefCSS>(S("Big Red"));
            big->AddAttributeValue(S("color"), S("red"));
            t.WriteLibrary(DictionaryItemXMLDoc::kCSSDefinitions, LibraryStore::kCSSDefinitionsFile, { big });
            t.WritePage(100004, S("[[CSSQuickStyle name=\"Big Red\" type=\"span\"]]loud[[/CSSQuickStyle]]"));
        },
        0, "pages written: 5", false,
        [](HostileBookTest& t) {
            EXPECT_TRUE(t.ReadOut(S("html/100004.html")).contains(S("class=\"Big_Red\"")));
            const QString css = t.ReadOut(S("styles.css"));
            EXPECT_TRUE(css.contains(QRegularExpression(S("(^|\\n)\\.Big_Red \\{")))) << css.toStdString();
            EXPECT_FALSE(css.contains(S("Big Red"))) << css.toStdString();
        } },
    { "linked page's file missing", [](HostileBookTest& t) { ASSERT_TRUE(QFile::remove(t.PageFile(100002))); }, 3,
        "\"First Steps\" (100001) links to page 100002, which was left out" },
    { "linked page without a parent",
        [](HostileBookTest& t) {
            ASSERT_TRUE(t.book->DB()->SQLExecute(S("UPDATE FolderRefs SET ParentID = NULL WHERE id = 100002")));
        },
        3, "\"First Steps\" (100001) links to page 100002, which was left out", false,
        [](HostileBookTest& t) {
            EXPECT_TRUE(t.output.contains(S("The page tree row with id 100002 (\"Details & More\") was skipped")))
                << t.output.toStdString();
        } },
    { "linked page its own parent",
        [](HostileBookTest& t) {
            ASSERT_TRUE(t.book->DB()->SQLExecute(S("UPDATE FolderRefs SET ParentID = 100002 WHERE id = 100002")));
        },
        3, "\"First Steps\" (100001) links to page 100002, which was left out" },
    { "page file holding a NUL byte",
        [](HostileBookTest& t) {
            QByteArray bytes = TestSupport::ReadFile(t.PageFile(100004));
            bytes.insert(bytes.indexOf("About"), '\0');
            ASSERT_TRUE(TestSupport::WriteFile(t.PageFile(100004), bytes));
        },
        3, "\"About\" (100004) holds bytes that XML forbids", false,
        [](HostileBookTest& t) { EXPECT_TRUE(t.ReadOut(S("html/100004.html")).contains(S("About this guide."))); } },
    { "page file that is not XML",
        [](HostileBookTest& t) {
            ASSERT_TRUE(TestSupport::WriteFile(t.PageFile(100004), QByteArray("GIF89a\x01\x02 not a page", 21)));
        },
        3, "The page file of \"About\" (100004) is not a well-formed page document (" },
    { "page text without its RTF header",
        [](HostileBookTest& t) {
            QByteArray bytes = TestSupport::ReadFile(t.PageFile(100004));
            const qsizetype open = bytes.indexOf("<![CDATA[");
            const qsizetype close = bytes.indexOf("]]>", open);
            ASSERT_TRUE(open >= 0 && close > open);
            bytes.replace(open + 9, close - open - 9, "Plain words {kept} here.");
            ASSERT_TRUE(TestSupport::WriteFile(t.PageFile(100004), bytes));
        },
        0, "pages written: 5", false,
        [](HostileBookTest& t) {
            EXPECT_TRUE(t.ReadOut(S("html/100004.html")).contains(S("Plain words {kept} here.")))
                << t.ReadOut(S("html/100004.html")).toStdString();
        } },
    { "destination a link to a folder of the user's",
        [](HostileBookTest& t) {
            const QString theirs = t.dir.filePath(S("elsewhere"));
            ASSERT_TRUE(QDir().mkpath(theirs));
            ASSERT_TRUE(TestSupport::WriteFile(theirs + S("/index.html"), "the user's own"));
            const QString link = t.dir.filePath(S("site-link"));
            ASSERT_TRUE(QFile::link(theirs, link));
            t.arguments = { S("--yes"), S("--dest"), link, t.settingsFile };
        },
        1, "it is a link to another folder" },
    { "picture with the longest name a file may have",
        [](HostileBookTest& t) {
            // The extras folder is copied whole.
            ASSERT_TRUE(QDir().mkpath(t.src + S("/extras")));
            ASSERT_TRUE(TestSupport::WriteFile(t.src + S("/extras/") + QString(251, u'p') + S(".png"), TinyPNG()));
        },
        0, "pages written: 5", false,
        [](HostileBookTest& t) {
            EXPECT_EQ(TestSupport::ReadFile(t.Out(S("extras/") + QString(251, u'p') + S(".png"))), TinyPNG());
        } },
};

TEST_P(HostileBookTest, IsToldAndHurtsNothing)
{
    const Cause& cause = GetParam();
    destination = dest;
    ASSERT_NO_FATAL_FAILURE(cause.spoil(*this));
    book->DB()->Close();

    const QMap<QString, QByteArray> sourceBefore = Snapshot(src);
    const QMap<QString, QByteArray> imagesBefore = Snapshot(images);
    const QByteArray settingsBefore = Contents(settingsFile);
    const QMap<QString, QByteArray> outsideBefore = Outside();

    Run();

    EXPECT_EQ(exitCode, cause.exitCode) << output.toStdString();
    EXPECT_TRUE(output.contains(S(cause.message))) << output.toStdString();
    // A build only reads the book: a page it read without the bytes XML forbids keeps them.
    EXPECT_EQ(Snapshot(src), sourceBefore);
    EXPECT_EQ(Snapshot(images), imagesBefore);
    EXPECT_EQ(Contents(settingsFile), settingsBefore);
    EXPECT_EQ(Outside(), outsideBefore);
    // The user's page is where it was or in the Trash, whole.
    const QByteArray userFile = QFileInfo::exists(Out(S(kUserFile))) ? TestSupport::ReadFile(Out(S(kUserFile)))
                                                                     : TestSupport::ReadFile(TrashFile(S(kUserFile)));
    EXPECT_EQ(userFile, "mine");
    if (cause.heavy) {
        EXPECT_LT(elapsed, kHeavyMilliseconds);
        RecordProperty("milliseconds", int(elapsed));
    }
    if (cause.check)
        cause.check(*this);
}

std::string CauseName(const ::testing::TestParamInfo<Cause>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Causes, HostileBookTest, ::testing::ValuesIn(kCauses), CauseName);

} // namespace
