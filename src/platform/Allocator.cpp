/*
 * Pads glibc's malloc heaps through one mallopt call.
 */
#include "platform/Allocator.h"

#include <malloc.h>

namespace Allocator {

bool KeepSpareHeap()
{
    constexpr int kSpareBytes = 1 << 20;
    // mallopt returns 1 on success, 0 on error.
    return mallopt(M_TOP_PAD, kSpareBytes) == 1;
}

} // namespace Allocator
