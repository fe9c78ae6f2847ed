// The class GlobalExceptionHandlerQXT: creating an object whose class implements GotException
// installs the library's terminate and unexpected handlers, which then raise that event.
#pragma once

#include "Records.h"

namespace halvoric {

ClassRecord* GlobalExceptionHandlerQXTClass();

// Calls object's GotException when its class implements it; false otherwise (or for nil).
// Safe on any thread once an object has been constructed.
bool RaiseGotException(REALobject object);

} // namespace halvoric
