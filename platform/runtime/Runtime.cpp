/*
 * Reports heap use and the live object count from mallinfo2 and Object::LiveObjects, unless
 * DescribeProcess has stored figures; those then answer every later call.
 */
#include "Runtime.h"

#include "Object.h"

#include <malloc.h>
#include <optional>

namespace {
std::optional<std::uint64_t> gDescribedMemory;
std::optional<std::int64_t> gDescribedObjects;
} // namespace

void Runtime::DescribeProcess(std::uint64_t memoryUsed, std::int64_t objectCount) noexcept
{
    gDescribedMemory = memoryUsed;
    gDescribedObjects = objectCount;
}

std::uint64_t Runtime::MemoryUsed() noexcept
{
    if (gDescribedMemory) return *gDescribedMemory;
    const struct mallinfo2 heap = mallinfo2();
    // Bytes in use on the main heap plus those in mmapped blocks.
    return heap.uordblks + heap.hblkhd;
}

std::int64_t Runtime::ObjectCount() noexcept { return gDescribedObjects ? *gDescribedObjects : Object::LiveObjects(); }
