#include "SignalDisposition.h"

#include <cerrno>
#include <csignal>
#include <cstdint>

#include "HostService.h"
#include "SignalHandlerQXT.h"
#include "SignalTable.h"

namespace tormelin {

namespace {

// Signal context, as a handler is about to return. A fault the kernel raised for the running
// instruction (not one sent by kill or raise) re-runs that instruction on return and would loop
// for ever; with the default action back, it ends the process as it would without a handler.
void EndOnReturnFromFault(int signal, const siginfo_t* info)
{
    const bool faultSignal = signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE;
    if (!faultSignal || info == nullptr || info->si_code <= 0) // <= 0: sent by a process
        return;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
}

// Runs in signal context on whichever thread received the signal; see SignalTable.h.
void EventHandler(int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    if (IsSignalIndex(signal)) RecordArrival(signal);
    // Only signals below kTargetSlots ever get this handler; the check keeps it so.
    if (signal >= 0 && signal < kTargetSlots) {
        if (REALobject target = gSignals.instances[signal].load(std::memory_order_acquire))
            RaiseSignalEvent(target, signal);
    }
    EndOnReturnFromFault(signal, info);
    errno = savedErrno;
}

void FlagHandler(int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    if (IsSignalIndex(signal)) RecordArrival(signal);
    EndOnReturnFromFault(signal, info);
    errno = savedErrno;
}

// The installing thread's alternate stack. Only one thread gets it: the host installs handlers
// from its main thread.
constexpr std::size_t kAlternateStackSize = 256 * 1024;
alignas(16) constinit char gAlternateStack[kAlternateStackSize];
constinit std::atomic<bool> gAlternateStackTaken{false};

void EnsureAlternateStack()
{
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0)
        return; // this thread has one already (or we cannot tell)
    if (gAlternateStackTaken.exchange(true)) return;
    stack_t stack{};
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    if (sigaltstack(&stack, nullptr) != 0) gAlternateStackTaken.store(false);
}

} // namespace

bool InstallDisposition(int signal, Disposition disposition)
{
    struct sigaction action {};
    sigaction(signal, nullptr, &action); // on failure the zero-filled action is built on
    switch (disposition) {
    case Disposition::Event: action.sa_sigaction = &EventHandler; break;
    case Disposition::Flag: action.sa_sigaction = &FlagHandler; break;
    case Disposition::Default: action.sa_handler = SIG_DFL; break;
    case Disposition::Ignore: action.sa_handler = SIG_IGN; break;
    }
    const bool ours = disposition == Disposition::Event || disposition == Disposition::Flag;
    if (ours) sigaddset(&action.sa_mask, signal);
    else sigdelset(&action.sa_mask, signal);
    // SA_SIGINFO tells our handlers whether a fault came from the kernel or from kill.
    action.sa_flags = ours ? SA_RESTART | SA_ONSTACK | SA_SIGINFO : SA_RESTART;
    return sigaction(signal, &action, nullptr) == 0;
}

void PrepareHandlerContext()
{
    WarmUpBacktrace();
    HostService<HostServiceId::GetEventInstance>();
    EnsureAlternateStack();
}

int DispositionStatus(int signal)
{
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0) return 0;
    if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN) return kSignalDefault;
    if (IsSignalIndex(signal) && gSignals.raisesFlag[signal].load(std::memory_order_relaxed)) return kSignalFlag;
    return kSignalEvent;
}

} // namespace tormelin
