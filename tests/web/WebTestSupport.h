#pragma once
// What the viewer tests share: waiting on the event loop, a bundle whose web module the test chooses
// (TempBundle), and whether the engine is in the process yet.

#include "../app-core/AppTestSupport.h"
#include "../fixtures/WaitFor.h"

#include <QTest>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

// Whether the web engine's library is mapped into this process.
inline bool EngineInProcess()
{
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find("libQt6WebEngineCore") != std::string::npos;
}
