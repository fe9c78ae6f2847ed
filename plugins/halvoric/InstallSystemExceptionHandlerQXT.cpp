#include "InstallSystemExceptionHandlerQXT.h"

#include "ExceptionHooks.h"
#include "HostServices.h"

namespace halvoric {
namespace {

// The host passes an empty message as nil: that keeps the fixed rescue text.
void InstallSystemExceptionHandler(REALstring message)
{
    InstallHandlersOnce();
    if (message != nullptr) {
        REALLockString(message);
        KeepRescueMessage(message);
    } else {
        KeepRescueMessage(BuildFixedRescueMessage());
    }
}

MethodRecord gMethod =
    MakeMethod(&InstallSystemExceptionHandler, "InstallSystemExceptionHandlerQXT(Message as string = \"\")");

} // namespace

MethodRecord* InstallSystemExceptionHandlerQXTMethod() { return &gMethod; }

} // namespace halvoric
