#include "platform/Allocator.h"

#include <malloc.h>

#include <mutex>

namespace Allocator {

namespace {

// glibc's own starting values, for the time between builds.
constexpr int kDefaultTrimThreshold = 128 * 1024;
constexpr int kDefaultMmapThreshold = 128 * 1024;
// Above a build's peak, so that nothing goes back while it runs; a block this large is still
// mapped on its own, so that one huge page leaves no hole behind.
constexpr int kBuildTrimThreshold = 256 * 1024 * 1024;
constexpr int kBuildMmapThreshold = 32 * 1024 * 1024;

std::mutex gMutex;
int gScopes = 0;

} // namespace

BuildScope::BuildScope()
{
    std::lock_guard lock(gMutex);
    if (gScopes++ > 0)
        return;
    mallopt(M_TRIM_THRESHOLD, kBuildTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kBuildMmapThreshold);
}

BuildScope::~BuildScope()
{
    std::lock_guard lock(gMutex);
    if (--gScopes > 0)
        return;
    mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
    malloc_trim(0);
}

} // namespace Allocator
