/*
 * Defines the shared table and the main-thread readers of the stacks RecordArrival writes; reads
 * retry while the sequence is odd or changes during the copy.
 */
#include "SignalTable.h"

#include <cstring>
#include <mutex>
#include <sched.h>

namespace tormelin {

constinit SignalTable gSignals;

void WarmUpBacktrace()
{
    static std::once_flag once;
    std::call_once(once, [] {
        void* frames[2];
        backtrace(frames, 2);
    });
}

int CopyRecordedStack(int signal, void** frames)
{
    StackRecord& stack = gSignals.stacks[signal];
    // A handler on another thread may be writing; it finishes quickly, so a few retries do.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::uint32_t before = stack.sequence.load(std::memory_order_acquire);
        if ((before & 1U) != 0) {
            sched_yield();
            continue;
        }
        int count = stack.frameCount.load(std::memory_order_relaxed);
        // Clamped so the memcpy never runs past frames.
        if (count < 0 || count > kMaxFrames) count = 0;
        std::memcpy(frames, stack.frames, sizeof(void*) * static_cast<std::size_t>(count));
        // Orders the copy before the second sequence read; an unchanged even value means no
        // handler wrote during it.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (stack.sequence.load(std::memory_order_relaxed) == before) return count;
    }
    // Still busy after 100 tries: reported as nothing recorded.
    return 0;
}

void ForgetRecordedStack(int signal) { gSignals.stacks[signal].frameCount.store(0, std::memory_order_relaxed); }

} // namespace tormelin
