// The one entry point of a build: which driver a target goes to, the libraries it hands on, and
// the page tree and node cache of a build without a window.

#include "BuildFixture.h"

#include "export/BookBuild.h"
#include "model/HierList.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"

#include <algorithm>

namespace {

using BuildTesting::S;

TEST(BookBuildTargetTest, CHMWhenTheTargetContainsCHMInAnyCase)
{
    const std::pair<const char*, bool> cases[] = {
        { "CHM (Windows HTML Viewer)", true },
        { "chm (windows html viewer)", true },
        { "chm", true },
        { "My cHm help", true },
        { "Web Browser", false },
        { "Apple Help Viewer", false },
        { "CH M", false },
        { "", false },
    };
    for (const auto& [target, chm] : cases)
        EXPECT_EQ(BookBuild::UsesCHMBuild(S(target)), chm) << target;
}

class BookBuildTest : public BuildTesting::BuildThroughBookBuild {
public:
    ExportToHTMLResult BuildInto(const QString& target, const QString& folder)
    {
        book->Target(target);
        return BuildWith(0, folder);
    }
};

TEST_F(BookBuildTest, TheTargetPicksTheDriver)
{
    const std::pair<const char*, bool> cases[] = {
        { "CHM (Windows HTML Viewer)", true },
        { "cHm (WINDOWS html viewer)", true },
        { "Web Browser", false },
        { "Apple Help Viewer", false },
    };
    int n = 0;
    for (const auto& [target, chm] : cases) {
        SCOPED_TRACE(target);
        const QString folder = dir.filePath(QStringLiteral("out-") + QString::number(++n));
        const ExportToHTMLResult result = BuildInto(S(target), folder);
        ASSERT_TRUE(result.Succeeded()) << result.reason.toStdString();
        EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("contents.hhc"))), chm);
        EXPECT_EQ(result.homePage.endsWith(QStringLiteral("html/index.htm")), chm) << result.homePage.toStdString();
    }
}

// A target that is none of the three is told and refused, never built as a web site.
TEST_F(BookBuildTest, AnUnknownTargetIsRefused)
{
    const char* cases[] = { "", "Web", "My cHm help", "Palm Reader", "Web Browser " };
    int n = 0;
    for (const char* target : cases) {
        SCOPED_TRACE(target);
        ui.alerts.clear();
        const QString folder = dir.filePath(QStringLiteral("unknown-") + QString::number(++n));
        const ExportToHTMLResult result = BuildInto(S(target), folder);
        EXPECT_EQ(result.status, ExportToHTMLResult::Status::Stopped);
        EXPECT_TRUE(result.reason.contains(S("is not one of"))) << result.reason.toStdString();
        EXPECT_EQ(ui.alerts, QStringList { result.reason });
        EXPECT_TRUE(QDir(folder).isEmpty());
    }
    const QString folder = dir.filePath(QStringLiteral("lower-case"));
    EXPECT_TRUE(BuildInto(S("web browser"), folder).Succeeded());
}

// The destination a build is given travels with the build. No step reads the book's own setting
// or writes the given one into it, even for a moment: a settings window may edit the book while
// the build runs. A book with no destination of its own builds all the same.
TEST_F(BookBuildTest, AGivenDestinationLeavesTheBookAlone)
{
    struct Case {
        const QString& target;
        bool bundle;
        bool bookHasDestination;
        const char* written;
    };
    const Case cases[] = {
        { kWebTarget, false, true, "index.html" },
        { kWebTarget, false, false, "index.html" },
        { kAppleTarget, true, true, "My Guide.help/Contents/Info.plist" },
        { kAppleTarget, true, false, "My Guide.help/Contents/Resources/English.lproj/index.html" },
        { kCHMTarget, false, true, "contents.hhc" },
        { kCHMTarget, false, false, "html/index.htm" },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString() + (c.bookHasDestination ? " own" : " none"));
        const QString own = c.bookHasDestination ? dest : QString();
        book->DestFolder(own);
        book->Target(c.target);
        book->isAppleBundle = c.bundle;
        const QString folder = dir.filePath(QStringLiteral("given-") + QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        QStringList seen;
        BuildBookParams params = BookParams(folder);
        params.onStep = [&](const QString&) { seen.append(book->DestFolder()); };

        const ExportToHTMLResult result = BookBuild::BuildBook(params);
        ASSERT_TRUE(result.Succeeded()) << result.reason.toStdString() << result.failures.join(u' ').toStdString();
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath(S(c.written))).isFile());
        EXPECT_TRUE(QDir(dest).isEmpty());
        EXPECT_EQ(book->DestFolder(), own);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen, QStringList(seen.size(), own));
    }
}

