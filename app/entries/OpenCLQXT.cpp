/*
 * Lists OpenCL devices through a companion member, then restores the app's signal handlers.
 */
#include "OpenCLQXT.h"

#include "LibrarySignals.h"

namespace OpenCLQXT {
namespace {
PluginEntry<REALobjectArray(std::int64_t types)> gAllDevices{kAllDevices};
} // namespace

REALobjectArray AllDevices(std::int64_t types)
{
    struct TakeBack {
        ~TakeBack() { LibrarySignals::TakeBack(); }
    } takeBack; // also when the call raised
    return gAllDevices(types);
}

// True only when the companion supplied the entry; this check never calls into OpenCL.
bool Available() { return gAllDevices.Supplied(); }

} // namespace OpenCLQXT
