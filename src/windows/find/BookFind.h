#pragma once

// The search of a book's pages: the pages in scope, each page's text from its file, every
// counting hit as a FindRef. Headless: the find window runs it inside a busy scope and hands the
// hits to the results window.

#include "model/FolderRef.h"
#include "windows/find/FindRef.h"

#include <QList>
#include <QString>

#include <atomic>

class FindHandler;
struct ModelContext;

namespace BookFind {

// How often a search lets the event loop run, in milliseconds: often enough that the windows
// keep drawing, seldom enough that a search of many hits does not spend its time there.
inline constexpr int kTurnInterval = 10;

// Appends the ids below node to the request's scope: each child in the order of the node's
// child map, a chapter's subtree right after the chapter's own id.
void DoFindLoadFindIDs(const FolderRef& node, FindHandler& handler);
// Fills the request's scope afresh: the chosen chapter's subtree (searchChapter), or the whole
// book, its root page included; empty when the chapter is gone or no book is open.
void LoadScope(FindHandler& handler, const ModelContext& context);
// The most hits one search keeps: a page of one letter searched for two of it has a hit at
// every character, and each hit holds its own line of text.
inline constexpr qsizetype kMaxHits = 100000;

// What a search found, and why it ended before the last page when it did.
struct FindResult {
    QList<FindRef> hits;
    // The search reached kMaxHits and went no further.
    bool capped = false;
    // The writer stopped the search.
    bool stopped = false;
};

// Appends the counting hits of text from position start on, numbered from 1 within the page,
// until results holds limit hits or stop (when given) is set; false when it ended early.
bool FindInPageLoop(const QString& text, const FolderRefPtr& node, int start, const FindHandler& handler,
    QList<FindRef>& results, qsizetype limit = kMaxHits, const std::atomic_bool* stop = nullptr);
// Scans the pages in scope from LastFindFileNum on and gives their hits in scan order, at most
// kMaxHits of them, and no more pages once stop is set. Pages without a regular "<id>.xml" in
// the source folder and pages that cannot be read are skipped.
FindResult FindLoop(FindHandler& handler, const ModelContext& context, const std::atomic_bool* stop = nullptr);
// The line the results show above the hits of a search that ended early; empty otherwise.
QString EndNote(const FindResult& result);

} // namespace BookFind
