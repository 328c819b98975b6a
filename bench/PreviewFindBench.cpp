// Times the preview and find on a generated 10,000-page book opened in the project window: one
// page rendered into its preview file (on the GUI thread, and as the application renders it: the
// copy of the book taken on the GUI thread, the rendering on a worker, with the longest time the
// event loop waited for a turn meanwhile), a whole-book search (with the same longest wait), and
// the results window listing 10,000 hits, then every hit (with the same longest wait). Prints
// the times beside their goals; exits 1 when a step fails. Not part of the test run.

#include "BookGenerator.h"

#include "BenchHost.h"
#include "export/PreviewFiles.h"
#include "export/PreviewRenderQueue.h"
#include "foundation/BusyScope.h"
#include "model/BookSettings.h"
#include "ui/DialogPrompts.h"
#include "ui/FindHost.h"
#include "windows/find/BookFind.h"
#include "windows/find/FindResultsWin.h"
#include "windows/project/winMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int Fail(const char* what)
{
    std::fprintf(stderr, "quillory-preview-find-bench: %s\n", what);
    return 1;
}

// The results window's host: the project window's book, no editors.
class BenchFindHost final : public FindHost {
public:
    explicit BenchFindHost(ModelContext& model)
        : pModel(model)
    {
    }
    ModelContext* FindModel() override { return &pModel; }
    FindEditor* FrontFindEditor() override { return nullptr; }
    FindEditor* OpenFindEditor(const FolderRefPtr&) override { return nullptr; }
    FindHandlerPtr& CurrentFind() override { return pCurrent; }
    QList<FolderRefPtr> ChapterRefs() override { return {}; }

private:
    ModelContext& pModel;
    FindHandlerPtr pCurrent;
};

void Line(const char* what, qint64 ms, const char* goal)
{
    std::printf("%-44s %6lld ms   (goal: %s)\n", what, static_cast<long long>(ms), goal);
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
    QApplication::processEvents();
    if (!window.HasBook())
        return Fail("the book did not open");
    ModelContext& model = window.Context();

    // One page rendered for the preview, as often as the median needs.
    const std::shared_ptr<const LibraryStore> library = host.Library();
    std::vector<qint64> renders;
    const FolderRefPtr page = window.GetRefFromID(window.BookRef()->Key(0));
    if (!page)
        return Fail("the book has no first page");
    for (int i = 0; i < 11; ++i) {
        PreviewFiles files(model, library.get(), prompts);
        QElapsedTimer clock;
        clock.start();
        if (!files.CreateHTMLPreviewFile(page))
            return Fail("the page was not rendered");
        renders.push_back(clock.elapsed());
    }
    std::sort(renders.begin(), renders.end());

    // The same page as the application renders it: the copy on the GUI thread, the rendering on
    // a worker while the event loop goes on.
    std::vector<qint64> snapshots;
    std::vector<qint64> offThread;
    qint64 renderWait = 0;
    PreviewRenderQueue queue;
    for (int i = 0; i < 11; ++i) {
        PreviewFiles files(model, library.get(), prompts);
        QElapsedTimer clock;
        clock.start();
        std::optional<PreviewSnapshot> snapshot = files.SnapshotFor(page);
        if (!snapshot)
            return Fail("the page could not be copied for its rendering");
        snapshots.push_back(clock.elapsed());
        bool written = false;
        bool finished = false;
        queue.Request(std::move(*snapshot), [&](const PreviewRendering& result) {
            written = result.Written();
            finished = true;
        });
        // The event loop's turns while the worker renders, measured by a timer that fires at
        // every turn.
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(
            &turns, &QTimer::timeout, &turns, [&] { renderWait = std::max(renderWait, sinceTurn.restart()); });
        turns.start();
        while (!finished)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        turns.stop();
        offThread.push_back(clock.elapsed());
        if (!written)
            return Fail("the page was not rendered off the GUI thread");
    }
    std::sort(snapshots.begin(), snapshots.end());
    std::sort(offThread.begin(), offThread.end());

    // The whole book searched for a common word, the event loop given its turns.
    auto handler = std::make_shared<FindHandler>(QStringLiteral("the"), FindHandler::kEntireFolder, false);
    qint64 longestWait = 0;
    QElapsedTimer sinceTurn;
    QList<FindRef> hits;
    QElapsedTimer clock;
    {
        // The turns as the find dialog gives them.
        BusyScope busy(BusyScope::AtMostEvery(BookFind::kTurnInterval, [&] {
            longestWait = std::max(longestWait, sinceTurn.restart());
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }));
        clock.start();
        sinceTurn.start();
        BookFind::LoadScope(*handler, model);
        hits = BookFind::FindLoop(*handler, model).hits;
        longestWait = std::max(longestWait, sinceTurn.elapsed());
    }
    const qint64 searched = clock.elapsed();
    if (hits.size() < 10000)
        return Fail("the search found fewer than 10,000 hits");

    // The results window listing 10,000 of them.
    BenchFindHost findHost(model);
    auto* results = new FindResultsWin(findHost, prompts);
    const QList<FindRef> listed = hits.mid(0, 10000);
    clock.restart();
    results->Init(handler, listed);
    QApplication::processEvents();
    const qint64 shown = clock.elapsed();
    const int rows = results->List().ListCount();
    // And every hit of the search, as the find dialog lists them: inside the search's turns.
    qint64 listWait = 0;
    clock.restart();
    {
        BusyScope busy(BusyScope::AtMostEvery(BookFind::kTurnInterval, [&] {
            listWait = std::max(listWait, sinceTurn.restart());
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }));
        sinceTurn.restart();
        results->Init(handler, hits);
        listWait = std::max(listWait, sinceTurn.elapsed());
    }
    QApplication::processEvents();
    const qint64 shownAll = clock.elapsed();
    const bool listedAll = results->List().ListCount() == hits.size();
    delete results;

    std::printf("book of %d pages (%d nodes)\n", pages, report.pageFiles);
    Line("page rendered for the preview (median of 11)", renders[renders.size() / 2], "under 100 ms");
    Line("  off the GUI thread, request to file", offThread[offThread.size() / 2], "under 100 ms");
    std::printf("%-44s %6lld ms\n", "    the copy of the book, on the GUI thread",
        static_cast<long long>(snapshots[snapshots.size() / 2]));
    std::printf("%-44s %6lld ms\n", "    longest wait for an event-loop turn", static_cast<long long>(renderWait));
    Line("whole-book search", searched, "under 2000 ms");
    std::printf("%-44s %6lld ms   (%lld hits)\n", "  longest wait for an event-loop turn",
        static_cast<long long>(longestWait), static_cast<long long>(hits.size()));
    Line("results window listing 10,000 hits", shown, "under 500 ms");
    std::printf("%-44s %6lld ms\n", "  and listing every hit", static_cast<long long>(shownAll));
    std::printf("%-44s %6lld ms\n", "  longest wait for an event-loop turn", static_cast<long long>(listWait));
    return rows == 10000 && listedAll ? 0 : Fail("the results window did not list every hit");
}
