// Tormelin's entry: what the library registers, in order.
#include "PluginMain.h"
#include "SignalHandlerQXT.h"

namespace {

ClassRecord* const kClasses[] = {tormelin::SignalHandlerQXTClass()};

const PluginContents kContents{.classes = kClasses, .classCount = 1};

} // namespace

extern "C" REAL_PLUGIN_EXPORT void REALPluginMain(REALResolver resolver) { PluginMain(resolver, kContents); }