// A tree loaded without its index page is not built, though its pages hang under the index id.
TEST_F(BookBuildTest, ATreeWithoutItsIndexPageIsRefused)
{
    model.TreeIndexFound = false;
    const QString folder = dir.filePath(QStringLiteral("no-index"));
    const ExportToHTMLResult result = BuildInto(kWebTarget, folder);
    EXPECT_EQ(result.status, ExportToHTMLResult::Status::Stopped);
    EXPECT_TRUE(result.reason.contains(S("index page"))) << result.reason.toStdString();
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST_F(BookBuildTest, TheLibraryReachesThePages)
{
    const QString folder = dir.filePath(QStringLiteral("web"));
    const ExportToHTMLResult result = BuildInto(kWebTarget, folder);
    ASSERT_TRUE(result.Succeeded()) << result.reason.toStdString();
    const QString home = QString::fromUtf8(TestSupport::ReadFile(QDir(folder).filePath(QStringLiteral("index.html"))));
    EXPECT_TRUE(home.contains(S("Quillory Test"))) << home.toStdString();
}

// A movie lives in the book's extras folder, not among its images: every target builds the page
// without a missing-image line, copies the extras beside the images and leaves no embed broken. A
// CHM project lists the extras too, since the compiler only takes the files it is given.
TEST_F(BookBuildTest, AMovieBuildsFromTheExtrasFolderForEveryTarget)
{
    const QString extras = QDir(src).filePath(QStringLiteral("extras"));
    ASSERT_TRUE(QDir().mkpath(QDir(extras).filePath(QStringLiteral("scripts"))));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(extras).filePath(QStringLiteral("My_Movie.mov")), "moov"));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(extras).filePath(QStringLiteral("scripts/open.scpt")), "script"));
    ImageDict movies;
    ImageRef movie;
    movie.id = 7;
    movie.ImageName = QStringLiteral("My_Movie.mov");
    movie.isQTMovie = true;
    movies.SetValue(movie.id, movie);
    WritePage(100004, S("Watch: [[IMAGELINK]]src=My_Movie.mov; id=\"7\"[[/IMAGELINK]] now."), false, &movies);

    const struct {
        const QString& target;
        bool bundle;
        const char* page;
    } cases[] = {
        { kWebTarget, false, "html/100004.html" },
        { kAppleTarget, true, "My Guide.help/Contents/Resources/English.lproj/html/100004.html" },
        { kCHMTarget, false, "html/100004.htm" },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        book->isAppleBundle = c.bundle;
        const QString folder = dir.filePath(QStringLiteral("movie-") + QString::number(++n));
        const ExportToHTMLResult result = BuildInto(c.target, folder);
        ASSERT_TRUE(result.Succeeded()) << result.reason.toStdString() << result.failures.join(u' ').toStdString();
        EXPECT_FALSE(result.errorLog.join(u'\n').contains(S("My_Movie"))) << result.errorLog.join(u'\n').toStdString();
        const QString page = QString::fromUtf8(TestSupport::ReadFile(QDir(folder).filePath(S(c.page))));
        static const QRegularExpression embed(QStringLiteral(R"re(<embed src=\s*"(\.\./)+extras/My_Movie\.mov")re"));
        EXPECT_TRUE(page.contains(embed)) << page.toStdString();
        EXPECT_EQ(BuildTesting::BrokenLocalLinks(folder), QStringList());
        QStringList copies;
        QDirIterator it(folder, { QStringLiteral("My_Movie.mov") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            copies.append(QDir(folder).relativeFilePath(it.next()));
        EXPECT_EQ(copies.size(), 1) << copies.join(u' ').toStdString();
    }

    const QString project
        = QString::fromUtf8(TestSupport::ReadFile(dir.filePath(QStringLiteral("movie-3/My Guide HHP File.hhp"))));
    EXPECT_TRUE(project.contains(S("\r\nextras/My_Movie.mov\r\nextras/scripts/open.scpt\r\n\r\n\r\n[INFOTYPES]")))
        << project.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("movie-3/extras/scripts/open.scpt"))).isFile());
}

