// Corvalin built into the test, registered with the real host, calling stub OpenCL functions:
// the paths a real implementation seldom shows (missing functions, odd sizes, zero handles).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "CLDeviceQXT.h"
#include "ClassMembers.h"
#include "CorvalinContents.h"
#include "CorvalinMembers.h"
#include "FakeOpenCL.h"
#include "OpenCLErrors.h"
#include "PluginMain.h"
#include "entries/OpenCLQXTEntries.h"
#include "runtime/ClassRegistry.h"
#include "runtime/HostString.h"
#include "runtime/MemoryBlock.h"
#include "runtime/Registry.h"
#include "runtime/Resolver.h"

namespace {

using namespace members;
using fake::deviceId;
using fake::eventId;
using fake::platformId;

// Device type passed to every device listing below; it equals the kDeviceTypeGPU constant that the
// registry test near the end expects CLDeviceQXT to register.
constexpr std::int64_t kGPU = 4;

// Fixture shared by every test: the plugin is registered once per suite with the host, and each
// test runs against a fresh stub OpenCL table that is removed afterwards.
class StubOpenCL : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the whole suite, so the classes, constants and members registered here are
        // shared by every test rather than registered per test.
        PluginMain(Resolver::Function(), corvalin::Contents());
        Bind();
    }
    // Each test starts from the default stub table; tests that need other behaviour install their
    // own table on top before calling any member.
    void SetUp() override { fake::install(fake::stubs()); }
    // Removing the table after each test keeps one test's replaced functions and machine state
    // from reaching the next.
    void TearDown() override { fake::uninstall(); }

    static fake::Machine& machine() { return fake::machine(); }
    // One platform with the given devices.
    static void onePlatform(std::vector<cl_device_id> devices)
    {
        // Replaces every platform with a single one, platformId(1), that answers success with
        // exactly the given devices.
        machine().platforms = {{platformId(1), CL_SUCCESS, std::move(devices)}};
    }
    // Maps wrappers to the raw handles stored in their fields so whole lists can be compared in
    // one expectation; the order is kept.
    static std::vector<std::intptr_t> handles(const std::vector<Ref<Object>>& wrappers, Fields& fields)
    {
        std::vector<std::intptr_t> result;
        // A nil wrapper becomes 0, so a nil element stays visible at its own index instead of
        // being dropped.
        for (const Ref<Object>& wrapper : wrappers) result.push_back(wrapper ? fields.handle(wrapper.Get()) : 0);
        return result;
    }
    // Turns an opaque OpenCL id into the integer form that handles() returns, so expected lists
    // can be built from fake ids.
    static std::intptr_t id(const void* handle) { return reinterpret_cast<std::intptr_t>(handle); }
};

// A getter of CLDeviceQXT reached by its lookup text.
template <class Result>
Result callDevice(const char* declaration, REALobject device)
{
    // DeviceGetter looks the member up by its full declaration text, such as "AddressBits as
    // UInt32", and the result is cast to the return type that text names.
    auto getter = reinterpret_cast<Result (*)(REALobject)>(DeviceGetter(declaration));
    EXPECT_NE(getter, nullptr) << declaration;
    // When no getter is found, the expectation above has already failed and a value-initialized
    // Result is returned so the caller can go on checking other members.
    return getter != nullptr ? getter(device) : Result{};
}

// Whether a getter answered 0, false or nil.
bool answersNothing(const corvalin::DeviceQuery& query, REALobject device)
{
    using enum corvalin::DeviceAnswer;
    // Each answer kind is read at the width its declaration returns; an answer kind not listed in
    // the switch falls through to false, which makes the caller's expectation fail.
    switch (query.answer) {
    case UInt32:
    // SizeAsUInt32 getters hand back a UInt32 just like plain UInt32 ones, so both are read and
    // compared at 32 bits.
    case SizeAsUInt32: return callDevice<std::uint32_t>(query.declaration, device) == 0;
    case UInt64: return callDevice<std::uint64_t>(query.declaration, device) == 0;
    case Boolean: return callDevice<RBBoolean>(query.declaration, device) == 0;
    // Adopt takes over the returned reference, so the string is released as soon as it has been
    // tested for nil.
    case Text: return !StringRef::Adopt(callDevice<REALstring>(query.declaration, device));
    case Platform: return !Ref<Object>::Adopt(callDevice<REALobject>(query.declaration, device));
    }
    return false;
}

// With an empty table no OpenCL function can be called: every module member must still answer an
// empty value and set the last error to -1.
TEST_F(StubOpenCL, WithoutAnyOpenCLFunctionEveryMemberAnswersEmptyAndLeavesMinusOne)
{
    // Replaces the stub table installed by SetUp with one holding no functions at all.
    fake::install(corvalin::OpenCLApi{});
    EXPECT_FALSE(isAvailable());
    Ref<HostArray> devices = Adopt(OpenCLQXT::AllDevices(kGPU));
    ASSERT_TRUE(devices);
    // UBound of -1 is an empty host array, so AllDevices answers an empty array rather than nil.
    EXPECT_EQ(devices->UBound(), -1);
    EXPECT_EQ(LastError(), -1);
    EXPECT_EQ(AllDeviceCount(kGPU), 0);
    EXPECT_TRUE(Elements(Platforms()).empty());
    EXPECT_EQ(PlatformCount(), 0);
    EXPECT_EQ(LastError(), -1);
    // With stubs this call records a wait and sets CL_INVALID_VALUE, as a later test shows; with
    // no function it must only leave -1.
    WaitForEvents(nullptr);
    EXPECT_EQ(LastError(), -1);
    UnloadCompiler();
    // Even the extension lookup has no function to call here, so any name yields nil.
    EXPECT_EQ(GetExtensionFunctionAddress(HostString::FromUTF8("clFakeExtension").Get()), nullptr);

    // The wrapper holds a device id, so each getter fails only because the function table is empty
    // and not because the handle is 0.
    Ref<Object> device = NewWrapper("CLDeviceQXT", DeviceFields, deviceId(1));
    // Every declared device query is checked, so a newly added query is covered with no change to
    // this test.
    for (const corvalin::DeviceQuery& query : corvalin::deviceQueries()) {
        EXPECT_TRUE(answersNothing(query, device.Get())) << query.declaration;
        // The -1 is expected both on the device's own field and on the module-wide last error.
        EXPECT_EQ(DeviceFields.lastError(device.Get()), -1) << query.declaration;
        EXPECT_EQ(LastError(), -1) << query.declaration;
    }
    Ref<Object> platform = NewWrapper("CLPlatformQXT", PlatformFields, platformId(1));
    EXPECT_EQ(Text(PlatformName(platform.Get())), "");
    EXPECT_TRUE(Elements(PlatformDevices(platform.Get(), kGPU)).empty());
    EXPECT_EQ(PlatformDeviceCount(platform.Get(), kGPU), 0);
    EXPECT_EQ(PlatformFields.lastError(platform.Get()), -1);
}

