#pragma once
// What the viewer tests share: waiting on the event loop, a bundle whose web module the test chooses,
// and whether the engine is in the process yet.

#include "../app-core/AppTestSupport.h"

#include <QDeadlineTimer>
#include <QTest>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

// Runs the event loop until done answers true; false when it still does not after a generous while
// (the engine starts a helper process on first use).
inline bool WaitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(10);
    }
    return true;
}

// Whether the web engine's library is mapped into this process.
inline bool EngineInProcess()
{
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find("libQt6WebEngineCore") != std::string::npos;
}

// The built bundle's web module in a bundle of the test's own.
inline void LinkBuiltFrameworks(const TempBundle& bundle)
{
    fs::create_directory_symlink(fs::path(std::getenv("ZELVANTO_BUNDLE")) / "Contents" / "Frameworks",
                                 bundle.Contents() / "Frameworks");
}
