// CLDeviceQXT: one OpenCL device; 49 read-only info getters and the device constants.
#pragma once

#include <span>

#include "OpenCLApi.h"
#include "Records.h"
#include "WrapperClass.h"

namespace corvalin {

extern ClassRecord gCLDeviceQXTRecord;
extern const WrapperClass kCLDeviceQXT;

// What a getter answers, and the OpenCL type it asks for.
enum class DeviceAnswer {
    UInt32,       // cl_uint (enums included)
    SizeAsUInt32, // size_t, answered as UInt32 (saturated)
    UInt64,       // cl_ulong and the cl_bitfield flag sets
    Boolean,      // cl_bool
    Text,         // char[]
    Platform,     // cl_platform_id, answered as a new CLPlatformQXT
};

struct DeviceQuery {
    const char* declaration;
    cl_device_info query;
    DeviceAnswer answer;
};

// The getters in registration order.
std::span<const DeviceQuery> deviceQueries();

} // namespace corvalin
