/*
 * Keeps a process-wide list of folder prefixes and passes each noted path to the first watch whose
 * prefix fits. The callbacks run with gMutex held, so a watch must not note a placement or create
 * or destroy a WatchPlacements from inside one.
 */
#include "platform/PlacementWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <atomic>
#include <mutex>

namespace SafeFiles {

namespace {

struct Watched {
    QString prefix;
    PlacementWatch* watch;
};

std::mutex gMutex;
QList<Watched> gWatched;
// Read without the lock on every write, which almost never has a watch.
std::atomic<int> gCount { 0 };

// The closing slash keeps a watch on "/out" from hearing of "/output/a.html".
QString Prefix(const QString& folder) { return QDir::cleanPath(folder) + u'/'; }

template <typename Tell> void TellWatches(const QString& path, Tell tell)
{
    if (gCount.load(std::memory_order_acquire) == 0)
        return;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    std::lock_guard lock(gMutex);
    for (const Watched& watched : std::as_const(gWatched)) {
        if (clean.startsWith(watched.prefix)) {
            tell(*watched.watch, clean);
            // One watch may be listed under two prefixes; stopping here tells it once.
            return;
        }
    }
}

} // namespace

WatchPlacements::WatchPlacements(const QString& folder, PlacementWatch& watch)
    : pWatch(watch)
{
    const QString given = Prefix(QFileInfo(folder).absoluteFilePath());
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    std::lock_guard lock(gMutex);
    gWatched.append({ given, &watch });
    // The canonical path is empty when the folder does not exist yet; then only the given form is
    // watched.
    if (!canonical.isEmpty() && Prefix(canonical) != given)
        gWatched.append({ Prefix(canonical), &watch });
    gCount.store(int(gWatched.size()), std::memory_order_release);
}

WatchPlacements::~WatchPlacements()
{
    std::lock_guard lock(gMutex);
    // Matching by the watch's address removes both forms together.
    gWatched.removeIf([this](const Watched& watched) { return watched.watch == &pWatch; });
    gCount.store(int(gWatched.size()), std::memory_order_release);
}

void NotePlacing(const QString& path)
{
    TellWatches(path, [](PlacementWatch& watch, const QString& clean) { watch.Placing(clean); });
}

void NotePlaced(const QString& path)
{
    TellWatches(path, [](PlacementWatch& watch, const QString& clean) { watch.Placed(clean); });
}

} // namespace SafeFiles
