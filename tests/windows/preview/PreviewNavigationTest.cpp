/*
 * Drives PreviewNavigation without a window or web view and checks what it decides about a load.
 * The Navigator helper supplies the two callbacks it needs: one records a URL and turns its file
 * name into a page, the other names the file a page id is written to. Tests first put a page in
 * place with Show, then pass addresses to CancelLoad and compare both the returned decision and
 * the history, title and file the object keeps. That state carries over from call to call, so the
 * order of loads inside a test matters.
 */
#include "windows/preview/PreviewNavigation.h"
#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewNavigation, RelativeLinks)
{
    struct Case {
        const char* url;
        const char* base;
        const char* expected;
    };
    // A file in the base page's own folder is reduced to its name, and one in a sibling folder is
    // given from the shared parent without "../": /b/Other/x/y.html against /b/Preview/12.html
    // gives Other/x/y.html. Letter case and %20 against a plain space do not stop folders from
    // matching. Addresses that are not files come back unchanged.
    const Case cases[] = {
        { "file:///b/Preview/13.html", "file:///b/Preview/12.html", "13.html" },
        { "file:///b/Preview/12.html#top", "file:///b/Preview/12.html", "12.html#top" },
        { "file:///b/Preview/12.html", "file:///b/Preview/12.html", "12.html" },
        { "file:///b/Other/x/y.html", "file:///b/Preview/12.html", "Other/x/y.html" },
        { "FILE:///B/preview/13.html", "file:///b/Preview/12.html", "13.html" },
        { "file:///my%20book/Preview/13.html", "file:///my book/Preview/12.html", "13.html" },
        { "http://example.com/a b", "file:///b/Preview/12.html", "http://example.com/a b" },
        { "mailto:me@example.com", "file:///b/Preview/12.html", "mailto:me@example.com" },
        { "", "file:///b/Preview/12.html", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreviewNavigation::GetRelativeLink(QString::fromUtf8(c.url), QString::fromUtf8(c.base)),
            QString::fromUtf8(c.expected))
            << c.url;
    }
    // The scheme is compared without regard to case, so "File:" counts as a file.
    EXPECT_TRUE(PreviewNavigation::IsFile(QStringLiteral("File:///x")));
    EXPECT_FALSE(PreviewNavigation::IsFile(QStringLiteral("https://x")));
}

// A book whose preview folder is /b/Preview, whose index page (id 1) is written as home.html.
struct Navigator {
    // URLs passed to the first callback, in order. Its size tells whether a load was rendered or
    // let through without rendering.
    QList<QUrl> prepared;
    // The first callback holds this, so a copy of a Navigator would still append to the old
    // object's list. prepared is declared first so that it exists before nav and outlives it.
    PreviewNavigation nav {
        [this](const QUrl& url) -> std::optional<PreviewNavigation::Page> {
            // Recorded before the name is examined, so a URL that yields no page is counted too.
            prepared.append(url);
            const QString name = url.fileName();
            if (name == u"toc.html")
                return PreviewNavigation::Page { 0, QStringLiteral("Contents") };
            // Both names lead to page 1, but the second callback writes that page as home.html.
            // Asking for index.html is therefore the mismatch that brings about a redirect.
            if (name == u"home.html" || name == u"index.html")
                return PreviewNavigation::Page { 1, QStringLiteral("Home") };
            // The text before the first dot is the id: 13.html gives 13, while x.html gives 0 and
            // so no page. Id 0 belongs to the contents page, which was already matched by name
            // above.
            const qint32 id = name.section(u'.', 0, 0).toInt();
            if (id == 0)
                return std::nullopt;
            return PreviewNavigation::Page { id, QStringLiteral("Page %1").arg(id) };
        },
        [](qint32 id) {
            if (id == 0)
                return PreviewNavigation::InStep { QStringLiteral("/b/Preview/toc.html"), false };
            // The flag is true for the index page alone.
            if (id == 1)
                return PreviewNavigation::InStep { QStringLiteral("/b/Preview/home.html"), true };
            return PreviewNavigation::InStep { QStringLiteral("/b/Preview/%1.html").arg(id), false };
        },
    };

    static QUrl Page(const QString& name) { return QUrl::fromLocalFile(QStringLiteral("/b/Preview/") + name); }

    // Puts a first page in place the way a window does. init sets file, title and id,
    // LoadingOwnFile announces that the next load is the window's own, and CancelLoad then accepts
    // it without calling the first callback. The order matters: without the announcement the load
    // would be treated like a followed link.
    PreviewNavigation::Decision Show(qint32 id)
    {
        const QString file = QStringLiteral("/b/Preview/%1.html").arg(id);
        nav.init(file, QStringLiteral("Page %1").arg(id), id);
        nav.LoadingOwnFile();
        return nav.CancelLoad(QUrl::fromLocalFile(file), false, true);
    }
};

