/*
 * Wraps the OpenCL companion members so that every call reaching OpenCL is followed by
 * LibrarySignals::TakeBack. A scope guard does this, and its destructor runs on exceptions too.
 */
#include "OpenCLQXTEntries.h"

#include "LibrarySignals.h"

namespace OpenCLQXT {
namespace {
PluginEntry<REALobjectArray(std::int64_t types)> gAllDevices{kAllDevices};
PluginEntry<std::int64_t()> gPlatformCount{kPlatformCount};

struct TakeBack {
    ~TakeBack() { LibrarySignals::TakeBack(); }
};
} // namespace

REALobjectArray AllDevices(std::int64_t types)
{
    TakeBack takeBack; // also when the call raised
    return gAllDevices(types);
}

bool Available() { return gAllDevices.Supplied(); }

std::int64_t PlatformCount()
{
    // Checked first, so a missing member yields -1 without a call or a handler take-back.
    if (!gPlatformCount.Supplied()) return -1;
    TakeBack takeBack;
    return gPlatformCount();
}

} // namespace OpenCLQXT
