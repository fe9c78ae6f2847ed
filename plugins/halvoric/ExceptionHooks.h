// Halvoric's process-wide state: the terminate and unexpected handlers, the reserve block they
// release, the object whose GotException event they raise and the rescue message shown when no
// object asked for the event.
//
// The setters run on the host's main thread. The handlers run on whatever thread the C++ runtime
// gave up on, possibly while the main thread is busy elsewhere, so the state is lock-free atomics.
#pragma once

#include "plugin_abi.h"

namespace halvoric {

// The object whose event the handlers raise; not locked (the object's destructor clears it).
void SetEventTarget(REALobject object);
// Clears the target when it is object.
void ForgetEventTarget(REALobject object);

// Once per process: lays in the 1 MiB reserve and installs both handlers, keeping the ones they
// replace. Later calls do nothing, also after a handler has released the reserve.
void InstallHandlersOnce();

// Replaces the rescue message with message, whose reference passes to the library (nil: none).
void KeepRescueMessage(REALstring message);
// The fixed rescue text as a new host string, or nil.
REALstring BuildFixedRescueMessage();

// The handlers, as the C++ runtime calls them.
void UnhandledSystemExceptionHandlerQXT();
void UnhandledSystemTerminateHandlerQXT();

} // namespace halvoric