TEST(PreviewNavigation, LinksOutsideTheBook)
{
    struct Case {
        const char* url;
        bool userClick;
        bool mainFrame;
        bool external;
    };
    // Only a user's click in the main frame hands an address to the outside. The two extra https
    // rows change one condition at a time, first the click and then the frame, and both are
    // refused. The last three schemes are refused even when clicked.
    const Case cases[] = {
        { "https://example.com/", true, true, true },
        { "http://example.com/", true, true, true },
        { "mailto:me@example.com", true, true, true },
        { "ftp://example.com/f", true, true, true },
        { "https://example.com/", false, true, false },
        { "https://example.com/", true, false, false },
        { "javascript:alert(1)", true, true, false },
        { "data:text/html,x", true, true, false },
        { "help:anchor=x", true, true, false },
    };
    for (const Case& c : cases) {
        // A new object for each row, so that history and Back state from one refusal cannot affect
        // the next.
        Navigator n;
        n.Show(12);
        const auto decision = n.nav.CancelLoad(QUrl(QString::fromUtf8(c.url)), c.userClick, c.mainFrame);
        EXPECT_FALSE(decision.load) << c.url;
        EXPECT_EQ(decision.openExternally, c.external) << c.url;
        EXPECT_EQ(decision.beep, !c.external) << c.url;
        EXPECT_EQ(n.nav.History.size(), 1) << "the preview keeps its page";
        EXPECT_EQ(n.nav.pageTitle, QStringLiteral("Page 12"));
        // Straight after Show the Back button is disabled, so it is the refused load that enables
        // it, although the history still holds one page.
        EXPECT_TRUE(n.nav.BackBtnEnabled) << "a page was shown before the refused load";
    }

    Navigator n;
    n.Show(12);
    // The marker's space is written as %20 here and must still be recognised. This refusal
    // explains itself with an alert.
    const auto decision
        = n.nav.CancelLoad(QUrl(QStringLiteral("file:///b/Preview/**external%20book**x.html")), true, true);
    EXPECT_FALSE(decision.load);
    EXPECT_EQ(decision.alert, QStringLiteral("Preview cannot show a reference to an external Help Book."));
    EXPECT_EQ(n.nav.History.size(), 1);
}

// One continuous session: page 12, a link to 13, Back, Back again on the only page, then a load in
// a frame. Later expectations depend on the history left by earlier steps.
TEST(PreviewNavigation, FollowingLinksAndBack)
{
    Navigator n;
    EXPECT_TRUE(n.Show(12).load);
    EXPECT_TRUE(n.prepared.isEmpty()) << "the window's own load was rendered by its caller";
    EXPECT_FALSE(n.nav.BackBtnEnabled);

    EXPECT_TRUE(n.nav.CancelLoad(Navigator::Page(QStringLiteral("13.html#part")), true, true).load);
    EXPECT_EQ(n.prepared.size(), 1);
    EXPECT_EQ(n.nav.WindowTitle(), QStringLiteral("HTML Preview: Page 13"));
    // The fragment takes part in the address but not in the file name.
    EXPECT_EQ(n.nav.file, QStringLiteral("/b/Preview/13.html"));
    EXPECT_EQ(n.nav.History.size(), 2);
    EXPECT_TRUE(n.nav.BackBtnEnabled);
    EXPECT_EQ(n.nav.StatusText(Navigator::Page(QStringLiteral("12.html#top")).toString()),
        QStringLiteral("Go to \"12.html#top\""));
    EXPECT_EQ(n.nav.BackStatusText(), QStringLiteral("Go to \"12.html\""));

    // Back only returns an address and trims the history; the caller has to load it. That load,
    // passed to CancelLoad, enters the page again, which is why the history then holds exactly one
    // entry.
    const QString back = n.nav.Back();
    EXPECT_EQ(back, Navigator::Page(QStringLiteral("12.html")).toString());
    EXPECT_FALSE(n.nav.BackBtnEnabled);
    EXPECT_TRUE(n.nav.CancelLoad(QUrl(back), false, true).load);
    EXPECT_EQ(n.prepared.size(), 2) << "Back renders a stale page again";
    EXPECT_EQ(n.nav.History, QStringList { back });
    EXPECT_EQ(n.nav.pageTitle, QStringLiteral("Page 12"));

    // Back on the only page reloads it.
    EXPECT_EQ(n.nav.Back(), back);

    // A frame's own loads are not the page's.
    EXPECT_TRUE(n.nav.CancelLoad(Navigator::Page(QStringLiteral("14.html")), false, false).load);
    // The second Back took the only entry out and no main frame load followed to restore it. Had
    // the frame's load been recorded, 14.html would be here.
    EXPECT_TRUE(n.nav.History.isEmpty());
}

TEST(PreviewNavigation, ContentsAndTheIndexPage)
{
    Navigator n;
    n.Show(12);
    EXPECT_TRUE(n.nav.CancelLoad(Navigator::Page(QStringLiteral("toc.html")), true, true).load);
    EXPECT_EQ(n.nav.PageID, 0);
    EXPECT_EQ(n.nav.WindowTitle(), QStringLiteral("HTML Preview: Contents"));
    EXPECT_EQ(n.nav.file, QStringLiteral("/b/Preview/toc.html"));

    // An address of the index page under another name loads the file it was written as, once.
    const auto redirected = n.nav.CancelLoad(Navigator::Page(QStringLiteral("index.html")), true, true);
    // The requested load is refused, and file already names home.html, so the caller can load that
    // file afterwards.
    EXPECT_FALSE(redirected.load);
    EXPECT_TRUE(redirected.loadFileLater);
    EXPECT_EQ(n.nav.file, QStringLiteral("/b/Preview/home.html"));
    EXPECT_TRUE(n.nav.CancelLoad(QUrl::fromLocalFile(n.nav.file), false, true).load);
    EXPECT_FALSE(n.nav.StringLoad) << "only the one redirected load passes unexamined";
    // Counted after the redirect, so that one more entry proves page 13 went through the first
    // callback again and the redirect's free pass was used up.
    const qsizetype before = n.prepared.size();
    EXPECT_TRUE(n.nav.CancelLoad(Navigator::Page(QStringLiteral("13.html")), true, true).load);
    EXPECT_EQ(n.prepared.size(), before + 1);
    EXPECT_EQ(n.nav.pageTitle, QStringLiteral("Page 13"));

    // The index page's own file needs no redirect.
    EXPECT_TRUE(n.nav.CancelLoad(Navigator::Page(QStringLiteral("home.html")), true, true).load);
    EXPECT_EQ(n.nav.PageID, 1);
}

} // namespace
