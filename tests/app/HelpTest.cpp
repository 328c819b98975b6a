// The application's own help: the help book built with the application, where help requests
// go, and the help window.

#include "AppFixture.h"

#include "app/AppHelp.h"
#include "app/HelpWin.h"
#include "platform/FilesAndFolders.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// The topics the windows' help buttons ask the help-ID table for.
const char* const kHelpTopics[] = {
    "Using libraries",
    "Glossary Library",
    "Placeholder library",
    "HTML Snippet Library",
    "QuickStyle Library",
    "Using the Table Helper",
    "Adding keywords for indexing",
    "Adding images to a page",
    "Resizing an image",
    "Finding text",
    "Creating a settings file",
    "Setting the Help Book target",
    "Setting Help book default libraries",
    "Setting text characteristics",
    "Setting HTML link characteristics",
    "Setting keyword auto-generation rules",
    "Contents Location options",
    "CHM Search options",
    "Format options",
    "CHM format options",
    "Contents Format options",
    "Navigation Link options",
    "Apple Settings",
    "Apple Bundle",
    "Text Window Preferences",
    "Text entry",
    "HTML",
    "RTF",
    "Troubleshooting",
    "Updates",
};

// A file that cannot be opened reads as an empty string, so a missing page fails the caller's
// contains() check instead of needing a check of its own.
QString ReadText(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

QString HelpBook() { return QDir(Globals::ResourcesFolder()).filePath(AppHelp::kHelpBookFolder); }

QString PageFile(const QString& id)
{
    return QDir(HelpBook()).filePath(QStringLiteral("html/") + id + QStringLiteral(".html"));
}

// Takes the URLs the application hands to the desktop.
class HelpUrlCatcher final : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival with repeats, because the tests compare both the sequence and the
    // number of requests.
    QList<QUrl> urls;
public Q_SLOTS:
    // Has to stay a slot of this name: QDesktopServices calls the handler through the meta-object
    // by the string "Open", so a rename here alone compiles and then catches nothing.
    void Open(const QUrl& url) { urls.append(url); }
};

// Fixture for help requests that leave the application: while a test runs, file and https URLs
// given to QDesktopServices land in the catcher instead of starting a browser.
class HelpTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        for (const QString& scheme : { QStringLiteral("file"), QStringLiteral("https") })
            QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    }
    void TearDown() override
    {
        // URL handlers are registered for the whole process, not for one fixture. They are taken
        // back here because the TutorialWithoutBrowserTest cases depend on file URLs having no
        // handler.
        for (const QString& scheme : { QStringLiteral("file"), QStringLiteral("https") })
            QDesktopServices::unsetUrlHandler(scheme);
        AppFixture::TearDown();
    }
    // With the viewer off, help goes out as desktop URLs that the catcher can record, so tests
    // using these options need no web engine.
    static AppOptions InBrowser()
    {
        AppOptions options = NoInstance();
        options.helpViewer = false;
        return options;
    }
    HelpUrlCatcher catcher;
};

