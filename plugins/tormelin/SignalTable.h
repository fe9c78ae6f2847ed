// Library-wide state of SignalHandlerQXT, shared by the methods (host's main thread) and the
// handlers (signal context, whichever thread received the signal).
//
// Everything here is static storage and lock-free atomics: a handler may interrupt malloc, a
// lock holder or the host itself, so it never allocates, frees, locks or looks up a name.
#pragma once

#include <atomic>
#include <cstdint>
#include <execinfo.h>

#include "plugin_abi.h"

namespace tormelin {

constexpr int kSignalCount = 64; // signalIndex range: 0 to 63
constexpr int kTargetSlots = 32; // event targets exist for signals 0 to 31 only
constexpr int kMaxFrames = 128;

// One signal's recorded stack: return addresses only; symbols are made when it is queried.
// The handler writes under an odd sequence number, so a reader never takes a half-written stack.
struct StackRecord {
    std::atomic<bool> collect{false};
    std::atomic<std::uint32_t> sequence{0};
    std::atomic<int> frameCount{0}; // 0: nothing recorded
    void* frames[kMaxFrames] = {};
};

struct SignalTable {
    std::atomic<REALobject> instances[kTargetSlots] = {};
    std::atomic<bool> raisesFlag[kSignalCount] = {};
    std::atomic<bool> raisedFlag[kSignalCount] = {};
    StackRecord stacks[kSignalCount];
};

static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(std::atomic<REALobject>::is_always_lock_free);

extern constinit SignalTable gSignals;

inline bool IsSignalIndex(std::intptr_t signal) { return signal >= 0 && signal < kSignalCount; }

// Signal context. Inlined into the handler so that frame 0 of the stack is the handler itself,
// frame 1 the kernel's return trampoline and frame 2 the code the signal interrupted.
// backtrace() does not allocate once WarmUpBacktrace() has run.
[[gnu::always_inline]] inline void RecordArrival(int signal)
{
    StackRecord& stack = gSignals.stacks[signal];
    std::uint32_t sequence = stack.sequence.load(std::memory_order_relaxed);
    // Odd: another thread is recording this signal right now; its stack stands for both.
    if ((sequence & 1U) == 0 &&
        stack.sequence.compare_exchange_strong(sequence, sequence + 1, std::memory_order_acquire)) {
        const int count = stack.collect.load(std::memory_order_relaxed) ? backtrace(stack.frames, kMaxFrames) : 0;
        stack.frameCount.store(count > 0 ? count : 0, std::memory_order_relaxed);
        stack.sequence.store(sequence + 2, std::memory_order_release);
    }
    gSignals.raisedFlag[signal].store(true, std::memory_order_release);
}

// Lets the next backtrace() run without allocating (the first loads the unwinder).
void WarmUpBacktrace();

// Copies the signal's recorded stack into frames (room for kMaxFrames); the frame count, 0 when
// nothing is recorded.
int CopyRecordedStack(int signal, void** frames);

void ForgetRecordedStack(int signal);

} // namespace tormelin
