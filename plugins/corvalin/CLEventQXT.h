// CLEventQXT: one OpenCL event, handed out by the command queue's commands; its command's queue,
// type and status, its reference count and the four profiling times. It owns the event.
#pragma once

#include "Records.h"
#include "WrapperClass.h"
#include "plugin_abi.h"

namespace corvalin {

extern ClassRecord gCLEventQXTRecord;
extern const WrapperClass kCLEventQXT;

// Unlocks what a caller's event variable holds and sets it to nil (nothing for a nil pointer).
void clearEventVariable(REALobject* variable);

} // namespace corvalin
