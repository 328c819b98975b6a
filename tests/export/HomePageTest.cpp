/*
 * Tests the writing of the home page, the separate contents page toc.html and its style sheet
 * tocstyles.css. Save() passes SaveHTMLIndex the fixture's converter, the function that supplies
 * the finished index page, so a test can swap in other text or none. Settings on the book decide
 * what appears: contents on their own page, contents placed inside the home page, or nothing for a
 * frames book. Further tests cover refused input, failed writes and previews, where some files are
 * deliberately not written.
 */
#include "ContentsFixture.h"

#include "export/CollapsibleContents.h"
#include "export/ContentsStyles.h"
#include "export/HomePage.h"
#include "html/PageHead.h"

#include <QFileInfo>

namespace {

// The index page as the page converter renders it: a complete document with the run's style
// sheet in a style element of its head.
QString HomeConvertedIndexPage(const BookSettings&)
{
    // The first lines end in \r and the later ones in \n. Both come back unchanged in
    // kHomeWithoutStyles, so line ends are not converted on the way to disk.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\r"
                          "\"http://www.w3.org/TR/html4/loose.dtd\">\r<html>\r<head>\r"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r"
                          "<title>Index</title>\n"
                          "<link href=\"styles.css\" rel=\"stylesheet\" type=\"text/css\">\n"
                          "<style>\np { color: red; }\n</style>\n</head>\n<body>\n<p>Welcome</p>\n</body>\n</html>\n");
}

const QString kHomeWithoutStyles
    = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\r"
                     "\"http://www.w3.org/TR/html4/loose.dtd\">\r<html>\r<head>\r"
                     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r"
                     "<title>Index</title>\n"
                     "<link href=\"styles.css\" rel=\"stylesheet\" type=\"text/css\">\n"
                     "</head>\n<body>\n<p>Welcome</p>\n</body>\n</html>\n");

// Holds the converter as a member so that a test can replace it before calling Save().
class HomePageTest : public ContentsTesting::ContentsBook {
protected:
    // With folder left empty the files land in dest, where Exists and Read look. The collapsible
    // argument is separate from book->CollapsedIndex, which the home page test sets instead.
    bool Save(bool collapsible = false, const QString& folder = QString())
    {
        return HomePage::SaveHTMLIndex(In(), book.get(), root.get(), collapsible, folder, converter);
    }
    bool Exists(const char* name) const { return QFileInfo::exists(Output(QString::fromUtf8(name))); }
    QString Read(const char* name) const { return ReadOutput(QString::fromUtf8(name)); }

    HomePage::IndexPageConverter converter = HomeConvertedIndexPage;
};

TEST_F(HomePageTest, WritesHomePageContentsPageAndItsStyleSheet)
{
    ASSERT_TRUE(Save());
    EXPECT_EQ(Read("index.html"), kHomeWithoutStyles);

    const QString toc = Read("toc.html");
    const QString contents = ContentsList::SaveHTMLGetContentsText(In(), book.get(), root.get(), false, false);
    // Without this stop an empty list would make the next check pass for any page that ends in a
    // line end.
    ASSERT_FALSE(contents.isEmpty());
    EXPECT_TRUE(toc.endsWith(QStringLiteral("\n") + contents));
    EXPECT_TRUE(toc.contains(QStringLiteral("<meta name=\"AppleTitle\" content=\"Guide\">\n")));
    EXPECT_TRUE(toc.contains(QStringLiteral("<title>Contents</title>\n")));
    EXPECT_TRUE(toc.contains(QStringLiteral("<link href=\"tocstyles.css\"")));
    EXPECT_FALSE(toc.contains(QStringLiteral("styles.css\"  rel")) && !toc.contains(QStringLiteral("tocstyles")));
    // The head is built around a placeholder, which must have given way to the style sheet link by
    // now.
    EXPECT_FALSE(toc.contains(PageHead::kStylesPlaceholder));
    EXPECT_FALSE(toc.contains(QStringLiteral("<script")));
    // The flag belongs to the run and must not stay on for pages rendered after the contents.
    EXPECT_FALSE(run.isContents);
    EXPECT_EQ(Read("tocstyles.css"), ContentsStyles::SaveHTMLContentsStyles(*book, false));

    QString messages;
    for (const char* page : { "index.html", "toc.html" })
        EXPECT_TRUE(ContentsTesting::ParsesCleanly(Output(QString::fromUtf8(page)), false, &messages))
            << messages.toStdString();
}

