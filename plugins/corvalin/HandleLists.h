// Lists of OpenCL handles: asked of OpenCL, handed to the host as arrays of wrappers, and read
// back from host arrays of wrappers.
//
// Lists are sized by the handle type (pointer-sized here), never by a literal width.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "LastErrors.h"
#include "OpenCLApi.h"
#include "WrapperClass.h"
#include "plugin_abi.h"

namespace corvalin {

// Lists whose byte size is above this are refused.
inline constexpr std::size_t kLargestList = 0x7FFFFFFF;

// OpenCL's two-call list query: call(0, nullptr, &count), then call(count, list, nullptr).
// Answers the OpenCL result (-4 when the list cannot be held) with handles holding the list.
// A successful count of 0 is a success with an empty list, not an allocation failure.
template <class Handle, class Call>
cl_int queryHandles(LastErrors& errors, Call call, std::vector<Handle>& handles)
{
    handles.clear();
    cl_uint count = 0;
    cl_int result = call(0, nullptr, &count);
    errors.set(result);
    if (result != CL_SUCCESS || count == 0) return result;
    errors.set(CL_MEM_OBJECT_ALLOCATION_FAILURE);
    if (count > kLargestList / sizeof(Handle)) return CL_MEM_OBJECT_ALLOCATION_FAILURE;
    try {
        handles.resize(count);
    } catch (const std::bad_alloc&) {
        return CL_MEM_OBJECT_ALLOCATION_FAILURE;
    }
    result = call(count, handles.data(), nullptr);
    errors.set(result);
    if (result != CL_SUCCESS) handles.clear();
    return result;
}

// Every platform. clGetPlatformIDs must be present.
cl_int platformIDs(LastErrors& errors, std::vector<cl_platform_id>& platforms);
// The devices of types on platform. clGetDeviceIDs must be present.
cl_int deviceIDs(LastErrors& errors, cl_platform_id platform, cl_device_type types, std::vector<cl_device_id>& devices);

// The devices of types on every platform, platform by platform, whatever one of them answers.
// Succeeds when any device was found; otherwise the first failure other than CL_DEVICE_NOT_FOUND,
// else CL_DEVICE_NOT_FOUND. clGetPlatformIDs and clGetDeviceIDs must be present.
cl_int machineDeviceIDs(LastErrors& errors, cl_device_type types, std::vector<cl_device_id>& devices);

// An empty host array of objects, or nil when the host cannot make one.
REALobjectArray newObjectArray();

// Appends one new wrapper of cls per handle to array (nil for a zero handle). The wrappers take
// no OpenCL reference: only for kinds that are not reference counted, or handles already retained.
void appendWrapper(REALobjectArray array, const WrapperClass& cls, const void* handle);
template <class Handle>
void appendWrappers(REALobjectArray array, const WrapperClass& cls, const std::vector<Handle>& handles)
{
    for (Handle handle : handles) appendWrapper(array, cls, handle);
}

// The handles of the wrappers in a host array of cls objects, for one OpenCL call: 0 for a nil
// element; empty for a nil or empty array, or when the list cannot be held.
// How many elements array holds, 0 when their handles would make too large a list.
std::intptr_t elementCount(REALobjectArray array, std::size_t handleSize);
std::intptr_t elementHandle(const WrapperClass& cls, REALobjectArray array, std::intptr_t index);
template <class Handle>
std::vector<Handle> handlesOf(const WrapperClass& cls, REALobjectArray array)
{
    std::vector<Handle> handles;
    const std::intptr_t count = elementCount(array, sizeof(Handle));
    try {
        handles.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return handles;
    }
    for (std::intptr_t i = 0; i < count; ++i) handles.push_back(reinterpret_cast<Handle>(elementHandle(cls, array, i)));
    return handles;
}

} // namespace corvalin
