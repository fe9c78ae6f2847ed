#include "MySignalHandlerQXT.h"

#include "CrashHandoff.h"

#include "entries/SignalHandlerQXT.h"
#include "runtime/ClassRegistry.h"

namespace {
constexpr char kClassName[] = "MySignalHandlerQXT";
} // namespace

bool MySignalHandlerQXT::RegisterClass()
{
    return ClassRegistry::Instance().RegisterSubclass<MySignalHandlerQXT>(
               kClassName, "SignalHandlerQXT",
               {{"Signal(n as integer)", reinterpret_cast<void*>(&MySignalHandlerQXT::Event_Signal)}}) != nullptr;
}

bool MySignalHandlerQXT::Available()
{
    return ClassRegistry::Instance().Find(kClassName) != nullptr;
}

Ref<MySignalHandlerQXT> MySignalHandlerQXT::New()
{
    return ClassRegistry::Instance().New<MySignalHandlerQXT>(kClassName);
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
