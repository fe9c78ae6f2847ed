// Tormelin's entry: what the library registers, in order.
#include "PluginMain.h"

namespace {

// The class SignalHandlerQXT joins this list when it is written.
const PluginContents kContents {};

} // namespace

extern "C" REAL_PLUGIN_EXPORT void REALPluginMain(REALResolver resolver)
{
    PluginMain(resolver, kContents);
}
