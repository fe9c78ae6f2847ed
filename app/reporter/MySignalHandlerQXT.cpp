#include "MySignalHandlerQXT.h"

#include "CrashHandoff.h"

#include "entries/SignalHandlerQXTEntries.h"

bool MySignalHandlerQXT::RegisterClass()
{
    return Register("SignalHandlerQXT",
                    {{"Signal(n as integer)", reinterpret_cast<void*>(&MySignalHandlerQXT::Event_Signal)}});
}

bool MySignalHandlerQXT::SetEventHandler(std::intptr_t signalIndex, bool collectStackTrace)
{
    return SignalHandlerQXT::SetEventHandler(this, signalIndex, collectStackTrace);
}

void MySignalHandlerQXT::Event_Signal(REALobject, std::intptr_t n) noexcept
{
    // The form cannot run here: the interrupted code may hold any lock, Qt's included.
    CrashHandoff::ReportSignal(static_cast<int>(n));
}
