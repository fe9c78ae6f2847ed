/*
 * Stub OpenCL calls that answer from one file-scope Machine, which tests script through machine().
 * install() resets that machine, copies the given table into file-scope storage and points
 * Corvalin at the copy; uninstall() clears Corvalin's table. Platform and device lists go through
 * answerList, and info queries go through answerInfo. In both, a scripted claimed count or size
 * can stand in for the true one, so tests can produce inconsistent answers. Fake handles are built
 * from a separate base value for each kind.
 */
#include "FakeOpenCL.h"

#include <algorithm>
#include <cstring>

namespace fake {
namespace {

Machine gMachine;
corvalin::OpenCLApi gTable;

template <class Handle>
Handle fakeHandle(std::uintptr_t base, int n)
{
    // For example, platformId(2) is 0x1000 + 0x10 * 2 = 0x1020.
    return reinterpret_cast<Handle>(base + 0x10 * static_cast<std::uintptr_t>(n));
}

cl_int answerInfo(const std::map<cl_uint, Answer>& answers, cl_uint query, std::size_t size, void* value,
                  std::size_t* sizeReturn)
{
    const auto found = answers.find(query);
    // A query that has no scripted answer is refused.
    if (found == answers.end()) return CL_INVALID_VALUE;
    const Answer& answer = found->second;
    if (answer.result != CL_SUCCESS) return answer.result;
    // The size is reported before the buffer is checked, so a call with too small a buffer still
    // learns the size. A claimed size can differ from the number of bytes actually copied.
    if (sizeReturn != nullptr) *sizeReturn = answer.claimedSize.value_or(answer.bytes.size());
    if (value != nullptr) {
        if (size < answer.bytes.size()) return CL_INVALID_VALUE;
        std::memcpy(value, answer.bytes.data(), answer.bytes.size());
    }
    return CL_SUCCESS;
}

template <class Handle>
cl_int answerList(const std::vector<Handle>& handles, std::optional<cl_uint> claimed, cl_uint entries, Handle* list,
                  cl_uint* count)
{
    // The claimed count can exceed the list. Only min(entries, size) handles are copied, so
    // entries 5 with 2 handles copies 2.
    if (count != nullptr) *count = claimed.value_or(static_cast<cl_uint>(handles.size()));
    if (list != nullptr) std::copy_n(handles.begin(), std::min<std::size_t>(entries, handles.size()), list);
    return CL_SUCCESS;
}

cl_int GetPlatformIDs(cl_uint entries, cl_platform_id* list, cl_uint* count)
{
    if (gMachine.platformResult != CL_SUCCESS) return gMachine.platformResult;
    std::vector<cl_platform_id> ids;
    for (const Platform& platform : gMachine.platforms) ids.push_back(platform.id);
    return answerList(ids, gMachine.claimedPlatformCount, entries, list, count);
}

// The device type is ignored, so every type gets the same list.
cl_int GetDeviceIDs(cl_platform_id id, cl_device_type, cl_uint entries, cl_device_id* list, cl_uint* count)
{
    for (const Platform& platform : gMachine.platforms) {
        // A null id never matches, even when a platform was scripted with a null id.
        if (platform.id != id || id == nullptr) continue;
        if (platform.result != CL_SUCCESS) return platform.result;
        return answerList(platform.devices, platform.claimedCount, entries, list, count);
    }
    return CL_INVALID_PLATFORM;
}

cl_int GetDeviceInfo(cl_device_id device, cl_device_info query, std::size_t size, void* value, std::size_t* sizeReturn)
{
    // Every non-null device answers from the same shared deviceInfo map.
    if (device == nullptr) return CL_INVALID_DEVICE;
    return answerInfo(gMachine.deviceInfo, query, size, value, sizeReturn);
}

cl_int GetPlatformInfo(cl_platform_id platform, cl_platform_info query, std::size_t size, void* value,
                       std::size_t* sizeReturn)
{
    if (platform == nullptr) return CL_INVALID_PLATFORM;
    return answerInfo(gMachine.platformInfo, query, size, value, sizeReturn);
}

cl_int WaitForEvents(cl_uint count, const cl_event* list)
{
    // The list is recorded before it is checked, so refused calls also appear in waits, and a
    // count of 0 records an empty list.
    gMachine.waits.emplace_back(list, list + count);
    if (count == 0) return CL_INVALID_VALUE;
    // Any null event in the list makes the whole call CL_INVALID_EVENT.
    return std::count(list, list + count, nullptr) != 0 ? CL_INVALID_EVENT : CL_SUCCESS;
}

void* GetExtensionFunctionAddress(const char* name)
{
    // Only "clFakeExtension" resolves, and it resolves to this stub's own address as a known
    // non-null value.
    return std::strcmp(name, "clFakeExtension") == 0 ? reinterpret_cast<void*>(&GetExtensionFunctionAddress) : nullptr;
}

cl_int UnloadCompiler() { return CL_SUCCESS; }

} // namespace

Machine& machine() { return gMachine; }

cl_platform_id platformId(int n) { return fakeHandle<cl_platform_id>(0x1000, n); }

cl_device_id deviceId(int n) { return fakeHandle<cl_device_id>(0x2000, n); }

cl_event eventId(int n) { return fakeHandle<cl_event>(0x3000, n); }

corvalin::OpenCLApi stubs()
{
    corvalin::OpenCLApi table;
    table.clGetPlatformIDs = &GetPlatformIDs;
    table.clGetPlatformInfo = &GetPlatformInfo;
    table.clGetDeviceIDs = &GetDeviceIDs;
    table.clGetDeviceInfo = &GetDeviceInfo;
    table.clWaitForEvents = &WaitForEvents;
    table.clGetExtensionFunctionAddress = &GetExtensionFunctionAddress;
    table.clUnloadCompiler = &UnloadCompiler;
    return table;
}

void install(const corvalin::OpenCLApi& table)
{
    // A fresh Machine discards earlier scripting and recorded waits.
    gMachine = Machine{};
    // The copy outlives the caller's table, so the pointer Corvalin keeps stays valid until the
    // next install.
    gTable = table;
    corvalin::replaceOpenCLApi(&gTable);
}

void uninstall() { corvalin::replaceOpenCLApi(nullptr); }

Answer textAnswer(const std::string& text)
{
    Answer answer;
    answer.bytes.assign(text.begin(), text.end());
    // The NUL is counted in bytes, so "ab" answers 3 bytes.
    answer.bytes.push_back('\0');
    return answer;
}

} // namespace fake
