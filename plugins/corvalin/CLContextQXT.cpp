/*
 * Registers the CLContextQXT wrapper class: six constructors, an image-format query, a reference
 * count and a device list. Every constructor ends in createFromDevices or createFromType, which
 * build the optional platform property list, call the loaded OpenCL entry point with the logger
 * picked by ErrorHandlerMode, and pass the outcome to keep. keep records the error code and stores
 * the new handle. Each call into OpenCL runs under a LastErrors for the object. The constructors,
 * GetSupportedImageFormats and Devices return early with an empty result when the entry point is
 * not loaded, and the destructor releases the context.
 */
#include "CLContextQXT.h"

#include <array>
#include <cstdint>
#include <vector>

#include "CLDeviceQXT.h"
#include "CLImageFormatQXT.h"
#include "CLPlatformQXT.h"
#include "ContextLoggers.h"
#include "CountedHandles.h"
#include "HandleLists.h"
#include "HostServices.h"
#include "InfoQuery.h"
#include "LastErrors.h"

namespace corvalin {
namespace {

// How many formats one GetSupportedImageFormats call takes from OpenCL.
constexpr cl_uint kMostImageFormats = 1024;

// The property list naming platform, or none for a nil platform.
struct PlatformProperty {
    // Builds the zero-terminated property list {CL_CONTEXT_PLATFORM, id, 0}. get gives null for a
    // nil platform, and OpenCL then picks the platform itself.
    explicit PlatformProperty(REALobject platform)
        : present(platform != nullptr), list{CL_CONTEXT_PLATFORM,
                                             reinterpret_cast<cl_context_properties>(
                                                 kCLPlatformQXT.handle<cl_platform_id>(platform)),
                                             0}
    {
    }
    const cl_context_properties* get() const { return present ? list : nullptr; }
    bool present;
    // Three slots: the key, the platform id cast to the property integer type, and the 0 that ends
    // the list OpenCL reads.
    cl_context_properties list[3];
};

// The object goes to OpenCL as the logger's data; without a logger OpenCL takes no data.
void* loggerData(REALobject self, std::intptr_t mode) { return contextLogger(mode) != nullptr ? self : nullptr; }

// Sets the OpenCL result as the object's last error first. It then hands the new context, that
// same result and clReleaseContext to replaceHandle, which stores the handle on the object.
void keep(REALobject self, LastErrors& errors, cl_context context, cl_int result)
{
    errors.set(result);
    replaceHandle(kCLContextQXT, self, context, result, CL().clReleaseContext);
}

// devicesOf is a callable, so the device handles are gathered only after clCreateContext is known
// to be loaded. For one device the vector has size 1 and OpenCL gets a count of 1.
template <class Devices>
void createFromDevices(REALobject self, REALobject platform, Devices devicesOf, std::intptr_t mode)
{
    // Made before the entry-point check, so an early return also runs under it.
    LastErrors errors(kCLContextQXT, self);
    const auto create = CL().clCreateContext;
    if (create == nullptr) return;
    const PlatformProperty properties(platform);
    const std::vector<cl_device_id> devices = devicesOf();
    cl_int result = CL_SUCCESS;
    // An empty vector is sent as a null pointer with count 0, a pair OpenCL refuses with
    // CL_INVALID_VALUE; that result then reaches keep like any other.
    const cl_context context =
        create(properties.get(), static_cast<cl_uint>(devices.size()), devices.empty() ? nullptr : devices.data(),
               contextLogger(mode), loggerData(self, mode), &result);
    keep(self, errors, context, result);
}

// The device type goes through int64 before the unsigned cast. kDeviceTypeAll (&Hffffffff) stays
// 0xFFFFFFFF, and -1 becomes all 64 bits set.
void createFromType(REALobject self, REALobject platform, std::intptr_t deviceType, std::intptr_t mode)
{
    LastErrors errors(kCLContextQXT, self);
    const auto create = CL().clCreateContextFromType;
    if (create == nullptr) return;
    const PlatformProperty properties(platform);
    cl_int result = CL_SUCCESS;
    // Sign-extended: -1 asks for every device type.
    const cl_context context =
        create(properties.get(), static_cast<cl_device_type>(static_cast<std::int64_t>(deviceType)),
               contextLogger(mode), loggerData(self, mode), &result);
    keep(self, errors, context, result);
}

// The object array is turned into device handles only inside createFromDevices, through handlesOf.
void ConstructPlatformDevices(REALobject self, REALobject platform, REALobjectArray devices, std::intptr_t mode)
{
    createFromDevices(
        self, platform, [&] { return handlesOf<cl_device_id>(kCLDeviceQXT, devices); }, mode);
}

// A nil platform gives a null property list.
void ConstructDevices(REALobject self, REALobjectArray devices, std::intptr_t mode)
{
    ConstructPlatformDevices(self, nullptr, devices, mode);
}

// The single device is wrapped in a one-element vector, so it takes the same path as the array
// constructors.
void ConstructPlatformDevice(REALobject self, REALobject platform, REALobject device, std::intptr_t mode)
{
    createFromDevices(
        self, platform, [&] { return std::vector<cl_device_id>{kCLDeviceQXT.handle<cl_device_id>(device)}; }, mode);
}

void ConstructDevice(REALobject self, REALobject device, std::intptr_t mode)
{
    ConstructPlatformDevice(self, nullptr, device, mode);
}

// The platform property is built the same way as for the device constructors; only the OpenCL call
// differs.
void ConstructPlatformType(REALobject self, REALobject platform, std::intptr_t deviceType, std::intptr_t mode)
{
    createFromType(self, platform, deviceType, mode);
}

void ConstructType(REALobject self, std::intptr_t deviceType, std::intptr_t mode)
{
    createFromType(self, nullptr, deviceType, mode);
}

cl_context self_(REALobject self) { return kCLContextQXT.handle<cl_context>(self); }

// The array is made first so that every exit, including a missing entry point, returns an array.
// At most kMostImageFormats formats are fetched, but count reports how many OpenCL supports. If
// count is 1500, the loop stops at 1024.
REALobjectArray GetSupportedImageFormats(REALobject self, std::uint64_t flags, std::uint32_t type)
{
    REALobjectArray array = newObjectArray();
    LastErrors errors(kCLContextQXT, self);
    const auto formats = CL().clGetSupportedImageFormats;
    if (formats == nullptr) return array;
    std::array<cl_image_format, kMostImageFormats> buffer{};
    cl_uint count = 0;
    const cl_int result = formats(self_(self), flags, type, kMostImageFormats, buffer.data(), &count);
    errors.set(result);
    // newObjectArray may give nil; then the error is still recorded, but nothing is inserted.
    if (result != CL_SUCCESS || array == nullptr) return array;
    for (cl_uint i = 0; i < count && i < kMostImageFormats; ++i) {
        REALobject format = newImageFormat(buffer[i]);
        REALInsertArrayValueObject(array, i, format);
        REALUnlockObject(format);
    }
    return array;
}

cl_uint ReferenceCount(REALobject self)
{
    LastErrors errors(kCLContextQXT, self);
    return queryValue<cl_uint>(errors, CL().clGetContextInfo, self_(self), CL_CONTEXT_REFERENCE_COUNT);
}

// queryList fills the vector with the context's device ids. Wrappers are appended only on success,
// so a failed query leaves the array empty and the code in LastError.
REALobjectArray Devices(REALobject self)
{
    REALobjectArray array = newObjectArray();
    LastErrors errors(kCLContextQXT, self);
    const auto info = CL().clGetContextInfo;
    if (info == nullptr) return array;
    std::vector<cl_device_id> devices;
    if (queryList(errors, info, self_(self), CL_CONTEXT_DEVICES, devices) == CL_SUCCESS)
        appendWrappers(array, kCLDeviceQXT, devices);
    return array;
}

// Releases the context handle through the same clReleaseContext that keep passes to replaceHandle.
void Destructor(REALobject self) { releaseHandle(kCLContextQXT, self, CL().clReleaseContext); }

// Both fields sit at the standard offsets every wrapper in this plugin shares.
PropertyRecord gProperties[] = {
    MakePlainField("Handle", "Integer", kStandardFields.handle),
    MakePlainField("LastError", "Integer", kStandardFields.lastError),
};

// Each function is bound to its declaration, and the six Constructor overloads are told apart by
// their parameter lists. ErrorHandlerMode defaults to 0.
MethodRecord gMethods[] = {
    MakeMethod(&GetSupportedImageFormats,
               "GetSupportedImageFormats(flags as UInt64, type as UInt32) as CLImageFormatQXT()"),
    MakeMethod(&ReferenceCount, "ReferenceCount as UInt32"),
    MakeMethod(&ConstructPlatformDevices,
               "Constructor(Platform as CLPlatformQXT, Devices() as CLDeviceQXT, ErrorHandlerMode as integer = 0)"),
    MakeMethod(&ConstructDevices, "Constructor(Devices() as CLDeviceQXT, ErrorHandlerMode as integer = 0)"),
    MakeMethod(&ConstructPlatformDevice,
               "Constructor(Platform as CLPlatformQXT, Device as CLDeviceQXT, ErrorHandlerMode as integer = 0)"),
    MakeMethod(&ConstructDevice, "Constructor(Device as CLDeviceQXT, ErrorHandlerMode as integer = 0)"),
    MakeMethod(&ConstructPlatformType,
               "Constructor(Platform as CLPlatformQXT, DeviceType as integer, ErrorHandlerMode as integer = 0)"),
    MakeMethod(&ConstructType, "Constructor(DeviceType as integer, ErrorHandlerMode as integer = 0)"),
    MakeMethod(&Devices, "Devices as CLDeviceQXT()"),
};

// These values are what ErrorHandlerMode carries to contextLogger and loggerData.
ConstantRecord gConstants[] = {
    MakeConstant("kErrorModeIgnore = 0"),
    MakeConstant("kErrorModeLogMessagesToSystemLog = 1"),
    MakeConstant("kErrorModeLogMessagesToStdout = 2"),
    MakeConstant("kErrorModeLogMessagesToStderr = 3"),
};

} // namespace

// No methods add state beyond the handle and last error, so the standard data size is enough.
ClassRecord gCLContextQXTRecord = MakeClassRecord({
    .name = "CLContextQXT",
    .dataSize = kStandardDataSize,
    .destructor = &Destructor,
    .properties = Table(gProperties),
    .methods = Table(gMethods),
    .constants = Table(gConstants),
});

const WrapperClass kCLContextQXT{&gCLContextQXTRecord};

} // namespace corvalin