TEST_F(HomePageTest, CollapsibleContentsPageCarriesTheScriptInItsHead)
{
    ASSERT_TRUE(Save(true));
    const QString toc = Read("toc.html");
    const QString script = CollapsibleContents::SaveCollapsibleHTMLScripts(In(), book.get());
    const int at = toc.indexOf(script);
    // indexOf gives -1 for a missing script and 0 for an empty one; both stop here, before the
    // position is used below.
    ASSERT_GT(at, 0);
    // In front of the line end that precedes "</head>".
    EXPECT_EQ(toc.mid(at + script.size(), 9), QStringLiteral("\n\n</head>"));
    EXPECT_TRUE(toc.endsWith(QStringLiteral("</table></body>\n</html>")));
    EXPECT_EQ(Read("tocstyles.css"), ContentsStyles::SaveHTMLContentsStyles(*book, true));
    // The fragment's foot closes one block more than it opens; browsers drop that end tag, and
    // it is the only complaint a parser may have.
    QString messages;
    // The result is ignored because one complaint is allowed. The counts decide instead: one error
    // that is the stray div passes, a second error of another kind does not.
    ContentsTesting::ParsesCleanly(Output(QStringLiteral("toc.html")), false, &messages);
    EXPECT_EQ(messages.count(QStringLiteral("error")), messages.count(QStringLiteral("Unexpected end tag : div")))
        << messages.toStdString();
}

TEST_F(HomePageTest, AFramesBookGetsNothingHere)
{
    // Counts as success although nothing is written, so a caller must not take true to mean that
    // index.html exists.
    book->UseFrames = true;
    EXPECT_TRUE(Save());
    EXPECT_TRUE(QDir(dest).isEmpty());
}

TEST_F(HomePageTest, NoContentsMeansNoContentsPage)
{
    // A tree with only the index entry has nothing to list, so both the contents page and its
    // sheet are left out, and the save still succeeds.
    const auto empty = std::make_shared<FolderRef>(1, QStringLiteral("Index"), 0);
    ASSERT_TRUE(HomePage::SaveHTMLIndex(In(), book.get(), empty.get(), false, QString(), converter));
    EXPECT_TRUE(Exists("index.html"));
    EXPECT_FALSE(Exists("toc.html"));
    EXPECT_FALSE(Exists("tocstyles.css"));
}

TEST_F(HomePageTest, HomePageLinksTheContentsPage)
{
    book->IncludeHomeLInks = true;
    book->ContentsLinkString = QStringLiteral("Contents");
    ASSERT_TRUE(Save());
    // The link goes into a paragraph of its own directly in front of "</body>".
    EXPECT_TRUE(Read("index.html")
                    .contains(QStringLiteral("<p>Welcome</p>\n\n<p><a href=\"toc.html\">Contents</a></p></body>")));

    // The navigation box takes the place of the link.
    book->AppleNavLinks = true;
    // Each further save overwrites the same files, so the checks see only the latest settings.
    ASSERT_TRUE(Save());
    EXPECT_FALSE(Read("index.html").contains(QStringLiteral("toc.html")));
    // The box sits on the contents page and leads back to index.html, the opposite direction from
    // the link it replaces.
    const QString box = QStringLiteral("<div id=\"navbox\"><div id=\"navleftbox\"><a href=\"index.html\" "
                                       "style=\"text-decoration:none; font-size: 8pt; color: #666;\"><span "
                                       "class=\"navlink\">Home</span></a></div></div>\n");
    EXPECT_TRUE(Read("toc.html").contains(QStringLiteral("<body>\n") + box + QStringLiteral("<table width=")));

    // The text comes from the user and is encoded, so the "<b>" shows as characters instead of
    // turning into markup.
    book->AppleNavHomeLinkText = QStringLiteral("Start & <b>go</b>");
    ASSERT_TRUE(Save());
    EXPECT_TRUE(
        Read("toc.html").contains(QStringLiteral("class=\"navlink\">Start &amp; &lt;b&gt;go&lt;/b&gt;</span>")));

    // The box has to be off again, or the home page would have no link whose text could be
    // checked.
    book->AppleNavLinks = false;
    book->ContentsLinkString = QStringLiteral("Q&A </a><b>");
    ASSERT_TRUE(Save());
    EXPECT_TRUE(Read("index.html").contains(QStringLiteral("<a href=\"toc.html\">Q&amp;A &lt;/a&gt;&lt;b&gt;</a>")));
}

