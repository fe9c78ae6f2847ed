#pragma once

#include "runtime/AppSubclass.h"

#include <cstdint>

// The app's subclass of Tormelin's SignalHandlerQXT: its Signal event reports the crash.
class MySignalHandlerQXT : public AppSubclass<MySignalHandlerQXT> {
public:
    static constexpr char kClassName[] = "MySignalHandlerQXT";

    // False without Tormelin.
    static bool RegisterClass();

    bool SetEventHandler(std::intptr_t signalIndex, bool collectStackTrace = false);

    // Runs inside the signal handler: hands "Signal n on Mac OS X" to a fresh report process, which
    // shows the form, and ends this process with exit code 1 once the form has closed.
    [[noreturn]] static void Event_Signal(REALobject self, std::intptr_t n) noexcept;
};
