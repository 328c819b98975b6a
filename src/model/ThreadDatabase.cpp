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
    bool connectTried = false;
    ThreadDatabase* previous = nullptr;
    // Every page reads its links and neighbours; one snapshot spares each query the file locking.
    std::optional<Database::ReadTransaction> snapshot;

    // Opening reads the file's schema: a thread that never reads the book (a look at page files
    // that needs no row) does without.
    bool Connect()
    {
        if (!connectTried) {
            connectTried = true;
            if (!file.isEmpty() && db.Connect(file, false)) {
                // A page reads a few rows; the file's pages stay in the system's cache, and a cache
                // of the default size on every worker's connection would add megabytes to a build.
                db.SQLExecute(QStringLiteral("PRAGMA cache_size = -256"));
                snapshot.emplace(db);
            }
        }
        return db.IsConnected();
    }
};

ThreadDatabase::ThreadDatabase(const BookSettings& book)
    : d(std::make_unique<Impl>())
{
    const Database* shared = book.DB();
    d->file = shared != nullptr ? shared->ConnectedFile() : QString();
    d->previous = std::exchange(tCurrent, this);
}

ThreadDatabase::~ThreadDatabase()
{
    tCurrent = d->previous;
    d->snapshot.reset();
}

bool ThreadDatabase::Connected() const { return d->Connect(); }

void ThreadDatabase::LetWritersIn()
{
    // Not opened yet: the next read begins a snapshot of its own.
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
    if (tCurrent == nullptr)
        return nullptr;
    const Database* shared = book.DB();
    if (shared == nullptr || shared->ConnectedFile() != tCurrent->d->file || !tCurrent->d->Connect())
        return nullptr;
    return &tCurrent->d->db;
}
