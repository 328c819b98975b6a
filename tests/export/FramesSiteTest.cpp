/*
 * Checks what a frames export writes to disk, then the Info.plist keys and the HTML file count
 * that go with an export. The frames tests change settings on the fixture's book and either ask
 * FramesetText for the frameset as a string or call Save() and read the files back from dest. The
 * outer index.html holds the frameset; html/ holds the navigation page, the converted index page
 * and tocstyles.css. Some expected text is spelled out, some comes from calling the style and
 * script generators again after the save, so those checks need generators that give the same text
 * twice.
 */
#include "ContentsFixture.h"

#include "TestPrompts.h"
#include "export/CollapsibleContents.h"
#include "export/ExportCounters.h"
#include "export/ExportFolders.h"
#include "export/FramesSite.h"
#include "html/BookStyleSheet.h"

#include <QFileInfo>

namespace {

using ContentsTesting::Lines;

// Ignores the settings and returns a fixed page. Its style element lets a test see that the block,
// and the line end in front of it, are gone from html/index.html.
QString ConvertedIndexPage(const BookSettings&)
{
    return QStringLiteral("<html>\n<head>\n<title>Index</title>\n<style>\np "
                          "{}\n</style>\n</head>\n<body>\n<p>Welcome</p>\n</body>\n</html>\n");
}

// Starts from a left pane 220 pixels wide and no top padding, so a test sets only the values it
// varies.
class FramesSiteTest : public ContentsTesting::ContentsBook {
protected:
    void SetUp() override
    {
        // Has to run first, because the lines below already dereference book.
        ContentsBook::SetUp();
        book->UseFrames = true;
        book->FrameFixedWidthPane = 0;
        book->FrameFixedWidthPixels = 220;
        book->NavFrameTopPadding = 0;
        book->ContentFrameTopPadding = 0;
        // Comes after the frame settings; tests that change the book later do not call it again.
        run.BookInit(book.get());
    }
    // Returns only success or failure; what the user would have been told is collected in
    // exportUI. In() is evaluated on each call, so a test can alter the run or the context
    // beforehand.
    bool Save() { return FramesSite::SaveFrameFiles(In(), dest, book.get(), ConvertedIndexPage, exportUI); }
    QString Read(const char* name) const { return ReadOutput(QString::fromUtf8(name)); }
    bool Exists(const char* name) const { return QFileInfo::exists(Output(QString::fromUtf8(name))); }

