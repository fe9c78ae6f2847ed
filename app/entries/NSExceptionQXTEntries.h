// The Cocoa exception that companion members raise: host class "NSExceptionQXT", a RuntimeException.
#pragma once

#include "runtime/Exceptions.h"

ZELVANTO_EXCEPTION_CLASS(NSExceptionQXT);

namespace NSExceptionQXTClass {

// Maps the host class to the C++ type above, unless the class is registered already (the companions
// register it); true when it is known afterwards.
bool Register();

// True for an exception of the host class NSExceptionQXT or a subclass, whichever C++ type carries it.
bool Matches(const RuntimeException& error);

} // namespace NSExceptionQXTClass
