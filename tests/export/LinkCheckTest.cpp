#include "BuildFixture.h"

#include "export/CHMProject.h"
#include "export/ExportToCHM.h"
#include "export/MSLocaleTable.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <ostream>

namespace {

using namespace BuildTesting;

// Every local href and src of every written page reaches a file, whatever the contents form and
// the target. The book links its index page by a link record and by a raw-HTML link, shows its
// picture on the home page and leaves a page out of the Apple build.
enum class Form { Collapsible, Bulleted, FramesWithNavBox, ContentsOnHomePage };

struct LinkCase {
    const char* name;
    Form form;
    bool chm;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class LinkCheckTest : public BuildBook, public ::testing::WithParamInterface<LinkCase> {
protected:
    void SetUp() override
    {
        BuildBook::SetUp();
        WritePage(1,
            S("Welcome. [[IMAGELINK]]src=pic.png; id=\"5\"[[/IMAGELINK]] "
              "<ZOVHTML><p><a href=\"[100004]\">About</a></p></ZOVHTML>"));
        WritePage(100002,
            S("[[anchor name=\"details\"]]Details[[/anchor]] here. "
              "<ZOVHTML><p class=\"note\">Go <a href=\"[1]\">Home</a></p></ZOVHTML>"));
        WritePage(100004,
            S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;"
              "\\red0\\green0\\blue255;}\\uc0 \\f0\\cf0\\fs24 \\b\\ul\\cf1 Back home\\b0\\ul0\\cf0  About this "
              "guide.}"),
            true);
        AddLink(LinkRef(QStringLiteral("1"), QStringLiteral("Back home"), 0, 9, QString(), false), 100004);
        const LinkCase& c = GetParam();
        book->CollapsedIndex = c.form == Form::Collapsible;
        book->ContentsListType = QStringLiteral("Bullet");
        book->UseFrames = c.form == Form::FramesWithNavBox;
        book->AppleNavLinks = c.form == Form::FramesWithNavBox;
        book->ContentsOnHomePage = c.form == Form::ContentsOnHomePage;
        book->Target(c.chm ? kCHMTarget : kAppleTarget);
        book->isAppleBundle = false;
    }
};

TEST_P(LinkCheckTest, EveryLocalLinkResolves)
{
    const MSLocaleTable locales
        = MSLocaleTable::FromText(QStringLiteral("English\tUnited States\t409\rGerman\tGermany\t407\r"));
    const ExportToHTMLResult result
        = GetParam().chm ? ExportToCHM::ExportToCHM(Params(), &locales) : ExportToHTML::ExportToHTML(Params());
    ASSERT_EQ(result.status, ExportToHTMLResult::Status::Built) << result.reason.toStdString();
    const QStringList broken = BrokenLocalLinks(dest);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();

    // Both links to the index page reach the home page as the build writes it.
    const bool besidePages = GetParam().chm || GetParam().form == Form::FramesWithNavBox;
    const QString suffix = GetParam().chm ? QStringLiteral(".htm") : QStringLiteral(".html");
    const QString home = QStringLiteral("href=\"") + (besidePages ? QString() : QStringLiteral("../"))
        + (besidePages ? QStringLiteral("index") : HTMLUtils::BookIndexFileName(book.get())) + suffix + u'"';
    EXPECT_TRUE(ReadOut(QStringLiteral("html/100002") + suffix).contains(QStringLiteral("<a ") + home + u'>'))
        << home.toStdString();
    EXPECT_TRUE(ReadOut(QStringLiteral("html/100004") + suffix).contains(QStringLiteral("<a ") + home + u'>'))
        << home.toStdString();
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

INSTANTIATE_TEST_SUITE_P(EveryContentsForm, LinkCheckTest,
    ::testing::Values(LinkCase { "AppleCollapsible", Form::Collapsible, false },
        LinkCase { "AppleBulleted", Form::Bulleted, false },
        LinkCase { "AppleFramesWithNavBox", Form::FramesWithNavBox, false },
        LinkCase { "AppleContentsOnHomePage", Form::ContentsOnHomePage, false },
        LinkCase { "CHMCollapsible", Form::Collapsible, true }, LinkCase { "CHMBulleted", Form::Bulleted, true },
        LinkCase { "CHMFramesWithNavBox", Form::FramesWithNavBox, true },
        LinkCase { "CHMContentsOnHomePage", Form::ContentsOnHomePage, true }),
    [](const ::testing::TestParamInfo<LinkCase>& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(EveryContentsForm, CHMCompileTest,
    ::testing::Values(LinkCase { "Collapsible", Form::Collapsible, true },
        LinkCase { "Bulleted", Form::Bulleted, true }, LinkCase { "FramesWithNavBox", Form::FramesWithNavBox, true },
        LinkCase { "ContentsOnHomePage", Form::ContentsOnHomePage, true }),
    [](const ::testing::TestParamInfo<LinkCase>& param) { return std::string(param.param.name); });

} // namespace
