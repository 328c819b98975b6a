#include "BuildFixture.h"

#include "export/CHMProject.h"
#include "export/ExportToCHM.h"
#include "export/MSLocaleTable.h"
#include "platform/Database.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace {

using namespace BuildTesting;

// Every local href and src of every written page reaches a file, and every fragment an id or a
// name in it, whatever the contents form and the target. The book links its index page by a link
// record and by a raw-HTML link, shows its picture on the home page, and leaves out a page for
// each target and a chapter for all of them; pages link to each of those by link records and by
// raw-HTML links, and are their neighbours, parents and chapter-list entries.
enum class Form { Collapsible, Bulleted, FramesWithNavBox, ContentsOnHomePage, CollapsibleOnHomePage };
enum class SiteTarget { Web, Apple, CHM };

struct LinkCase {
    const char* name;
    Form form;
    SiteTarget target;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

// A page whose text is a link run (blue, bold, underlined) for each of the texts.
QString LinkRunsRTF(const QStringList& texts)
{
    QString rtf = S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;"
                    "\\red0\\green0\\blue255;}\\uc0 \\f0\\cf0\\fs24 See ");
    for (const QString& text : texts)
        rtf += S("\\b\\ul\\cf1 ") + text + S("\\b0\\ul0\\cf0  and ");
    return rtf + S("more.}");
}

class LinkCheckTest : public BuildBook, public ::testing::WithParamInterface<LinkCase> {
protected:
    void SetUp() override
    {
        BuildBook::SetUp();
        ASSERT_NO_FATAL_FAILURE(FixtureBook::SaveRows(*book,
            {
                { 100005, 100000, "Not On The Web", false },
                { 100006, 100000, "Not In CHM", false },
                { 100007, 100000, "Last Steps", false },
                { 100008, 1, "Internal", true },
                { 100009, 100008, "Inside", false },
            }));
        WritePage(1,
            S("Welcome. [[IMAGELINK]]src=pic.png; id=\"5\"[[/IMAGELINK]] "
              "<ZOVHTML><p><a href=\"[100004]\">About</a> <a href=\"[100005]\">Web-less</a> "
              "<a href=\"[100008]\">Internal</a></p></ZOVHTML>"));
        WritePage(100002,
            S("[[anchor name=\"details\"]]Details[[/anchor]] here. "
              "<ZOVHTML><p class=\"note\">Go <a href=\"[1]\">Home</a>, <a href=\"[100003]\">Apple-less</a> or "
              "<a href=\"[100006]\">CHM-less</a></p></ZOVHTML>"));
        WritePage(100004,
            S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;"
              "\\red0\\green0\\blue255;}\\uc0 \\f0\\cf0\\fs24 \\b\\ul\\cf1 Back home\\b0\\ul0\\cf0  About this "
              "guide.}"),
            true);
        AddLink(LinkRef(QStringLiteral("1"), QStringLiteral("Back home"), 0, 9, QString(), false), 100004);
        WritePage(100005, S("[[placeholder]]ZOV-Omit-From-Web[[/placeholder]] Not on the web."));
        WritePage(100006, S("[[placeholder]]ZOV-Omit-From-CHM[[/placeholder]] Not in the CHM."));
        WritePage(
            100007, LinkRunsRTF({ S("the web-less"), S("the Apple-less"), S("the CHM-less"), S("inside") }), true);
        AddLink(LinkRef(QStringLiteral("100005"), S("the web-less"), 4, 12, QString(), false), 100007);
        AddLink(LinkRef(QStringLiteral("100003"), S("the Apple-less"), 21, 14, QString(), false), 100007);
        AddLink(LinkRef(QStringLiteral("100006"), S("the CHM-less"), 40, 12, QString(), false), 100007);
        AddLink(LinkRef(QStringLiteral("100009"), S("inside"), 57, 6, QString(), false), 100007);
        WritePage(100008,
            S("[[placeholder]]ZOV-Omit-From-Web[[/placeholder]][[placeholder]]ZOV-Omit-From-AHV[[/placeholder]]"
              "[[placeholder]]ZOV-Omit-From-CHM[[/placeholder]] For us only."));
        WritePage(100009, S("Inside a chapter no target keeps."));
        ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, model, QStringLiteral("Home"), root));
        root->isIndex = true;

        const LinkCase& c = GetParam();
        book->CollapsedIndex = c.form == Form::Collapsible || c.form == Form::CollapsibleOnHomePage;
        book->ContentsListType = QStringLiteral("Bullet");
        book->UseFrames = c.form == Form::FramesWithNavBox;
        book->AppleNavLinks = c.form == Form::FramesWithNavBox;
        book->ContentsOnHomePage = c.form == Form::ContentsOnHomePage || c.form == Form::CollapsibleOnHomePage;
        book->ShowUpLevelLinks = true;
        book->HasSubIndexLinks = true;
        book->HasCHMSubindex = true;
        book->Target(c.target == SiteTarget::CHM ? kCHMTarget
                : c.target == SiteTarget::Apple  ? kAppleTarget
                                                 : kWebTarget);
        book->isAppleBundle = false;
    }

    bool IsCHM() const { return GetParam().target == SiteTarget::CHM; }

    ExportToHTMLResult BuildForTarget()
    {
        const MSLocaleTable locales
            = MSLocaleTable::FromText(QStringLiteral("English\tUnited States\t409\rGerman\tGermany\t407\r"));
        return IsCHM() ? ExportToCHM::ExportToCHM(Params(), &locales) : ExportToHTML::ExportToHTML(Params());
    }

    // The page the target leaves out, besides the chapter no target keeps.
    qint32 LeftOutPage() const
    {
        return GetParam().target == SiteTarget::Web ? 100005 : GetParam().target == SiteTarget::Apple ? 100003 : 100006;
    }
};

