// The members of Corvalin's module OpenCLQXT that the app calls.
#pragma once

#include "runtime/EntryTable.h"

#include <cstdint>

namespace OpenCLQXT {

// The machine's OpenCL devices of the given types (a CLDeviceQXT type mask, 4 for GPUs), as an
// array of CLDeviceQXT with one reference for the caller; empty when there are none or OpenCL
// is missing.
extern PluginEntry<REALobjectArray(std::int64_t types)> AllDevices;

} // namespace OpenCLQXT
