#include "ThreadSignalStack.h"

#include <csignal>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// Room for the report path (unwinding and symbolising the stack) below a guard page.
constexpr std::size_t kStackBytes = 256 * 1024;
} // namespace

void ThreadSignalStack::UnblockCrashSignals() noexcept
{
    sigset_t crash;
    sigemptyset(&crash);
    for (const int signal : kCrashSignals) sigaddset(&crash, signal);
    sigaddset(&crash, WatchdogSignal());
    sigaddset(&crash, HoldSignal());
    pthread_sigmask(SIG_UNBLOCK, &crash, nullptr);
}

ThreadSignalStack::ThreadSignalStack()
{
    UnblockCrashSignals();
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t size = kStackBytes + page;
    void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) return;  // the thread runs on without: only an overflow goes unreported
    mprotect(mapping, page, PROT_NONE); // an overflow of the signal stack itself faults, not scribbles
    stack_t stack{};
    stack.ss_sp = static_cast<char*>(mapping) + page;
    stack.ss_size = kStackBytes;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(mapping, size);
        return;
    }
    mapping_ = mapping;
    size_ = size;
}

ThreadSignalStack::~ThreadSignalStack()
{
    if (!mapping_) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(mapping_, size_);
}
