/*
 * Fetches platform and device lists through OpenCL's two-call queries and converts between handle
 * lists and host arrays of wrappers. Device lists across all platforms combine per-platform
 * results without letting one failure hide the rest. Host arrays are read element by element,
 * bounded by kLargestList.
 */
#include "HandleLists.h"

#include "ArrayReaders.h"
#include "HostServices.h"

namespace corvalin {

cl_int platformIDs(LastErrors& errors, std::vector<cl_platform_id>& platforms)
{
    const auto list = CL().clGetPlatformIDs;
    return queryHandles(
        errors, [&](cl_uint n, cl_platform_id* ids, cl_uint* count) { return list(n, ids, count); }, platforms);
}

cl_int deviceIDs(LastErrors& errors, cl_platform_id platform, cl_device_type types, std::vector<cl_device_id>& devices)
{
    const auto list = CL().clGetDeviceIDs;
    return queryHandles(
        errors, [&](cl_uint n, cl_device_id* ids, cl_uint* count) { return list(platform, types, n, ids, count); },
        devices);
}

cl_int machineDeviceIDs(LastErrors& errors, cl_device_type types, std::vector<cl_device_id>& devices)
{
    devices.clear();
    std::vector<cl_platform_id> platforms;
    // Without the platform list there is nothing to search, so its failure is the answer.
    cl_int outcome = platformIDs(errors, platforms);
    if (outcome != CL_SUCCESS) return outcome;
    // A platform that fails must not hide the devices of the platforms after it.
    cl_int firstFailure = CL_DEVICE_NOT_FOUND;
    // Reused for every platform; deviceIDs clears it first.
    std::vector<cl_device_id> some;
    for (cl_platform_id platform : platforms) {
        cl_int result = deviceIDs(errors, platform, types, some);
        if (result == CL_SUCCESS && !some.empty()) {
            try {
                devices.insert(devices.end(), some.begin(), some.end());
            } catch (const std::bad_alloc&) {
                // Counts as that platform's failure; devices already gathered stay.
                result = CL_MEM_OBJECT_ALLOCATION_FAILURE;
            }
        }
        if (result != CL_SUCCESS && result != CL_DEVICE_NOT_FOUND && firstFailure == CL_DEVICE_NOT_FOUND)
            firstFailure = result;
    }
    outcome = devices.empty() ? firstFailure : CL_SUCCESS;
    // Replaces whatever the last per-platform call left in the last errors.
    errors.set(outcome);
    return outcome;
}

// An upper bound of -1 makes the new array empty.
REALobjectArray newObjectArray() { return static_cast<REALobjectArray>(REALCreateArray(kREALArrayObject, -1)); }

void appendWrapper(REALobjectArray array, const WrapperClass& cls, const void* handle)
{
    if (array == nullptr) return;
    REALobject wrapper = cls.wrap(handle);
    // Appends after the last element; the lock wrap handed back is then given up.
    REALInsertArrayValueObject(array, REALGetArrayUBound(array) + 1, wrapper);
    REALUnlockObject(wrapper);
}

std::intptr_t elementCount(REALobjectArray array, std::size_t handleSize)
{
    if (array == nullptr) return 0;
    const std::intptr_t count = REALGetArrayUBound(array) + 1;
    // With 8-byte handles, more than 268435455 elements answers 0.
    if (count <= 0 || static_cast<std::size_t>(count) > kLargestList / handleSize) return 0;
    return count;
}

std::intptr_t elementHandle(const WrapperClass& cls, REALobjectArray array, std::intptr_t index)
{
    // The cast fits, because elementCount bounds every index below 2^31.
    REALobject element = REALGetArrayObject(array, static_cast<std::int32_t>(index));
    const std::intptr_t handle = element != nullptr ? cls.handleField(element) : 0;
    REALUnlockObject(element);
    return handle;
}

} // namespace corvalin
