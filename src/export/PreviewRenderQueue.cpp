/*
 * Runs the renderer through QtConcurrent for one snapshot at a time and keeps at most one more in
 * pWaiting. The watcher's finished signal brings control back to this object's thread, where
 * Finished starts the waiting request and then decides whether the result is still wanted.
 */
#include "export/PreviewRenderQueue.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

class PreviewRenderQueue::Watcher final : public QFutureWatcher<PreviewRendering> {
public:
    using QFutureWatcher::QFutureWatcher;
    quint64 number = 0;
};

PreviewRenderQueue::PreviewRenderQueue(Renderer render, QObject* parent)
    : QObject(parent)
    , pRender(std::move(render))
{
}

PreviewRenderQueue::~PreviewRenderQueue() { WaitForIdle(); }

quint64 PreviewRenderQueue::Request(PreviewSnapshot snapshot, Done done)
{
    Pending pending { ++pNewest, std::move(snapshot), std::move(done) };
    const quint64 number = pending.number;
    if (pRunning)
        pWaiting = std::move(pending);
    else
        Start(std::move(pending));
    return number;
}

void PreviewRenderQueue::Supersede()
{
    // Uses up a number that no request carries, so the running one no longer matches pNewest in
    // Finished.
    ++pNewest;
    pWaiting.reset();
}

void PreviewRenderQueue::WaitForIdle()
{
    pWaiting.reset();
    if (pWatcher != nullptr) {
        pWatcher->waitForFinished();
        // Cut off before deletion, so that Finished cannot be called for the rendering just waited
        // for.
        pWatcher->disconnect(this);
        delete pWatcher;
        pWatcher = nullptr;
    }
    pRunning = false;
    pRunningDone = nullptr;
}

void PreviewRenderQueue::Start(Pending pending)
{
    pRunning = true;
    pRunningDone = std::move(pending.done);
    // The watcher that finished last may be the one whose signal is running now.
    if (pWatcher != nullptr) {
        pWatcher->disconnect(this);
        pWatcher->deleteLater();
    }
    auto* watcher = new Watcher(this);
    pWatcher = watcher;
    watcher->number = pending.number;
    connect(watcher, &QFutureWatcherBase::finished, this,
        [this, watcher] { Finished(watcher->number, watcher->result()); });
    // The worker owns its snapshot: nothing of it is reached from here any more.
    watcher->setFuture(
        QtConcurrent::run([render = pRender, snapshot = std::move(pending.snapshot)] { return render(snapshot); }));
}

void PreviewRenderQueue::Finished(quint64 number, const PreviewRendering& result)
{
    pRunning = false;
    // Taken out before Start, which overwrites pRunningDone with the next request's.
    Done done = std::exchange(pRunningDone, nullptr);
    if (pWaiting) {
        Pending next = std::move(*pWaiting);
        pWaiting.reset();
        Start(std::move(next));
    }
    // With 1 running, requests 2 and 3 arrive: 3 replaces 2, and 1 ends here unreported because
    // pNewest is 3.
    if (number != pNewest)
        return;
    if (done)
        done(result);
    Q_EMIT Rendered(number);
}
