// Corvalin's entry: what the library registers, in order.
#include "PluginMain.h"

namespace {

// The ten OpenCL classes, then the module OpenCLQXT, join this list as they are written.
const PluginContents kContents {};

} // namespace

extern "C" REAL_PLUGIN_EXPORT void REALPluginMain(REALResolver resolver)
{
    PluginMain(resolver, kContents);
}