// The same empty table, exercised through every wrapper class: constructors leave handle 0,
// getters answer 0 or nil, and each object and the module record -1.
TEST_F(StubOpenCL, WithoutOpenCLEveryClassMemberAnswersEmptyAndLeavesMinusOne)
{
    fake::install(corvalin::OpenCLApi{});
    // Any nonzero value will do here, because no OpenCL function exists to look at the handle.
    const auto fakeHandle = reinterpret_cast<const void*>(0x1000);
    Ref<Object> device = NewWrapper("CLDeviceQXT", DeviceFields, deviceId(1));
    Ref<Object> context = NewWrapper("CLContextQXT", context::fields, fakeHandle);
    Ref<Object> queue = NewWrapper("CLCommandQueueQXT", queue::fields, fakeHandle);
    Ref<Object> memory = NewWrapper("CLMemQXT", mem::fields, fakeHandle);
    Ref<Object> kernel = NewWrapper("CLKernelQXT", kernel::fields, fakeHandle);
    Ref<Object> program = NewWrapper("CLProgramQXT", program::fields, fakeHandle);
    Ref<Object> event = NewWrapper("CLEventQXT", EventFields, fakeHandle);
    Ref<MemoryBlock> block = MemoryBlock::New(64);
    auto expectMinusOne = [](Fields& fields, REALobject object, const char* what) {
        EXPECT_EQ(fields.lastError(object), -1) << what;
        EXPECT_EQ(LastError(), -1) << what;
    };

    // A fresh object from the registry holds handle 0 until a constructor succeeds, which it
    // cannot do here.
    Ref<Object> made = ClassRegistry::Instance().New("CLContextQXT");
    context::FromDevice(made.Get(), device.Get(), 1);
    // Mode -1 is passed as well, so the failure path is also taken for a value outside the logging
    // modes used in the error-handler test.
    context::FromType(made.Get(), -1, 0);
    EXPECT_EQ(context::fields.handle(made.Get()), 0);
    expectMinusOne(context::fields, made.Get(), "context constructors");
    EXPECT_TRUE(Elements(context::GetSupportedImageFormats(context.Get(), 0, 0)).empty());
    EXPECT_EQ(context::ReferenceCount(context.Get()), 0u);
    EXPECT_TRUE(Elements(context::Devices(context.Get())).empty());
    expectMinusOne(context::fields, context.Get(), "context getters");

    Ref<Object> madeQueue = ClassRegistry::Instance().New("CLCommandQueueQXT");
    queue::Constructor(madeQueue.Get(), context.Get(), device.Get(), 0);
    EXPECT_EQ(queue::fields.handle(madeQueue.Get()), 0);
    expectMinusOne(queue::fields, madeQueue.Get(), "queue constructor");
    // Each enqueue call takes the address of event0; it must still be nil after all of them,
    // because no event can be made.
    REALobject event0 = nullptr;
    queue::ReadBuffer(queue.Get(), memory.Get(), true, 0, 4, block.Get(), nullptr, &event0);
    queue::WriteBufferShort(queue.Get(), memory.Get(), 0, 4, block.Get());
    queue::CopyBuffer(queue.Get(), memory.Get(), memory.Get(), 0, 8, 4, nullptr, &event0);
    queue::NDRange(queue.Get(), kernel.Get(), 1, 1, nullptr, &event0);
    queue::TaskShort(queue.Get(), kernel.Get());
    queue::Marker(queue.Get(), &event0);
    queue::Barrier(queue.Get());
    queue::WaitForEvents(queue.Get(), nullptr);
    queue::Flush(queue.Get());
    queue::Finish(queue.Get());
    EXPECT_EQ(queue::MapBuffer(queue.Get(), memory.Get(), true, 1, 0, 4, nullptr, &event0), nullptr);
    // Both out values start at 5, so a sum of 0 afterwards shows that MapImageShort wrote them
    // even though it failed.
    Integer row = 5, slice = 5;
    EXPECT_EQ(queue::MapImageShort(queue.Get(), memory.Get(), 1, 0, 0, 0, 1, 1, 1, &row, &slice), nullptr);
    EXPECT_EQ(row + slice, 0);
    EXPECT_EQ(event0, nullptr);
    EXPECT_EQ(queue::Properties(queue.Get()), 0u);
    EXPECT_EQ(queue::Context(queue.Get()), nullptr);
    EXPECT_EQ(queue::Device(queue.Get()), nullptr);
    expectMinusOne(queue::fields, queue.Get(), "queue members");

    Ref<Object> madeMemory = ClassRegistry::Instance().New("CLMemQXT");
    // CL_MEM_USE_HOST_PTR with a block is the in-place case; the constructor still fails, leaving
    // handle 0 and no target block.
    mem::Buffer(madeMemory.Get(), context.Get(), CL_MEM_USE_HOST_PTR, 64, block.Get());
    EXPECT_EQ(mem::fields.handle(madeMemory.Get()), 0);
    EXPECT_EQ(mem::Target(madeMemory.Get()), nullptr);
    EXPECT_EQ(mem::Size(memory.Get()), 0u);
    EXPECT_EQ(mem::ImageFormat(memory.Get()), nullptr);
    EXPECT_EQ(mem::Context(memory.Get()), nullptr);
    expectMinusOne(mem::fields, memory.Get(), "memory getters");

    // A setter has nothing to return, so only the recorded -1 checked below shows it failed.
    kernel::SetArgInt64(kernel.Get(), 0, 7);
    EXPECT_EQ(kernel::WorkGroupSize(kernel.Get(), nullptr), 0);
    EXPECT_EQ(Text(kernel::FunctionName(kernel.Get())), "");
    expectMinusOne(kernel::fields, kernel.Get(), "kernel members");
    Ref<Object> madeKernel = ClassRegistry::Instance().New("CLKernelQXT");
    kernel::Constructor(madeKernel.Get(), program.Get(), HostString::FromUTF8("k").Get());
    EXPECT_EQ(kernel::fields.handle(madeKernel.Get()), 0);
    expectMinusOne(kernel::fields, madeKernel.Get(), "kernel constructor");

    EXPECT_EQ(event::CommandQueue(event.Get()), nullptr);
    EXPECT_EQ(event::ProfilingEnd(event.Get()), 0u);
    expectMinusOne(EventFields, event.Get(), "event getters");
    // Without a release function the destructors give back nothing and do not fail.
}

// The context's loggers, called the way OpenCL calls them.
struct LoggerCall {
    static inline void(CL_CALLBACK* logger)(const char*, const void*, std::size_t, void*) = nullptr;
    static inline void* data = nullptr;
};

