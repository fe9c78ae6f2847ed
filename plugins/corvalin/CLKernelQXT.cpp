#include "CLKernelQXT.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <type_traits>

#include "ArgumentKinds.h"
#include "CLDeviceQXT.h"
#include "CLMemQXT.h"
#include "CLProgramQXT.h"
#include "CountedHandles.h"
#include "Exceptions.h"
#include "HostServices.h"
#include "InfoQuery.h"
#include "LastErrors.h"
#include "rbText.h"

namespace corvalin {
namespace {

constexpr std::size_t kProgramField = 0;
constexpr std::size_t kContextField = sizeof(std::intptr_t);
constexpr WrapperFields kFields = {2 * sizeof(std::intptr_t), 3 * sizeof(std::intptr_t)};
// Not registered: the memory objects set as arguments (see holdArgument).
constexpr std::size_t kArgumentsField = 4 * sizeof(std::intptr_t);

// Argument index to the memory object it was last set to, with a reference of the kernel's own.
using HeldArguments = std::map<cl_uint, cl_mem>;

REALobject& objectField(REALobject self, std::size_t offset)
{
    return reinterpret_cast<REALobject&>(kCLKernelQXT.field(self, offset));
}

void dropObject(REALobject self, std::size_t offset)
{
    REALobject& object = objectField(self, offset);
    if (object == nullptr) return;
    REALUnlockObject(object);
    object = nullptr;
}

cl_kernel self_(REALobject self) { return kCLKernelQXT.handle<cl_kernel>(self); }

HeldArguments*& heldArguments(REALobject self)
{
    return reinterpret_cast<HeldArguments*&>(kCLKernelQXT.field(self, kArgumentsField));
}

void release(cl_mem memory)
{
    if (memory != nullptr && CL().clReleaseMemObject != nullptr) CL().clReleaseMemObject(memory);
}

// OpenCL takes a memory argument's handle only, and a kernel enqueued after the host program let
// go of the object would reach a freed one: the kernel keeps a reference to what each argument is
// set to, replaced when the index is set again. Room is made before OpenCL is called; false when
// none can be made.
bool roomForArgument(REALobject self, cl_uint index)
{
    HeldArguments*& held = heldArguments(self);
    try {
        if (held == nullptr) held = new HeldArguments;
        held->try_emplace(index, nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// What argument index is set to now (null: no memory object); a place made by roomForArgument.
void holdArgument(REALobject self, cl_uint index, cl_mem memory)
{
    HeldArguments* held = heldArguments(self);
    if (held == nullptr) return;
    const auto slot = held->find(index);
    if (slot == held->end()) return;
    if (memory != nullptr && (CL().clRetainMemObject == nullptr || CL().clRetainMemObject(memory) != CL_SUCCESS))
        memory = nullptr;
    release(slot->second);
    if (memory != nullptr) slot->second = memory;
    else held->erase(slot);
}

void dropArguments(REALobject self)
{
    HeldArguments*& held = heldArguments(self);
    if (held == nullptr) return;
    for (const auto& [index, memory] : *held) release(memory);
    delete held;
    held = nullptr;
}

void Constructor(REALobject self, REALobject program, REALstring kernelName)
{
    LastErrors errors(kCLKernelQXT, self);
    if (program == nullptr) {
        RaiseException("NilObjectException", "Program is nil.");
        return;
    }
    REALLockObject(program);
    dropObject(self, kProgramField);
    objectField(self, kProgramField) = program;
    const auto programHandle = kCLProgramQXT.handle<cl_program>(program);
    if (programHandle == nullptr) {
        RaiseException("NilObjectException", "Program is nil.");
        return;
    }
    const auto create = CL().clCreateKernel;
    if (create == nullptr) return;
    rbText name(kernelName);
    // OpenCL would take the name only up to a NUL: a kernel of another name.
    if (name.HasNul()) return errors.set(CL_INVALID_KERNEL_NAME);
    cl_int result = CL_SUCCESS;
    const cl_kernel kernel = create(programHandle, name.GetUTF8(), &result);
    errors.set(result);
    replaceHandle(kCLKernelQXT, self, kernel, result, CL().clReleaseKernel);
    // The arguments held were the kernel's given back; a new one has none set.
    dropArguments(self);
}

// OpenCL leaves setting one kernel's arguments from several threads to the caller, and the
// arguments held (see holdArgument) are one table per kernel: the host program may do it all the
// same.
std::mutex gArgumentsGuard;

template <class Value>
void setArgument(REALobject self, std::intptr_t index, const Value& value)
{
    LastErrors errors(kCLKernelQXT, self);
    const std::lock_guard<std::mutex> lock(gArgumentsGuard);
    const auto set = CL().clSetKernelArg;
    if (set == nullptr) return;
    // OpenCL's index is 32 bits wide; a larger one would wrap to another argument.
    if (index < 0 || static_cast<std::uint64_t>(index) > UINT32_MAX) return errors.set(CL_INVALID_ARG_INDEX);
    const auto at = static_cast<cl_uint>(index);
    const cl_kernel kernel = self_(self);
    // Where OpenCL tells the argument's kind, a value of another kind never reaches it.
    if (!takes(argumentType(kernel, at), value)) return errors.set(CL_INVALID_ARG_VALUE);
    constexpr bool isMemory = std::is_same_v<Value, cl_mem>;
    if (isMemory && !roomForArgument(self, at)) return errors.set(CL_OUT_OF_HOST_MEMORY);
    const cl_int result = set(kernel, at, sizeof value, &value);
    errors.set(result);
    if (result == CL_SUCCESS) {
        if constexpr (isMemory) holdArgument(self, at, value);
        else holdArgument(self, at, nullptr);
    } else if (isMemory) {
        // The argument is what it was: an empty place made for it goes again.
        HeldArguments* held = heldArguments(self);
        if (const auto slot = held->find(at); slot != held->end() && slot->second == nullptr) held->erase(slot);
    }
}

// A memory object goes by its handle, at the width of a handle.
void SetKernelArgMem(REALobject self, std::intptr_t index, REALobject mem)
{
    setArgument(self, index, kCLMemQXT.handle<cl_mem>(mem));
}

void SetKernelArgInt32(REALobject self, std::intptr_t index, std::int32_t value) { setArgument(self, index, value); }

void SetKernelArgInt64(REALobject self, std::intptr_t index, std::int64_t value) { setArgument(self, index, value); }

void SetKernelArgFloat(REALobject self, std::intptr_t index, float value) { setArgument(self, index, value); }

void SetKernelArgDouble(REALobject self, std::intptr_t index, double value) { setArgument(self, index, value); }

template <class Value>
Value workGroupInfo(REALobject self, REALobject device, cl_kernel_work_group_info query)
{
    LastErrors errors(kCLKernelQXT, self);
    const auto info = CL().clGetKernelWorkGroupInfo;
    if (info == nullptr) return Value{};
    Value value{};
    std::size_t size = 0;
    const cl_int result =
        info(self_(self), kCLDeviceQXT.handle<cl_device_id>(device), query, sizeof value, &value, &size);
    errors.set(result);
    return result == CL_SUCCESS ? value : Value{};
}

std::int64_t GetKernelWorkGroupSize(REALobject self, REALobject device)
{
    return static_cast<std::int64_t>(workGroupInfo<std::size_t>(self, device, CL_KERNEL_WORK_GROUP_SIZE));
}

std::uint64_t GetKernelLocalMemorySize(REALobject self, REALobject device)
{
    return workGroupInfo<cl_ulong>(self, device, CL_KERNEL_LOCAL_MEM_SIZE);
}

struct CompileSize {
    std::size_t xyz[3];
};

void GetKernelCompileWorkGroupSize(REALobject self, REALobject device, std::int64_t* x, std::int64_t* y,
                                   std::int64_t* z)
{
    std::int64_t* const out[3] = {x, y, z};
    for (std::int64_t* place : out)
        if (place != nullptr) *place = 0;
    const CompileSize size = workGroupInfo<CompileSize>(self, device, CL_KERNEL_COMPILE_WORK_GROUP_SIZE);
    for (int i = 0; i < 3; ++i)
        if (out[i] != nullptr) *out[i] = static_cast<std::int64_t>(size.xyz[i]);
}

REALstring FunctionName(REALobject self)
{
    LastErrors errors(kCLKernelQXT, self);
    return queryString(errors, CL().clGetKernelInfo, self_(self), CL_KERNEL_FUNCTION_NAME);
}

template <cl_kernel_info query>
cl_uint KernelNumber(REALobject self)
{
    LastErrors errors(kCLKernelQXT, self);
    return queryValue<cl_uint>(errors, CL().clGetKernelInfo, self_(self), query);
}

// The kernel goes before the program object that made it and the memory objects it was given.
void Destructor(REALobject self)
{
    releaseHandle(kCLKernelQXT, self, CL().clReleaseKernel);
    dropArguments(self);
    dropObject(self, kProgramField);
    dropObject(self, kContextField);
}

PropertyRecord gProperties[] = {
    MakePlainField("Handle", "Integer", kFields.handle),
    MakePlainField("LastError", "Integer", kFields.lastError),
    MakePlainField("Context", "CLContextQXT", kContextField),
    MakePlainField("Program", "CLProgramQXT", kProgramField),
};

MethodRecord gMethods[] = {
    MakeMethod(&Constructor, "Constructor(Program as CLProgramQXT, KernelName as string)"),
    MakeMethod(&SetKernelArgMem, "SetKernelArgMem(index as integer, mem as CLMemQXT)"),
    MakeMethod(&SetKernelArgInt32, "SetKernelArgInt32(index as integer, value as Int32)"),
    MakeMethod(&SetKernelArgInt64, "SetKernelArgInt64(index as integer, value as Int64)"),
    MakeMethod(&SetKernelArgFloat, "SetKernelArgFloat(index as integer, value as single)"),
    MakeMethod(&SetKernelArgDouble, "SetKernelArgDouble(index as integer, value as double)"),
    MakeMethod(&GetKernelWorkGroupSize, "GetKernelWorkGroupSize(device as CLDeviceQXT = nil) as Int64"),
    MakeMethod(&GetKernelLocalMemorySize, "GetKernelLocalMemorySize(device as CLDeviceQXT = nil) as UInt64"),
    MakeMethod(
        &GetKernelCompileWorkGroupSize,
        "GetKernelCompileWorkGroupSize(device as CLDeviceQXT, byref X as Int64, byref Y as Int64, byref Z as Int64)"),
    MakeMethod(&FunctionName, "FunctionName as string"),
    MakeMethod(&KernelNumber<CL_KERNEL_NUM_ARGS>, "NumberOfArguments as UInt32"),
    MakeMethod(&KernelNumber<CL_KERNEL_REFERENCE_COUNT>, "ReferenceCount as UInt32"),
};

} // namespace

ClassRecord gCLKernelQXTRecord = MakeClassRecord({
    .name = "CLKernelQXT",
    .dataSize = 5 * sizeof(std::intptr_t),
    .destructor = &Destructor,
    .properties = Table(gProperties),
    .methods = Table(gMethods),
});

const WrapperClass kCLKernelQXT{&gCLKernelQXTRecord, kFields};

} // namespace corvalin
