/*
 * Registers the OpenCLQXT module: methods that reach OpenCL through CL(), the two last-error
 * properties, and one constant per kOpenCLErrors row. Each method tests the exact function it is
 * about to call and returns an empty or zero result when that function is missing. Methods that
 * query OpenCL create a LastErrors first, so a missing function leaves -1, and they store each
 * OpenCL result with set(). LastError and LastErrorMessage only read that shared value.
 */
#include "OpenCLQXT.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "CLDeviceQXT.h"
#include "CLEventQXT.h"
#include "CLPlatformQXT.h"
#include "HandleLists.h"
#include "LastErrors.h"
#include "OpenCLApi.h"
#include "OpenCLErrors.h"
#include "PictureTransfer.h"
#include "UnicodeString.h"
#include "rbText.h"

namespace corvalin {
namespace {

// The members that only look something up leave the last error alone.

void* GetExtensionFunctionAddress(REALstring name)
{
    const auto address = CL().clGetExtensionFunctionAddress;
    // Returns nullptr when the loader lacks the function; the UTF-8 text lives in rbText until the
    // call returns.
    if (address == nullptr) return nullptr;
    rbText text(name);
    return address(text.GetUTF8());
}

// Only clGetPlatformIDs is tested, so true does not promise that any other function is present.
RBBoolean isAvailable() { return CL().clGetPlatformIDs != nullptr; }

void UnloadCompiler()
{
    if (const auto unload = CL().clUnloadCompiler) unload();
}

REALobjectArray Platforms()
{
    // The array is made before anything can fail, so the caller always gets one, empty when
    // listing fails.
    REALobjectArray array = newObjectArray();
    LastErrors errors;
    if (CL().clGetPlatformIDs == nullptr) return array;
    std::vector<cl_platform_id> platforms;
    if (platformIDs(errors, platforms) == CL_SUCCESS) appendWrappers(array, kCLPlatformQXT, platforms);
    return array;
}

std::int64_t PlatformCount()
{
    LastErrors errors;
    const auto count = CL().clGetPlatformIDs;
    if (count == nullptr) return 0;
    cl_uint platforms = 0;
    // Zero entries and a null list ask for the count alone.
    const cl_int result = count(0, nullptr, &platforms);
    errors.set(result);
    return result == CL_SUCCESS ? platforms : 0;
}

// Every platform's devices: on this system the machine's devices are spread over the platforms
// of its OpenCL loader, and no platform is the one all devices belong to.
REALobjectArray AllDevices(std::int64_t types)
{
    REALobjectArray array = newObjectArray();
    LastErrors errors;
    if (CL().clGetPlatformIDs == nullptr || CL().clGetDeviceIDs == nullptr) return array;
    std::vector<cl_device_id> devices;
    // Its result is not checked here; whatever it collected is wrapped, and errors holds the code
    // it recorded.
    machineDeviceIDs(errors, static_cast<cl_device_type>(types), devices);
    appendWrappers(array, kCLDeviceQXT, devices);
    return array;
}

std::intptr_t AllDeviceCount(std::int64_t types)
{
    LastErrors errors;
    if (CL().clGetPlatformIDs == nullptr || CL().clGetDeviceIDs == nullptr) return 0;
    std::vector<cl_device_id> devices;
    machineDeviceIDs(errors, static_cast<cl_device_type>(types), devices);
    return static_cast<std::intptr_t>(devices.size());
}

void WaitForEvents(REALobjectArray events)
{
    LastErrors errors;
    const auto wait = CL().clWaitForEvents;
    if (wait == nullptr) return;
    // An empty array passes 0 events, which OpenCL answers with an error code; that code is
    // recorded, not raised.
    const std::vector<cl_event> list = handlesOf<cl_event>(kCLEventQXT, events);
    errors.set(wait(static_cast<cl_uint>(list.size()), list.data()));
}

std::intptr_t LastError() { return libraryLastError(); }

REALstring LastErrorMessage()
{
    const char* message = openCLErrorMessage(libraryLastError());
    return REALBuildUnicodeString(message, static_cast<std::int64_t>(std::strlen(message)), kREALEncodingASCII);
}

MethodRecord gMethods[] = {
    MakeMethod(&GetExtensionFunctionAddress, "GetExtensionFunctionAddress(name as string) as ptr"),
    MakeMethod(&isAvailable, "isAvailable as boolean"),
    MakeMethod(&Platforms, "Platforms as CLPlatformQXT()"),
    MakeMethod(&PlatformCount, "PlatformCount as Int64"),
    MakeMethod(&UnloadCompiler, "UnloadCompiler"),
    MakeMethod(&AllDevices, "AllDevices(types as Int64) as CLDeviceQXT()"),
    MakeMethod(&AllDeviceCount, "AllDeviceCount(types as Int64) as integer"),
    MakeMethod(&WaitForEvents, "WaitForEvents(events() as CLEventQXT)"),
    getPictureImageFormatMethod(),
};

PropertyRecord gProperties[] = {
    MakeProperty("LastError", "Integer", &LastError),
    MakeProperty("LastErrorMessage", "String", &LastErrorMessage),
};

std::array<ConstantRecord, std::size(kOpenCLErrors)> MakeErrorConstants()
{
    std::array<ConstantRecord, std::size(kOpenCLErrors)> constants{};
    // Each constant is built from its row's declaration text, so adding a row adds a constant
    // without editing this loop.
    for (std::size_t i = 0; i < constants.size(); ++i) constants[i] = MakeConstant(kOpenCLErrors[i].declaration);
    return constants;
}

// Kept at namespace scope so that the data pointer handed to the module record stays valid.
auto gConstants = MakeErrorConstants();

} // namespace

ModuleRecord gOpenCLQXTRecord = MakeModuleRecord({
    .name = "OpenCLQXT",
    .methods = Table(gMethods),
    .constants = {gConstants.data(), gConstants.size()},
    .properties = Table(gProperties),
});

} // namespace corvalin
