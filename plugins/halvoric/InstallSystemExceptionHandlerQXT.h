// The method InstallSystemExceptionHandlerQXT: installs the handlers without an event object and
// sets the message they show.
#pragma once

#include "Records.h"

namespace halvoric {

MethodRecord* InstallSystemExceptionHandlerQXTMethod();

} // namespace halvoric
