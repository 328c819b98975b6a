#pragma once

// A generated sample book, opened the way a build opens it: the settings, the index database,
// the page tree with every node in the cache, and the book's placeholder library. The cases
// convert, tidy and read its pages.

#include "html/ConvertContext.h"
#include "html/HTMLUtils.h"
#include "html/OmittedPages.h"
#include "model/FolderRef.h"
#include "model/LibraryStore.h"
#include "model/ModelContext.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class BookSettings;
class HierList;

class BenchBook {
public:
    // Generates a book of that many pages (fixed seed) in a temporary folder and opens it.
    // Aborts with a message when either fails: a benchmark without its book measures nothing.
    explicit BenchBook(int pages);
    ~BenchBook();
    BenchBook(const BenchBook&) = delete;
    BenchBook& operator=(const BenchBook&) = delete;

    // The shared book of the cases, made on first use.
    static BenchBook& Shared();

    BookSettings& Book() { return *book; }
    const ModelContext& Model() const { return model; }
    // A build run (web target) reading this book.
    ConvertContext& Context() { return ctx; }
    HTMLUtils::RunState& Run() { return run; }

    // The ordinary page whose file is of median size, and the one with the largest file.
    FolderRefPtr TypicalPage() const { return typical; }
    FolderRefPtr LargePage() const { return large; }

private:
    QTemporaryDir folder;
    QTemporaryDir preferences;
    std::shared_ptr<BookSettings> book;
    ModelContext model;
    std::unique_ptr<HierList> pageList;
    // Only the book's placeholders; no CSS definitions or quick styles.
    LibraryStore library;
    OmittedPages omitted;
    HTMLUtils::RunState run;
    ConvertContext ctx;
    FolderRefPtr typical;
    FolderRefPtr large;
};
