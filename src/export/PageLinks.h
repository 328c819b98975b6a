#pragma once

// The links between a book's pages as its database holds them, read once for a build: which
// page links to which page by its number. Which of them lead to a page the build left out is
// known only once the pages are converted, but reading and parsing the rows is not, so a build
// on several jobs reads them on a thread of its own while its pages are converted.

#include <QString>

#include <future>
#include <optional>
#include <vector>

class Database;

namespace PageLinks {

// A link of page to page target (a number of a book's page, not the index page's).
struct Link {
    qint64 page = 0;
    qint64 target = 0;
};
using Links = std::vector<Link>;

// The rows of LinksTable that lead to another of the book's pages by its number, in the order
// of their page and id; web links, links into other books and links to the index page are left
// out. Nothing when the table could not be read.
std::optional<Links> Read(Database& db);

// Reads the links of the database file on a thread of its own, through a connection of its own.
class Reader {
public:
    // Starts reading file; with an empty file, or when no thread can be had, nothing is read.
    explicit Reader(const QString& file);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Waits for the thread: its links, or nothing when it could not read them (no connection,
    // no thread, an error).
    std::optional<Links> Take();

private:
    std::future<std::optional<Links>> pLinks;
};

} // namespace PageLinks
