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

#include <algorithm>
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
    // Whether the page's classes are what the registry as last published answers; when they
    // are, the page is brought up to that registry, so that TakeClasses takes it as it is. The
    // check of a page rendered from an older registry; any thread, on a page it alone holds.
    bool Recheck(PageRun& page) const;
    // Moves on whenever TakeClasses changes the registry.
    quint64 Version() const { return pVersion; }
    // Appends the page's error log and Tidy messages, and its images, to the build's run, and the
    // omitted pages to the build's list (when there is one).
    void TakeRest(const PageRun& page, OmittedPages* omitted);
    // Once no worker reads the book any more: names the book's empty contents link text, when a
    // page taken did (PageNavigation::ContentsLinkStr).
    void NameContentsLink(BookSettings& book);

private:
    struct Classes {
        HTMLUtils::RunState::ClassRegistry dict;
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
    // Its version, read without the lock.
    std::atomic<quint64> pPublishedVersion { 0 };
};

// How many items per worker the workers may render ahead of the item the build takes: far
// enough that one slow page (a large one, or a core the machine took away for a moment) does not
// keep the other workers waiting for their slots; each page waiting holds its run and class
// journal, a few kilobytes.
inline constexpr qsizetype kPagesAheadPerWorker = 8;

// Renders the items 0 .. count - 1 on the workers, at most a few per worker ahead of the item
// the build takes next, and hands them back in order.
//
// Item k lives in slot k % window, which a worker may fill only once the build has let go of
// the item before it there. Each slot has its own lock: a worker waits only for its slot to be
// let go of and the build only for the item it asks for, and each is woken only by that. An item
// is freed by the worker that made it, the next time that worker takes an item, so that neither
// the build's thread nor another worker frees into the allocator's arena of a busy worker.
//
// Items may depend on a state the build changes as it takes them (the class registry): with a
// Rework, an item rendered before the state last moved on (Revise) is asked again whether it is
// still right, by the worker before it hands the item over, and for the items waiting within
// reach of the build by the build's thread; one no longer right is rendered again by a worker,
// before any new item. The build still checks each item it takes: this only makes that check
// pass.
template <typename Work> class PagePool {
public:
    using Render = std::function<void(qsizetype index, Work& work)>;
    // Made on each worker before its first item and kept until it ends (such as the worker's own
    // database connection).
    using ThreadSetup = std::function<std::shared_ptr<void>()>;
    // Told about each rendered item that the build did not take (a stopped build).
    using Discard = std::function<void(Work& work)>;
    struct Rework {
        // Whether a rendered item is still right for the state as it stands now; it may bring
        // the item up to that state. On a worker, or on the build's thread under the item's
        // slot lock.
        std::function<bool(Work& work)> stillRight;
        // Renders item index again into fresh, in place of stale, which stillRight refused:
        // what stale left behind (its file) is renderAgain's to clear, as stale is freed without
        // being discarded.
        std::function<void(qsizetype index, Work& stale, Work& fresh)> renderAgain;
    };

    PagePool(
        int workers, qsizetype count, Render render, ThreadSetup setup = {}, Discard discard = {}, Rework rework = {})
        : pCount(count)
        , pRender(std::move(render))
        , pDiscard(std::move(discard))
        , pRework(std::move(rework))
    {
        if (workers <= 0 || count <= 0)
            return;
        pWindow = qsizetype(workers) * kPagesAheadPerWorker;
        pReach = qsizetype(workers) * kCheckedAheadPerWorker;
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
            if (slot.item && slot.held > pTaken && pDiscard)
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
        // The item that comes within reach is asked again, when it was rendered before the state
        // last moved on.
        if (IsReworked() && index + pReach < pCount) {
            std::vector<qsizetype> again;
            Review(index + pReach, pEpoch.load(), again);
            RenderAgainOnWorkers(again);
        }
        Slot& slot = pSlots[std::size_t(index % pWindow)];
        std::unique_lock lock(slot.mutex);
        slot.buildWaits = true;
        slot.renderedCv.wait(lock, [&] { return slot.held == index && slot.ready; });
        slot.buildWaits = false;
        pTaken = index;
        return &slot.item->work;
    }

    // On the build's thread, after a Take: the state the items are rendered from has moved on.
    // The items waiting within reach are asked again, and the workers render again those no
    // longer right; an item being rendered is asked by its worker.
    void Revise()
    {
        if (pThreads.empty() || !IsReworked())
            return;
        const quint64 epoch = pEpoch.fetch_add(1) + 1;
        std::vector<qsizetype> again;
        for (qsizetype k = pTaken + 1; k <= pTaken + pReach && k < pCount; ++k)
            Review(k, epoch, again);
        RenderAgainOnWorkers(again);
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
        std::lock_guard lock(pAgainMutex);
        pIdleCv.notify_all();
    }

private:
    // How far ahead of the item taken the items are kept right for the state as it stands: far
    // enough that the workers render an item again before the build asks for it, near enough
    // that a state moving on at every item does not have the whole window rendered again.
    static constexpr qsizetype kCheckedAheadPerWorker = 2;
    // At most this many renderings of one item; after that the build's own check decides.
    static constexpr int kMaxRenders = 4;

    struct Item {
        Work work;
        // The worker that made it, and the next item in that worker's list of items to free.
        int maker = 0;
        Item* nextToFree = nullptr;
        // The epoch it was rendered in or last found right in, and how often it was rendered.
        quint64 epoch = 0;
        int renders = 1;
    };

    // Its own cache line, so that workers filling neighbouring slots do not share one.
    struct alignas(64) Slot {
        std::mutex mutex;
        // A worker waits here for the build to let go of the slot's item (or for an item to
        // render again), the build for the slot's next item.
        std::condition_variable freedCv;
        std::condition_variable renderedCv;
        Item* item = nullptr;
        // The index of the item the slot holds or is being rendered for; whether it is rendered
        // (not waiting to be rendered again); the last index of this slot the build let go of.
        qsizetype held = -1;
        bool ready = false;
        qsizetype freed = -1;
        int workersWaiting = 0;
        bool buildWaits = false;
    };

    // The items other threads gave back to a worker to free.
    struct alignas(64) Worker {
        std::atomic<Item*> givenBack { nullptr };
    };

    bool IsReworked() const { return pRework.stillRight && pRework.renderAgain; }

    Slot& SlotOf(qsizetype index) { return pSlots[std::size_t(index % pWindow)]; }

    bool MayFill(const Slot& slot, qsizetype index) const { return index < pWindow || slot.freed >= index - pWindow; }

    void LetGo(qsizetype index)
    {
        Slot& slot = SlotOf(index);
        std::lock_guard lock(slot.mutex);
        slot.freed = index;
        if (slot.workersWaiting > 0)
            slot.freedCv.notify_all();
    }

    // On the build's thread: asks item index again when it waits in its slot rendered in an
    // earlier epoch; one no longer right goes into again, its slot waiting for it.
    void Review(qsizetype index, quint64 epoch, std::vector<qsizetype>& again)
    {
        Slot& slot = SlotOf(index);
        std::lock_guard lock(slot.mutex);
        if (slot.held != index || !slot.ready || slot.item == nullptr || slot.item->epoch == epoch
            || slot.item->renders >= kMaxRenders)
            return;
        if (pRework.stillRight(slot.item->work)) {
            slot.item->epoch = epoch;
            return;
        }
        slot.ready = false;
        again.push_back(index);
    }

    // Hands the items to the workers, waking as many as there are items: those with nothing
    // left to render first, then those waiting for their slot.
    void RenderAgainOnWorkers(const std::vector<qsizetype>& again)
    {
        if (again.empty())
            return;
        int toWake = int(again.size());
        {
            std::lock_guard lock(pAgainMutex);
            pAgain.insert(pAgain.end(), again.begin(), again.end());
            pAgainCount.fetch_add(int(again.size()));
            for (int idle = qMin(toWake, pIdle); idle > 0; --idle, --toWake)
                pIdleCv.notify_one();
        }
        for (qsizetype s = 0; s < pWindow && toWake > 0; ++s) {
            Slot& slot = pSlots[std::size_t(s)];
            std::lock_guard lock(slot.mutex);
            if (slot.workersWaiting > 0) {
                slot.freedCv.notify_all();
                toWake -= slot.workersWaiting;
            }
        }
    }

    // The item to render again that the build asks for first; -1 when there is none.
    qsizetype NextToRenderAgain()
    {
        if (pAgainCount.load() == 0)
            return -1;
        std::lock_guard lock(pAgainMutex);
        if (pAgain.empty())
            return -1;
        const auto first = std::min_element(pAgain.begin(), pAgain.end());
        const qsizetype index = *first;
        pAgain.erase(first);
        pAgainCount.fetch_sub(1);
        return index;
    }

    // Once every item is rendered: waits for an item to render again; false when stopped.
    bool WaitForRenderAgain()
    {
        std::unique_lock lock(pAgainMutex);
        ++pIdle;
        pIdleCv.wait(lock, [&] { return pStopped.load() || !pAgain.empty(); });
        --pIdle;
        return !pStopped.load();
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

    std::unique_ptr<Item> RenderAgain(qsizetype index, Item& stale, int self)
    {
        auto fresh = std::make_unique<Item>();
        fresh->maker = self;
        fresh->epoch = pEpoch.load();
        fresh->renders = stale.renders + 1;
        pRework.renderAgain(index, stale.work, fresh->work);
        return fresh;
    }

    // Puts the rendered item in its slot for the build. When the state moved on while it was
    // rendered, it is asked again first, and rendered again if it is no longer right; the epoch
    // compared under the slot's lock closes the gap between that answer and the next move.
    void HandOver(qsizetype index, std::unique_ptr<Item> item, int self)
    {
        Slot& slot = SlotOf(index);
        for (;;) {
            {
                std::lock_guard lock(slot.mutex);
                if (item->epoch == pEpoch.load() || pStopped.load() || !IsReworked() || item->renders >= kMaxRenders) {
                    slot.item = item.release();
                    slot.ready = true;
                    if (slot.buildWaits)
                        slot.renderedCv.notify_one();
                    return;
                }
            }
            const quint64 epoch = pEpoch.load();
            if (pRework.stillRight(item->work)) {
                item->epoch = epoch;
                continue;
            }
            std::unique_ptr<Item> fresh = RenderAgain(index, *item, self);
            Free(item.release(), self);
            item = std::move(fresh);
        }
    }

    void WorkerLoop(const ThreadSetup& setup, int self)
    {
        const std::shared_ptr<void> held = setup ? setup() : nullptr;
        // The item this worker took to render next, while it waits for its slot.
        qsizetype next = -1;
        for (;;) {
            FreeGivenBack(pWorkers[std::size_t(self)]);
            if (pStopped.load())
                return;
            if (const qsizetype again = NextToRenderAgain(); again >= 0) {
                Slot& slot = SlotOf(again);
                Item* stale = nullptr;
                {
                    std::lock_guard lock(slot.mutex);
                    stale = std::exchange(slot.item, nullptr);
                }
                std::unique_ptr<Item> fresh = RenderAgain(again, *stale, self);
                Free(stale, self);
                HandOver(again, std::move(fresh), self);
                continue;
            }
            if (next < 0)
                next = pNext.fetch_add(1);
            if (next >= pCount) {
                if (!IsReworked() || !WaitForRenderAgain())
                    return;
                continue;
            }
            Slot& slot = SlotOf(next);
            Item* previous = nullptr;
            {
                std::unique_lock lock(slot.mutex);
                ++slot.workersWaiting;
                slot.freedCv.wait(
                    lock, [&] { return pStopped.load() || pAgainCount.load() > 0 || MayFill(slot, next); });
                --slot.workersWaiting;
                if (pStopped.load())
                    return;
                // An item to render again comes first.
                if (!MayFill(slot, next))
                    continue;
                previous = std::exchange(slot.item, nullptr);
                slot.held = next;
                slot.ready = false;
            }
            Free(previous, self);
            const qsizetype index = std::exchange(next, -1);
            auto item = std::make_unique<Item>();
            item->maker = self;
            item->epoch = pEpoch.load();
            pRender(index, item->work);
            HandOver(index, std::move(item), self);
        }
    }

    const qsizetype pCount;
    const Render pRender;
    const Discard pDiscard;
    const Rework pRework;
    // How far ahead of the item being taken the workers may go: the rendered pages waiting
    // are what the pool's memory holds.
    qsizetype pWindow = 0;
    // How far ahead of it the items are kept right (kCheckedAheadPerWorker).
    qsizetype pReach = 0;
    std::unique_ptr<Slot[]> pSlots;
    std::unique_ptr<Worker[]> pWorkers;
    std::atomic<qsizetype> pNext { 0 };
    std::atomic_bool pStopped { false };
    // Moves on with the state the items are rendered from (Revise).
    std::atomic<quint64> pEpoch { 0 };
    // The items waiting to be rendered again, their number, and the workers with nothing else
    // to render, waiting for one.
    std::mutex pAgainMutex;
    std::condition_variable pIdleCv;
    std::vector<qsizetype> pAgain;
    std::atomic_int pAgainCount { 0 };
    int pIdle = 0;
    // The last item handed to the build (its thread alone reads and writes this).
    qsizetype pTaken = -1;
    std::unique_ptr<Work> pSolo;
    std::vector<std::thread> pThreads;
};

} // namespace PageBuild