TEST_F(HomePageTest, FramesHomePageHasNoLinkToAContentsPage)
{
    book->IncludeHomeLInks = true;
    book->UseFrames = true;
    // Calls the text function directly, because SaveHTMLIndex writes nothing for a frames book and
    // would leave no page to look at.
    const QString text = HomePage::SaveHTMLGetIndexText(book.get(),
        [](const BookSettings&) { return QStringLiteral("<html>\n<body>\n<p>Welcome</p>\n</body>\n</html>\n"); });
    EXPECT_FALSE(text.contains(QStringLiteral("toc.html")));
    EXPECT_TRUE(text.contains(QStringLiteral("<p>Welcome</p>")));
}

TEST_F(HomePageTest, AppleTitleOfTheContentsPage)
{
    // Only the help viewer target together with the bundle flag names index.html. Either one alone
    // falls back to the book's title, and an empty title gives no tag at all.
    const struct {
        const char* target;
        bool bundle;
        const char* title;
        const char* expected; // nullptr: no Apple title tag
    } cases[] = {
        { "Apple Help Viewer", true, "Guide", "<meta name=\"AppleTitle\" content=\"index.html\">" },
        { "apple help viewer", false, "Guide", "<meta name=\"AppleTitle\" content=\"Guide\">" },
        { "Web Browser", true, "Guide", "<meta name=\"AppleTitle\" content=\"Guide\">" },
        { "Web Browser", false, "", nullptr },
    };
    for (const auto& c : cases) {
        book->Target(QString::fromUtf8(c.target));
        book->isAppleBundle = c.bundle;
        book->Title(QString::fromUtf8(c.title));
        ASSERT_TRUE(Save());
        const QString toc = Read("toc.html");
        // Names the row's target in a failure message, since the checks below are the same for
        // several rows.
        SCOPED_TRACE(c.target);
        if (c.expected != nullptr)
            EXPECT_TRUE(toc.contains(QString::fromUtf8(c.expected)));
        else
            EXPECT_FALSE(toc.contains(QStringLiteral("AppleTitle")));
    }
}

TEST_F(HomePageTest, CollapsibleContentsOnTheHomePage)
{
    book->ContentsOnHomePage = true;
    book->CollapsedIndex = true;
    // The collapsible argument stays false here; book->CollapsedIndex alone makes the contents on
    // the home page collapsible.
    ASSERT_TRUE(Save());
    EXPECT_FALSE(Exists("toc.html"));
    // The sheet is written even without toc.html, because the table placed in the home page links
    // to it.
    EXPECT_TRUE(Exists("tocstyles.css"));

    const QString home = Read("index.html");
    EXPECT_TRUE(
        home.contains(QStringLiteral("<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\">\n"
                                     "<link href=\"tocstyles.css\" rel=\"stylesheet\" type=\"text/css\" />\n<tr>\n")));
    const QString script = CollapsibleContents::SaveCollapsibleHTMLScripts(In(), book.get());
    // Although the contents go into the body, their script goes into the head of the home page.
    EXPECT_TRUE(home.contains(script + QStringLiteral("\n\n</head>")));
    // The contents end inside the page's own body; the page keeps its one ending.
    EXPECT_TRUE(home.contains(QStringLiteral("<p>Welcome</p>\n<table "))) << home.toStdString();
    EXPECT_TRUE(home.endsWith(QStringLiteral("</table>\n</body>\n</html>\n")));
    EXPECT_EQ(home.count(QStringLiteral("</body>")), 1);
}

