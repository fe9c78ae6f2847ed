// Halvoric's entry: what the library registers, in order.
#include "GlobalExceptionHandlerQXT.h"
#include "InstallSystemExceptionHandlerQXT.h"
#include "PluginMain.h"

namespace {

// classCount in kContents must stay equal to this array's length.
ClassRecord* const kClasses[] = {halvoric::GlobalExceptionHandlerQXTClass()};

// The global method goes in the module part named here.
const PluginContents kContents{
    .globalMethod = halvoric::InstallSystemExceptionHandlerQXTMethod(),
    .globalMethodModulePart = "ExceptionHandler",
    .classes = kClasses,
    .classCount = 1,
};

} // namespace

// Exported entry; PluginMain registers kContents through the host's resolver.
extern "C" REAL_PLUGIN_EXPORT void REALPluginMain(REALResolver resolver) { PluginMain(resolver, kContents); }
