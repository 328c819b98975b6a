#pragma once

// A loop over an index range on several threads, for the work of a build that is done for each
// page apart from the others (looking at the page files before the pages are converted). The
// caller keeps each index's answer by its index, so the answers read back in the list's order
// whatever thread made them.

#include <QtGlobal>

#include <functional>

namespace PageBuild {

// What one thread does for one index.
using IndexWork = std::function<void(qsizetype index)>;
// Called once on each thread before its first index; gives what that thread does for each index
// it takes. Whatever the function holds (such as the thread's own database connection) lives,
// and ends, on that thread.
using ThreadWork = std::function<IndexWork()>;

// Does 0 .. count - 1, each index once, on up to threads threads, the calling one among them
// (the others started here and ended before it returns); one thread, or fewer, does them all on
// the calling thread, in order. Threads take the next index as they are free.
void ParallelFor(int threads, qsizetype count, const ThreadWork& start);

} // namespace PageBuild