TEST_P(LinkCheckTest, EveryLocalLinkResolves)
{
    const ExportToHTMLResult result = BuildForTarget();
    ASSERT_EQ(result.status, ExportToHTMLResult::Status::Built) << result.reason.toStdString();
    const QStringList broken = BrokenLocalLinks(dest);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();

    // Both links to the index page reach the home page as the build writes it.
    const bool besidePages = IsCHM() || GetParam().form == Form::FramesWithNavBox;
    const QString suffix = IsCHM() ? QStringLiteral(".htm") : QStringLiteral(".html");
    const QString home = QStringLiteral("href=\"") + (besidePages ? QString() : QStringLiteral("../"))
        + (besidePages ? QStringLiteral("index") : HTMLUtils::BookIndexFileName(book.get())) + suffix + u'"';
    EXPECT_TRUE(ReadOut(QStringLiteral("html/100002") + suffix).contains(QStringLiteral("<a ") + home + u'>'))
        << home.toStdString();
    EXPECT_TRUE(ReadOut(QStringLiteral("html/100004") + suffix).contains(QStringLiteral("<a ") + home + u'>'))
        << home.toStdString();
}

// Every page a build tidies as XHTML (the pages, one showing the contents list, the home page
// with or without the contents on it) reads in an XML parser.
TEST_P(LinkCheckTest, EveryXHTMLFileIsWellFormed)
{
    book->DesignatedContentsPage = true;
    WritePage(100009, S("The contents: kContentsPlaceholder"));
    const ExportToHTMLResult result = BuildForTarget();
    ASSERT_EQ(result.status, ExportToHTMLResult::Status::Built) << result.reason.toStdString();
    const QStringList failures = XHTMLNotWellFormed(dest);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    if (!IsCHM()) {
        EXPECT_TRUE(ReadOut(QStringLiteral("html/100009.html")).contains(QStringLiteral("href=\"100001.html\"")));
    }
}

