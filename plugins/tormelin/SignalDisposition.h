// Installing and reading signal dispositions with sigaction, and the two handlers this library
// installs.
#pragma once

#include "plugin_abi.h"

namespace tormelin {

enum class Disposition {
    Event,   // records, sets the raised flag, raises the Signal event of the slot's object
    Flag,    // records and sets the raised flag only
             // (both give the fault back its default action when they return from a real fault)
    Default, // SIG_DFL
    Ignore,  // SIG_IGN
};

// Builds on the signal's current action: the handler, its mask with the signal's own bit added
// (removed for Default and Ignore), and SA_RESTART (plus SA_ONSTACK and SA_SIGINFO for our
// handlers). False when sigaction refuses the signal; nothing is changed then.
bool InstallDisposition(int signal, Disposition disposition);

// Called before one of our handlers is installed, on the installing thread: readies what the
// handlers use (the unwinder, the host's event lookup) and gives this thread an alternate signal
// stack when it has none, so a stack overflow still reaches the handler.
void PrepareHandlerContext();

// What the signal's installed handler is: kSignalDefault for SIG_DFL and SIG_IGN, kSignalFlag for
// the flag handler, kSignalEvent for any other handler; 0 when sigaction refuses the signal.
int DispositionStatus(int signal);

// Signal context: the Signal event of target, when its class implements it.
void RaiseSignalEvent(REALobject target, int signal);

} // namespace tormelin
