// The class SignalHandlerQXT: POSIX signal handlers installed by the host program, raising a
// flag it polls or the Signal event of an object of the class.
#pragma once

#include "Records.h"

namespace tormelin {

// What SignalStatus answers ("kSignalIgnored" is registered but never answered).
constexpr int kSignalDefault = 1;
constexpr int kSignalIgnored = 2;
constexpr int kSignalEvent = 3;
constexpr int kSignalFlag = 4;

// The class record to register.
ClassRecord* SignalHandlerQXTClass();

} // namespace tormelin
