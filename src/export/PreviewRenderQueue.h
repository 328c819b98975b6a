#pragma once

// Renders preview snapshots on a worker thread, one at a time, so the GUI thread never waits on
// a rendering. A burst of requests coalesces: a request waiting its turn is replaced by a newer
// one and never runs, and only the newest request's result is handed back. A result that a
// newer request has overtaken (or a newer page shown without rendering, Supersede) is dropped,
// so the window never shows an older rendering after a newer one.

#include "export/PreviewSnapshot.h"

#include <QObject>

#include <functional>
#include <optional>

class PreviewRenderQueue final : public QObject {
    Q_OBJECT
public:
    using Renderer = std::function<PreviewRendering(const PreviewSnapshot& snapshot)>;
    using Done = std::function<void(const PreviewRendering& result)>;

    // render: what renders one snapshot on the worker (PreviewRender::Render unless a test
    // gives another).
    explicit PreviewRenderQueue(Renderer render = PreviewRender::Render, QObject* parent = nullptr);
    ~PreviewRenderQueue() override;

    // Queues the snapshot's rendering; done runs on this object's thread with its result, when
    // no newer request came meanwhile. Returns the request's number.
    quint64 Request(PreviewSnapshot snapshot, Done done);
    // Something newer than every request so far is shown without rendering: the waiting
    // request is dropped and the running one's result will be.
    void Supersede();
    // Whether a rendering is running or waiting.
    bool Busy() const { return pRunning || pWaiting.has_value(); }
    // Waits for the running rendering to end (for closing down): its result is dropped.
    void WaitForIdle();

Q_SIGNALS:
    // The newest request was rendered (after its done ran).
    void Rendered(quint64 request);

private:
    struct Pending {
        quint64 number = 0;
        PreviewSnapshot snapshot;
        Done done;
    };
    void Start(Pending pending);
    void Finished(quint64 number, const PreviewRendering& result);

    Renderer pRender;
    quint64 pNewest = 0;
    bool pRunning = false;
    std::optional<Pending> pWaiting;
    // The done of the running request.
    Done pRunningDone;
    class Watcher;
    Watcher* pWatcher = nullptr;
};
