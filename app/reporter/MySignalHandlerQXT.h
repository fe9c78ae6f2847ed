#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"

#include <cstdint>

// The app's subclass of Tormelin's SignalHandlerQXT: its Signal event reports the crash.
class MySignalHandlerQXT : public REALobjectStruct {
public:
    // Describes the class to the host, once the plug-ins are loaded; false without Tormelin.
    static bool RegisterClass();
    // Whether the class is known: its plug-in loaded and RegisterClass ran.
    static bool Available();
    // Throws RuntimeException when the class is unknown.
    static Ref<MySignalHandlerQXT> New();

    bool SetEventHandler(std::intptr_t signalIndex, bool collectStackTrace = false);

    // Runs inside the signal handler: hands "Signal n on Mac OS X" to a fresh report process, which
    // shows the form, and ends this process with exit code 1 once the form has closed.
    [[noreturn]] static void Event_Signal(REALobject self, std::intptr_t n) noexcept;
};
