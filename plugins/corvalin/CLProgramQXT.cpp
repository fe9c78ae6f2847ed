/*
 * Wraps an OpenCL program made from source strings or from device binaries. It builds the program
 * for one device, a list of devices or all devices, answers program and build queries, and makes
 * kernel wrappers. A heap map in the unregistered third slot notes, for each device, whether its
 * last build added the argument-information option. build writes that map through noteBuild;
 * BuildOptions reads it to take the option back out of OpenCL's answer; keep and the destructor
 * discard it. Each method leaves OpenCL's result code in LastError.
 */
#include "CLProgramQXT.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "ArgumentInfoOption.h"
#include "ArrayReaders.h"
#include "CLContextQXT.h"
#include "CLDeviceQXT.h"
#include "CLKernelQXT.h"
#include "CountedHandles.h"
#include "Exceptions.h"
#include "HandleLists.h"
#include "HostServices.h"
#include "HostStringRecord.h"
#include "InfoQuery.h"
#include "LastErrors.h"
#include "OptionWords.h"
#include "UnicodeString.h"
#include "rbText.h"

namespace corvalin {
namespace {

// What BuildStatus answers when it learns no status.
constexpr std::int64_t kNoBuildStatus = -99;
// Fewer kernel slots than this are never offered to OpenCL.
constexpr std::intptr_t kFewestKernelSlots = 10;

// Not registered: which builds added an option to the caller's (see Builds).
constexpr std::size_t kBuildsField = 2 * sizeof(std::intptr_t);

cl_program self_(REALobject self) { return kCLProgramQXT.handle<cl_program>(self); }

// For each device (nullptr: every device of a build for all of them), whether its last build
// added the argument information option to the caller's options.
using Builds = std::map<cl_device_id, bool>;

// The slot owns the map it points to; nullptr means no build has been noted.
Builds*& builds(REALobject self) { return reinterpret_cast<Builds*&>(kCLProgramQXT.field(self, kBuildsField)); }

void dropBuilds(REALobject self)
{
    // Deleting nullptr does nothing, and clearing the slot makes a repeated drop harmless.
    delete builds(self);
    builds(self) = nullptr;
}

// The context of a constructor, or nil after raising.
cl_context contextOf(REALobject context)
{
    const auto handle = kCLContextQXT.handle<cl_context>(context);
    // Callers return at once on nullptr, so no OpenCL call follows the exception.
    if (handle == nullptr) RaiseException("NilObjectException", "Context is nil.");
    return handle;
}

void keep(REALobject self, LastErrors& errors, cl_program program, cl_int result)
{
    // LastError is set first; replaceHandle gets the same result, to choose whether the new
    // program replaces the old one.
    errors.set(result);
    replaceHandle(kCLProgramQXT, self, program, result, CL().clReleaseProgram);
    // Build notes belong to the program they were taken on, so they go whenever keep runs.
    dropBuilds(self);
}

// Source texts as OpenCL takes them: pointers and byte lengths, one per string.
void createFromSource(REALobject self, LastErrors& errors, cl_context context, const std::vector<std::string>& texts)
{
    // The pointers point into texts, which the caller keeps alive until the create call returns.
    std::vector<const char*> pointers;
    std::vector<std::size_t> lengths;
    for (const std::string& text : texts) {
        pointers.push_back(text.c_str());
        // Byte lengths are given explicitly, so OpenCL does not look for a terminator.
        lengths.push_back(text.size());
    }
    cl_int result = CL_SUCCESS;
    const cl_program program = CL().clCreateProgramWithSource(context, static_cast<cl_uint>(texts.size()),
                                                              pointers.data(), lengths.data(), &result);
    keep(self, errors, program, result);
}

std::string utf8Of(REALstring string)
{
    rbText text(string);
    return std::string(text.GetUTF8(), static_cast<std::size_t>(text.Length()));
}

void ConstructFromLine(REALobject self, REALobject context, REALstring line)
{
    LastErrors errors(kCLProgramQXT, self);
    const cl_context contextHandle = contextOf(context);
    if (contextHandle == nullptr || CL().clCreateProgramWithSource == nullptr) return;
    // If memory runs out while the text is copied, LastError becomes CL_OUT_OF_HOST_MEMORY and
    // OpenCL is not called.
    try {
        createFromSource(self, errors, contextHandle, {utf8Of(line)});
    } catch (const std::bad_alloc&) {
        errors.set(CL_OUT_OF_HOST_MEMORY);
    }
}

// Each element is its own string; OpenCL joins them as they are.
void ConstructFromLines(REALobject self, REALobject context, REALstringArray lines)
{
    LastErrors errors(kCLProgramQXT, self);
    const cl_context contextHandle = contextOf(context);
    if (contextHandle == nullptr || lines == nullptr || CL().clCreateProgramWithSource == nullptr) return;
    // An empty host array has UBound -1, so count is 0 and the constructor returns without calling
    // OpenCL.
    const std::intptr_t count = REALGetArrayUBound(reinterpret_cast<REALarray>(lines)) + 1;
    if (count <= 0) return;
    try {
        std::vector<std::string> texts;
        for (std::intptr_t i = 0; i < count; ++i) {
            REALstring line = REALGetArrayString(lines, i);
            texts.push_back(utf8Of(line));
            // utf8Of has already copied the text, so the string can be unlocked here.
            REALUnlockString(line);
        }
        createFromSource(self, errors, contextHandle, texts);
    } catch (const std::bad_alloc&) {
        errors.set(CL_OUT_OF_HOST_MEMORY);
    }
}

void ConstructFromBinaries(REALobject self, REALobject context, REALobjectArray devices, REALstringArray binaries,
                           REALintegerArray status)
{
    LastErrors errors(kCLProgramQXT, self);
    const cl_context contextHandle = contextOf(context);
    const auto create = CL().clCreateProgramWithBinary;
    if (contextHandle == nullptr || create == nullptr) return;
    // A nil binaries array counts as zero binaries.
    const std::intptr_t binaryCount =
        binaries != nullptr ? REALGetArrayUBound(reinterpret_cast<REALarray>(binaries)) + 1 : 0;
    const std::vector<cl_device_id> list = handlesOf<cl_device_id>(kCLDeviceQXT, devices);
    // There must be one binary per device, and at least one. Otherwise OpenCL is not called and
    // LastError is not set.
    if (list.empty() || static_cast<std::intptr_t>(list.size()) != binaryCount) return;
    try {
        // Copies of the raw bytes, without any text conversion.
        std::vector<std::string> copies;
        std::vector<const unsigned char*> pointers;
        std::vector<std::size_t> lengths;
        for (std::intptr_t i = 0; i < binaryCount; ++i) {
            REALstring binary = REALGetArrayString(binaries, i);
            const HostStringBytes bytes = ReadHostString(binary);
            // A string with no bytes becomes an empty binary.
            copies.emplace_back(bytes.text != nullptr ? bytes.text : "", bytes.text != nullptr ? bytes.length : 0);
            REALUnlockString(binary);
        }
        // Pointers are taken only once every copy exists, because growing copies can move short
        // strings and leave earlier data() pointers invalid.
        for (const std::string& copy : copies) {
            pointers.push_back(reinterpret_cast<const unsigned char*>(copy.data()));
            lengths.push_back(copy.size());
        }
        // OpenCL fills one status per device, in the order of list.
        std::vector<cl_int> statuses(list.size(), 0);
        cl_int result = CL_SUCCESS;
        const cl_program program = create(contextHandle, static_cast<cl_uint>(list.size()), list.data(), lengths.data(),
                                          pointers.data(), statuses.data(), &result);
        keep(self, errors, program, result);
        // The caller's status array gets one entry per device, even when creation failed.
        if (status != nullptr)
            for (std::size_t i = 0; i < statuses.size(); ++i)
                REALInsertArrayValueInteger(reinterpret_cast<REALarray>(status), static_cast<std::intptr_t>(i),
                                            statuses[i]);
    } catch (const std::bad_alloc&) {
        errors.set(CL_OUT_OF_HOST_MEMORY);
    }
}

// The binary sizes OpenCL reports, one per device of the program.
cl_int binarySizes(LastErrors& errors, REALobject self, std::vector<std::size_t>& sizes)
{
    return queryList(errors, CL().clGetProgramInfo, self_(self), CL_PROGRAM_BINARY_SIZES, sizes);
}

REALstringArray Binaries(REALobject self)
{
    // The array is made first, so every early return gives an empty array rather than nil.
    auto array = static_cast<REALstringArray>(REALCreateArray(kREALArrayString, -1));
    LastErrors errors(kCLProgramQXT, self);
    const auto info = CL().clGetProgramInfo;
    std::vector<std::size_t> sizes;
    if (info == nullptr || binarySizes(errors, self, sizes) != CL_SUCCESS) return array;
    // Set ahead of time, so each early return below leaves this code in LastError; the binary
    // query overwrites it.
    errors.set(CL_MEM_OBJECT_ALLOCATION_FAILURE);
    if (sizes.empty()) return array;
    std::vector<std::vector<unsigned char>> buffers;
    std::vector<unsigned char*> pointers;
    try {
        for (std::size_t size : sizes) {
            // A binary larger than kLargestText ends the call with the empty array.
            if (size > kLargestText) return array;
            // Each buffer is zero-filled and has 10 spare bytes past the reported size.
            buffers.emplace_back(size + 10, 0);
            pointers.push_back(buffers.back().data());
        }
    } catch (const std::bad_alloc&) {
        return array;
    }
    const cl_int result =
        info(self_(self), CL_PROGRAM_BINARIES, pointers.size() * sizeof(unsigned char*), pointers.data(), nullptr);
    errors.set(result);
    if (result != CL_SUCCESS || array == nullptr) return array;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Exactly the reported number of bytes is taken, with unknown encoding, so no text
        // conversion touches the binary.
        REALstring binary =
            REALBuildUnicodeString(buffers[i].data(), static_cast<std::int64_t>(sizes[i]), kREALEncodingUnknown);
        REALInsertArrayValueString(reinterpret_cast<REALarray>(array), static_cast<std::intptr_t>(i), binary);
        REALUnlockString(binary);
    }
    return array;
}

REALarray BinarySizes(REALobject self)
{
    REALarray array = REALCreateArray(kREALArrayUInt64, -1);
    LastErrors errors(kCLProgramQXT, self);
    std::vector<std::size_t> sizes;
    if (CL().clGetProgramInfo == nullptr || binarySizes(errors, self, sizes) != CL_SUCCESS) return array;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        REALInsertArrayValueUInt64(array, static_cast<std::intptr_t>(i), sizes[i]);
    return array;
}

REALobjectArray Devices(REALobject self)
{
    REALobjectArray array = newObjectArray();
    LastErrors errors(kCLProgramQXT, self);
    const auto info = CL().clGetProgramInfo;
    std::vector<cl_device_id> devices;
    if (info != nullptr && queryList(errors, info, self_(self), CL_PROGRAM_DEVICES, devices) == CL_SUCCESS)
        appendWrappers(array, kCLDeviceQXT, devices);
    return array;
}

REALstring Source(REALobject self)
{
    LastErrors errors(kCLProgramQXT, self);
    return queryString(errors, CL().clGetProgramInfo, self_(self), CL_PROGRAM_SOURCE);
}

REALobject Context(REALobject self)
{
    LastErrors errors(kCLProgramQXT, self);
    const auto context = queryValue<cl_context>(errors, CL().clGetProgramInfo, self_(self), CL_PROGRAM_CONTEXT);
    // The query gives no reference of its own, so the wrapper takes one with clRetainContext.
    return wrapRetained(kCLContextQXT, context, CL().clRetainContext);
}

template <cl_program_info query>
cl_uint ProgramNumber(REALobject self)
{
    LastErrors errors(kCLProgramQXT, self);
    return queryValue<cl_uint>(errors, CL().clGetProgramInfo, self_(self), query);
}

// Notes whether the build for devices (all: every device) added the option.
void noteBuild(REALobject self, const std::vector<cl_device_id>& devices, bool allDevices, bool added)
{
    // A reference to the slot, so that the allocation below is stored in the instance.
    Builds*& noted = builds(self);
    try {
        if (noted == nullptr) noted = new Builds;
        // A build for all devices overrides every earlier per-device note. Later per-device builds
        // add entries beside the nullptr key.
        if (allDevices) noted->clear();
        // Holds the nullptr key only, which stands for every device.
        const std::vector<cl_device_id> every = {nullptr};
        for (cl_device_id device : allDevices ? every : devices) (*noted)[device] = added;
    } catch (const std::bad_alloc&) {
        // BuildOptions then shows what OpenCL was given.
    }
}

// Every build asks OpenCL to keep what each kernel argument is, so that CLKernelQXT can refuse a
// value of the wrong kind; where OpenCL does not know the option, the build goes again with the
// caller's own options, and OpenCL's answer to those stands.
void build(REALobject self, const std::vector<cl_device_id>& devices, bool allDevices, REALstring options)
{
    // LastError records the final build's result, or a refusal made before any build.
    LastErrors errors(kCLProgramQXT, self);
    const auto buildProgram = CL().clBuildProgram;
    if (buildProgram == nullptr) return;
    // Some implementations follow a null device id without checking it.
    for (cl_device_id device : devices)
        if (device == nullptr) return errors.set(CL_INVALID_DEVICE);
    rbText text(options);
    // OpenCL would take the options only up to a NUL.
    if (text.HasNul()) return errors.set(CL_INVALID_BUILD_OPTIONS);
    // Options that lacksOptionValue flags are refused the same way, before OpenCL sees them.
    if (lacksOptionValue(text.GetUTF8())) return errors.set(CL_INVALID_BUILD_OPTIONS);
    // A list, even an empty one, is never a null pointer: OpenCL takes that for every device.
    const cl_device_id none = nullptr;
    // Example: BuildForDevices with an empty array gives count 0 with a pointer to none, so OpenCL
    // judges an empty list rather than building for every device.
    const cl_device_id* list = allDevices ? nullptr : devices.empty() ? &none : devices.data();
    const auto count = static_cast<cl_uint>(devices.size());
    std::string added;
    try {
        // If memory runs out here, added is empty and only the caller's options are tried.
        added = withArgumentInfo(text.GetUTF8());
    } catch (const std::bad_alloc&) {
        added.clear();
    }
    // Starting from CL_INVALID_BUILD_OPTIONS sends an empty added straight to the plain build
    // below.
    cl_int result = CL_INVALID_BUILD_OPTIONS;
    if (!added.empty()) result = buildProgram(self_(self), count, list, added.c_str(), nullptr, nullptr);
    // Only a refusal of the options leads to the retry; any other failure of the first build
    // stands.
    if (result == CL_INVALID_BUILD_OPTIONS) {
        // Cleared so that noteBuild records that nothing was added.
        added.clear();
        result = buildProgram(self_(self), count, list, text.GetUTF8(), nullptr, nullptr);
    }
    errors.set(result);
    // The note is made whatever the result, so BuildOptions matches the options of the build that
    // ran last.
    noteBuild(self, devices, allDevices, !added.empty());
}

void BuildForDevice(REALobject self, REALobject device, REALstring options)
{
    build(self, {kCLDeviceQXT.handle<cl_device_id>(device)}, false, options);
}

// An empty list is handed on as one: OpenCL answers it.
void BuildForDevices(REALobject self, REALobjectArray devices, REALstring options)
{
    build(self, handlesOf<cl_device_id>(kCLDeviceQXT, devices), false, options);
}

void BuildForAll(REALobject self, REALstring options) { build(self, {}, true, options); }

auto askBuildInfo(REALobject self, REALobject device, cl_program_build_info query)
{
    const auto info = CL().clGetProgramBuildInfo;
    const cl_program program = self_(self);
    const cl_device_id id = kCLDeviceQXT.handle<cl_device_id>(device);
    // The lambda keeps the function pointer, program and device id by value. Each caller checks
    // clGetProgramBuildInfo for null before calling it.
    return [=](std::size_t size, void* value, std::size_t* sizeReturn) {
        return info(program, id, query, size, value, sizeReturn);
    };
}

std::int64_t BuildStatus(REALobject self, REALobject device)
{
    LastErrors errors(kCLProgramQXT, self);
    if (CL().clGetProgramBuildInfo == nullptr) return kNoBuildStatus;
    cl_build_status status = 0;
    const cl_int result = askBuildInfo(self, device, CL_PROGRAM_BUILD_STATUS)(sizeof status, &status, nullptr);
    errors.set(result);
    // kNoBuildStatus (-99) lies outside the kBuild* constants, so it cannot pass for a real
    // status.
    return result == CL_SUCCESS ? status : kNoBuildStatus;
}

REALstring BuildLog(REALobject self, REALobject device)
{
    LastErrors errors(kCLProgramQXT, self);
    if (CL().clGetProgramBuildInfo == nullptr) return nullptr;
    return askString(errors, askBuildInfo(self, device, CL_PROGRAM_BUILD_LOG));
}

// The options as the caller gave them: the option a build added is not shown.
REALstring BuildOptions(REALobject self, REALobject device)
{
    LastErrors errors(kCLProgramQXT, self);
    if (CL().clGetProgramBuildInfo == nullptr) return nullptr;
    std::string options;
    if (!askText(errors, askBuildInfo(self, device, CL_PROGRAM_BUILD_OPTIONS), options)) return nullptr;
    if (const Builds* noted = builds(self); noted != nullptr) {
        // The device's own note comes first. If there is none, the note of a build for all devices
        // (key nullptr) is used.
        auto build = noted->find(kCLDeviceQXT.handle<cl_device_id>(device));
        if (build == noted->end()) build = noted->find(nullptr);
        // The option is taken out only when the note says this plugin added it.
        if (build != noted->end() && build->second) removeArgumentInfo(options);
    }
    // An empty answer is returned as nil.
    return options.empty() ? nullptr : buildText(options.data(), options.size());
}

REALobjectArray CreateKernelsInProgram(REALobject self, std::intptr_t maxKernels)
{
    REALobjectArray array = newObjectArray();
    LastErrors errors(kCLProgramQXT, self);
    const auto create = CL().clCreateKernelsInProgram;
    if (create == nullptr) return array;
    // Example: maxKernels 3 is raised to 10.
    std::intptr_t slots = maxKernels < kFewestKernelSlots ? kFewestKernelSlots : maxKernels;
    // A slot table larger than kLargestList bytes is refused before any OpenCL call.
    if (static_cast<std::uint64_t>(slots) > kLargestList / sizeof(cl_kernel)) return array;
    // No more slots than the program has kernels: the table is never larger than needed.
    cl_uint count = 0;
    // Called with no slots and no table, OpenCL only counts the kernels.
    cl_int result = create(self_(self), 0, nullptr, &count);
    errors.set(result);
    if (result != CL_SUCCESS || count == 0) return array;
    // Example: maxKernels 100 with a program of 4 kernels gives 4 slots.
    if (static_cast<std::uint64_t>(slots) > count) slots = static_cast<std::intptr_t>(count);
    std::vector<cl_kernel> kernels;
    try {
        kernels.resize(static_cast<std::size_t>(slots));
    } catch (const std::bad_alloc&) {
        return array;
    }
    count = 0;
    result = create(self_(self), static_cast<cl_uint>(slots), kernels.data(), &count);
    errors.set(result);
    if (result != CL_SUCCESS) return array;
    // Never more than the slots given, whatever count says.
    const std::size_t made = count < kernels.size() ? count : kernels.size();
    for (std::size_t i = 0; i < made; ++i) {
        // Each kernel comes from OpenCL with one reference, and the wrapper takes that reference
        // as its own.
        REALobject kernel = wrapOwned(kCLKernelQXT, kernels[i], CL().clReleaseKernel);
        REALInsertArrayValueObject(array, static_cast<std::intptr_t>(i), kernel);
        // The array keeps its own lock on the wrapper, so the local lock is let go.
        REALUnlockObject(kernel);
    }
    return array;
}

void Destructor(REALobject self)
{
    releaseHandle(kCLProgramQXT, self, CL().clReleaseProgram);
    // Runs after the release, so the notes go whatever releaseHandle did.
    dropBuilds(self);
}

PropertyRecord gProperties[] = {
    MakePlainField("Handle", "Integer", kStandardFields.handle),
    MakePlainField("LastError", "Integer", kStandardFields.lastError),
};

// The constructors and the three BuildProgram methods are overloads told apart by their parameter
// lists.
MethodRecord gMethods[] = {
    MakeMethod(
        &ConstructFromBinaries,
        "Constructor(context as CLContextQXT, devices() as CLDeviceQXT, binaries() as string, status() as integer)"),
    MakeMethod(&ConstructFromLine, "Constructor(context as CLContextQXT, line as string)"),
    MakeMethod(&ConstructFromLines, "Constructor(context as CLContextQXT, lines() as string)"),
    MakeMethod(&Binaries, "Binaries as String()"),
    MakeMethod(&BinarySizes, "BinarySizes as UInt64()"),
    MakeMethod(&Devices, "Devices as CLDeviceQXT()"),
    MakeMethod(&Source, "Source as string"),
    MakeMethod(&Context, "Context as CLContextQXT"),
    MakeMethod(&ProgramNumber<CL_PROGRAM_NUM_DEVICES>, "NumDevices as UInt32"),
    MakeMethod(&ProgramNumber<CL_PROGRAM_REFERENCE_COUNT>, "ReferenceCount as UInt32"),
    MakeMethod(&BuildForDevice, "BuildProgram(device as CLDeviceQXT, options as string = \"\")"),
    MakeMethod(&BuildForDevices, "BuildProgram(devices() as CLDeviceQXT, options as string = \"\")"),
    MakeMethod(&BuildForAll, "BuildProgram(options as string = \"\")"),
    MakeMethod(&BuildStatus, "BuildStatus(device as CLDeviceQXT) as Int64"),
    MakeMethod(&BuildOptions, "BuildOptions(device as CLDeviceQXT) as string"),
    MakeMethod(&BuildLog, "BuildLog(device as CLDeviceQXT) as string"),
    MakeMethod(&CreateKernelsInProgram, "CreateKernelsInProgram(maxKernels as integer = 100) as CLKernelQXT()"),
};

// These match OpenCL's CL_BUILD_SUCCESS, CL_BUILD_NONE, CL_BUILD_ERROR and CL_BUILD_IN_PROGRESS.
ConstantRecord gConstants[] = {
    MakeConstant("kBuildSuccess = 0"),
    MakeConstant("kBuildNone = -1"),
    MakeConstant("kBuildError = -2"),
    MakeConstant("kBuildInProgress = -3"),
};

} // namespace

// The third pointer-sized slot, at kBuildsField, holds the Builds pointer beside the standard
// handle and LastError fields.
ClassRecord gCLProgramQXTRecord = MakeClassRecord({
    .name = "CLProgramQXT",
    .dataSize = 3 * sizeof(std::intptr_t),
    .destructor = &Destructor,
    .properties = Table(gProperties),
    .methods = Table(gMethods),
    .constants = Table(gConstants),
});

const WrapperClass kCLProgramQXT{&gCLProgramQXTRecord};

} // namespace corvalin