// A class that a page names in its text (as the palette's Wrap in span or div writes it) has its
// rule in every target's style sheet when the CSS library or a quick style defines it; a class
// that neither defines is named in the build's log, once.
TEST_F(BookBuildTest, EveryClassAPageNamesHasItsRuleOrIsLogged)
{
    auto tip = std::make_shared<UserDefCSS>(S("tip"));
    tip->AddAttributeValue(S("color"), S("green"));
    library.CSSDict.SetValue(tip->KeyName(), tip);
    auto warm = std::make_shared<StyleDef>();
    warm->StyleName = S("Warm");
    warm->Italic = true;
    library.SetQuickStyle(warm->StyleName, warm);
    WritePage(100004,
        S("<div class=\"tip\">A tip</div> with <span class=\"Warm\">warm</span>, "
          "<span class=\"nowhere\">plain</span> and <span class=\"nowhere\">again</span> words."));

    const struct {
        const QString& target;
        bool bundle;
        const char* page;
    } cases[] = {
        { kWebTarget, false, "html/100004.html" },
        { kAppleTarget, true, "My Guide.help/Contents/Resources/English.lproj/html/100004.html" },
        { kCHMTarget, false, "html/100004.htm" },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        book->isAppleBundle = c.bundle;
        const QString folder = dir.filePath(QStringLiteral("classes-") + QString::number(++n));
        const ExportToHTMLResult result = BuildInto(c.target, folder);
        ASSERT_TRUE(result.Succeeded()) << result.reason.toStdString() << result.failures.join(u' ').toStdString();
        const QString page = QString::fromUtf8(TestSupport::ReadFile(QDir(folder).filePath(S(c.page))));
        ASSERT_TRUE(page.contains(S("class=\"tip\""))) << page.toStdString();

        QString sheets;
        QDirIterator it(folder, { QStringLiteral("*.css") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            sheets += QString::fromUtf8(TestSupport::ReadFile(it.next()));
        EXPECT_TRUE(sheets.contains(QRegularExpression(S("\\.tip \\{[^}]*color: green")))) << sheets.toStdString();
        EXPECT_TRUE(sheets.contains(QRegularExpression(S("\\.Warm \\{[^}]*font-style: italic"))))
            << sheets.toStdString();
        EXPECT_FALSE(sheets.contains(S(".nowhere")));

        const QString log = result.errorLog.join(u'\n');
        EXPECT_EQ(log.count(S("\"nowhere\"")), 1) << log.toStdString();
        EXPECT_TRUE(log.contains(S("About"))) << log.toStdString();
        EXPECT_FALSE(log.contains(S("\"tip\""))) << log.toStdString();
        EXPECT_FALSE(log.contains(S("\"Warm\""))) << log.toStdString();
    }
}

// Where the book sets no text size or font, the build takes the preferences' text defaults, and
// where they hold none either, readable defaults that its log names. The book keeps its own
// settings, so every build says it again.
TEST_F(BookBuildTest, EmptySizesAndFontsAreBuiltReadableAndTheBookKeepsItsOwn)
{
    const struct {
        const char* name;
        const char* preferredFont;
        qint32 preferredSize;
        const char* rule;
        int notes;
    } cases[] = {
        { "from the preferences", "Georgia", 14, "font-family: Georgia;\nfont-size: 14pt;", 0 },
        { "the readable defaults", "", 0, "font-family: Helvetica, Arial, sans-serif;\nfont-size: 12pt;", 2 },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::SetStringValue(S("defaultTextFont"), S(c.preferredFont));
        Preferences::SetIntegerValue(S("defaultTextSize"), c.preferredSize);
        book->Font(S(" , "));
        book->Size(0);
        book->CaptionSize = 0;
        for (int build = 0; build < 2; ++build) {
            const QString folder = dir.filePath(QStringLiteral("readable-") + QString::number(++n));
            const ExportToHTMLResult result = BuildInto(kWebTarget, folder);
            ASSERT_TRUE(result.Succeeded()) << result.reason.toStdString();
            const QString styles = QString::fromUtf8(TestSupport::ReadFile(QDir(folder).filePath(S("styles.css"))));
            EXPECT_TRUE(styles.contains(S(c.rule))) << styles.toStdString();
            EXPECT_FALSE(styles.contains(S("0pt"))) << styles.toStdString();
            EXPECT_EQ(result.errorLog.filter(S("nor does the preference")).size(), c.notes)
                << result.errorLog.join(u'\n').toStdString();
            EXPECT_EQ(book->FontAsSet(), S(" , "));
            EXPECT_EQ(book->Size(), 0);
            EXPECT_EQ(book->CaptionSize, 0);
        }
    }
}

// A window's cache holds only the nodes its list has shown; a build without one needs them all.
TEST_F(BookBuildTest, LoadPageTreeCachesEveryNode)
{
    ModelContext context;
    context.prompts = &modelPrompts;
    auto reread = std::make_shared<BookSettings>(settingsFile);
    ASSERT_TRUE(reread->Read(context));
    HierList list(&context);

    ASSERT_TRUE(BookBuild::LoadPageTree(context, list, reread));

    EXPECT_EQ(context.CurrentBook, reread);
    EXPECT_EQ(context.SourceFolder, src);
    ASSERT_TRUE(context.BookRef);
    QList<qint32> ids;
    for (const FolderRefPtr& node : context.RefDict.Values())
        ids.append(node->id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, QList<qint32>({ 1, 100000, 100001, 100002, 100003, 100004 }));
    EXPECT_TRUE(modelPrompts.alerts.isEmpty());
}

TEST_F(BookBuildTest, LoadPageTreeFailsWithoutTheDatabase)
{
    ModelContext context;
    context.prompts = &modelPrompts;
    auto other = std::make_shared<BookSettings>();
    other->SrcFolder(dir.filePath(QStringLiteral("Empty")));
    other->DBFile(QDir(other->SrcFolder()).filePath(QStringLiteral("None.zodb")));
    HierList list(&context);

    EXPECT_FALSE(BookBuild::LoadPageTree(context, list, other));
    EXPECT_TRUE(context.RefDict.IsEmpty());
}

// Names are expanded with the library the context was given, also once the caller has let it go.
TEST_F(BookBuildTest, NamesShowTheLibraryPlaceholders)
{
    ModelContext context;
    context.CurrentBook = book;
    {
        auto shared = std::make_shared<LibraryStore>();
        shared->PlaceholderDict = placeholders;
        BookBuild::UseLibraryPlaceholders(context, shared);
    }
    const FolderRef chapter(0, S("About [[placeholder]]Product[[/placeholder]]"), 1);
    EXPECT_EQ(chapter.DisplayName(context), S("About Quillory Test"));
}

} // namespace
