#include "MyGlobalExceptionHandlerQXT.h"

#include "CrashHandoff.h"

bool MyGlobalExceptionHandlerQXT::RegisterClass()
{
    return Register("GlobalExceptionHandlerQXT",
                    {{"GotException", reinterpret_cast<void*>(&MyGlobalExceptionHandlerQXT::Event_GotException)}});
}

void MyGlobalExceptionHandlerQXT::Event_GotException(REALobject) noexcept
{
    // Another thread may be anywhere in the toolkit; the form runs in a process of its own.
    CrashHandoff::Report("C++ exception");
}
