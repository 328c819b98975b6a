#pragma once

// How the process's allocator is set up for builds whose pages render on many threads.

namespace Allocator {

// Each heap keeps a megabyte spare above what is in use, rather than handing every free stretch
// at its top back to the system at once: a page worker allocates and frees a page's worth over
// and over, and each hand-back and regrowth changes the process's address space, which stops
// every core running one of its threads. Before the process starts its threads; false when the
// allocator refuses.
bool KeepSpareHeap();

} // namespace Allocator