TEST_P(LinkCheckTest, LinksToLeftOutPagesKeepTheirTextAndAreLogged)
{
    const ExportToHTMLResult result = BuildForTarget();
    ASSERT_EQ(result.status, ExportToHTMLResult::Status::Built) << result.reason.toStdString();
    const qint32 leftOut = LeftOutPage();
    const QString suffix = IsCHM() ? QStringLiteral(".htm") : QStringLiteral(".html");
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("html/%1").arg(leftOut) + suffix)));
    QList<qint32> omitted = result.omitted;
    std::sort(omitted.begin(), omitted.end());
    EXPECT_EQ(omitted, (QList<qint32> { qMin(leftOut, 100008), qMax(leftOut, 100008) }));

    // The text of each link stays, without its link.
    const QString texts = ReadOut(QStringLiteral("html/100007") + suffix).simplified();
    for (const char* text : { "the web-less", "the Apple-less", "the CHM-less" })
        EXPECT_TRUE(texts.contains(S(text))) << text;
    const QString linkTo = QStringLiteral("href=\"%1") + suffix;
    EXPECT_FALSE(texts.contains(linkTo.arg(leftOut))) << texts.toStdString();
    EXPECT_FALSE(ReadOut(QStringLiteral("html/100002") + suffix).contains(QStringLiteral("[100")));

    // Each such link is named in the log, by its page and its target; raw-HTML links too. A
    // page below a chapter left out is written, and its links stay.
    const QString log = result.errorLog.join(u'\n');
    const QString raw = leftOut == 100005 ? QStringLiteral("\"Home\" (1) links to page 100005")
                                          : QStringLiteral("\"Details & More\" (100002) links to page %1").arg(leftOut);
    for (const QString& line : { QStringLiteral("\"Last Steps\" (100007) links to page %1").arg(leftOut), raw })
        EXPECT_EQ(log.count(line), 1) << line.toStdString() << '\n' << log.toStdString();
    EXPECT_TRUE(texts.contains(linkTo.arg(100009))) << texts.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("links to page 100009"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("links to page 100008"))) << log.toStdString();
}

// A link to a page deleted from the book, by its row or in raw HTML, is logged as one to a page no
// longer in the book, not as one to a page the build left out; those keep their words.
TEST_P(LinkCheckTest, ALinkToADeletedPageSaysThePageIsNoLongerInTheBook)
{
    WritePage(100004, S("<ZOVHTML><p><a href=\"[100098]\">Gone</a></p></ZOVHTML> About this guide."));
    AddLink(LinkRef(QStringLiteral("100099"), S("About"), 0, 5, QString(), false), 100004);
    const ExportToHTMLResult result = BuildForTarget();
    ASSERT_EQ(result.status, ExportToHTMLResult::Status::Built) << result.reason.toStdString();
    const QString log = result.errorLog.join(u'\n');
    for (const qint32 gone : { 100098, 100099 })
        EXPECT_EQ(log.count(QStringLiteral("The page \"About\" (100004) links to page %1, which is no longer in the "
                                           "book; the link was written as its text alone.")
                                .arg(gone)),
            1)
            << log.toStdString();
    EXPECT_TRUE(log.contains(
        QStringLiteral("\"Last Steps\" (100007) links to page %1, which was left out of the build").arg(LeftOutPage())))
        << log.toStdString();
}

// On several jobs the links are read beside the page loop and checked once it is over: a link
// to a page left out only as the loop took it (its omit placeholder in character references,
// which the look at the page files does not see) is logged, one of that page is not, and the
// lines come in the order of the linking page and then of its rows, as on one job.
TEST_P(LinkCheckTest, LinksToLeftOutPagesAreLoggedInOrderOnEveryJob)
{
    const char* omit = GetParam().target == SiteTarget::Web ? "Web"
        : GetParam().target == SiteTarget::Apple            ? "AHV"
                                                            : "CHM";
    WritePage(100004,
        S("<ZOVHTML><p>&#91;&#91;placeholder]]ZOV-Omit-From-") + S(omit)
            + S("[[/placeholder]]</p></ZOVHTML> About this guide."));
    // Rows added after page 100007's, for pages before it.
    AddLink(LinkRef(QStringLiteral("100004"), S("Details"), 0, 7, QString(), false), 100002);
    AddLink(LinkRef(QStringLiteral("100008"), S("Welcome"), 0, 7, QString(), false), 1);
    AddLink(LinkRef(QStringLiteral("100008"), S("About"), 0, 5, QString(), false), 100004);
    AddLink(LinkRef(QStringLiteral(" 100004 "), S("here"), 8, 4, QString(), false), 100002);
    const MSLocaleTable locales
        = MSLocaleTable::FromText(QStringLiteral("English\tUnited States\t409\rGerman\tGermany\t407\r"));
    QList<QStringList> logs;
    for (const int jobs : { 1, 8 }) {
        ExportToHTMLParams params = Params();
        params.jobs = jobs;
        params.destination = dir.filePath(QStringLiteral("jobs-%1").arg(jobs));
        ASSERT_TRUE(QDir().mkpath(params.destination));
        const ExportToHTMLResult result
            = IsCHM() ? ExportToCHM::ExportToCHM(params, &locales) : ExportToHTML::ExportToHTML(params);
        ASSERT_EQ(result.status, ExportToHTMLResult::Status::Built) << result.reason.toStdString();
        EXPECT_TRUE(result.omitted.contains(100004)) << jobs;
        logs.append(result.errorLog);
    }
    EXPECT_EQ(logs.value(1), logs.value(0));
    const QString line = QStringLiteral("The page \"%1\" (%2) links to page %3, which was left out of the build; the "
                                        "link was written as its text alone.");
    const QStringList expected { line.arg(S("Home")).arg(1).arg(100008),
        line.arg(S("Details & More")).arg(100002).arg(100004), line.arg(S("Details & More")).arg(100002).arg(100004),
        line.arg(S("Last Steps")).arg(100007).arg(LeftOutPage()) };
    const QString log = logs.value(1).join(u'\n');
    EXPECT_TRUE(log.contains(expected.join(u'\n'))) << log.toStdString();
    EXPECT_FALSE(log.contains(S("\"About\" (100004)"))) << log.toStdString();
}

