#pragma once

#include "MyGlobalExceptionHandlerQXT.h"
#include "MySignalHandlerQXT.h"

#include <csignal>

// The reporter's crash hooks: one signal handler object and one C++ exception handler object for
// the life of the process, created by the first Install.
namespace CrashHooks {

// The nine signals, by name, in the order they are registered.
inline constexpr int kSignals[] = {SIGILL, SIGTRAP, SIGABRT, SIGFPE, SIGKILL, SIGBUS, SIGSEGV, SIGTERM, SIGALRM};

// Prepares the hand-over to a report process, creates the two objects on the first call and
// registers the nine signals on the signal handler object (again on later calls; SIGKILL's
// request fails and is ignored). A hook whose plug-in did not load is left out, and the other
// installed: start-up has named the missing plug-in to the user.
void Install();

// The kept objects; nullptr before the first Install.
MySignalHandlerQXT* SignalHandler();
MyGlobalExceptionHandlerQXT* ExceptionHandler();

} // namespace CrashHooks
