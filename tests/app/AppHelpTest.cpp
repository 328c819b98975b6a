/*
 * Checks how a help request becomes a page in the help book: the two tables are parsed from text,
 * a request is sorted into a page or an anchor lookup, and that target is turned into a file URL.
 * The parsing and sorting tests work on strings alone, while the HelpBookFolder tests need files
 * on disk, because a page that does not exist gives no URL. Version strings and the conditions for
 * running the viewer as root are checked here too.
 */
#include "app/AppHelp.h"
#include "app/AppVersion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AppHelp, HelpIDsByTitleLaterRecordsWin)
{
    // Records end in a carriage return and hold an id, a tab and the title; a further field, like
    // the x, is ignored, and so is the empty record at the end. "Using libraries" comes with 12
    // and then 14, so 14 is kept.
    const auto table = AppHelp::ParseHelpIDs(QStringLiteral("12\tUsing libraries\r13\tThe project window\tx\r"
                                                            "14\tUsing libraries\r\r"));
    EXPECT_EQ(table.Value(QStringLiteral("Using libraries")), QStringLiteral("14"));
    EXPECT_EQ(table.Value(QStringLiteral("The project window")), QStringLiteral("13"));
    EXPECT_EQ(table.Value(QStringLiteral("Missing")), QString());
    // Lines end in carriage returns only.
    EXPECT_EQ(AppHelp::ParseHelpIDs(QStringLiteral("1\tA\n2\tB")).Value(QStringLiteral("A\n2")), QStringLiteral("1"));
}

TEST(AppHelp, WhereAHelpRequestGoes)
{
    using Kind = AppHelp::HelpTarget::Kind;
    struct Case {
        const char* pageID;
        const char* anchor;
        Kind kind;
        const char* page;
        const char* expectedAnchor;
    };
    // An id gives html/<id>.html, with or without an anchor. An id of 0 or none gives an empty
    // page name, which HelpPageUrl() turns into the start page. An anchor is looked up only when
    // it comes without an id.
    const Case cases[] = {
        { "12", "", Kind::Page, "html/12.html", "" },
        { "0", "", Kind::Page, "", "" },
        { "", "", Kind::Page, "", "" },
        { "", "intro", Kind::AnchorLookup, "", "intro" },
        // The page with its anchor goes to the page's path, not to the bare id.
        { "12", "intro", Kind::Page, "html/12.html", "intro" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pageID) + "/" + c.anchor);
        const auto target = AppHelp::ShowAppHelpTarget(QString::fromLatin1(c.pageID), QString::fromLatin1(c.anchor));
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.page, QString::fromLatin1(c.page));
        EXPECT_EQ(target.anchor, QString::fromLatin1(c.expectedAnchor));
    }
}

TEST(AppHelp, AnchorTableFirstPageWins)
{
    // The second "intro", with 15, does not replace 12, the opposite of the help ids above.
    // "broken" has no tab and the last record no anchor name, so both are dropped and two entries
    // remain.
    const auto anchors = AppHelp::ParseAnchors(QStringLiteral("intro\t12\rpalette\t14\rintro\t15\rbroken\r\t16\r"));
    EXPECT_EQ(anchors.Count(), 2);
    EXPECT_EQ(anchors.Value(QStringLiteral("intro")), QStringLiteral("12"));
    EXPECT_EQ(anchors.Value(QStringLiteral("palette")), QStringLiteral("14"));
}