// Stands in for clCreateContext: it keeps the logger and data it was given and answers success
// with a nonzero context.
cl_context CL_API_CALL createContextKeepingLogger(const cl_context_properties*, cl_uint, const cl_device_id*,
                                                  void(CL_CALLBACK* logger)(const char*, const void*, std::size_t,
                                                                            void*),
                                                  void* data, cl_int* error)
{
    LoggerCall::logger = logger;
    LoggerCall::data = data;
    *error = CL_SUCCESS;
    return reinterpret_cast<cl_context>(0x2000);
}

// For each error-handler mode, the test checks whether a logger is given to OpenCL and where that
// logger writes a message.
TEST_F(StubOpenCL, ErrorHandlerModesChooseALoggerThatWritesTheMessage)
{
    corvalin::OpenCLApi table = fake::stubs();
    table.clCreateContext = &createContextKeepingLogger;
    // Without a release function the fake context handle is never handed to OpenCL again when the
    // wrapper goes away.
    table.clReleaseContext = nullptr;
    fake::install(table);
    Ref<Object> device = NewWrapper("CLDeviceQXT", DeviceFields, deviceId(1));
    struct Case {
        Integer mode;
        bool toStdout, toStderr, logs;
    };
    // Mode 1 installs a logger that writes to neither stream, 2 writes to stdout, 3 writes to
    // stderr, and -1, 0 and 4 install none.
    const Case cases[] = {
        {-1, false, false, false}, {0, false, false, false}, {1, false, false, true},
        {2, true, false, true},    {3, false, true, true},   {4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Ref<Object> made = ClassRegistry::Instance().New("CLContextQXT");
        context::FromDevice(made.Get(), device.Get(), c.mode);
        // ASSERT stops the loop, because the logger is called below only when one was expected.
        ASSERT_EQ(LoggerCall::logger != nullptr, c.logs);
        // When logging, the data is the context wrapper itself, so the logger can find the object
        // that made it.
        EXPECT_EQ(LoggerCall::data, c.logs ? static_cast<void*>(made.Get()) : nullptr)
            << "OpenCL takes no data without a logger";
        if (!c.logs) continue;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // The message is passed as OpenCL would, with no private info (nullptr, size 0); the
        // expected output is the text followed by a newline.
        LoggerCall::logger("kernel build failed", nullptr, 0, LoggerCall::data);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.toStdout ? "kernel build failed\n" : "");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.toStderr ? "kernel build failed\n" : "");
        // Clearing the handle leaves the wrapper holding nothing when it is destroyed at the end
        // of the iteration.
        context::fields.setHandle(made.Get(), 0);
    }
}

// ---- registration and what reaches OpenCL ----

std::vector<std::string> gRegisteredClasses;

// Replaces the host's class registration: it only records the name stored in the class record's
// kClassWordName slot, read as a C string.
void recordClass(REALword* record)
{
    gRegisteredClasses.emplace_back(reinterpret_cast<const char*>(record[kClassWordName]));
}

// The host's resolver, but classes are only recorded and nothing else is registered again.
void* recordingResolver(const char* service)
{
    const std::string name = service;
    if (name == "PluginRegisterClass") return reinterpret_cast<void*>(&recordClass);
    // Answering nil for these services skips module and version registration on this second run.
    if (name == "PluginRegisterModule" || name == "RegisterPluginVersion") return nullptr;
    return Resolver::Function()(service);
}

TEST_F(StubOpenCL, ClassesAreRegisteredInTheirOrder)
{
    // Clears earlier records, so only this PluginMain run is compared.
    gRegisteredClasses.clear();
    PluginMain(&recordingResolver, corvalin::Contents());
    // The order matters, because each class is registered after the classes listed before it.
    EXPECT_EQ(gRegisteredClasses, (std::vector<std::string>{"CLImageFormatQXT", "CLPlatformQXT", "CLDeviceQXT",
                                                            "CLSamplerQXT", "CLMemQXT", "CLKernelQXT", "CLEventQXT",
                                                            "CLProgramQXT", "CLContextQXT", "CLCommandQueueQXT"}));
}

// Records what the replaced OpenCL functions below were passed; the cl_bool fields start at 99, so
// an untouched field cannot pass for CL_TRUE or CL_FALSE.
struct Seen {
    static inline cl_uint slots = 0;
    static inline cl_bool normalized = 99;
    static inline cl_bool blocking = 99;
    static inline std::size_t argSize = 0;
};

// Fills every slot it was given but claims 40 more kernels than that, to check the wrapper never
// reads past the slots it allocated.
cl_int CL_API_CALL kernelsClaimingTooMany(cl_program, cl_uint slots, cl_kernel* kernels, cl_uint* count)
{
    Seen::slots = slots;
    for (cl_uint i = 0; i < slots; ++i) kernels[i] = reinterpret_cast<cl_kernel>(0x100 + i);
    *count = slots + 40; // more than it was given room for
    return CL_SUCCESS;
}

cl_sampler CL_API_CALL samplerSeeingBoolean(cl_context, cl_bool normalized, cl_addressing_mode, cl_filter_mode,
                                            cl_int* error)
{
    Seen::normalized = normalized;
    *error = CL_SUCCESS;
    return nullptr;
}

cl_int CL_API_CALL writeSeeingBoolean(cl_command_queue, cl_mem, cl_bool blocking, std::size_t, std::size_t, const void*,
                                      cl_uint, const cl_event*, cl_event*)
{
    Seen::blocking = blocking;
    return CL_SUCCESS;
}

cl_int CL_API_CALL argumentSeeingSize(cl_kernel, cl_uint, std::size_t size, const void*)
{
    Seen::argSize = size;
    return CL_SUCCESS;
}

