#include "GlobalExceptionHandlerQXT.h"

#include "ExceptionHooks.h"
#include "Registration.h"

namespace halvoric {
namespace {

EventRecord gEvents[] = {
    MakeEvent("GotException"),
};

using GotExceptionEvent = void (*)(REALobject);

// An object whose class leaves the event out changes nothing.
void Constructor(REALobject object)
{
    if (FindEventFunction(object, gEvents[0]) == nullptr) return;
    SetEventTarget(object);
    InstallHandlersOnce();
    KeepRescueMessage(BuildFixedRescueMessage());
}

// The handlers stay installed and the rescue message stays.
void Destructor(REALobject object) { ForgetEventTarget(object); }

ClassRecord gGlobalExceptionHandlerQXTRecord = MakeClassRecord({
    .name = "GlobalExceptionHandlerQXT",
    .dataSize = 0,
    .constructor = &Constructor,
    .destructor = &Destructor,
    .properties = {},
    .methods = {},
    .events = Table(gEvents),
});

} // namespace

ClassRecord* GlobalExceptionHandlerQXTClass() { return &gGlobalExceptionHandlerQXTRecord; }

// The constructor looked the host's event service up, so no lookup is needed here.
bool RaiseGotException(REALobject object)
{
    void* event = FindEventFunction(object, gEvents[0], ServiceLookup::CachedOnly);
    if (event == nullptr) return false;
    reinterpret_cast<GotExceptionEvent>(event)(object);
    return true;
}

} // namespace halvoric