TEST_F(HomePageTest, BulletedContentsOnTheHomePage)
{
    book->ContentsOnHomePage = true;
    ASSERT_TRUE(Save());
    const QString contents = ContentsList::SaveHTMLGetContentsText(In(), book.get(), root.get(), false, false);
    // The expected page is built from a copy, since replace changes the string it is called on.
    // The contents follow the page's last paragraph, with one line end before "</body>".
    EXPECT_EQ(Read("index.html").toStdString(),
        QString(kHomeWithoutStyles)
            .replace(QStringLiteral("<p>Welcome</p>\n"), QStringLiteral("<p>Welcome</p>\n") + contents + u'\n')
            .toStdString());
    EXPECT_FALSE(Exists("toc.html"));
}

TEST_F(HomePageTest, OldIndexPageHeaderAndTrailerAreRemoved)
{
    book->ContentsOnHomePage = true;
    const QString legacy = HomePage::LegacyPageHeader();
    // Pins the exact length, so an edit to the header text, which would no longer match old pages,
    // shows up here.
    ASSERT_EQ(legacy.size(), 262);
    // The lambda refers to the local string legacy, which is fine as long as the converter is
    // called only within this test.
    converter = [&](const BookSettings&) -> QString {
        // The header stands after other text, so it must be found anywhere in the page, not just
        // at its start.
        return QStringLiteral("<p>old</p>\n") + legacy
            + QStringLiteral("<p>Body</p>\n</body>\n</html>\n</body>\r</html>\r");
    };
    ASSERT_TRUE(Save());
    const QString home = Read("index.html");
    EXPECT_FALSE(home.contains(legacy));
    EXPECT_FALSE(home.contains(u'\r'));
    // What was around the header closes up, and the contents follow the body text where the page's
    // ending used to begin.
    EXPECT_TRUE(home.startsWith(QStringLiteral("<p>old</p>\n<p>Body</p>\n<a href=\"html/2.html\">Intro</a>")));
}

TEST_F(HomePageTest, HomePageNameLosesItsBlanks)
{
    // The blank is dropped and the extension added: "My Start" becomes MyStart.html.
    book->IndexFileName = QStringLiteral("My Start");
    ASSERT_TRUE(Save());
    EXPECT_TRUE(Exists("MyStart.html"));
}

TEST_F(HomePageTest, FailuresLeaveWhatWasWritten)
{
    // toc.html cannot be written: the home page stays.
    ASSERT_TRUE(QDir(dest).mkdir(QStringLiteral("toc.html")));
    EXPECT_FALSE(Save());
    EXPECT_TRUE(Exists("index.html"));
    // The failure is reported twice, by the result and by a line in the run's error log.
    EXPECT_FALSE(run.HTMLErrorLogStr.isEmpty());
}

TEST_F(HomePageTest, AStyleSheetThatCannotBeWrittenFailsTheContentsPage)
{
    ASSERT_TRUE(QDir(dest).mkdir(QStringLiteral("tocstyles.css")));
    EXPECT_FALSE(Save());
    EXPECT_TRUE(Exists("index.html"));
    // When the sheet fails the contents page is not written either, so no page is left linking to
    // a missing sheet. The home page, which does not depend on it, stays.
    EXPECT_FALSE(QFileInfo(Output(QStringLiteral("toc.html"))).isFile());
    EXPECT_TRUE(run.HTMLErrorLogStr.join(u'\n').contains(QStringLiteral("contents style sheet")));
}

