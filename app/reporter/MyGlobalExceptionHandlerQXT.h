#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"

// The app's subclass of Halvoric's GlobalExceptionHandlerQXT. Creating one installs the C++
// runtime's terminate and unexpected hooks; its GotException event reports the crash.
class MyGlobalExceptionHandlerQXT : public REALobjectStruct {
public:
    // Describes the class to the host, once the plug-ins are loaded; false without Halvoric.
    static bool RegisterClass();
    // Whether the class is known: its plug-in loaded and RegisterClass ran.
    static bool Available();
    // Throws RuntimeException when the class is unknown.
    static Ref<MyGlobalExceptionHandlerQXT> New();

    // Runs where the C++ runtime gave up, on any thread: hands "C++ exception" to a fresh report
    // process and ends this process with exit code 1 once the form has closed.
    [[noreturn]] static void Event_GotException(REALobject self) noexcept;
};
