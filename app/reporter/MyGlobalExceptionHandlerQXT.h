#pragma once

#include "runtime/AppSubclass.h"

// The app's subclass of Halvoric's GlobalExceptionHandlerQXT. Creating one installs the C++
// runtime's terminate and unexpected hooks; its GotException event reports the crash.
class MyGlobalExceptionHandlerQXT : public AppSubclass<MyGlobalExceptionHandlerQXT> {
public:
    static constexpr char kClassName[] = "MyGlobalExceptionHandlerQXT";

    // False without Halvoric.
    static bool RegisterClass();

    // Runs where the C++ runtime gave up, on any thread: hands "C++ exception" to a fresh report
    // process and ends this process with exit code 1 once the form has closed.
    [[noreturn]] static void Event_GotException(REALobject self) noexcept;
};
