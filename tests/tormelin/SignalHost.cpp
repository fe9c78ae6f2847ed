/*
 * Binds the test programs to the SignalHandlerQXT class of the Tormelin plug-in. Each
 * TORMELIN_ENTRY declares a PluginEntry, typed by its C signature and looked up by its declaration
 * text. Load brings in Tormelin.so once and registers TestSignalHandler, with OnSignal as its
 * Signal event. NewHandler creates an instance and records it in gLastTarget, which OnSignal
 * compares against to print "handler" or "other". Process-wide atomics carry what the handler
 * should do after printing and count how many handlers have been destroyed.
 */
#include "SignalHost.h"

#include "BundlePlugin.h"
#include "ForkedChild.h"
#include "runtime/ClassRegistry.h"
#include "runtime/HostArray.h"

#include <atomic>

namespace SignalHost {

// The class name is put in front of the text to form the lookup key: "Close" is looked up as
// "SignalHandlerQXT.Close".
#define TORMELIN_ENTRY(Sig, name, text) \
    PluginEntry<Sig> name { "SignalHandlerQXT." text }
TORMELIN_ENTRY(void(REALobject), Close, "Close");
TORMELIN_ENTRY(RBBoolean(REALobject, intptr_t, RBBoolean), SetEventHandler,
               "SetEventHandler(signalIndex as integer, CollectStackTrace as boolean = false) as boolean");
TORMELIN_ENTRY(RBBoolean(intptr_t), IsFlagSet, "IsFlagSet(signalIndex as integer) as boolean");
TORMELIN_ENTRY(void(), ClearFlags, "ClearFlags");
TORMELIN_ENTRY(void(intptr_t), ClearFlag, "ClearFlag(signalIndex as integer)");
TORMELIN_ENTRY(void(intptr_t), ClearStacktrace, "ClearStacktrace(signalIndex as integer)");
TORMELIN_ENTRY(REALstringArray(intptr_t, intptr_t), QueryStacktrace,
               "QueryStacktrace(signalIndex as integer, skip as integer = 2) as string()");
TORMELIN_ENTRY(RBBoolean(intptr_t, RBBoolean), SetFlagHandler,
               "SetFlagHandler(signalIndex as integer, CollectStackTrace as boolean = false) as boolean");
TORMELIN_ENTRY(intptr_t(intptr_t), SignalStatus, "SignalStatus(signalIndex as integer) as integer");
TORMELIN_ENTRY(RBBoolean(intptr_t), SetDefaultHandler, "SetDefaultHandler(signalIndex as integer) as boolean");
TORMELIN_ENTRY(RBBoolean(intptr_t), SetIgnore, "SetIgnore(signalIndex as integer) as boolean");
TORMELIN_ENTRY(void(intptr_t), Alarm, "alarm(seconds as integer)");
TORMELIN_ENTRY(RBBoolean(intptr_t), SendSignalToSelf, "SendSignalToSelf(Signal as integer) as boolean");
TORMELIN_ENTRY(RBBoolean(intptr_t, intptr_t), SendSignal, "SendSignal(PID as integer, Signal as integer) as boolean");
#undef TORMELIN_ENTRY

namespace {

std::atomic<int> gDestroyed{0};
// Atomic because it is read inside the signal handler; it starts as Return.
std::atomic<EventAction> gAction{EventAction::Return};
std::atomic<sigjmp_buf*> gJump{nullptr};
REALobject gLastTarget = nullptr;

// Signal context: write(2) only, then what the test asked for.
void OnSignal(REALobject self, intptr_t n)
{
    // Output here goes only through write(2), because stdio must not be used in signal context.
    WriteOut("Signal ");
    WriteOutNumber(static_cast<long>(n));
    WriteOut(self == gLastTarget ? " handler\n" : " other\n");
    switch (gAction.load()) {
    // _exit is used rather than exit because it is safe to call from a signal handler and runs no
    // atexit code.
    case EventAction::ExitChild: _exit(kEventExitCode);
    case EventAction::JumpBack:
        // Jumps only once ArmJump has supplied a buffer; without one it falls through and returns.
        if (sigjmp_buf* target = gJump.load()) siglongjmp(*target, 1);
        break;
    case EventAction::Return: break;
    }
}

} // namespace

TestSignalHandler::~TestSignalHandler() { ++gDestroyed; }

bool Load()
{
    // A static local is initialized once, so a load that failed stays false for the rest of the
    // process.
    static const bool loaded = LoadBundlePlugin("Tormelin.so", [] {
        ClassRegistry::Instance().RegisterSubclass<TestSignalHandler>(
            "TestSignalHandler", "SignalHandlerQXT", {{"Signal(n as integer)", reinterpret_cast<void*>(&OnSignal)}});
    });
    return loaded;
}

Ref<TestSignalHandler> NewHandler()
{
    Ref<TestSignalHandler> handler = ClassRegistry::Instance().New<TestSignalHandler>("TestSignalHandler");
    gLastTarget = handler.Get();
    return handler;
}

int DestroyedCount() { return gDestroyed.load(); }

void SetEventAction(EventAction action) { gAction.store(action); }

void ArmJump(sigjmp_buf* target) { gJump.store(target); }

std::vector<std::string> Stacktrace(intptr_t signal, intptr_t skip)
{
    Ref<HostArray> lines = Ref<HostArray>::Adopt(HostArray::From(QueryStacktrace(signal, skip)));
    // Gives an empty vector when the plug-in returns no array.
    return lines ? lines->StringsUTF8() : std::vector<std::string>{};
}

} // namespace SignalHost