// Checks that arguments are converted to OpenCL's own widths and values before they reach OpenCL.
TEST_F(StubOpenCL, WhatReachesOpenCLHasOpenCLsWidthsAndValues)
{
    corvalin::OpenCLApi table = fake::stubs();
    table.clCreateKernelsInProgram = &kernelsClaimingTooMany;
    table.clCreateSampler = &samplerSeeingBoolean;
    table.clEnqueueWriteBuffer = &writeSeeingBoolean;
    table.clSetKernelArg = &argumentSeeingSize;
    // With no release function, the fake kernel handles made in the loop below are never passed
    // back to OpenCL.
    table.clReleaseKernel = nullptr;
    fake::install(table);
    const auto fakeHandle = reinterpret_cast<const void*>(0x1000);

    Ref<Object> program = NewWrapper("CLProgramQXT", program::fields, fakeHandle);
    // The slots asked for are max(maxKernels, 10): -1 gives 10, 3 gives 10 and 12 gives 12,
    // whatever count the stub then claims.
    for (Integer maxKernels : {-1, 3, 12}) {
        SCOPED_TRACE(maxKernels);
        const std::vector<Ref<Object>> kernels = Elements(program::CreateKernelsInProgram(program.Get(), maxKernels));
        EXPECT_EQ(Seen::slots, static_cast<cl_uint>(std::max<Integer>(maxKernels, 10)));
        EXPECT_EQ(kernels.size(), Seen::slots) << "never more kernels than slots";
        // Clearing each kernel's handle leaves the wrappers holding nothing when the vector is
        // destroyed.
        for (const Ref<Object>& k : kernels) kernel::fields.setHandle(k.Get(), 0);
    }
    program::fields.setHandle(program.Get(), 0);

    Ref<Object> context = NewWrapper("CLContextQXT", context::fields, fakeHandle);
    // A host Boolean of -1 or 2 must reach OpenCL as CL_TRUE and only 0 as CL_FALSE.
    for (RBBoolean value : {RBBoolean{-1}, RBBoolean{2}, RBBoolean{0}}) {
        Ref<Object> sampler = ClassRegistry::Instance().New("CLSamplerQXT");
        sampler::Constructor(sampler.Get(), context.Get(), value, CL_ADDRESS_NONE, CL_FILTER_NEAREST);
        EXPECT_EQ(Seen::normalized, value != 0 ? CL_TRUE : CL_FALSE);
    }
    Ref<Object> queue = NewWrapper("CLCommandQueueQXT", queue::fields, fakeHandle);
    Ref<Object> buffer = NewWrapper("CLMemQXT", mem::fields, fakeHandle);
    Ref<MemoryBlock> block = MemoryBlock::New(8);
    REALobject event = nullptr;
    // A blocking flag of -3 is nonzero and must reach OpenCL as CL_TRUE, not as its raw value.
    queue::WriteBuffer(queue.Get(), buffer.Get(), -3, 0, 8, block.Get(), nullptr, &event);
    EXPECT_EQ(Seen::blocking, static_cast<cl_bool>(CL_TRUE));
    // The short form passes no blocking argument, and the test expects it to write blocking.
    queue::WriteBufferShort(queue.Get(), buffer.Get(), 0, 8, block.Get());
    EXPECT_EQ(Seen::blocking, static_cast<cl_bool>(CL_TRUE));

    Ref<Object> k = NewWrapper("CLKernelQXT", kernel::fields, fakeHandle);
    kernel::SetArgMem(k.Get(), 0, buffer.Get());
    EXPECT_EQ(Seen::argSize, sizeof(cl_mem)) << "a memory object goes at the width of a handle";
    // Fake handles: nothing to release.
    context::fields.setHandle(context.Get(), 0);
    queue::fields.setHandle(queue.Get(), 0);
    mem::fields.setHandle(buffer.Get(), 0);
    kernel::fields.setHandle(k.Get(), 0);
}

// A program of two kernels, as OpenCL answers for it.
cl_int CL_API_CALL twoKernels(cl_program, cl_uint slots, cl_kernel* kernels, cl_uint* count)
{
    if (kernels != nullptr) {
        Seen::slots = slots;
        if (slots < 2) return CL_INVALID_VALUE;
        kernels[0] = reinterpret_cast<cl_kernel>(0x100);
        kernels[1] = reinterpret_cast<cl_kernel>(0x101);
    }
    if (count != nullptr) *count = 2;
    return CL_SUCCESS;
}

// The program's own kernel count decides the slots, whatever limit the caller passes.
TEST_F(StubOpenCL, KernelsAreAskedForWithNoMoreSlotsThanTheProgramHas)
{
    corvalin::OpenCLApi table = fake::stubs();
    table.clCreateKernelsInProgram = &twoKernels;
    fake::install(table);
    Ref<Object> program = NewWrapper("CLProgramQXT", program::fields, reinterpret_cast<const void*>(0x1000));
    // With 0 and with 200000000, exactly 2 slots must be requested and both kernels returned, so
    // the limit neither shrinks nor inflates the request.
    for (Integer maxKernels : {Integer{0}, Integer{200000000}}) {
        SCOPED_TRACE(maxKernels);
        Seen::slots = 0;
        const std::vector<Ref<Object>> kernels = Elements(program::CreateKernelsInProgram(program.Get(), maxKernels));
        EXPECT_EQ(Seen::slots, 2u);
        EXPECT_EQ(program::fields.lastError(program.Get()), CL_SUCCESS);
        EXPECT_EQ(handles(kernels, kernel::fields), (std::vector<std::intptr_t>{0x100, 0x101}));
        for (const Ref<Object>& k : kernels) kernel::fields.setHandle(k.Get(), 0);
    }
    program::fields.setHandle(program.Get(), 0);
}

// An OpenCL 1.1 platform, which knows no "-cl-kernel-arg-info".
struct Builds {
    // Every options string passed to clBuildProgram, in call order; the build-info stub answers
    // with the last one.
    static inline std::vector<std::string> options;
};

// Behaves like a platform that refuses any options text containing "-cl-kernel-arg-info" and
// accepts every other.
cl_int CL_API_CALL buildWithoutArgumentInfo(cl_program, cl_uint, const cl_device_id*, const char* options,
                                            void(CL_CALLBACK*)(cl_program, void*), void*)
{
    Builds::options.push_back(options);
    return std::string_view(options).find("-cl-kernel-arg-info") != std::string_view::npos ? CL_INVALID_BUILD_OPTIONS
                                                                                           : CL_SUCCESS;
}

// Answers the build-options query with the last options used; the size counts the terminating NUL,
// and the copy is cut to the caller's size.
cl_int CL_API_CALL buildOptionsAsGiven(cl_program, cl_device_id, cl_program_build_info, std::size_t size, void* value,
                                       std::size_t* sizeReturned)
{
    const std::string& last = Builds::options.back();
    if (sizeReturned != nullptr) *sizeReturned = last.size() + 1;
    if (value != nullptr) std::memcpy(value, last.c_str(), std::min(size, last.size() + 1));
    return CL_SUCCESS;
}

TEST_F(StubOpenCL, APlatformThatRefusesTheArgumentInfoOptionBuildsWithTheCallersOwn)
{
    corvalin::OpenCLApi table = fake::stubs();
    table.clBuildProgram = &buildWithoutArgumentInfo;
    table.clGetProgramBuildInfo = &buildOptionsAsGiven;
    fake::install(table);
    Ref<Object> program = NewWrapper("CLProgramQXT", program::fields, reinterpret_cast<const void*>(0x1000));
    Ref<Object> device = NewWrapper("CLDeviceQXT", DeviceFields, deviceId(1));
    Builds::options.clear();
    // The wrapper first appends " -cl-kernel-arg-info" to "-DX=1"; after it is refused, it builds
    // again with "-DX=1" alone and reports success.
    program::BuildForDevice(program.Get(), device.Get(), HostString::FromUTF8("-DX=1").Get());
    EXPECT_EQ(program::fields.lastError(program.Get()), CL_SUCCESS);
    EXPECT_EQ(Builds::options, (std::vector<std::string>{"-DX=1 -cl-kernel-arg-info", "-DX=1"}));
    EXPECT_EQ(Text(program::BuildOptions(program.Get(), device.Get())), "-DX=1");

    Builds::options.clear();
    // When the caller's own text holds the flag there is no retry: one attempt is made, and its
    // refusal is the recorded error.
    program::Build(program.Get(), HostString::FromUTF8("-cl-kernel-arg-info").Get());
    EXPECT_EQ(program::fields.lastError(program.Get()), CL_INVALID_BUILD_OPTIONS) << "the caller's own, refused";
    EXPECT_EQ(Builds::options, (std::vector<std::string>{"-cl-kernel-arg-info"}));
    EXPECT_EQ(Text(program::BuildOptions(program.Get(), device.Get())), "-cl-kernel-arg-info");
    program::fields.setHandle(program.Get(), 0);
}

