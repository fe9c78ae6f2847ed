// Halvoric's entry: what the library registers, in order.
#include "PluginMain.h"

namespace {

// The method InstallSystemExceptionHandlerQXT (as globalMethod, with the module part
// "ExceptionHandler") and the class GlobalExceptionHandlerQXT join this list when they are written.
const PluginContents kContents {};

} // namespace

extern "C" REAL_PLUGIN_EXPORT void REALPluginMain(REALResolver resolver)
{
    PluginMain(resolver, kContents);
}
