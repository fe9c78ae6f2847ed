// Halvoric loaded into the real host, with application subclasses of GlobalExceptionHandlerQXT.
#pragma once

#include "runtime/EntryTable.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace ExceptionHost {

extern PluginEntry<void(REALstring)> InstallSystemExceptionHandlerQXT;

// "TestExceptionHandler" implements GotException: it writes "GotException <name> <thread>\n" to
// standard output (name as given to NewHandler, thread "main" or "other") and returns.
// "SilentExceptionHandler" leaves the event out.
Ref<REALobjectStruct> NewHandler(const char* name);
Ref<REALobjectStruct> NewSilentHandler();

// Loads the library (once) and fills the entries; false when it did not load.
bool Load();

// The host's message box writes "MsgBox: <text>\n" to standard output from now on.
void RecordMessageBoxes();

} // namespace ExceptionHost
