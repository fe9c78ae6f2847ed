#include "KeptSignals.h"

#include "log/DebugLog.h"

#include <csignal>
#include <mutex>
#include <string>

namespace KeptSignals {
namespace {

constexpr int kSignals = 65; // 1 to 64

struct Kept {
    bool kept = false;
    struct sigaction action {};
};
// Taken back from whichever thread loaded or called the library, while the main thread may keep.
std::mutex gMutex;
Kept gKept[kSignals];

bool SameAction(const struct sigaction& a, const struct sigaction& b)
{
    // The handler shares its storage with sa_sigaction; SA_SIGINFO tells how it is called, SA_ONSTACK
    // whether an overflow still reaches it.
    constexpr int kFlags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    return a.sa_handler == b.sa_handler && (a.sa_flags & kFlags) == (b.sa_flags & kFlags);
}

} // namespace

void Keep(int signal)
{
    if (signal <= 0 || signal >= kSignals) return;
    const std::lock_guard lock(gMutex);
    gKept[signal].kept = sigaction(signal, nullptr, &gKept[signal].action) == 0;
}

int TakeBack()
{
    int putBack = 0;
    const std::lock_guard lock(gMutex);
    for (int signal = 1; signal < kSignals; ++signal) {
        if (!gKept[signal].kept) continue;
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || SameAction(current, gKept[signal].action)) continue;
        if (sigaction(signal, &gKept[signal].action, nullptr) != 0) continue;
        System::DebugLog("Signal " + std::to_string(signal) + ": a library's handler replaced by the app's again");
        ++putBack;
    }
    return putBack;
}

} // namespace KeptSignals