    TestPrompts exportUI;
};

TEST_F(FramesSiteTest, FramesetPage)
{
    // FramesetText ends at "</html>" without a line end, while Lines closes its last line too, so
    // one is added before comparing.
    EXPECT_EQ(FramesSite::FramesetText(*book, QStringLiteral(".html")) + u'\n',
        Lines({ "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"",
            "\"http://www.w3.org/TR/html4/loose.dtd\">", "<html>", "<head>",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">",
            "<meta name=\"AppleTitle\" content=\"Guide\">", "<title>Guide</title>", "</head>",
            "<frameset cols=\"220,*\" border=\"0\">",
            "<frame src=\"html/navindex.html\" name=\"navframe\" frameborder=\"0\" marginheight=\"4\" "
            "marginwidth=\"10\">",
            "<frame src=\"html/index.html\" name=\"contentframe\" frameborder=\"0\" marginwidth=\"4\" "
            "marginheight=\"0\">",
            "<noframes>", "<body>", "Viewing this page requires a browser capable of displaying frames.</body>",
            "</noframes>", "</frameset>", "</html>" }));
}

TEST_F(FramesSiteTest, FixedWidthPane)
{
    // Pane 0 gives the pixels to the left column, any other value tried here to the right one:
    // pane 1 with 220 gives "*,220", and pane 2 with 180 gives "*,180".
    const struct {
        qint32 pane;
        qint32 pixels;
        const char* cols;
    } cases[] = { { 0, 180, "<frameset cols=\"180,*\" border=\"0\">" },
        { 1, 220, "<frameset cols=\"*,220\" border=\"0\">" }, { 2, 180, "<frameset cols=\"*,180\" border=\"0\">" } };
    for (const auto& c : cases) {
        book->FrameFixedWidthPane = c.pane;
        book->FrameFixedWidthPixels = c.pixels;
        EXPECT_TRUE(FramesSite::FramesetText(*book, QStringLiteral(".html")).contains(QString::fromUtf8(c.cols)))
            << c.cols;
    }
}

TEST_F(FramesSiteTest, TitleGoesEncodedIntoTheTitleAndTheAppleTitle)
{
    // The title carries its own end tag. Unencoded, it would close the title element early and
    // leave "<b>X" as markup in the head.
    book->Title(QStringLiteral("Tips & <Tricks> </title><b>X"));
    const QString text = FramesSite::FramesetText(*book, QStringLiteral(".html"));
    EXPECT_TRUE(text.contains(QStringLiteral("<title>Tips &amp; &lt;Tricks&gt; &lt;/title&gt;&lt;b&gt;X</title>\n")));
    book->Title(QStringLiteral("Tips & <Tricks>"));
    const QString plain = FramesSite::FramesetText(*book, QStringLiteral(".html"));
    EXPECT_TRUE(plain.contains(QStringLiteral("<meta name=\"AppleTitle\" content=\"Tips &amp; &lt;Tricks&gt;\">\n")));
    // This looks at the result of the first, longer title; setting a new title does not change a
    // string already returned.
    EXPECT_TRUE(text.endsWith(QStringLiteral("</frameset>\n</html>")));
}

TEST_F(FramesSiteTest, WritesTheFramesFiles)
{
    ASSERT_TRUE(Save());
    EXPECT_EQ(Read("index.html"), FramesSite::FramesetText(*book, QStringLiteral(".html")));
    // The blank left by the style element closes up: "</title>" is followed by one line end and
    // then "</head>".
    EXPECT_EQ(Read("html/index.html"),
        QStringLiteral("<html>\n<head>\n<title>Index</title>\n</head>\n<body>\n<p>Welcome</p>\n</body>\n</html>\n"));
    // Generated again from the same run after the save, so the save must leave the run in a state
    // that yields the same sheet.
    EXPECT_EQ(Read("html/tocstyles.css"), BookStyleSheet::GetStylesFileStr(run, true, book.get()));

    const QString nav = Read("html/navindex.html");
    EXPECT_TRUE(nav.contains(QStringLiteral("<title>Index</title>")));
    EXPECT_TRUE(nav.contains(QStringLiteral("<link href=\"tocstyles.css\"")));
    // The Apple tags belong to the outer frameset page, not to the page inside the navigation
    // frame.
    EXPECT_FALSE(nav.contains(QStringLiteral("AppleTitle")));
    EXPECT_FALSE(nav.contains(QStringLiteral("<script")));
    // The target is the name the frameset gives its second frame. The links have no folder because
    // navindex.html lies in html/ beside the pages. "End" is a child of "More", so two lists close
    // after it, and "About", which has no children, still gets an empty list.
    EXPECT_TRUE(nav.endsWith(QStringLiteral("\n<a href=\"2.html\" target=\"contentframe\">Intro</a>\n")
        + QStringLiteral("<ul><li><a href=\"3.html\" target=\"contentframe\">Start</a>\n")
        + QStringLiteral("<li><a href=\"4.html\" target=\"contentframe\">Q&amp;A</a>\n")
        + QStringLiteral("<li><a href=\"5.html\" target=\"contentframe\">More</a>\n")
        + QStringLiteral("<ul><li><a href=\"6.html\" target=\"contentframe\">End</a>\n</ul></ul>\n")
        + QStringLiteral("<a href=\"7.html\" target=\"contentframe\">About</a>\n<ul></ul>\n")));
    // The flag sits in the run, which outlives this save, so it must be off again when the
    // navigation page is done.
    EXPECT_FALSE(run.isContents);
    EXPECT_TRUE(exportUI.alerts.isEmpty());

    QString messages;
    EXPECT_TRUE(ContentsTesting::ParsesCleanly(Output(QStringLiteral("index.html")), false, &messages))
        << messages.toStdString();
}

TEST_F(FramesSiteTest, CollapsibleNavigationPage)
{
    book->CollapsedIndex = true;
    ASSERT_TRUE(Save());
    const QString nav = Read("html/navindex.html");
    const QString script = CollapsibleContents::SaveCollapsibleHTMLScripts(In(), book.get());
    // The script is the last thing in the head, with a single line end between it and "</head>".
    EXPECT_TRUE(nav.contains(QStringLiteral("\n") + script + QStringLiteral("\n</head>")));
    // The table takes the pane's width of 220 from SetUp; the collapsible contents of a site
    // without frames have no width here.
    EXPECT_TRUE(nav.contains(QStringLiteral("<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" width=\"220\">")));
    EXPECT_TRUE(nav.contains(QStringLiteral("<a href=\"2.html\" target=\"contentframe\">Intro</a>")));
    EXPECT_TRUE(nav.contains(QStringLiteral("src=\"images/up.gif\"")));
    // A collapsible book takes this sheet from a different generator than the plain list does.
    EXPECT_EQ(Read("html/tocstyles.css"), CollapsibleContents::SaveCollapsibleHTMLStyles(*book, false));
}

TEST_F(FramesSiteTest, NavigationFrameGetsItsOwnTopSpacer)
{
    // The two paddings differ so that a mix-up shows: 12 must appear in the navigation page and 30
    // must not.
    book->NavFrameTopPadding = 12;
    book->ContentFrameTopPadding = 30;
    ASSERT_TRUE(Save());
    const QString nav = Read("html/navindex.html");
    EXPECT_TRUE(nav.contains(QStringLiteral("<table width=\"98%\"><tr><td height=\"12\">&nbsp;</td></tr><tr><td>")));
    EXPECT_FALSE(nav.contains(QStringLiteral("height=\"30\"")));
}

TEST_F(FramesSiteTest, AppleIconIsCopiedBesideTheFrameset)
{
    // The icon lies outside the output folder, so it has to be copied, and the tag names only the
    // file, "book.png", without its path.
    const QString icon = dir.filePath(QStringLiteral("art/book.png"));
    ASSERT_TRUE(TestSupport::WriteFile(icon, "PNG"));
    book->AppleIcon(icon);
    ASSERT_TRUE(Save());
    EXPECT_TRUE(Read("index.html")
                    .contains(QStringLiteral("<meta name=\"AppleTitle\" content=\"Guide\">\n<meta name=\"AppleIcon\" "
                                             "content=\"book.png\">\n<title>")));
    EXPECT_EQ(TestSupport::ReadFile(Output(QStringLiteral("book.png"))), QByteArray("PNG"));

    // One already in the output folder stays where it is.
    const QString inPlace = Output(QStringLiteral("mine.png"));
    ASSERT_TRUE(TestSupport::WriteFile(inPlace, "MINE"));
    book->AppleIcon(inPlace);
    ASSERT_TRUE(Save());
    EXPECT_TRUE(Read("index.html").contains(QStringLiteral("<meta name=\"AppleIcon\" content=\"mine.png\">")));
    // Two files: book.png left by the first save, and mine.png. A third would mean the icon
    // already in place had been copied under another name.
    EXPECT_EQ(QDir(dest).entryList({ QStringLiteral("*.png") }, QDir::Files).size(), 2);

    // With no icon only the AppleTitle tag is counted; the Content-Type tag starts with "<meta
    // http-equiv=" and does not match.
    book->AppleIcon(QString());
    EXPECT_EQ(FramesSite::FramesetText(*book, QStringLiteral(".html")).count(QStringLiteral("<meta name=")), 1);
}

TEST_F(FramesSiteTest, UsesAnExistingHtmlFolder)
{
    // An html folder that is already there is no error, and pages in it must survive, since the
    // frames files go into the same folder.
    ASSERT_TRUE(TestSupport::WriteFile(Output(QStringLiteral("html/100.html")), "page"));
    ASSERT_TRUE(Save());
    EXPECT_EQ(TestSupport::ReadFile(Output(QStringLiteral("html/100.html"))), QByteArray("page"));
    EXPECT_TRUE(Exists("html/navindex.html"));
}

TEST_F(FramesSiteTest, HtmlFolderThatCannotBeMadeStopsTheSite)
{
    // A plain file named "html" takes the folder's place, so the folder cannot be created.
    ASSERT_TRUE(TestSupport::WriteFile(Output(QStringLiteral("html")), "not a folder"));
    EXPECT_FALSE(Save());
    EXPECT_EQ(exportUI.alerts,
        QStringList { QStringLiteral("There was a problem creating the \"html\" folder for your frame site.") });
    EXPECT_EQ(exportUI.alertBeeps, QList<bool> { true });
    // The folder is dealt with before the frameset is written, so a failure leaves no index.html
    // pointing at frames that do not exist.
    EXPECT_FALSE(Exists("index.html"));
}

TEST_F(FramesSiteTest, MissingIndexPageLeavesOutTheNavigationPage)
{
    // Without this page the save still succeeds but skips navindex.html and writes an empty
    // tocstyles.css. html/index.html is unaffected, as its text comes from the converter.
    ASSERT_TRUE(QFile::remove(PageFile(1)));
    ASSERT_TRUE(Save());
    EXPECT_TRUE(Exists("index.html"));
    EXPECT_TRUE(Exists("html/index.html"));
    EXPECT_FALSE(Exists("html/navindex.html"));
    EXPECT_TRUE(Exists("html/tocstyles.css"));
    EXPECT_TRUE(Read("html/tocstyles.css").isEmpty());
}

TEST_F(FramesSiteTest, NothingWithoutBookOrTree)
{
    EXPECT_FALSE(FramesSite::SaveFrameFiles(In(), dest, nullptr, ConvertedIndexPage, exportUI));
    // The book itself stays set, so this second refusal comes from the context alone. Unlike the
    // folder failure, both refusals are silent and leave nothing in dest.
    context.BookRef.reset();
    EXPECT_FALSE(Save());
    EXPECT_TRUE(QDir(dest).isEmpty());
    EXPECT_TRUE(exportUI.alerts.isEmpty());
}

// --- Info.plist keys and counters ---

TEST_F(FramesSiteTest, InfoplistKeysNameTheFolderAndTheBook)
{
    book->Target(QStringLiteral("Apple Help Viewer"));
    book->Title(QStringLiteral("My Guide"));
    // The appended slash must not make the folder name empty; the key still gets the last part,
    // "MyGuide.book".
    book->DestFolder(dir.filePath(QStringLiteral("MyGuide.book")) + u'/');
    EXPECT_EQ(ExportCounters::InfoplistKeysText(book.get()),
        Lines({ "   <key>CFBundleHelpBookFolder</key>", "   <string>MyGuide.book</string>",
            "   <key>CFBundleHelpBookName</key>", "   <string>My Guide</string>" }));

    // Pasted into an Info.plist, the values must keep it well formed.
    book->Title(QStringLiteral("R&D <Guide>"));
    const QString keys = ExportCounters::InfoplistKeysText(book.get());
    EXPECT_TRUE(keys.contains(QStringLiteral("   <string>R&amp;D &lt;Guide&gt;</string>\n")));
    const QString plist = dir.filePath(QStringLiteral("Info.plist"));
    // The keys are only a fragment, so they are wrapped in a plist and dict element to give the
    // parser a whole document.
    ASSERT_TRUE(TestSupport::WriteFile(plist,
        (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n") + keys
            + QStringLiteral("</dict>\n</plist>\n"))
            .toUtf8()));
    QString messages;
    EXPECT_TRUE(ContentsTesting::ParsesCleanly(plist, true, &messages)) << messages.toStdString();
}

TEST_F(FramesSiteTest, InfoplistKeysOnlyForAFolderHelpBook)
{
    // The first row meets all conditions and shows that the target's case does not matter. Each
    // later row breaks just one: the target, the bundle flag, the title or the destination folder.
    const struct {
        const char* target;
        bool bundle;
        const char* title;
        bool dest;
        bool expected;
    } cases[] = {
        { "apple help viewer", false, "Guide", true, true },
        { "Web Browser", false, "Guide", true, false },
        { "Apple Help Viewer", true, "Guide", true, false },
        { "Apple Help Viewer", false, "", true, false },
        { "Apple Help Viewer", false, "Guide", false, false },
    };
    for (const auto& c : cases) {
        book->Target(QString::fromUtf8(c.target));
        book->isAppleBundle = c.bundle;
        book->Title(QString::fromUtf8(c.title));
        book->DestFolder(c.dest ? dest : QString());
        EXPECT_EQ(ExportCounters::CanCopyInfoplistKeys(book.get()), c.expected) << c.target;
        // The text must be empty exactly when copying is not allowed, so the two functions cannot
        // drift apart.
        EXPECT_EQ(ExportCounters::InfoplistKeysText(book.get()).isEmpty(), !c.expected) << c.target;
    }
    EXPECT_FALSE(ExportCounters::CanCopyInfoplistKeys(nullptr));
}

TEST_F(FramesSiteTest, HTMLFileCountCountsVisiblePages)
{
    for (const char* name : { "a.html", "b.HTM", "c.backup.Html", "html", "d.htmlx", "e.txt", ".hidden.html" })
        ASSERT_TRUE(TestSupport::WriteFile(Output(QString::fromUtf8(name)), "x"));
    // With this folder there are eight entries, and the expected total of 5 means three of them
    // are passed over.
    ASSERT_TRUE(QDir(dest).mkdir(QStringLiteral("pages.htm")));
    EXPECT_EQ(ExportCounters::HTMLFileCount(dest), 5);
    // A folder that does not exist counts as 0 instead of failing, and so does one without HTML
    // pages.
    EXPECT_EQ(ExportCounters::HTMLFileCount(dir.filePath(QStringLiteral("missing"))), 0);
    EXPECT_EQ(ExportCounters::HTMLFileCount(src), 0);
}

TEST(ExportInfo, StartsEmpty)
{
    // A const object without an initializer compiles only while the class initializes its own
    // members, and these values come from there.
    const ExportInfo info;
    EXPECT_EQ(info.CaptionCount, 0);
    EXPECT_EQ(info.Fail, 0);
    EXPECT_EQ(info.FileCount, 0);
    EXPECT_EQ(info.bk, nullptr);
}

} // namespace
