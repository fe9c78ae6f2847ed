// Tormelin loaded into the real host, with the entries a host program declares for it and an
// application subclass that implements the Signal event.
#pragma once

#include "runtime/EntryTable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

namespace SignalHost {

extern PluginEntry<void(REALobject)> Close;
extern PluginEntry<RBBoolean(REALobject, intptr_t, RBBoolean)> SetEventHandler;
extern PluginEntry<RBBoolean(intptr_t)> IsFlagSet;
extern PluginEntry<void()> ClearFlags;
extern PluginEntry<void(intptr_t)> ClearFlag;
extern PluginEntry<void(intptr_t)> ClearStacktrace;
extern PluginEntry<REALstringArray(intptr_t, intptr_t)> QueryStacktrace;
extern PluginEntry<RBBoolean(intptr_t, RBBoolean)> SetFlagHandler;
extern PluginEntry<intptr_t(intptr_t)> SignalStatus;
extern PluginEntry<RBBoolean(intptr_t)> SetDefaultHandler;
extern PluginEntry<RBBoolean(intptr_t)> SetIgnore;
extern PluginEntry<void(intptr_t)> Alarm;
extern PluginEntry<RBBoolean(intptr_t)> SendSignalToSelf;
extern PluginEntry<RBBoolean(intptr_t, intptr_t)> SendSignal;

// What the Signal event does after writing "Signal <n> <object>\n" to standard output.
enum class EventAction { Return, ExitChild, JumpBack };
inline constexpr int kEventExitCode = 42;

// An application subclass of SignalHandlerQXT ("TestSignalHandler") implementing Signal.
struct TestSignalHandler : REALobjectStruct {
    ~TestSignalHandler() override;
};

// Loads the library (once) and fills the entries; false when it did not load.
bool Load();

Ref<TestSignalHandler> NewHandler();
// Objects of TestSignalHandler destroyed so far.
int DestroyedCount();

void SetEventAction(EventAction action);
// Where the event jumps to (siglongjmp with 1) under EventAction::JumpBack.
void ArmJump(sigjmp_buf* target);

// QueryStacktrace's lines as UTF-8.
std::vector<std::string> Stacktrace(intptr_t signal, intptr_t skip);

} // namespace SignalHost
