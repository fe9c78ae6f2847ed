#include "CrashHooks.h"

#include "CrashHandoff.h"

#include "entries/LibrarySignals.h"
#include "runtime/KeptSignals.h"
#include "services/ThreadSignalStack.h"

namespace CrashHooks {
namespace {
// Each keeps its one reference until the process ends (no destructor at exit: the hooks stay in
// force while the process winds down).
MySignalHandlerQXT* gSignalHandler = nullptr;
MyGlobalExceptionHandlerQXT* gExceptionHandler = nullptr;
// The main thread's alternate stack, for the same reason never freed.
ThreadSignalStack* gMainThreadStack = nullptr;

// Libraries catch these to clean up and then put back every action they saw when they loaded.
// Not SIGPIPE: the toolkit's network code ignores it on first use, and must keep it ignored.
constexpr int kCaughtByLibraries[] = {SIGHUP, SIGINT, SIGUSR2, SIGXFSZ};

void OnCrashSignal(int signal, siginfo_t*, void*) { CrashHandoff::ReportSignal(signal); }

} // namespace

void InstallFirst()
{
    CrashHandoff::Prepare();
    if (!gMainThreadStack) gMainThreadStack = new ThreadSignalStack; // also unblocks the crash signals
    struct sigaction action {};
    action.sa_sigaction = &OnCrashSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    for (const int signal : ThreadSignalStack::kCrashSignals) {
        sigaction(signal, &action, nullptr);
        KeptSignals::Keep(signal);
    }
    for (const int signal : kCaughtByLibraries) KeptSignals::Keep(signal);
    LibrarySignals::SetTakeBack(&TakeBack);
}

void Install()
{
    CrashHandoff::Prepare();
    if (!gSignalHandler && MySignalHandlerQXT::Available()) gSignalHandler = MySignalHandlerQXT::New().Release();
    if (gSignalHandler) {
        for (const int signal : kSignals) {
            if (gSignalHandler->SetEventHandler(signal, false)) KeptSignals::Keep(signal);
        }
    }
    if (!gExceptionHandler && MyGlobalExceptionHandlerQXT::Available())
        gExceptionHandler = MyGlobalExceptionHandlerQXT::New().Release();
    // Registering replaced the hook that takes the handlers back after OpenCL calls with the plug-in's
    // own, which knows only the nine.
    LibrarySignals::SetTakeBack(&TakeBack);
}

void TakeBack() { KeptSignals::TakeBack(); }

MySignalHandlerQXT* SignalHandler() { return gSignalHandler; }

MyGlobalExceptionHandlerQXT* ExceptionHandler() { return gExceptionHandler; }

} // namespace CrashHooks
