#include "CorvalinContents.h"

#include "CLDeviceQXT.h"
#include "CLEventQXT.h"
#include "CLPlatformQXT.h"
#include "OpenCLQXT.h"

namespace corvalin {
namespace {

// The classes keep this relative order: CLImageFormatQXT, CLPlatformQXT, CLDeviceQXT,
// CLSamplerQXT, CLMemQXT, CLKernelQXT, CLEventQXT, CLProgramQXT, CLContextQXT, CLCommandQueueQXT.
ClassRecord* const kClasses[] = {
    &gCLPlatformQXTRecord,
    &gCLDeviceQXTRecord,
    &gCLEventQXTRecord,
};

} // namespace

const PluginContents& Contents()
{
    static const PluginContents contents {
        .classes = kClasses,
        .classCount = std::size(kClasses),
        .module = &gOpenCLQXTRecord,
    };
    return contents;
}

} // namespace corvalin