TEST_F(StubOpenCL, TheSystemLoaderIsLookedUpByNameAndAnAbsentOneGivesAnEmptyTable)
{
    // Loading a library name that does not exist must give a table in which every function pointer
    // is nil.
    const corvalin::OpenCLApi table = corvalin::OpenCLApi::load("libNoSuchOpenCL.so.1");
#define EXPECT_ABSENT(name) EXPECT_EQ(table.name, nullptr) << #name;
    // The function list macro expands the check once per OpenCL function, so functions added to
    // the table are checked as well.
    CORVALIN_OPENCL_FUNCTIONS(EXPECT_ABSENT)
#undef EXPECT_ABSENT
}

// Only members that call the missing clGetDeviceInfo fail; listing devices and asking platform
// info still succeed.
TEST_F(StubOpenCL, OneMissingFunctionOnlySilencesTheMembersThatCallIt)
{
    corvalin::OpenCLApi table = fake::stubs();
    table.clGetDeviceInfo = nullptr;
    fake::install(table);
    onePlatform({deviceId(1)});
    machine().platformInfo[CL_PLATFORM_NAME] = fake::textAnswer("Fake");

    std::vector<Ref<Object>> devices = Elements(OpenCLQXT::AllDevices(kGPU));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(LastError(), CL_SUCCESS);
    // The device from AllDevices holds a real fake id, so the 0 and -1 come only from the missing
    // function.
    EXPECT_EQ(callDevice<std::uint32_t>("AddressBits as UInt32", devices[0].Get()), 0u);
    EXPECT_EQ(DeviceFields.lastError(devices[0].Get()), -1);
    EXPECT_EQ(LastError(), -1);

    Ref<Object> platform = NewWrapper("CLPlatformQXT", PlatformFields, platformId(1));
    // The platform query uses a different OpenCL function and still answers "Fake", setting the
    // module error back to success.
    EXPECT_EQ(Text(PlatformName(platform.Get())), "Fake");
    EXPECT_EQ(LastError(), CL_SUCCESS);
}

// The machine's devices are gathered over every platform, whatever one of them answers; the
// last error is success when any was found, else the first failure (device not found when none).
TEST_F(StubOpenCL, AllDevicesGathersEveryPlatformsDevices)
{
    struct Case {
        const char* name;
        cl_int platformResult;
        std::vector<fake::Platform> platforms;
        std::vector<cl_device_id> expected;
        cl_int lastError;
    };
    // Each case gives the platform list result, the platforms with their device results, the
    // devices expected in platform order, and the expected last error.
    const Case cases[] = {
        {"devices on the second platform only",
         CL_SUCCESS,
         {{platformId(1), CL_DEVICE_NOT_FOUND, {}}, {platformId(2), CL_SUCCESS, {deviceId(1), deviceId(2)}}},
         {deviceId(1), deviceId(2)},
         CL_SUCCESS},
        {"devices on both, in platform order",
         CL_SUCCESS,
         {{platformId(1), CL_SUCCESS, {deviceId(3)}}, {platformId(2), CL_SUCCESS, {deviceId(1)}}},
         {deviceId(3), deviceId(1)},
         CL_SUCCESS},
        {"no device anywhere",
         CL_SUCCESS,
         {{platformId(1), CL_DEVICE_NOT_FOUND, {}}, {platformId(2), CL_DEVICE_NOT_FOUND, {}}},
         {},
         CL_DEVICE_NOT_FOUND},
        {"a failing platform after one with devices",
         CL_SUCCESS,
         {{platformId(1), CL_SUCCESS, {deviceId(1)}}, {platformId(2), CL_OUT_OF_RESOURCES, {}}},
         {deviceId(1)},
         CL_SUCCESS},
        {"a failing platform before one with devices",
         CL_SUCCESS,
         {{platformId(1), CL_INVALID_PLATFORM, {}}, {platformId(2), CL_SUCCESS, {deviceId(2)}}},
         {deviceId(2)},
         CL_SUCCESS},
        {"failing and empty platforms only",
         CL_SUCCESS,
         {{platformId(1), CL_DEVICE_NOT_FOUND, {}},
          {platformId(2), CL_OUT_OF_RESOURCES, {}},
          {platformId(3), CL_INVALID_PLATFORM, {}}},
         {},
         CL_OUT_OF_RESOURCES},
        {"no platform at all", -1001, {}, {}, -1001},
        {"no platform, reported as success", CL_SUCCESS, {}, {}, CL_DEVICE_NOT_FOUND},
    };
    // Each case replaces the whole fake machine, so no platforms carry over from the previous
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine().platformResult = c.platformResult;
        machine().platforms = c.platforms;
        std::vector<std::intptr_t> expected;
        for (cl_device_id device : c.expected) expected.push_back(id(device));

        // Listing and counting must agree and set the same last error; for the last case that is
        // CL_DEVICE_NOT_FOUND even though listing the platforms succeeded.
        EXPECT_EQ(handles(Elements(OpenCLQXT::AllDevices(kGPU)), DeviceFields), expected);
        EXPECT_EQ(LastError(), c.lastError);
        EXPECT_EQ(AllDeviceCount(kGPU), static_cast<std::intptr_t>(expected.size()));
        EXPECT_EQ(LastError(), c.lastError);
    }
}

TEST_F(StubOpenCL, AZeroHandleInAListBecomesANilElementAtItsIndex)
{
    // The second platform has a zero id and the first lists a zero device between two real ones.
    machine().platforms = {{platformId(1), CL_SUCCESS, {deviceId(1), nullptr, deviceId(2)}}, {nullptr}};

    std::vector<Ref<Object>> devices = Elements(OpenCLQXT::AllDevices(kGPU));
    // The zero device stays at index 1 as a nil element, so later indices keep their place.
    EXPECT_EQ(handles(devices, DeviceFields), (std::vector<std::intptr_t>{id(deviceId(1)), 0, id(deviceId(2))}));
    std::vector<Ref<Object>> platforms = Elements(Platforms());
    EXPECT_EQ(handles(platforms, PlatformFields), (std::vector<std::intptr_t>{id(platformId(1)), 0}));
    EXPECT_EQ(LastError(), CL_SUCCESS);
    EXPECT_EQ(handles(Elements(PlatformDevices(platforms[0].Get(), kGPU)), DeviceFields),
              (std::vector<std::intptr_t>{id(deviceId(1)), 0, id(deviceId(2))}));

    // The array held the only other reference to each wrapper.
    for (const Ref<Object>& device : devices) {
        if (device) {
            EXPECT_EQ(device->RefCount(), 1);
        }
    }
}

