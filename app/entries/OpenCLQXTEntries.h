// The members of Corvalin's module OpenCLQXT that the app calls.
#pragma once

#include "runtime/EntryTable.h"

#include <cstdint>

namespace OpenCLQXT {

inline constexpr char kAllDevices[] = "OpenCLQXT.AllDevices(types as Int64) as CLDeviceQXT()";
inline constexpr char kPlatformCount[] = "OpenCLQXT.PlatformCount as Int64";

// The machine's OpenCL devices of the given types (a CLDeviceQXT type mask, 4 for GPUs), as an
// array of CLDeviceQXT with one reference for the caller; empty when there are none or OpenCL
// is missing. Our signal handlers are installed again afterwards: the OpenCL runtime may have
// replaced them with its own.
REALobjectArray AllDevices(std::int64_t types);
// Whether Corvalin supplied AllDevices: without it a call raises RuntimeException.
bool Available();
// The number of OpenCL platforms the machine offers; -1 without Corvalin.
std::int64_t PlatformCount();

} // namespace OpenCLQXT
