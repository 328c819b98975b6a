#include "model/ThreadDatabase.h"

#include "model/BookSettings.h"
#include "platform/Database.h"

#include <optional>

namespace {

thread_local ThreadDatabase* tCurrent = nullptr;

} // namespace

struct ThreadDatabase::Impl {
    Database db;
    QString file;
    ThreadDatabase* previous = nullptr;
    // Every page reads its links and neighbours; one snapshot spares each query the file locking.
    std::optional<Database::ReadTransaction> snapshot;
};

ThreadDatabase::ThreadDatabase(const BookSettings& book)
    : d(std::make_unique<Impl>())
{
    const Database* shared = book.DB();
    d->file = shared != nullptr ? shared->ConnectedFile() : QString();
    if (!d->file.isEmpty() && d->db.Connect(d->file, false)) {
        // A page reads a few rows; the file's pages stay in the system's cache, and a cache of
        // the default size on every worker's connection would add megabytes to a build.
        d->db.SQLExecute(QStringLiteral("PRAGMA cache_size = -256"));
        d->snapshot.emplace(d->db);
    }
    d->previous = std::exchange(tCurrent, this);
}

ThreadDatabase::~ThreadDatabase()
{
    tCurrent = d->previous;
    d->snapshot.reset();
}

bool ThreadDatabase::Connected() const { return d->db.IsConnected(); }

void ThreadDatabase::LetWritersIn()
{
    if (d->snapshot)
        d->snapshot->LetWritersIn();
}

void ThreadDatabase::LetWritersInOnThisThread()
{
    if (tCurrent != nullptr)
        tCurrent->LetWritersIn();
}

Database* ThreadDatabase::For(const BookSettings& book)
{
    if (tCurrent == nullptr || !tCurrent->Connected())
        return nullptr;
    const Database* shared = book.DB();
    if (shared == nullptr || shared->ConnectedFile() != tCurrent->d->file)
        return nullptr;
    return &tCurrent->d->db;
}
