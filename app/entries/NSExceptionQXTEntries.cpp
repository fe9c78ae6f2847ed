/*
 * Registers and recognizes the companion exception class through the class registry.
 */
#include "NSExceptionQXTEntries.h"

#include "runtime/ClassRegistry.h"

namespace NSExceptionQXTClass {

bool Register()
{
    // Skips registration when the class is already known, so the companions' own mapping is never
    // replaced.
    if (ClassRegistry::Instance().Find("NSExceptionQXT")) return true;
    return Exceptions::Register<NSExceptionQXT>("NSExceptionQXT", "RuntimeException");
}

bool Matches(const RuntimeException& error) { return error.HostObject() && error.HostObject()->IsA("NSExceptionQXT"); }

} // namespace NSExceptionQXTClass
