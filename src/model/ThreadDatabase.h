#pragma once

// A connection of the calling thread's own to a book's database. While it lives, the model's
// readers on that thread (ProjectLoading::GetDB, FolderRef::GetDB) use it instead of the book's
// connection, so that the page workers of a build each read through their own connection, as
// SQLite asks of threads, and no worker sees another's statement or error.

#include <QString>

#include <memory>

class BookSettings;
class Database;

class ThreadDatabase {
public:
    // The book's database file for this thread, opened when this thread first reads the book
    // (or asks Connected(), which tells whether that worked).
    explicit ThreadDatabase(const BookSettings& book);
    ~ThreadDatabase();
    ThreadDatabase(const ThreadDatabase&) = delete;
    ThreadDatabase& operator=(const ThreadDatabase&) = delete;

    bool Connected() const;
    // Ends the current read snapshot and starts the next, so that writers get in between pages.
    void LetWritersIn();

    // The connection this thread reads the book through instead of the book's own, or null.
    static Database* For(const BookSettings& book);
    // LetWritersIn on this thread's connection, if it has one.
    static void LetWritersInOnThisThread();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
