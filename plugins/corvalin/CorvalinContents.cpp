/*
 * Collects the plugin's classes and its OpenCL module record into the one table the entry point
 * registers.
 */
#include "CorvalinContents.h"

#include "CLCommandQueueQXT.h"
#include "CLContextQXT.h"
#include "CLDeviceQXT.h"
#include "CLEventQXT.h"
#include "CLImageFormatQXT.h"
#include "CLKernelQXT.h"
#include "CLMemQXT.h"
#include "CLPlatformQXT.h"
#include "CLProgramQXT.h"
#include "CLSamplerQXT.h"
#include "OpenCLQXT.h"

namespace corvalin {
namespace {

// The host registers the classes in this order.
ClassRecord* const kClasses[] = {
    &gCLImageFormatQXTRecord, &gCLPlatformQXTRecord,     &gCLDeviceQXTRecord, &gCLSamplerQXTRecord,
    &gCLMemQXTRecord,         &gCLKernelQXTRecord,       &gCLEventQXTRecord,  &gCLProgramQXTRecord,
    &gCLContextQXTRecord,     &gCLCommandQueueQXTRecord,
};

} // namespace

const PluginContents& Contents()
{
    // Built on the first call; every later call returns the same object.
    static const PluginContents contents{
        .classes = kClasses,
        .classCount = std::size(kClasses),
        .module = &gOpenCLQXTRecord,
    };
    return contents;
}

} // namespace corvalin
