// Stub OpenCL functions over a scripted machine, installed as Corvalin's function table.
//
// Handles are small fake values; each platform lists its devices, each device answers info
// queries from recorded bytes (too small a buffer gets CL_INVALID_VALUE, as OpenCL answers).
// Tests script the odd answers a real implementation rarely gives.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "OpenCLApi.h"

namespace fake {

struct Platform {
    cl_platform_id id;
    cl_int result = CL_SUCCESS;          // of clGetDeviceIDs on this platform
    std::vector<cl_device_id> devices;   // a null id stands for a zero handle in the list
    std::optional<cl_uint> claimedCount; // answered in place of the list's size
};

struct Answer {
    cl_int result = CL_SUCCESS;
    std::vector<unsigned char> bytes;
    std::optional<std::size_t> claimedSize; // answered in place of bytes.size()
};

struct Machine {
    cl_int platformResult = CL_SUCCESS;
    std::vector<Platform> platforms;
    std::optional<cl_uint> claimedPlatformCount;
    std::map<cl_device_info, Answer> deviceInfo; // the same for every device
    std::map<cl_platform_info, Answer> platformInfo;
    std::vector<std::vector<cl_event>> waits; // every list clWaitForEvents was given
};

// The machine the stubs answer from; reset by install().
Machine& machine();

cl_platform_id platformId(int n);
cl_device_id deviceId(int n);
cl_event eventId(int n);

// Every stub in place; tests take functions out of the returned table before installing it.
corvalin::OpenCLApi stubs();
// Makes Corvalin call table (kept by the fake) with a fresh machine.
void install(const corvalin::OpenCLApi& table);
void uninstall();

template <class Value>
Answer valueAnswer(Value value)
{
    Answer answer;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    answer.bytes.assign(bytes, bytes + sizeof value);
    return answer;
}
Answer textAnswer(const std::string& text); // with its NUL

} // namespace fake
