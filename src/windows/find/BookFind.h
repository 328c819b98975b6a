#pragma once

// The search of a book's pages: the pages in scope, each page's text from its file, every
// counting hit as a FindRef. Headless: the find window runs it inside a busy scope and hands the
// hits to the results window.

#include "model/FolderRef.h"
#include "windows/find/FindRef.h"

#include <QList>
#include <QString>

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
// Appends the counting hits of text from position start on, numbered from 1 within the page.
void FindInPageLoop(
    const QString& text, const FolderRefPtr& node, int start, const FindHandler& handler, QList<FindRef>& results);
// Scans the pages in scope from LastFindFileNum on and gives their hits in scan order. Pages
// without a regular "<id>.xml" in the source folder and pages that cannot be read are skipped.
QList<FindRef> FindLoop(FindHandler& handler, const ModelContext& context);

} // namespace BookFind
