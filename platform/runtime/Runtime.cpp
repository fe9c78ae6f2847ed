#include "Runtime.h"

#include <malloc.h>

std::uint64_t Runtime::MemoryUsed() noexcept
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}
