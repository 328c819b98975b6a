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

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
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
//
// Item k lives in slot k % window, which a worker may fill only once the build has let go of
// the item before it there. Each slot has its own lock: a worker waits only for its slot to be
// let go of and the build only for the item it asks for, and each is woken only by that. An item
// is freed by the worker that made it, the next time that worker takes an item, so that neither
// the build's thread nor another worker frees into the allocator's arena of a busy worker.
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
        , pRender(std::move(render))
        , pDiscard(std::move(discard))
    {
        if (workers <= 0 || count <= 0)
            return;
        pWindow = qsizetype(workers) * kAheadPerWorker;
        pSlots = std::make_unique<Slot[]>(std::size_t(pWindow));
        const int threads = int(qMin(qsizetype(workers), count));
        pWorkers = std::make_unique<Worker[]>(std::size_t(threads));
        for (int i = 0; i < threads; ++i)
            pThreads.emplace_back([this, setup, i] { WorkerLoop(setup, i); });
    }

    ~PagePool()
    {
        Stop();
        for (std::thread& thread : pThreads)
            thread.join();
        for (qsizetype s = 0; s < pWindow; ++s) {
            Slot& slot = pSlots[std::size_t(s)];
            if (slot.item && slot.ready > pTaken && pDiscard)
                pDiscard(slot.item->work);
            delete slot.item;
        }
        for (std::size_t w = 0; w < pThreads.size(); ++w)
            FreeGivenBack(pWorkers[w]);
    }

    PagePool(const PagePool&) = delete;
    PagePool& operator=(const PagePool&) = delete;

    // The item, which must be the next one in order. Waits for the worker rendering it, or
    // renders it on this thread when there are no workers. The pool keeps it: it stays valid
    // until the next Take.
    Work* Take(qsizetype index)
    {
        if (pThreads.empty()) {
            pSolo = std::make_unique<Work>();
            pRender(index, *pSolo);
            return pSolo.get();
        }
        // The item before is done with: its slot may take the next item meant for it.
        if (pTaken >= 0)
            LetGo(pTaken);
        Slot& slot = pSlots[std::size_t(index % pWindow)];
        std::unique_lock lock(slot.mutex);
        slot.buildWaits = true;
        slot.renderedCv.wait(lock, [&] { return slot.ready == index; });
        slot.buildWaits = false;
        pTaken = index;
        return &slot.item->work;
    }

    bool HasWorkers() const { return !pThreads.empty(); }

    // The workers finish the item in hand and take no more.
    void Stop()
    {
        pStopped.store(true);
        for (qsizetype s = 0; s < pWindow; ++s) {
            Slot& slot = pSlots[std::size_t(s)];
            std::lock_guard lock(slot.mutex);
            slot.freedCv.notify_all();
        }
    }

private:
    static constexpr qsizetype kAheadPerWorker = 4;

    struct Item {
        Work work;
        // The worker that made it, and the next item in that worker's list of items to free.
        int maker = 0;
        Item* nextToFree = nullptr;
    };

    // Its own cache line, so that workers filling neighbouring slots do not share one.
    struct alignas(64) Slot {
        std::mutex mutex;
        // A worker waits here for the build to let go of the slot's item, the build for the
        // slot's next item.
        std::condition_variable freedCv;
        std::condition_variable renderedCv;
        Item* item = nullptr;
        // The item's index once it is rendered, and the last index of this slot the build let
        // go of.
        qsizetype ready = -1;
        qsizetype freed = -1;
        int workersWaiting = 0;
        bool buildWaits = false;
    };

    // The items other threads gave back to a worker to free.
    struct alignas(64) Worker {
        std::atomic<Item*> givenBack { nullptr };
    };

    void LetGo(qsizetype index)
    {
        Slot& slot = pSlots[std::size_t(index % pWindow)];
        std::lock_guard lock(slot.mutex);
        slot.freed = index;
        if (slot.workersWaiting > 0)
            slot.freedCv.notify_all();
    }

    static void FreeGivenBack(Worker& worker)
    {
        Item* item = worker.givenBack.exchange(nullptr, std::memory_order_acquire);
        while (item != nullptr)
            delete std::exchange(item, item->nextToFree);
    }

    // An item done with, freed here when this worker made it, or else given back to its maker.
    void Free(Item* item, int self)
    {
        if (item == nullptr)
            return;
        if (item->maker == self) {
            delete item;
            return;
        }
        std::atomic<Item*>& list = pWorkers[std::size_t(item->maker)].givenBack;
        item->nextToFree = list.load(std::memory_order_relaxed);
        while (
            !list.compare_exchange_weak(item->nextToFree, item, std::memory_order_release, std::memory_order_relaxed)) {
        }
    }

    void WorkerLoop(const ThreadSetup& setup, int self)
    {
        const std::shared_ptr<void> held = setup ? setup() : nullptr;
        for (;;) {
            FreeGivenBack(pWorkers[std::size_t(self)]);
            if (pStopped.load())
                return;
            const qsizetype index = pNext.fetch_add(1);
            if (index >= pCount)
                return;
            Slot& slot = pSlots[std::size_t(index % pWindow)];
            Item* previous = nullptr;
            {
                std::unique_lock lock(slot.mutex);
                ++slot.workersWaiting;
                slot.freedCv.wait(
                    lock, [&] { return pStopped.load() || index < pWindow || slot.freed >= index - pWindow; });
                --slot.workersWaiting;
                if (pStopped.load())
                    return;
                previous = std::exchange(slot.item, nullptr);
            }
            Free(previous, self);
            auto item = std::make_unique<Item>();
            item->maker = self;
            pRender(index, item->work);
            std::lock_guard lock(slot.mutex);
            slot.item = item.release();
            slot.ready = index;
            if (slot.buildWaits)
                slot.renderedCv.notify_one();
        }
    }

    const qsizetype pCount;
    const Render pRender;
    const Discard pDiscard;
    // How far ahead of the item being taken the workers may go: the rendered pages waiting
    // are what the pool's memory holds.
    qsizetype pWindow = 0;
    std::unique_ptr<Slot[]> pSlots;
    std::unique_ptr<Worker[]> pWorkers;
    std::atomic<qsizetype> pNext { 0 };
    std::atomic_bool pStopped { false };
    // The last item handed to the build (its thread alone reads and writes this).
    qsizetype pTaken = -1;
    std::unique_ptr<Work> pSolo;
    std::vector<std::thread> pThreads;
};

} // namespace PageBuild