// Checks the shipped book against its two tables: topic titles must lead to pages, and anchors
// must be present in the pages they are assigned to.
TEST_F(HelpTest, TheHelpBookHasAPageForEveryTopicAndEveryAnchor)
{
    StartApp({}, InBrowser());
    ASSERT_TRUE(QFileInfo(QDir(HelpBook()).filePath(AppHelp::kStartPage)).isFile());
    for (const char* topic : kHelpTopics) {
        SCOPED_TRACE(topic);
        const QString id = app->GetHelpID(QString::fromUtf8(topic));
        // An empty id would make the page path html/.html, so the test stops here rather than
        // report a misleading title mismatch.
        ASSERT_FALSE(id.isEmpty());
        const QString page = ReadText(PageFile(id));
        // The title has to equal the topic exactly, including case, so renaming a page means
        // changing the topic as well.
        EXPECT_TRUE(page.contains(QStringLiteral("<title>") + QString::fromUtf8(topic) + QStringLiteral("</title>")));
    }
    // Every record of the contents table names a page of the book.
    const QString contents = ReadText(QDir(Globals::ResourcesFolder()).filePath(AppHelp::kHelpIDsFile));
    // Records end in a carriage return and their fields are separated by tabs. Skipping empty
    // parts keeps a trailing carriage return from counting as a record with an empty id.
    const QStringList records = contents.split(u'\r', Qt::SkipEmptyParts);
    // Also catches a table that could not be read: it would give no records, and the loop below
    // would pass without checking anything.
    EXPECT_GE(records.size(), int(std::size(kHelpTopics)));
    for (const QString& record : records) {
        const QString id = record.section(u'\t', 0, 0);
        // Id "1" is the start page, which is checked at the top of the test and has no file of its
        // own under html.
        EXPECT_TRUE(id == u"1" || QFileInfo(PageFile(id)).isFile()) << record.toStdString();
    }
    // Every anchor of the anchor table is in its page.
    const auto anchors
        = AppHelp::ParseAnchors(ReadText(QDir(Globals::ResourcesFolder()).filePath(AppHelp::kAnchorsFile)));
    // A lower bound, so that an unreadable or wrongly parsed table cannot pass as an empty loop.
    EXPECT_GT(anchors.Count(), 20);
    for (const QString& anchor : anchors.Keys()) {
        // The table is keyed by anchor name and its value is the page id, so one anchor name can
        // belong to one page only.
        const QString id = anchors.Value(anchor);
        const QString file = id == u"1" ? QDir(HelpBook()).filePath(AppHelp::kStartPage) : PageFile(id);
        // Looks for the attribute as written, for example name="palette". An element that carries
        // the anchor as its id attribute instead would not satisfy this.
        EXPECT_TRUE(ReadText(file).contains(QStringLiteral("name=\"") + anchor + u'"')) << anchor.toStdString();
    }
    // The tutorial lies in its own folder among the resources, outside the help book, so none of
    // the checks above reach it.
    EXPECT_TRUE(
        QFileInfo(QDir(Globals::ResourcesFolder()).filePath(QStringLiteral("Quillory 5.0 Tutorial/ZOV5Tutorial.html")))
            .isFile());
}