// A count of 0 is a valid answer: empty lists must come with CL_SUCCESS, not an error left from
// the empty list.
TEST_F(StubOpenCL, ASuccessfulQueryLeavesNoErrorBehind)
{
    machine().claimedPlatformCount = 0;
    EXPECT_TRUE(Elements(Platforms()).empty());
    EXPECT_EQ(LastError(), CL_SUCCESS);

    onePlatform({});
    // The platform exists but claims no devices, so the empty device list must also record
    // CL_SUCCESS on the platform and the module.
    machine().platforms[0].claimedCount = 0;
    Ref<Object> platform = NewWrapper("CLPlatformQXT", PlatformFields, platformId(1));
    EXPECT_TRUE(Elements(PlatformDevices(platform.Get(), kGPU)).empty());
    EXPECT_EQ(PlatformFields.lastError(platform.Get()), CL_SUCCESS);
    EXPECT_EQ(LastError(), CL_SUCCESS);
}

TEST_F(StubOpenCL, ListsTooLargeToHoldAreRefusedWithAllocationFailure)
{
    // 2^28 handles of 8 bytes are 2 GiB: one byte beyond what a list may take.
    constexpr cl_uint kTooMany = 1u << 28;
    // The same limit is checked for the platform list here and for device lists below, both
    // through the platform and through AllDevices.
    machine().claimedPlatformCount = kTooMany;
    EXPECT_TRUE(Elements(Platforms()).empty());
    EXPECT_EQ(LastError(), CL_MEM_OBJECT_ALLOCATION_FAILURE);

    onePlatform({deviceId(1)});
    machine().platforms[0].claimedCount = kTooMany;
    Ref<Object> platform = NewWrapper("CLPlatformQXT", PlatformFields, platformId(1));
    EXPECT_TRUE(Elements(PlatformDevices(platform.Get(), kGPU)).empty());
    EXPECT_EQ(PlatformFields.lastError(platform.Get()), CL_MEM_OBJECT_ALLOCATION_FAILURE);
    EXPECT_TRUE(Elements(OpenCLQXT::AllDevices(kGPU)).empty());
    EXPECT_EQ(LastError(), CL_MEM_OBJECT_ALLOCATION_FAILURE);
}

TEST_F(StubOpenCL, StringAnswers)
{
    struct Case {
        const char* name;
        fake::Answer answer;
        std::string expected;
        cl_int lastError;
    };
    // An empty text is answered with its terminating NUL (size 1); noSize below clears even that
    // to model a size of 0.
    fake::Answer empty = fake::textAnswer("");
    fake::Answer noSize = fake::textAnswer("");
    noSize.bytes.clear();
    fake::Answer tooLarge = fake::textAnswer("huge");
    // A claimed size the wrapper refuses to allocate must give an empty text and
    // CL_MEM_OBJECT_ALLOCATION_FAILURE.
    tooLarge.claimedSize = std::size_t{0x7FFFFFFF} - 15;
    fake::Answer shorter = fake::textAnswer("abc");
    shorter.claimedSize = 8; // the text ends before the size OpenCL claimed
    fake::Answer failing;
    failing.result = CL_INVALID_VALUE;
    const Case cases[] = {
        {"a text", fake::textAnswer("Fake Device"), "Fake Device", CL_SUCCESS},
        {"the empty text (size 1)", empty, "", CL_SUCCESS},
        {"size 0", noSize, "", CL_SUCCESS},
        {"a size too large to hold", tooLarge, "", CL_MEM_OBJECT_ALLOCATION_FAILURE},
        {"a text ending before its size", shorter, "abc", CL_SUCCESS},
        {"a failed query", failing, "", CL_INVALID_VALUE},
        {"UTF-8 text", fake::textAnswer("Gerät \xE2\x84\xA2"), "Gerät \xE2\x84\xA2", CL_SUCCESS},
    };
    Ref<Object> device = NewWrapper("CLDeviceQXT", DeviceFields, deviceId(1));
    // Each case replaces the name answer, so the same device wrapper is queried again with a new
    // fake reply.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine().deviceInfo[CL_DEVICE_NAME] = c.answer;
        // The expected text stops at the first NUL ("abc" for the short case) and keeps UTF-8
        // bytes as they are.
        EXPECT_EQ(Text(callDevice<REALstring>("Name as String", device.Get())), c.expected);
        EXPECT_EQ(DeviceFields.lastError(device.Get()), c.lastError);
        EXPECT_EQ(LastError(), c.lastError);
    }
}

TEST_F(StubOpenCL, NumbersAreAskedAtTheirOpenCLWidth)
{
    Ref<Object> device = NewWrapper("CLDeviceQXT", DeviceFields, deviceId(1));
    auto& info = machine().deviceInfo;

    // A cl_ulong above 32 bits must come back whole, so the query is made and read at 8 bytes.
    info[CL_DEVICE_MAX_MEM_ALLOC_SIZE] = fake::valueAnswer<cl_ulong>(0x123456789ull);
    EXPECT_EQ(callDevice<std::uint64_t>("MaxMemoryAllocSize as UInt64", device.Get()), 0x123456789ull);

    // size_t values behind a UInt32 declaration: asked at 8 bytes, answered saturated.
    info[CL_DEVICE_MAX_WORK_GROUP_SIZE] = fake::valueAnswer<std::size_t>(4096);
    EXPECT_EQ(callDevice<std::uint32_t>("MaxWorkGroupSize as UInt32", device.Get()), 4096u);
    // 0x100000005 does not fit in 32 bits, so the getter answers the UInt32 maximum, 4294967295,
    // instead of the truncated 5.
    info[CL_DEVICE_MAX_WORK_GROUP_SIZE] = fake::valueAnswer<std::size_t>(0x100000005ull);
    EXPECT_EQ(callDevice<std::uint32_t>("MaxWorkGroupSize as UInt32", device.Get()),
              std::numeric_limits<std::uint32_t>::max());

    info[CL_DEVICE_AVAILABLE] = fake::valueAnswer<cl_bool>(CL_TRUE);
    // The CL_TRUE answer reaches the host as Boolean 1.
    EXPECT_EQ(callDevice<RBBoolean>("Available as Boolean", device.Get()), 1);
    info[CL_DEVICE_AVAILABLE] = fake::valueAnswer<cl_bool>(0x100); // low byte 0
    EXPECT_EQ(callDevice<RBBoolean>("Available as Boolean", device.Get()), 0);

    // A 4-byte cl_uint answered into a zero-filled value.
    info[CL_DEVICE_ADDRESS_BITS] = fake::valueAnswer<cl_uint>(64);
    EXPECT_EQ(callDevice<std::uint32_t>("AddressBits as UInt32", device.Get()), 64u);
    EXPECT_EQ(LastError(), CL_SUCCESS);

    // Only the result is changed; the stored value 64 stays, and the getter must still answer 0 on
    // failure and record the error on the device.
    info[CL_DEVICE_ADDRESS_BITS].result = CL_INVALID_VALUE;
    EXPECT_EQ(callDevice<std::uint32_t>("AddressBits as UInt32", device.Get()), 0u);
    EXPECT_EQ(DeviceFields.lastError(device.Get()), CL_INVALID_VALUE);
}