TEST(AppHelp, ATopicTitleInPlaceOfAPageIDIsLookedUp)
{
    const auto ids = AppHelp::ParseHelpIDs(QStringLiteral("12\tPlaceholder library\r"));
    // Numbers and the empty string pass through without a lookup, 0 included. Any other text is
    // taken as a title, and an unknown title gives the empty id, which stands for the start page.
    const std::pair<const char*, const char*> cases[] = {
        { "12", "12" },
        { "0", "0" },
        { "", "" },
        { "Placeholder library", "12" },
        { "No such topic", "" },
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(AppHelp::ResolvePageID(QString::fromLatin1(given), ids), QString::fromLatin1(expected)) << given;
}

// A help book on disk with a start page and pages 12 and 14. The files are empty, since the tests
// compare URLs and never read a page.
class HelpBookFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        book = QDir(dir.path()).filePath(QStringLiteral("Quillory Help"));
        ASSERT_TRUE(QDir().mkpath(book + QStringLiteral("/html")));
        for (const char* page : { "index.html", "html/12.html", "html/14.html" }) {
            QFile file(QDir(book).filePath(QString::fromLatin1(page)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QString Url(const char* page, const char* anchor) const
    {
        QUrl url = QUrl::fromLocalFile(QDir(book).filePath(QString::fromLatin1(page)));
        // Setting an empty fragment would still put a "#" at the end of the URL and spoil the
        // comparison, so it is left off.
        if (*anchor != 0)
            url.setFragment(QString::fromLatin1(anchor));
        return url.toString();
    }
    QTemporaryDir dir;
    QString book;
};

TEST_F(HelpBookFolder, RequestsOpenTheirPageAtTheAnchor)
{
    const auto anchors = AppHelp::ParseAnchors(QStringLiteral("palette\t14\r"));
    struct Case {
        const char* pageID;
        const char* anchor;
        QString expected; // empty: nothing to show
    };
    // "palette" has no page id and goes through the table to page 14. Page 99 has no file in the
    // folder, so its URL is empty rather than the start page.
    const Case cases[] = {
        { "", "", Url("index.html", "") },
        { "0", "", Url("index.html", "") },
        { "12", "", Url("html/12.html", "") },
        { "12", "intro", Url("html/12.html", "intro") },
        { "", "palette", Url("html/14.html", "palette") },
        // An anchor no page holds: the start page, which has none either.
        { "", "nowhere", Url("index.html", "nowhere") },
        { "99", "", QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pageID) + "#" + c.anchor);
        const QUrl url = AppHelp::HelpPageUrl(
            book, AppHelp::ShowAppHelpTarget(QString::fromLatin1(c.pageID), QString::fromLatin1(c.anchor)), anchors);
        EXPECT_EQ(url.toString(), c.expected);
    }
    // Without a book folder even the plain request for the start page gives no URL.
    EXPECT_TRUE(AppHelp::HelpPageUrl(QString(), AppHelp::ShowAppHelpTarget({}, {}), anchors).isEmpty());
}

TEST_F(HelpBookFolder, OnlyTheBooksOwnFilesStayInTheViewer)
{
    const QString sibling = QDir(dir.path()).filePath(QStringLiteral("Quillory Help Tutorial/x.html"));
    // The path with ".." begins inside the book and ends outside it. The sibling folder's name
    // begins with the book's own name, so comparing the start of the paths without a folder
    // boundary would let it through.
    const std::pair<QUrl, bool> cases[] = {
        { QUrl::fromLocalFile(QDir(book).filePath(QStringLiteral("html/12.html"))), true },
        { QUrl(Url("index.html", "top")), true },
        { QUrl::fromLocalFile(QDir(book).filePath(QStringLiteral("html/../../elsewhere.html"))), false },
        { QUrl::fromLocalFile(sibling), false },
        { QUrl(QStringLiteral("https://quillory.org/")), false },
        { QUrl(QStringLiteral("mailto:support@quillory.org")), false },
    };
    for (const auto& [url, stays] : cases)
        EXPECT_EQ(AppHelp::StaysInViewer(url, book), stays) << url.toString().toStdString();
    EXPECT_FALSE(AppHelp::StaysInViewer(QUrl(Url("index.html", "")), QString()));
}

TEST(AppVersion, VersionString)
{
    const auto text = [](int major, int minor, int bug, int stage, int nonRelease) {
        return Globals::VersionString(AppVersion { major, minor, bug, stage, nonRelease });
    };
    // A bug number of 0 is left out. A final version drops its non-release number, here 7, while
    // the other stages add their letter and that number even when it is 0, as in 5.2d0.
    EXPECT_EQ(text(5, 0, 0, AppVersion::Final, 7), QStringLiteral("5.0"));
    EXPECT_EQ(text(5, 1, 2, AppVersion::Beta, 3), QStringLiteral("5.1.2b3"));
    EXPECT_EQ(text(5, 2, 0, AppVersion::Development, 0), QStringLiteral("5.2d0"));
    EXPECT_EQ(text(1, 0, 0, AppVersion::Alpha, 2), QStringLiteral("1.0a2"));
}

} // namespace

// The web engine ends the process when root starts it with its sandbox on: help then goes to the
// browser.
TEST(AppHelp, TheViewerRunsForRootOnlyWithoutTheSandbox)
{
    struct Case {
        bool root;
        const char* disable;
        const char* flags;
        bool runs;
    };
    // For root the variable counts when it is set to something other than 0, as with 1 here. The
    // flag must stand as a whole word: "--no-sandboxing" does not count as "--no-sandbox".
    const Case cases[] = {
        { false, "", "", true },
        { true, "", "", false },
        { true, "0", "", false },
        { true, "1", "", true },
        { true, "", "--disable-gpu --no-sandbox", true },
        { true, "", "--no-sandboxing", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.disable) + " / " + c.flags);
        EXPECT_EQ(AppHelp::ViewerCanRun(c.root, c.disable, c.flags), c.runs);
    }
}
