// Libraries may install signal handlers of their own (PoCL's LLVM does during the first OpenCL
// call). After each library call that may have replaced ours, the app takes its handlers back.
#pragma once

namespace LibrarySignals {

// What puts the app's handlers back; set by whoever installed them.
void SetTakeBack(void (*takeBack)());
// Runs it, if any.
void TakeBack();

} // namespace LibrarySignals
