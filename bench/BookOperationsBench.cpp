// Times the book-wide commands and their windows on a generated 10,000-page book open in the
// project window, offscreen: the preferences window opening, Check All Pages with its report
// listing every row, the clean-up's scan of the source folder, the import of a 1,000-page chapter
// from a second generated book, and the book-wide font update. Prints the times beside their
// goals; exits 1 when a step fails. Not part of the test run.

#include "BookGenerator.h"

#include "BenchHost.h"
#include "TestPrompts.h"
#include "model/BookFontUpdate.h"
#include "model/BookImport.h"
#include "model/BookSettings.h"
#include "model/SourceCleanup.h"
#include "ui/ReportsHost.h"
#include "windows/prefs/winPrefs.h"
#include "windows/project/winMain.h"
#include "windows/reports/InfoReportWin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int Fail(const char* what)
{
    std::fprintf(stderr, "quillory-book-ops-bench: %s\n", what);
    return 1;
}

void Print(const char* what, qint64 ms, qint64 goal)
{
    std::printf(
        "%-44s %6lld ms (goal: under %lld ms)\n", what, static_cast<long long>(ms), static_cast<long long>(goal));
}

// The check's report as the application opens it, timed from its first item until every row shows.
class BenchReports final : public ReportsHost {
public:
    explicit BenchReports(AppHost& host)
        : pHost(host)
    {
    }
    void ShowLog(const QStringList&, const QString&) override { }
    void ShowSharedLog(const QStringList&, const QString&) override { }
    void ShowLinkCheckReport(const std::vector<ReportItem>& items) override
    {
        QElapsedTimer clock;
        clock.start();
        delete report;
        report = new InfoReportWin(pHost, *this, QStringLiteral("Batch Page Check Report"),
            QStringLiteral("These issues have been found:"), QStringLiteral("LinkCheck"));
        for (const auto& [key, text] : items)
            report->Append(text, key);
        report->DisplayItems();
        report->show();
        QApplication::processEvents();
        listed = clock.elapsed();
        itemCount = int(items.size());
    }
    bool GoToReportedPage(qint32, const QString&) override { return false; }

    QPointer<InfoReportWin> report;
    qint64 listed = -1;
    int itemCount = 0;

private:
    AppHost& pHost;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const int pages = BenchPages(argc, argv);
    BookReport report;
    if (const char* failed = PrepareBenchBook(folder, pages, report))
        return Fail(failed);

    // The other book: one chapter of 1,000 pages.
    BookOptions otherOptions;
    otherOptions.folder = QDir(folder.path()).filePath(QStringLiteral("other"));
    otherOptions.pages = 1000;
    otherOptions.chapters = 1;
    otherOptions.seed = 2;
    otherOptions.title = QStringLiteral("Other Book");
    BookReport other;
    QString error;
    if (!BookGenerator::Generate(otherOptions, &other, &error))
        return Fail("the other book was not generated");

    BenchHost host;
    TestPrompts prompts;
    winMain window(host, prompts);
    BenchReports reports(host);
    window.SetReports(&reports);
    window.HandleOpenFile(report.settingsFile, false);
    if (!window.HasBook())
        return Fail("the book did not open");
    window.show();
    QApplication::processEvents();

    // The preferences window, made, loaded and shown.
    QElapsedTimer clock;
    clock.start();
    QPointer<winPrefs> prefs = new winPrefs(host, nullptr, [](const QString&) { return QString(); });
    prefs->show();
    QApplication::processEvents();
    const qint64 prefsOpened = clock.elapsed();
    delete prefs;

    // Check All Pages, with the pictures gone so that every page showing one has a problem to list.
    const QString images = window.CurrentBook()->ImageFolder;
    for (const QString& name : QDir(images).entryList(QDir::Files))
        QFile::remove(QDir(images).filePath(name));
    clock.restart();
    window.PerformBatchFileCheck();
    const qint64 checked = clock.elapsed();
    if (reports.listed < 0 || reports.report == nullptr)
        return Fail("Check All Pages opened no report");
    const int rows = reports.report->List().ListCount();

    // The clean-up's scan: the ids in use, then the folder's unused page files.
    SourceCleanup::Params cleanup;
    cleanup.sourceFolder = window.Context().SourceFolder;
    cleanup.root = window.BookRef();
    cleanup.db = window.CurrentBook()->DB();
    clock.restart();
    const QStringList unused = SourceCleanup::UnusedBaseNames(cleanup.sourceFolder, SourceCleanup::UsedIds(cleanup));
    const qint64 scanned = clock.elapsed();
    if (!unused.isEmpty())
        return Fail("the scan found unused files in a generated book");

    // The import of the other book's chapter, chosen as the first row.
    prompts.choiceAnswer = 0;
    const qint64 nodesBefore = window.BookRef()->TotalCount(0);
    clock.restart();
    BookImport::ImportXMLFolder(window.Context(), [&other] { return other.settingsFile; });
    const qint64 imported = clock.elapsed();
    const qint64 nodesAdded = window.BookRef()->TotalCount(0) - nodesBefore;
    if (nodesAdded < 1000)
        return Fail("the chapter was not imported");

    // The book-wide font update, every page rewritten.
    BookFontUpdate::Params fonts = BookFontUpdate::ParamsFor(window.Context(), window.BookRef());
    fonts.baseFont = QStringLiteral("Lucida Grande");
    clock.restart();
    const BookFontUpdate::Result updated = BookFontUpdate::UpdateFontsForAllPages(fonts);
    const qint64 rewritten = clock.elapsed();
    if (!updated.failures.isEmpty())
        return Fail("the font update failed on a page");

    std::printf("book of %d pages (%d nodes)\n", pages, report.pageFiles);
    Print("preferences window opened:", prefsOpened, 200);
    std::printf("Check All Pages: %d pages with problems, %d rows\n", reports.itemCount, rows);
    Print("Check All Pages, report included:", checked, 10000);
    Print("its report listing every row:", reports.listed, 500);
    Print("clean-up scan:", scanned, 2000);
    std::printf("import: %lld nodes added\n", static_cast<long long>(nodesAdded));
    Print("import of a 1,000-page chapter:", imported, 10000);
    std::printf("%-44s %6lld ms (%d pages rewritten)\n",
        "font update of every page:", static_cast<long long>(rewritten), updated.rewritten);
    return 0;
}
