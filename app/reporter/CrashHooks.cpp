#include "CrashHooks.h"

#include "CrashHandoff.h"

namespace CrashHooks {
namespace {
// Each keeps its one reference until the process ends (no destructor at exit: the hooks stay in
// force while the process winds down).
MySignalHandlerQXT* gSignalHandler = nullptr;
MyGlobalExceptionHandlerQXT* gExceptionHandler = nullptr;
} // namespace

void Install()
{
    CrashHandoff::Prepare();
    if (!gSignalHandler && MySignalHandlerQXT::Available()) gSignalHandler = MySignalHandlerQXT::New().Release();
    if (gSignalHandler) {
        for (const int signal : kSignals) gSignalHandler->SetEventHandler(signal, false);
    }
    if (!gExceptionHandler && MyGlobalExceptionHandlerQXT::Available())
        gExceptionHandler = MyGlobalExceptionHandlerQXT::New().Release();
}

MySignalHandlerQXT* SignalHandler() { return gSignalHandler; }

MyGlobalExceptionHandlerQXT* ExceptionHandler() { return gExceptionHandler; }

} // namespace CrashHooks
