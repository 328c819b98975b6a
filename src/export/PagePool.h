#pragma once

// The page loop of a build on every core. Worker threads render the pages of the build's list
// ahead of the build's own thread, each page from inputs made before the loop (the book, the
// tree, the libraries) and a run of its own (PageRun). The build takes the pages back one by one
// in the list's order and puts each one's logs, classes, images and files in place as a build on
// one thread would, so the output is the same byte for byte whatever the number of workers.
//
// With no workers the build's thread renders each page itself when it takes it: that is the
// build on one thread.

#include "html/BookStyleSheet.h"
#include "html/HTMLUtils.h"

#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BookSettings;

namespace PageBuild {

// The number of page workers when nobody says: one per core.
int DefaultJobs();
// The page workers of a build asked to run on jobs cores: none for one core (or fewer).
int WorkersFor(int jobs);

// One page's run: the build's settings and its class registry as it stood when the page
// started, with logs, images and omitted pages of its own, and the page's uses of the registry
// written down. Made on any thread; not moved once made, since the run points at the journal.
struct PageRun {
    HTMLUtils::RunState run;
    BookStyleSheet::ClassJournal classes;
    // The version of the build's registry the page started from.
    quint64 classVersion = 0;
    // The pages the page's omit placeholders left out.
    OmittedPages omitted;

    PageRun() = default;
    Q_DISABLE_COPY_MOVE(PageRun)
};

// The build's run, as the page runs start from it and go back into it. Made on the build's
// thread once the run is set up for the loop (a pass of the loop), and kept while it runs.
class BuildRun {
public:
    explicit BuildRun(HTMLUtils::RunState& run);

    // A run for one page, from the build's settings and its class registry as it stands now.
    // Any thread.
    std::unique_ptr<PageRun> Start() const;
    // Puts a page's class registry uses into the build's registry, on the build's thread, in the
    // order of the pages. False when the registry, with the pages before this one in, answers
    // the page differently: its classes are wrong and it must be rendered again, from Start();
    // the build's registry is then unchanged.
    bool TakeClasses(const PageRun& page);
    // Appends the page's error log and Tidy messages, and its images, to the build's run, and the
    // omitted pages to the build's list (when there is one).
    void TakeRest(const PageRun& page, OmittedPages* omitted);
    // Once no worker reads the book any more: names the book's empty contents link text, when a
    // page taken did (PageNavigation::ContentsLinkStr).
    void NameContentsLink(BookSettings& book);

private:
    struct Classes {
        OrderedDict<QString, QString> dict;
        qint32 lastStyleNum = 0;
        quint64 version = 0;
    };
    void Publish();

    HTMLUtils::RunState& pRun;
    HTMLUtils::RunState pBase;
    quint64 pVersion = 0;
    bool pContentsLinkNamed = false;
    mutable std::mutex pMutex;
    std::shared_ptr<const Classes> pPublished;
};

// Renders the items 0 .. count - 1 on the workers, at most a few per worker ahead of the item
// the build takes next, and hands them back in order.
template <typename Work> class PagePool {
public:
    using Render = std::function<void(qsizetype index, Work& work)>;
    // Made on each worker before its first item and kept until it ends (such as the worker's own
    // database connection).
    using ThreadSetup = std::function<std::shared_ptr<void>()>;
    // Told about each rendered item that the build did not take (a stopped build).
    using Discard = std::function<void(Work& work)>;

    PagePool(int workers, qsizetype count, Render render, ThreadSetup setup = {}, Discard discard = {})
        : pCount(count)
        , pWindow(qsizetype(qMax(1, workers)) * 4)
        , pRender(std::move(render))
        , pDiscard(std::move(discard))
    {
        for (int i = 0; i < workers && i < count; ++i)
            pThreads.emplace_back([this, setup] { WorkerLoop(setup); });
    }

    ~PagePool()
    {
        Stop();
        for (std::thread& thread : pThreads)
            thread.join();
        for (auto& [index, work] : pDone) {
            if (pDiscard)
                pDiscard(*work);
        }
    }

    PagePool(const PagePool&) = delete;
    PagePool& operator=(const PagePool&) = delete;

    // The item, which must be the next one in order. Waits for the worker rendering it, or
    // renders it on this thread when there are no workers.
    std::unique_ptr<Work> Take(qsizetype index)
    {
        if (pThreads.empty()) {
            auto work = std::make_unique<Work>();
            pRender(index, *work);
            return work;
        }
        std::unique_lock lock(pMutex);
        pTaking = index;
        pMore.notify_all();
        pReady.wait(lock, [&] { return pDone.count(index) > 0; });
        auto node = pDone.extract(index);
        pTaking = index + 1;
        pMore.notify_all();
        return std::move(node.mapped());
    }

    bool HasWorkers() const { return !pThreads.empty(); }

    // The workers finish the item in hand and take no more.
    void Stop()
    {
        std::lock_guard lock(pMutex);
        pStopped = true;
        pMore.notify_all();
    }

private:
    void WorkerLoop(const ThreadSetup& setup)
    {
        const std::shared_ptr<void> held = setup ? setup() : nullptr;
        for (;;) {
            qsizetype index = 0;
            {
                std::unique_lock lock(pMutex);
                pMore.wait(lock, [&] { return pStopped || pNext >= pCount || pNext < pTaking + pWindow; });
                if (pStopped || pNext >= pCount)
                    return;
                index = pNext++;
            }
            auto work = std::make_unique<Work>();
            pRender(index, *work);
            std::lock_guard lock(pMutex);
            pDone.emplace(index, std::move(work));
            pReady.notify_all();
        }
    }

    const qsizetype pCount;
    // How far ahead of the item being taken the workers may go: the rendered pages waiting
    // are what the pool's memory holds.
    const qsizetype pWindow;
    const Render pRender;
    const Discard pDiscard;

    std::mutex pMutex;
    std::condition_variable pMore;
    std::condition_variable pReady;
    qsizetype pNext = 0;
    qsizetype pTaking = 0;
    bool pStopped = false;
    std::map<qsizetype, std::unique_ptr<Work>> pDone;
    std::vector<std::thread> pThreads;
};

} // namespace PageBuild
