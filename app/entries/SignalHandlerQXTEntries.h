// The members of Tormelin's SignalHandlerQXT that the app calls.
#pragma once

#include "runtime/EntryTable.h"

#include <cstdint>

namespace SignalHandlerQXT {

// Installs the event handler for the signal with the object as its target; false when the system
// refuses the signal (SIGKILL, SIGSTOP). What it installed is installed again after each library
// call that may replace signal handlers (LibrarySignals.h).
bool SetEventHandler(REALobject handler, std::intptr_t signalIndex, bool collectStackTrace = false);

} // namespace SignalHandlerQXT
