#pragma once

// Signal actions the app keeps for itself. Libraries install handlers of their own when they load or
// are first used (PoCL's LLVM during the first OpenCL call), and some put back what they saw at that
// moment when a signal reaches them: after each step that loads or runs foreign code for the first
// time, the kept actions are checked and put back.
namespace KeptSignals {

// Records the signal's current action as the one to keep; later calls replace the record.
void Keep(int signal);

// Puts back each kept action that something replaced, saying so in the debug log; the number put
// back. Any thread; not for signal handlers.
int TakeBack();

} // namespace KeptSignals