// The topics the code itself asks the help-ID table for, read from the sources: the topic
// given to a lookup, a help-topic constant, and each entry of a table of tab or page topics.
QStringList TopicsAskedForInTheSources()
{
    // Matches a call whose single argument is a literal: GetHelpID(QStringLiteral("Finding text"))
    // yields Finding text. A topic passed in a variable, or followed by a second argument, is not
    // seen.
    static const QRegularExpression lookup(
        QStringLiteral(R"re((?:GetHelpID|pHelpIDs|ShowHelpFor)\(QStringLiteral\("([^"]+)"\)\))re"));
    // Relies on naming: the constant must begin with k and contain Help or Topic. A constant such
    // as kHelpTopic = QStringLiteral("Updates") yields Updates.
    static const QRegularExpression constant(
        QStringLiteral(R"re(const QString k\w*(?:Help|Topic)\w*\s*=\s*QStringLiteral\("([^"]+)"\))re"));
    // Captures everything between the braces, across lines, up to the first closing brace. A table
    // with nested braces would therefore be cut off after its first inner entry.
    static const QRegularExpression table(QStringLiteral(R"re(k\w*Topics(?:\[\w*\])?\s*=\s*\{([^}]*)\})re"));
    static const QRegularExpression literal(QStringLiteral(R"re(QStringLiteral\("([^"]+)"\))re"));
    QStringList topics;
    // Walks the source tree recursively but reads .cpp files only; a topic that appears just in a
    // header is not collected.
    QDirIterator files(
        QStringLiteral(QUILLORY_SOURCE_DIR), { QStringLiteral("*.cpp") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString text = ReadText(files.next());
        for (const QRegularExpression* pattern : { &lookup, &constant }) {
            for (const QRegularExpressionMatch& m : pattern->globalMatch(text))
                topics.append(m.captured(1));
        }
        // Done in two passes because one match has a fixed number of captures while a table has
        // any number of entries: first the table's body, then each literal within it.
        for (const QRegularExpressionMatch& m : table.globalMatch(text)) {
            for (const QRegularExpressionMatch& entry : literal.globalMatch(m.captured(1)))
                topics.append(entry.captured(1));
        }
    }
    // Several windows may ask for the same topic; each is checked once.
    topics.removeDuplicates();
    return topics;
}

// Every "?" of the application leads to a page of its own, not to the start page.
TEST_F(HelpTest, EveryTopicTheCodeAsksForHasItsPage)
{
    // The list comes from pattern matching, so a change in coding style could quietly empty it.
    // The known topics below prove that the patterns still find something.
    const QStringList topics = TopicsAskedForInTheSources();
    // The scan finds the tables of the preferences and settings windows and the single lookups.
    for (const char* known : { "Updates", "Troubleshooting", "Apple Bundle", "Finding text", "Using the Table Helper" })
        EXPECT_TRUE(topics.contains(QString::fromLatin1(known))) << known;
    StartApp({}, InBrowser());
    for (const QString& topic : topics) {
        SCOPED_TRACE(topic.toStdString());
        const QString id = app->GetHelpID(topic);
        ASSERT_FALSE(id.isEmpty());
        // Id "1" would open the start page, which tells the reader nothing about the topic asked
        // for.
        EXPECT_NE(id, u"1");
        EXPECT_TRUE(ReadText(PageFile(id)).contains(QStringLiteral("<title>") + topic + QStringLiteral("</title>")));
    }
}

// Makes six requests in different forms, then compares the caught URLs as one ordered list, so a
// request that opens nothing or opens twice shows up as well.
TEST_F(HelpTest, HelpRequestsOpenTheBookAtThePageAndAnchor)
{
    StartApp({}, InBrowser());
    const QString libraries = app->GetHelpID(QStringLiteral("Using libraries"));
    const QString placeholders = app->GetHelpID(QStringLiteral("Placeholder library"));
    ASSERT_FALSE(libraries.isEmpty());
    // Builds the URL a request should produce. With an anchor it ends in a fragment, such as
    // #palette; without one it has no fragment at all.
    const auto url = [](const QString& file, const QString& anchor = QString()) {
        QUrl u = QUrl::fromLocalFile(file);
        if (!anchor.isEmpty())
            u.setFragment(anchor);
        return u;
    };

    EXPECT_TRUE(app->RouteCommand(&Main(), QStringLiteral("HelpQuilloryHelp"), -1));
    app->ShowAppHelp(libraries, QString(), libraries);
    app->ShowAppHelp(libraries, QStringLiteral("palette"), QString());
    // Only the anchor is given here, so the page has to come from the anchor table. The expected
    // URL is the same as for the request before it.
    app->ShowAppHelp(QString(), QStringLiteral("palette"), QString());
    // The glossary dialog passes the topic's title in place of its page id.
    app->ShowAppHelp(QStringLiteral("Placeholder library"), QString(), QStringLiteral("Placeholder library"));
    EXPECT_TRUE(app->RouteCommand(&Main(), QStringLiteral("HelpQuilloryTutorial"), -1));

    // Same order as the requests above. The title passed in place of an id must end at the page
    // whose id the lookup gave.
    const QList<QUrl> expected = {
        url(QDir(HelpBook()).filePath(AppHelp::kStartPage)),
        url(PageFile(libraries)),
        url(PageFile(libraries), QStringLiteral("palette")),
        url(PageFile(libraries), QStringLiteral("palette")),
        url(PageFile(placeholders)),
        url(QDir(Globals::ResourcesFolder()).filePath(QStringLiteral("Quillory 5.0 Tutorial/ZOV5Tutorial.html"))),
    };
    // Joins the URLs one to a line, so a failure prints two readable lists.
    const auto texts = [](const QList<QUrl>& urls) {
        QStringList list;
        for (const QUrl& u : urls)
            list.append(u.toString());
        return list.join(u'\n').toStdString();
    };
    EXPECT_EQ(texts(catcher.urls), texts(expected));
    // No alert may have been shown so far; the check at the end relies on this when it expects a
    // list of exactly one message.
    EXPECT_TRUE(appPrompts.asked.isEmpty());

    // A page the book does not have.
    app->ShowAppHelp(QStringLiteral("99999999"), QString(), QString());
    // An unknown page id is answered with an alert alone: the number of URLs stays at six.
    EXPECT_EQ(catcher.urls.size(), expected.size());
    EXPECT_EQ(appPrompts.asked, QStringList { QStringLiteral("Unable to locate the help files.") });
}

// Needs no running application, as the title is worked out from the page title alone. The front
// page is recognised whatever its case, and a page without a title is treated like it.
TEST(HelpWin, TheTitleNamesThePageUnlessThePageIsTheBooksFront)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Using libraries", "Quillory Help - Using libraries" },
        { "Quillory Help", "Quillory Help" },
        { "quillory help", "Quillory Help" },
        { "", "Quillory Help" },
    };
    for (const auto& [page, title] : cases)
        EXPECT_EQ(HelpWin::TitleFor(QString::fromUtf8(page)), QString::fromUtf8(title)) << page;
}

// The window itself, as far as the web engine runs here.
TEST_F(HelpTest, TheHelpWindowShowsThePageAtItsAnchor)
{
    QUILLORY_WEB_ENGINE_TEST();
    // The web engine refuses to run as root inside its sandbox; the application never turns it off.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Starts with the default options, not InBrowser(), so that the request below opens the help
    // window.
    StartApp();
    const QString libraries = app->GetHelpID(QStringLiteral("Using libraries"));
    app->ShowAppHelp(libraries, QStringLiteral("palette"), QString());
    ASSERT_NE(app->HelpWindow, nullptr);
    HelpWin* help = app->HelpWindow;
    EXPECT_TRUE(help->isVisible());
    // The requested address is known at once, before the page has loaded, and includes the anchor.
    EXPECT_EQ(help->RequestedPage().fragment(), QStringLiteral("palette"));
    // The spies can be attached only now, since the window does not exist before the first
    // request.
    QSignalSpy loaded(help->view(), &QWebEngineView::loadFinished);
    QSignalSpy fellBack(help, &HelpWin::FellBack);
    // Three outcomes mean the engine is unusable here: no end of loading within 30 seconds, a load
    // that reports false, or the window giving up through FellBack. The test is then skipped, not
    // failed.
    if (!loaded.wait(30000) || !loaded.first().first().toBool() || !fellBack.isEmpty())
        GTEST_SKIP() << "The web engine does not run here";
    EXPECT_EQ(help->view()->url().toLocalFile(), PageFile(libraries));
    EXPECT_EQ(help->view()->url().fragment(), QStringLiteral("palette"));
    // The title can reach the view later than the end of loading, so it is polled for instead of
    // being read once.
    QTRY_COMPARE_WITH_TIMEOUT(help->view()->title(), QStringLiteral("Using libraries"), 5000);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Quillory Help - Using libraries"));
    // A screen reader finds the help window among the application's windows, and no window that
    // never shows.
    QStringList windows;
    // The children of the application's accessible object are its top-level windows, which is the
    // list a screen reader walks.
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(application, nullptr);
    for (int index = 0; index < application->childCount(); ++index)
        windows.append(application->child(index)->text(QAccessible::Name));
    EXPECT_TRUE(windows.contains(help->windowTitle())) << windows.join(u'|').toStdString();
    EXPECT_FALSE(windows.contains(QStringLiteral("Offscreen"))) << windows.join(u'|').toStdString();
    // Looking up a window's index has to agree with walking the children by index; assistive
    // programs use both directions.
    EXPECT_EQ(
        application->indexOfChild(QAccessible::queryAccessibleInterface(help)), windows.indexOf(help->windowTitle()));
    // The page is scrolled to its anchor.
    QTRY_VERIFY_WITH_TIMEOUT(help->view()->page()->scrollPosition().y() > 0, 5000);
    SavePicture(help, QStringLiteral("HelpWin-anchor"));

    // A second request reuses the window.
    app->ShowAppHelp(QString(), QString(), QString());
    EXPECT_EQ(app->HelpWindow, help);
    // The spy still holds the first load, but wait() returns true only for a new signal, so this
    // is the second page's load.
    EXPECT_TRUE(loaded.wait(10000));
    QTRY_COMPARE_WITH_TIMEOUT(help->view()->title(), QStringLiteral("Quillory Help"), 5000);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Quillory Help")) << "the front page's title is the window's";
    // The front page has to begin at its top and not keep the scroll position of the page before.
    QTRY_COMPARE_WITH_TIMEOUT(help->view()->page()->scrollPosition().y(), 0.0, 5000);
    SavePicture(help, QStringLiteral("HelpWin"));

    // A web address goes to the browser; the page stays.
    help->view()->load(QUrl(QStringLiteral("https://quillory.org/news")));
    // The catcher is still empty up to here, as the earlier pages opened inside the window; the
    // one URL is the web address.
    QTRY_COMPARE_WITH_TIMEOUT(catcher.urls.size(), 1, 5000);
    EXPECT_EQ(catcher.urls.first(), QUrl(QStringLiteral("https://quillory.org/news")));
    EXPECT_TRUE(help->view()->url().isLocalFile());
    // Handing a web address to the browser must not be taken for a failure of the help window.
    EXPECT_TRUE(fellBack.isEmpty());
}

QString TutorialFolder() { return QDir(Globals::ResourcesFolder()).filePath(QStringLiteral("Quillory 5.0 Tutorial")); }

// No program opens web pages under a test run: nothing handles file URLs here.
class TutorialWithoutBrowserTest : public AppFixture { };

TEST_F(TutorialWithoutBrowserTest, WithoutTheHelpWindowTheAlertNamesTheTutorialsFile)
{
    // The same choice as HelpTest::InBrowser(), but with no handler for file URLs, so neither the
    // window nor the desktop can show the tutorial.
    AppOptions options = NoInstance();
    options.helpViewer = false;
    StartApp({}, options);
    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("HelpQuilloryTutorial"), -1));
    // Stops the test if no alert came, since first() below needs a list that is not empty.
    ASSERT_EQ(appPrompts.asked.size(), 1);
    EXPECT_TRUE(appPrompts.asked.first().startsWith(QStringLiteral("No program on this computer opens web pages")))
        << appPrompts.asked.first().toStdString();
    // The alert gives the full path, so the reader can still find the file without help from the
    // application.
    EXPECT_TRUE(appPrompts.asked.first().contains(QDir(TutorialFolder()).filePath(QStringLiteral("ZOV5Tutorial.html"))))
        << appPrompts.asked.first().toStdString();
    EXPECT_EQ(app->HelpWindow, nullptr);
}

TEST_F(TutorialWithoutBrowserTest, TheTutorialOpensInTheHelpWindowAndItsLinksAreFollowedThere)
{
    QUILLORY_WEB_ENGINE_TEST();
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    StartApp();
    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("HelpQuilloryTutorial"), -1));
    // Comparing the whole list also makes sure that this is the only message shown.
    EXPECT_EQ(appPrompts.asked,
        QStringList { QStringLiteral(
            "No program on this computer opens web pages, so the tutorial opens in Quillory's help window.") });
    ASSERT_NE(app->HelpWindow, nullptr);
    HelpWin* help = app->HelpWindow;
    EXPECT_TRUE(help->isVisible());
    const QString start = QDir(TutorialFolder()).filePath(QStringLiteral("ZOV5Tutorial.html"));
    EXPECT_EQ(help->RequestedPage(), QUrl::fromLocalFile(start));
    QSignalSpy loaded(help->view(), &QWebEngineView::loadFinished);
    QSignalSpy fellBack(help, &HelpWin::FellBack);
    if (!loaded.wait(30000) || !loaded.first().first().toBool() || !fellBack.isEmpty())
        GTEST_SKIP() << "The web engine does not run here";
    EXPECT_EQ(help->view()->url().toLocalFile(), start);
    QTRY_COMPARE_WITH_TIMEOUT(help->view()->title(), QStringLiteral("Quillory 5.0 Tutorial"), 5000);
    SavePicture(help, QStringLiteral("HelpWin-tutorial"));

    // The tutorial's first step, a page of its own, opens in the same window.
    loaded.clear();
    // Clicks the first link that points into the html folder. A real click, unlike a load() from
    // the test, goes through the page's own link navigation.
    help->view()->page()->runJavaScript(QStringLiteral("document.querySelector('a[href*=\"html/\"]').click()"));
    // Navigation runs asynchronously after the click, so the test waits for the address to leave
    // the start page.
    QTRY_VERIFY_WITH_TIMEOUT(help->view()->url().toLocalFile() != start, 10000);
    EXPECT_TRUE(help->view()->url().toLocalFile().startsWith(TutorialFolder() + QStringLiteral("/html/")))
        << help->view()->url().toString().toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(help->view()->title(), QStringLiteral("Making a small book"), 5000);
    EXPECT_TRUE(fellBack.isEmpty());
}

} // namespace

#include "HelpTest.moc"