// The CHM compiler finds every file the project, the contents and the pages name.
class CHMCompileTest : public LinkCheckTest { };

TEST_P(CHMCompileTest, CompilerFindsEveryFile)
{
    const QString chmcmd = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    if (chmcmd.isEmpty())
        GTEST_SKIP() << "chmcmd is not installed: the CHM project was not compiled";
    book->Title(S("Caf\xc3\xa9 Guide"));
    const MSLocaleTable locales = MSLocaleTable::FromText(QStringLiteral("English\tUnited States\t409\r"));
    const ExportToHTMLResult result = ExportToCHM::ExportToCHM(Params(), &locales);
    ASSERT_EQ(result.status, ExportToHTMLResult::Status::Built) << result.reason.toStdString();

    QProcess process;
    process.setWorkingDirectory(dest);
    process.start(chmcmd, { QStringLiteral("--html-scan"), CHMProject::ProjectFileName(*book) });
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("couldn't find it on disk"), Qt::CaseInsensitive))
        << output.toStdString();
    // The compiler reads the project in Windows-1252 and names the compiled file in it, so on
    // Linux its name is not the UTF-8 one.
    int compiled = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dest.toStdString()))
        compiled += entry.path().extension() == ".chm" ? 1 : 0;
    EXPECT_EQ(compiled, 1) << output.toStdString();
}

// The HTML Help compiler reads the pages of a book in every encoding it can compile, as XML
// parsers do: a page in another encoding than UTF-8 names it in its meta tag alone, since the
// compiler fails on a page that opens with an XML declaration. It reads no page in UTF-16: a
// book in UTF-16 gets its pages in UTF-8, and the log says so.
class CHMEncodingTest : public LinkCheckTest { };

