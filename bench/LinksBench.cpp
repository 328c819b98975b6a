// Times the links report, the anchors palette and a page save on a generated book (10,000 pages
// unless given, seed 1), offscreen, five rounds each: the report from reading the book's link
// rows until it shows every row, the palette from its creation until it shows every anchor, and
// the save of the page with the most link runs (the link parse included) and of the largest
// page. Prints the times; exits 1 when a step fails. Not part of the test run.

#include "BookGenerator.h"

#include "BenchHost.h"
#include "model/BookSettings.h"
#include "platform/Database.h"
#include "ui/DialogPrompts.h"
#include "windows/editor/TextWin.h"
#include "windows/links/AnchorListWin.h"
#include "windows/links/BookAnchors.h"
#include "windows/links/LinkRows.h"
#include "windows/links/LinksWin.h"
#include "windows/project/winMain.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

int Fail(const char* what)
{
    std::fprintf(stderr, "quillory-links-bench: %s\n", what);
    return 1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Milliseconds(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The page whose LinksTable rows are most numerous.
qint32 MostLinkedPage(Database& db)
{
    auto rs = db.SQLSelect(
        QStringLiteral("SELECT PageID, COUNT(*) AS n FROM LinksTable GROUP BY PageID ORDER BY n DESC LIMIT 1"));
    return rs != nullptr && !rs->AtEnd() ? qint32(rs->IntegerField(1)) : 0;
}

// The page whose file is largest.
qint32 LargestPage(const QString& settingsFile)
{
    QFileInfo largest;
    QDirIterator files(
        QFileInfo(settingsFile).path(), { QStringLiteral("*.xml") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        if (file.size() > largest.size() && file.completeBaseName().toInt() > 0)
            largest = file;
    }
    return largest.completeBaseName().toInt();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const int pages = BenchPages(argc, argv);
    BookReport report;
    if (const char* failed = PrepareBenchBook(folder, pages, report))
        return Fail(failed);

    BenchHost host;
    DialogPrompts prompts;
    winMain window(host, prompts);
    window.HandleOpenFile(report.settingsFile, false);
    if (!window.HasBook())
        return Fail("the book did not open");
    Database* db = window.CurrentBook()->DB();
    if (db == nullptr || !db->IsConnected())
        return Fail("the book's database is not open");

    BookGenerator::CollectingPrompts quiet;
    std::vector<double> reports;
    std::vector<double> palettes;
    std::vector<double> linkReads;
    std::vector<double> anchorReads;
    int reportRows = 0;
    int paletteRows = 0;
    for (int round = 0; round < 5; ++round) {
        // The reading alone, without a window.
        QElapsedTimer clock;
        clock.start();
        const std::optional<LinkRows::LinksByPage> read = LinkRows::ReadLinks(*db);
        const auto page = [&window](qint32 id) { return window.GetRefFromID(id); };
        const int rows = read ? int(LinkRows::Rows(*read, page).size()) : 0;
        linkReads.push_back(Milliseconds(clock));
        clock.restart();
        const BookAnchors::Loaded anchorsRead = BookAnchors::LoadBookAnchors(*window.CurrentBook(), *db);
        anchorReads.push_back(Milliseconds(clock));
        if (rows == 0 || !anchorsRead.list)
            return Fail("the links or the anchors could not be read");

        // The Window menu's links command: the rows read, the window made, filled and shown.
        clock.restart();
        const std::optional<LinkRows::LinksByPage> links = LinkRows::ReadLinks(*db);
        if (!links)
            return Fail("the links could not be read");
        auto* linksWin = new LinksWin(window.Context(), &host, quiet, &host);
        linksWin->init(*links, QStringLiteral("link"));
        QApplication::processEvents();
        reports.push_back(Milliseconds(clock));
        reportRows = linksWin->Rows().ListCount();
        linksWin->close();

        // The anchors command: the palette made, shown and loaded with the book's anchors.
        clock.restart();
        auto* palette = new AnchorListWin(window.Context(), &host, quiet, &host);
        palette->show();
        palette->LoadBookAnchors(window.CurrentBook(), false);
        QApplication::processEvents();
        palettes.push_back(Milliseconds(clock));
        paletteRows = palette->Rows().ListCount();
        palette->close();
        QApplication::processEvents();
        if (!quiet.messages.isEmpty())
            return Fail("a window reported a problem");
    }

    PageClips clips;
    TextWinHosts services;
    services.model = &window.Context();
    services.prompts = &quiet;
    services.clips = &clips;
    // Saves the page five times, a key typed before each so that there is something to save;
    // the link parse is also timed alone.
    std::vector<double> parses;
    const auto timeSaves = [&](qint32 id, int& linkRuns, int& length) -> std::vector<double> {
        const FolderRefPtr node = window.GetRefFromID(id);
        std::vector<double> saves;
        if (!node)
            return saves;
        auto* editor = new TextWin(node, window.CurrentBook(), services);
        editor->init();
        editor->show();
        QApplication::processEvents();
        if (editor->EditorWidget() == nullptr)
            return saves;
        PageEditorCore& core = editor->Core();
        length = core.context.area.Length();
        for (int round = 0; round < 5; ++round) {
            core.context.area.Select(length / 2, 0);
            core.context.area.SetSelText(QStringLiteral("x"));
            editor->IsDirty(true);
            QElapsedTimer clock;
            clock.start();
            core.links.ParseFieldForLinks(0);
            parses.push_back(Milliseconds(clock));
            clock.restart();
            const bool saved = editor->SaveFile();
            saves.push_back(Milliseconds(clock));
            if (!saved) {
                saves.clear();
                break;
            }
        }
        linkRuns = int(core.state.LinkDetectArr.size());
        editor->IsDirty(false);
        editor->close();
        QApplication::processEvents();
        return saves;
    };
    int linkedRuns = 0;
    int linkedLength = 0;
    int largestRuns = 0;
    int largestLength = 0;
    const qint32 linkedId = MostLinkedPage(*db);
    const qint32 largestId = LargestPage(report.settingsFile);
    const std::vector<double> linkedSaves = timeSaves(linkedId, linkedRuns, linkedLength);
    const std::vector<double> linkedParses = parses;
    parses.clear();
    const std::vector<double> largestSaves = timeSaves(largestId, largestRuns, largestLength);
    if (linkedSaves.empty() || largestSaves.empty() || !quiet.messages.isEmpty())
        return Fail("a page was not saved");

    std::printf("book: %d pages, %d link rows, %d anchor rows\n", pages, report.links, report.anchors);
    std::printf("links report:    %.1f ms (median of %zu), %d rows; reading the rows alone %.1f ms\n", Median(reports),
        reports.size(), reportRows, Median(linkReads));
    std::printf("anchors palette: %.1f ms (median of %zu), %d rows; reading the anchors alone %.1f ms\n",
        Median(palettes), palettes.size(), paletteRows, Median(anchorReads));
    std::printf("save, most links (page %d, %d runs, %d characters): %.1f ms (median of %zu); the parse alone "
                "%.1f ms\n",
        int(linkedId), linkedRuns, linkedLength, Median(linkedSaves), linkedSaves.size(), Median(linkedParses));
    std::printf("save, largest page (page %d, %d runs, %d characters): %.1f ms (median of %zu); the parse alone "
                "%.1f ms\n",
        int(largestId), largestRuns, largestLength, Median(largestSaves), largestSaves.size(), Median(parses));
    return 0;
}
