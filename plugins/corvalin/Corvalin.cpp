// Corvalin's entry: what the library registers, in order.
#include "CorvalinContents.h"
#include "PluginMain.h"

extern "C" REAL_PLUGIN_EXPORT void REALPluginMain(REALResolver resolver) { PluginMain(resolver, corvalin::Contents()); }
