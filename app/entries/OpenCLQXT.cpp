#include "OpenCLQXT.h"

namespace OpenCLQXT {

PluginEntry<REALobjectArray(std::int64_t types)> AllDevices {"OpenCLQXT.AllDevices(types as Int64) as CLDeviceQXT()"};

} // namespace OpenCLQXT
