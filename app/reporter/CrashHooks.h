#pragma once

#include "MyGlobalExceptionHandlerQXT.h"
#include "MySignalHandlerQXT.h"

#include <csignal>

// The reporter's crash hooks: the hand-over's own handlers from the start of main, then one signal
// handler object and one C++ exception handler object for the life of the process, created by the
// first Install.
namespace CrashHooks {

// The nine signals, by name, in the order they are registered.
inline constexpr int kSignals[] = {SIGILL, SIGTRAP, SIGABRT, SIGFPE, SIGKILL, SIGBUS, SIGSEGV, SIGTERM, SIGALRM};

// First thing in main, before any plug-in, OpenCL driver, module or toolkit is loaded: prepares the
// hand-over, gives the main thread an alternate stack it keeps, unblocks the crash signals and
// installs the hand-over's handler for each of them (ThreadSignalStack::kCrashSignals). These and the
// signals that libraries catch to put back what they saw (SIGHUP, SIGINT, SIGUSR2, SIGXFSZ:
// as inherited, SIGXFSZ ignored by main) are kept: TakeBack() puts them back after foreign code ran.
// Not in the report process: a crash there would start another.
void InstallFirst();

// Prepares the hand-over to a report process, creates the two objects on the first call and
// registers the nine signals on the signal handler object (again on later calls; SIGKILL's
// request fails and is ignored). A hook whose plug-in did not load is left out, and the other
// installed: start-up has named the missing plug-in to the user. What it installed is kept from
// then on in place of what InstallFirst installed.
void Install();

// Puts back every kept signal action that a library replaced (KeptSignals).
void TakeBack();

// The kept objects; nullptr before the first Install.
MySignalHandlerQXT* SignalHandler();
MyGlobalExceptionHandlerQXT* ExceptionHandler();

} // namespace CrashHooks
