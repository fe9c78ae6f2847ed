#include "OpenCLQXT.h"

#include "SignalHandlerQXT.h"

namespace OpenCLQXT {
namespace {
PluginEntry<REALobjectArray(std::int64_t types)> gAllDevices{kAllDevices};
} // namespace

REALobjectArray AllDevices(std::int64_t types)
{
    struct TakeBack {
        ~TakeBack() { SignalHandlerQXT::TakeBackHandlers(); }
    } takeBack; // also when the call raised
    return gAllDevices(types);
}

} // namespace OpenCLQXT
