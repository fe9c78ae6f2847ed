// The members of Tormelin's SignalHandlerQXT that the app calls.
#pragma once

#include "runtime/EntryTable.h"

#include <cstdint>

namespace SignalHandlerQXT {

// Installs the event handler for the signal with the object as its target; false when the system
// refuses the signal (SIGKILL, SIGSTOP).
bool SetEventHandler(REALobject handler, std::intptr_t signalIndex, bool collectStackTrace = false);

// Libraries may install signal handlers of their own (PoCL's LLVM does during the first OpenCL
// call). Installs again every event handler set through SetEventHandler, so ours are the ones that
// run; called after each library call that may have replaced them.
void TakeBackHandlers();

} // namespace SignalHandlerQXT
