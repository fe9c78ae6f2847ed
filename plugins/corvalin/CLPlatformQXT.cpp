/*
 * Wraps an OpenCL platform id with its five info strings and its devices. Each method leaves
 * OpenCL's result code in LastError. The class record has no destructor, since there is no
 * reference to release.
 */
#include "CLPlatformQXT.h"

#include <cstdint>
#include <vector>

#include "CLDeviceQXT.h"
#include "HandleLists.h"
#include "InfoQuery.h"
#include "LastErrors.h"
#include "OpenCLApi.h"

namespace corvalin {
namespace {

// Platform ids are not reference counted: wrappers neither retain nor release them.

template <cl_platform_info query>
REALstring PlatformText(REALobject self)
{
    LastErrors errors(kCLPlatformQXT, self);
    // queryString reads the text for query and records the result in LastError.
    return queryString(errors, CL().clGetPlatformInfo, kCLPlatformQXT.handle<cl_platform_id>(self), query);
}

REALobjectArray Devices(REALobject self, std::int64_t types)
{
    // The array is made before any check, so the caller always gets one, which stays empty on any
    // failure.
    REALobjectArray array = newObjectArray();
    LastErrors errors(kCLPlatformQXT, self);
    if (CL().clGetDeviceIDs == nullptr) return array;
    std::vector<cl_device_id> devices;
    // types is passed on as the OpenCL device-type bit mask; wrappers are added only when
    // deviceIDs succeeds.
    if (deviceIDs(errors, kCLPlatformQXT.handle<cl_platform_id>(self), static_cast<cl_device_type>(types), devices) ==
        CL_SUCCESS)
        appendWrappers(array, kCLDeviceQXT, devices);
    return array;
}

std::intptr_t DeviceCount(REALobject self, std::int64_t types)
{
    LastErrors errors(kCLPlatformQXT, self);
    const auto count = CL().clGetDeviceIDs;
    if (count == nullptr) return 0;
    cl_uint devices = 0;
    // With no entries and a null list, OpenCL only counts the devices of the given types.
    const cl_int result =
        count(kCLPlatformQXT.handle<cl_platform_id>(self), static_cast<cl_device_type>(types), 0, nullptr, &devices);
    errors.set(result);
    // Any failure, including OpenCL finding no device of those types, gives 0; the code itself
    // stays in LastError.
    return result == CL_SUCCESS ? devices : 0;
}

PropertyRecord gProperties[] = {
    MakePlainField("Handle", "Integer", kStandardFields.handle),
    MakePlainField("LastError", "Integer", kStandardFields.lastError),
};

MethodRecord gMethods[] = {
    MakeMethod(&PlatformText<CL_PLATFORM_PROFILE>, "Profile as string"),
    MakeMethod(&PlatformText<CL_PLATFORM_VERSION>, "Version as string"),
    MakeMethod(&PlatformText<CL_PLATFORM_NAME>, "Name as string"),
    MakeMethod(&PlatformText<CL_PLATFORM_VENDOR>, "Vendor as string"),
    MakeMethod(&PlatformText<CL_PLATFORM_EXTENSIONS>, "Extensions as string"),
    MakeMethod(&Devices, "Devices(types as Int64) as CLDeviceQXT()"),
    MakeMethod(&DeviceCount, "DeviceCount(types as Int64) as integer"),
};

} // namespace

// No destructor is listed: the platform id is never released.
ClassRecord gCLPlatformQXTRecord = MakeClassRecord({
    .name = "CLPlatformQXT",
    .dataSize = kStandardDataSize,
    .properties = Table(gProperties),
    .methods = Table(gMethods),
});

const WrapperClass kCLPlatformQXT{&gCLPlatformQXTRecord};

} // namespace corvalin