TEST_P(CHMEncodingTest, CompilesWithoutErrors)
{
    const QString chmcmd = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    if (chmcmd.isEmpty())
        GTEST_SKIP() << "chmcmd is not installed: the CHM project was not compiled";
    book->TextEncoding = QString::fromUtf8(GetParam().name);
    // The compiler takes every anchor of a page in the html folder for undefined: links to
    // anchors stay out of this book, so that an error means an encoding it could not read.
    ASSERT_TRUE(book->DB()->SQLExecute(QStringLiteral("DELETE FROM LinksTable WHERE ifnull(Anchor, '') <> ''")));
    WritePage(100004,
        S("Caf\xc3\xa9 cr\xc3\xa8me \xe2\x80\x93 \xc3\xbc"
          "ber \xe2\x82\xac"
          " 5."));
    const MSLocaleTable locales = MSLocaleTable::FromText(QStringLiteral("English\tUnited States\t409\r"));
    const ExportToHTMLResult result = ExportToCHM::ExportToCHM(Params(), &locales);
    ASSERT_EQ(result.status, ExportToHTMLResult::Status::Built) << result.reason.toStdString();
    const QByteArray page = TestSupport::ReadFile(Out(QStringLiteral("html/100004.htm")));
    EXPECT_FALSE(page.contains("<?xml")) << page.toStdString();
    const bool wide = book->TextEncoding.startsWith(QStringLiteral("utf16"));
    EXPECT_EQ(result.errorLog.count(HTMLUtils::kPagesLeaveUTF16Note), wide ? 1 : 0)
        << result.errorLog.join(u'\n').toStdString();
    if (wide) {
        EXPECT_TRUE(page.contains("charset=utf-8")) << page.toStdString();
    }

    QProcess process;
    process.setWorkingDirectory(dest);
    process.start(chmcmd, { QStringLiteral("--html-scan"), CHMProject::ProjectFileName(*book) });
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("error"), Qt::CaseInsensitive)) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("failed"), Qt::CaseInsensitive)) << output.toStdString();

    const QStringList failures = XHTMLNotWellFormed(dest);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryCompiledEncoding, CHMEncodingTest,
    ::testing::Values(LinkCase { "utf8", Form::Bulleted, SiteTarget::CHM },
        LinkCase { "ascii", Form::Bulleted, SiteTarget::CHM }, LinkCase { "mac", Form::Bulleted, SiteTarget::CHM },
        LinkCase { "latin1", Form::Bulleted, SiteTarget::CHM }, LinkCase { "utf16", Form::Bulleted, SiteTarget::CHM },
        LinkCase { "utf16le", Form::Bulleted, SiteTarget::CHM },
        LinkCase { "utf16be", Form::Bulleted, SiteTarget::CHM }),
    [](const ::testing::TestParamInfo<LinkCase>& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(EveryTargetAndContentsForm, LinkCheckTest,
    ::testing::Values(LinkCase { "WebCollapsible", Form::Collapsible, SiteTarget::Web },
        LinkCase { "WebBulleted", Form::Bulleted, SiteTarget::Web },
        LinkCase { "WebFramesWithNavBox", Form::FramesWithNavBox, SiteTarget::Web },
        LinkCase { "WebContentsOnHomePage", Form::ContentsOnHomePage, SiteTarget::Web },
        LinkCase { "WebCollapsibleOnHomePage", Form::CollapsibleOnHomePage, SiteTarget::Web },
        LinkCase { "AppleCollapsible", Form::Collapsible, SiteTarget::Apple },
        LinkCase { "AppleBulleted", Form::Bulleted, SiteTarget::Apple },
        LinkCase { "AppleFramesWithNavBox", Form::FramesWithNavBox, SiteTarget::Apple },
        LinkCase { "AppleContentsOnHomePage", Form::ContentsOnHomePage, SiteTarget::Apple },
        LinkCase { "AppleCollapsibleOnHomePage", Form::CollapsibleOnHomePage, SiteTarget::Apple },
        LinkCase { "CHMCollapsible", Form::Collapsible, SiteTarget::CHM },
        LinkCase { "CHMBulleted", Form::Bulleted, SiteTarget::CHM },
        LinkCase { "CHMFramesWithNavBox", Form::FramesWithNavBox, SiteTarget::CHM },
        LinkCase { "CHMContentsOnHomePage", Form::ContentsOnHomePage, SiteTarget::CHM },
        LinkCase { "CHMCollapsibleOnHomePage", Form::CollapsibleOnHomePage, SiteTarget::CHM }),
    [](const ::testing::TestParamInfo<LinkCase>& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(EveryContentsForm, CHMCompileTest,
    ::testing::Values(LinkCase { "Collapsible", Form::Collapsible, SiteTarget::CHM },
        LinkCase { "Bulleted", Form::Bulleted, SiteTarget::CHM },
        LinkCase { "FramesWithNavBox", Form::FramesWithNavBox, SiteTarget::CHM },
        LinkCase { "ContentsOnHomePage", Form::ContentsOnHomePage, SiteTarget::CHM }),
    [](const ::testing::TestParamInfo<LinkCase>& param) { return std::string(param.param.name); });

} // namespace