TEST_F(HomePageTest, RefusesWithoutBookFoldersOrIndexPage)
{
    EXPECT_FALSE(HomePage::SaveHTMLIndex(In(), nullptr, root.get(), false, QString(), converter));
    EXPECT_FALSE(HomePage::SaveHTMLIndex(In(), book.get(), nullptr, false, QString(), converter));
    // An explicit folder must already exist; it is not created.
    EXPECT_FALSE(Save(false, dir.filePath(QStringLiteral("missing"))));
    context.SourceFolder.clear();
    EXPECT_FALSE(Save());
    // Restored so that the next refusal can only come from the missing destination.
    context.SourceFolder = src;
    book->DestFolder(QString());
    // A valid folder argument does not make up for a book without a destination folder.
    EXPECT_FALSE(Save(false, dest));
    EXPECT_TRUE(QDir(dest).isEmpty());
}

// A preview has no home page text: the home page's own preview file is left as it was rendered,
// never replaced by an empty one that would then count as current.
TEST_F(HomePageTest, PreviewOfACHMBookWritesTheContentsPageOnly)
{
    run.BeginPreview(QStringLiteral(".html"));
    book->Target(QStringLiteral("CHM (Windows HTML Viewer)"));
    book->AppleNavLinks = true;
    ASSERT_TRUE(Save(true));
    EXPECT_FALSE(Exists("index.html"));
    // The first save showed that no home page is created; this one shows that an existing file is
    // not overwritten.
    ASSERT_TRUE(TestSupport::WriteFile(Output(QStringLiteral("index.html")), "<p>Rendered home</p>"));
    ASSERT_TRUE(Save(true));
    EXPECT_EQ(Read("index.html"), QStringLiteral("<p>Rendered home</p>"));
    EXPECT_FALSE(Exists("tocstyles.css"));

    const QString toc = Read("toc.html");
    // The box is left out although AppleNavLinks is on.
    EXPECT_FALSE(toc.contains(QStringLiteral("navbox")));
    EXPECT_FALSE(toc.contains(PageHead::kStylesPlaceholder));
    // The preview carries the styles inside the page, which is why no tocstyles.css was written
    // above.
    EXPECT_TRUE(toc.contains(ContentsStyles::SaveHTMLContentsStyles(*book, true)));
    // The links fit a page lying beside the topic pages: "2.html" instead of "html/2.html", and
    // images one folder up.
    EXPECT_TRUE(toc.contains(QStringLiteral("src=\"../images/up.gif\"")));
    EXPECT_TRUE(toc.contains(QStringLiteral("<a href=\"2.html\">Intro</a>")));
}

TEST_F(HomePageTest, IndexTextWithoutConverterOutputIsEmpty)
{
    converter = [](const BookSettings&) { return QString(); };
    EXPECT_TRUE(HomePage::SaveHTMLGetIndexText(book.get(), converter).isEmpty());
    // Without a book the result is empty even though this converter would have returned a page.
    EXPECT_TRUE(HomePage::SaveHTMLGetIndexText(nullptr, HomeConvertedIndexPage).isEmpty());
    // An empty home page is still written.
    ASSERT_TRUE(Save());
    EXPECT_TRUE(Exists("index.html"));
}

TEST_F(HomePageTest, RemoveFirstStyleBlock)
{
    // Only the first block goes, together with the line end before it. At the start of the text
    // there is none to take. A block without an end tag after it leaves the text unchanged, even
    // if an end tag stands earlier.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "a\n<style>x</style>b<style>y</style>", "ab<style>y</style>" },
        { "<style>x</style>b", "b" },
        { "a\n<style>x", "a\n<style>x" },
        { "a</style>\n<style>b", "a</style>\n<style>b" },
        { "plain", "plain" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HomePage::RemoveFirstStyleBlock(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

} // namespace