// Each call answers a new platform wrapper holding the same id, and a zero platform id gives nil.
TEST_F(StubOpenCL, PlatformAnswersANewWrapperEachTimeOrNilForAZeroId)
{
    Ref<Object> device = NewWrapper("CLDeviceQXT", DeviceFields, deviceId(1));
    machine().deviceInfo[CL_DEVICE_PLATFORM] = fake::valueAnswer(platformId(2));
    Ref<Object> first = Ref<Object>::Adopt(callDevice<REALobject>("Platform as CLPlatformQXT", device.Get()));
    Ref<Object> second = Ref<Object>::Adopt(callDevice<REALobject>("Platform as CLPlatformQXT", device.Get()));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->IsA("CLPlatformQXT"));
    EXPECT_EQ(PlatformFields.handle(first.Get()), id(platformId(2)));
    EXPECT_EQ(PlatformFields.handle(second.Get()), id(platformId(2)));
    // After Adopt the test's reference is the only one, so the getter kept no reference of its
    // own.
    EXPECT_EQ(first->RefCount(), 1);

    machine().deviceInfo[CL_DEVICE_PLATFORM] = fake::valueAnswer(cl_platform_id{});
    EXPECT_EQ(callDevice<REALobject>("Platform as CLPlatformQXT", device.Get()), nullptr);
    // A zero id is a successful answer, not an error, so the last error stays CL_SUCCESS.
    EXPECT_EQ(LastError(), CL_SUCCESS);
}

TEST_F(StubOpenCL, ADeviceWithoutHandlePassesZeroAndRecordsTheAnswer)
{
    // A registry-made device holds handle 0, which is passed to OpenCL as it is; the test expects
    // OpenCL's answer to be recorded.
    Ref<Object> device = ClassRegistry::Instance().New("CLDeviceQXT");
    EXPECT_EQ(callDevice<std::uint32_t>("MaxComputeUnits as UInt32", device.Get()), 0u);
    EXPECT_EQ(DeviceFields.lastError(device.Get()), CL_INVALID_DEVICE);
    EXPECT_EQ(LastError(), CL_INVALID_DEVICE);
    // The string getter answers empty and records the same CL_INVALID_DEVICE.
    EXPECT_EQ(Text(callDevice<REALstring>("Vendor as String", device.Get())), "");
    EXPECT_EQ(LastError(), CL_INVALID_DEVICE);
}

TEST_F(StubOpenCL, WaitForEventsPassesEachEventsHandleAndZeroForNil)
{
    Ref<Object> first = NewWrapper("CLEventQXT", EventFields, eventId(1));
    Ref<Object> last = NewWrapper("CLEventQXT", EventFields, eventId(2));
    // Array of three: two events with a nil element between them, which must reach OpenCL as a
    // zero event.
    Ref<HostArray> events = HostArray::New(kREALArrayObject);
    events->Append(reinterpret_cast<REALword>(first.Get()));
    events->Append(0);
    events->Append(reinterpret_cast<REALword>(last.Get()));

    WaitForEvents(events->ObjectHandle());
    EXPECT_EQ(LastError(), CL_INVALID_EVENT);
    // An empty array and nil each still call OpenCL with no events; the stubs answer
    // CL_INVALID_VALUE and both calls are recorded.
    WaitForEvents(HostArray::New(kREALArrayObject)->ObjectHandle());
    EXPECT_EQ(LastError(), CL_INVALID_VALUE);
    WaitForEvents(nullptr);
    EXPECT_EQ(LastError(), CL_INVALID_VALUE);

    const std::vector<std::vector<cl_event>> expected{{eventId(1), nullptr, eventId(2)}, {}, {}};
    EXPECT_EQ(machine().waits, expected);
    // The wait did not keep a reference of its own to the event wrapper.
    EXPECT_EQ(first->RefCount(), 2); // ours and the array's
}

// Lookup members must not overwrite the error left by the last OpenCL call.
TEST_F(StubOpenCL, LookUpMembersLeaveTheLastErrorAlone)
{
    // Makes the platform count fail so a known error is in place before the lookup members are
    // called.
    machine().platformResult = CL_OUT_OF_HOST_MEMORY;
    PlatformCount();
    ASSERT_EQ(LastError(), CL_OUT_OF_HOST_MEMORY);
    EXPECT_TRUE(isAvailable());
    // The stubs know the extension "clFakeExtension" but not "clNoSuchExtension".
    EXPECT_NE(GetExtensionFunctionAddress(HostString::FromUTF8("clFakeExtension").Get()), nullptr);
    EXPECT_EQ(GetExtensionFunctionAddress(HostString::FromUTF8("clNoSuchExtension").Get()), nullptr);
    UnloadCompiler();
    EXPECT_EQ(Text(LastErrorMessage()), "out of host memory");
    EXPECT_EQ(LastError(), CL_OUT_OF_HOST_MEMORY);
}

// "kInvalidGlObject" -> "invalid gl object"
std::string messageFromConstant(const std::string& declaration)
{
    std::string message;
    for (char c : declaration.substr(1, declaration.find(' ') - 1)) {
        if (c >= 'A' && c <= 'Z') {
            if (!message.empty()) message += ' ';
            c = static_cast<char>(c - 'A' + 'a');
        }
        message += c;
    }
    return message;
}

TEST_F(StubOpenCL, LastErrorMessageNamesEveryCodeAndUnknownOnes)
{
    std::map<std::intptr_t, std::string> known;
    // Builds the expected message for every known code and checks each code is registered as an
    // OpenCLQXT constant under the declaration's first word.
    for (const corvalin::OpenCLError& error : corvalin::kOpenCLErrors) {
        const std::string declaration = error.declaration;
        known[error.code] = messageFromConstant(declaration);
        const std::string name = declaration.substr(0, declaration.find(' '));
        EXPECT_EQ(Registry::Instance().ConstantValue("OpenCLQXT", name), error.code) << declaration;
    }
    // Every code from -70 to 5 is forced through a failed platform count; codes missing from the
    // table must read "unknown error".
    for (std::intptr_t code = -70; code <= 5; ++code) {
        machine().platformResult = static_cast<cl_int>(code);
        PlatformCount();
        ASSERT_EQ(LastError(), code);
        const auto found = known.find(code);
        EXPECT_EQ(Text(LastErrorMessage()), found != known.end() ? found->second : "unknown error") << code;
    }
    // A code far outside the table is checked as well.
    machine().platformResult = -1001;
    PlatformCount();
    EXPECT_EQ(Text(LastErrorMessage()), "unknown error");
}

