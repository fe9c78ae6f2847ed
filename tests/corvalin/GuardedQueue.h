// The queue fixture for a program that takes every large block straight from mmap: a block freed
// while OpenCL still uses it is unmapped at once, and OpenCL's access faults instead of touching
// stale bytes (under AddressSanitizer, whose allocator ignores this, its own checks report it).
#pragma once

#include <malloc.h>

#include "QueueFixture.h"

namespace pocl {

inline constexpr int kMmapThreshold = 64 * 1024;

class GuardedQueue : public OnQueue {
public:
    using OnQueue::context;
    using OnQueue::queue;
    using OnQueue::rawContext;

    static void SetUpTestSuite()
    {
        mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
        OnQueue::SetUpTestSuite();
    }
};

} // namespace pocl
