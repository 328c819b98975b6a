#pragma once

// How the C library's allocator treats freed memory while a build converts pages on every core.

namespace Allocator {

// While one lives, memory freed stays with the allocator rather than going back to the system
// with each free: on many threads, giving it back and taking it again costs every worker system
// calls and every other core a flush of its address translations. Once the last one ends, the
// free memory goes back at once. Any thread; scopes may overlap.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

} // namespace Allocator