TEST_F(StubOpenCL, DeviceConstantsAreRegisteredWithTheirValues)
{
    const Registry& registry = Registry::Instance();
    EXPECT_EQ(registry.ConstantValue("CLDeviceQXT", "kDeviceTypeAll"), 0xFFFFFFFFll);
    // The text form of the constant is its hexadecimal value in the host's &H notation.
    EXPECT_EQ(registry.ConstantText("CLDeviceQXT", "kDeviceTypeAll"), "&Hffffffff");
    EXPECT_EQ(registry.ConstantValue("CLDeviceQXT", "kDeviceTypeGPU"), 4);
    EXPECT_EQ(registry.ConstantValue("CLDeviceQXT", "kExceNativeKernel"), 2);
    EXPECT_EQ(registry.ConstantValue("CLDeviceQXT", "kFPFMA"), 32);
    EXPECT_EQ(registry.ConstantValue("CLDeviceQXT", "kQueueProfilingEnable"), 2);
}

// The callbacks OpenCL was given, and what setting one answers.
struct Callbacks {
    cl_int answer = CL_SUCCESS;
    corvalin::later::EventDone eventDone = nullptr;
    corvalin::later::MemObjectGone objectGone = nullptr;
    void* data = nullptr;
};
Callbacks gCallbacks;

// Distinct nonzero handles, so each stub can be told apart from the handles the test passes in.
const auto kQueue = reinterpret_cast<cl_command_queue>(0x4001);
const auto kContext = reinterpret_cast<cl_context>(0x4002);
const auto kMemory = reinterpret_cast<cl_mem>(0x4003);

// Stores the event callback and its data only when answer is CL_SUCCESS; a refused registration
// leaves eventDone nil.
cl_int SetEventCallback(cl_event, cl_int, corvalin::later::EventDone notify, void* data)
{
    if (gCallbacks.answer == CL_SUCCESS) gCallbacks.eventDone = notify, gCallbacks.data = data;
    return gCallbacks.answer;
}

cl_int SetDestructorCallback(cl_mem, corvalin::later::MemObjectGone notify, void* data)
{
    if (gCallbacks.answer == CL_SUCCESS) gCallbacks.objectGone = notify, gCallbacks.data = data;
    return gCallbacks.answer;
}

cl_int EnqueueRead(cl_command_queue, cl_mem, cl_bool, std::size_t, std::size_t, void*, cl_uint, const cl_event*,
                   cl_event* event)
{
    // Every read hands back event 7, which the test then expects as the one waited on or passed to
    // the callback.
    if (event != nullptr) *event = eventId(7);
    return CL_SUCCESS;
}

// Always succeeds, so the in-place buffer gets kMemory as its handle.
cl_mem CreateBuffer(cl_context, cl_mem_flags, std::size_t, void*, cl_int* error)
{
    *error = CL_SUCCESS;
    return kMemory;
}

// A block OpenCL still uses stays locked until OpenCL says it is done; where it cannot say, a
// transfer waits for its event and a memory object keeps its block for good.
TEST_F(StubOpenCL, HostBlocksAreHeldUntilOpenCLIsDoneWithThem)
{
    struct Case {
        const char* name;
        bool inPlace;
        bool callbacks;
        cl_int answer;
    };
    // Transfers hold the block until the event callback fires, or wait for the event when the
    // callback cannot be set; in-place buffers hold it until the destructor callback fires, or for
    // good.
    const Case cases[] = {
        {"transfer, callback set", false, true, CL_SUCCESS},
        {"transfer, no callback function", false, false, CL_SUCCESS},
        {"transfer, callback refused", false, true, CL_INVALID_OPERATION},
        {"in place, callback set", true, true, CL_SUCCESS},
        {"in place, no callback function", true, false, CL_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        corvalin::OpenCLApi table = fake::stubs();
        table.clEnqueueReadBuffer = &EnqueueRead;
        table.clCreateBuffer = &CreateBuffer;
        // Without these entries the stub table provides no callback registration, which is the
        // no-callback-function case.
        if (c.callbacks) {
            table.clSetEventCallback = &SetEventCallback;
            table.clSetMemObjectDestructorCallback = &SetDestructorCallback;
        }
        fake::install(table);
        // Resetting the whole struct clears the callbacks stored by the previous case, leaving
        // only this case's answer.
        gCallbacks = {c.answer};
        Ref<MemoryBlock> block = MemoryBlock::New(16);
        // The reference count with only the test's reference, compared against below to see
        // whether the wrapper holds the block.
        const std::intptr_t alone = block->RefCount();
        if (c.inPlace) {
            Ref<Object> context = NewWrapper("CLContextQXT", context::fields, kContext);
            Ref<Object> memory = ClassRegistry::Instance().New("CLMemQXT");
            // The buffer wrapper is destroyed at the end of this block, so any later hold on the
            // block comes from OpenCL's pending use.
            mem::Buffer(memory.Get(), context.Get(), CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR, 16, block.Get());
            ASSERT_EQ(mem::fields.handle(memory.Get()), id(kMemory));
        } else {
            Ref<Object> queue = NewWrapper("CLCommandQueueQXT", queue::fields, kQueue);
            Ref<Object> memory = NewWrapper("CLMemQXT", mem::fields, kMemory);
            REALobject event = nullptr;
            queue::ReadBuffer(queue.Get(), memory.Get(), false, 0, 16, block.Get(), nullptr, &event);
            EXPECT_EQ(queue::fields.lastError(queue.Get()), CL_SUCCESS);
            // Adopt releases the event wrapper returned through the out parameter right away.
            Ref<Object>::Adopt(event);
        }
        // A transfer waits exactly when no event callback was stored: the callback function was
        // missing, or its registration was refused.
        const bool waited = !c.inPlace && gCallbacks.eventDone == nullptr;
        EXPECT_EQ(machine().waits,
                  waited ? std::vector<std::vector<cl_event>>{{eventId(7)}} : std::vector<std::vector<cl_event>>{});
        EXPECT_EQ(block->RefCount() > alone, !waited) << "held while OpenCL may use it";
        // Calling the stored callbacks as OpenCL would marks the block as no longer in use.
        if (gCallbacks.eventDone != nullptr) gCallbacks.eventDone(eventId(7), CL_COMPLETE, gCallbacks.data);
        if (gCallbacks.objectGone != nullptr) gCallbacks.objectGone(kMemory, gCallbacks.data);
        // After the callbacks only the in-place case with no callback function keeps its hold,
        // because nothing can ever report that OpenCL is done.
        EXPECT_EQ(block->RefCount() > alone, c.inPlace && !c.callbacks) << "given back once OpenCL is done";
    }
}

} // namespace
