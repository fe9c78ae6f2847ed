// The real Corvalin library in the real host on the machine's OpenCL (PoCL's CPU device in CI),
// every member reached by its lookup text and compared with raw OpenCL calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <CL/cl.h>

#include "CLDeviceQXT.h"
#include "CorvalinMembers.h"
#include "PoclFixture.h"
#include "entries/OpenCLQXTEntries.h"
#include "runtime/ClassRegistry.h"
#include "runtime/HostString.h"
#include "runtime/PluginHost.h"

namespace {

using namespace members;
using namespace pocl;

// The value's bytes at the width OpenCL itself reports for the query.
template <class Info, class Handle>
std::vector<unsigned char> rawInfo(Info info, Handle handle, cl_uint query)
{
    // Asks for the size first and then reads that many bytes. On failure the query is printed in
    // hex.
    std::size_t size = 0;
    EXPECT_EQ(info(handle, query, 0, nullptr, &size), CL_SUCCESS) << std::hex << query;
    std::vector<unsigned char> bytes(size);
    EXPECT_EQ(info(handle, query, size, bytes.data(), nullptr), CL_SUCCESS) << std::hex << query;
    return bytes;
}

std::string rawText(const std::vector<unsigned char>& bytes)
{
    // Stops at the first NUL inside the bytes, so the trailing terminator is dropped. Without a
    // NUL all the bytes are kept.
    return std::string(reinterpret_cast<const char*>(bytes.data()),
                       strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Expects OpenCL's width to match the type exactly. It copies at most the smaller size, so a
// mismatch fails the check without reading past either buffer.
template <class Value>
Value rawValue(const std::vector<unsigned char>& bytes)
{
    Value value{};
    EXPECT_EQ(bytes.size(), sizeof value);
    std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
    return value;
}

template <class Handle>
std::vector<std::intptr_t> ids(const std::vector<Handle>& handles)
{
    std::vector<std::intptr_t> result;
    for (Handle handle : handles) result.push_back(reinterpret_cast<std::intptr_t>(handle));
    return result;
}

// A null wrapper maps to 0, so a missing element stays visible in the comparison.
std::vector<std::intptr_t> ids(const std::vector<Ref<Object>>& wrappers, Fields& fields)
{
    std::vector<std::intptr_t> result;
    for (const Ref<Object>& wrapper : wrappers) result.push_back(wrapper ? fields.handle(wrapper.Get()) : 0);
    return result;
}

template <class Result>
Result callDevice(const char* declaration, REALobject device)
{
    // Looks up the getter by its declaration text and calls it with the signature the caller
    // names. If it is missing, the test fails and Result's default is returned.
    auto getter = reinterpret_cast<Result (*)(REALobject)>(DeviceGetter(declaration));
    EXPECT_NE(getter, nullptr) << declaration;
    return getter != nullptr ? getter(device) : Result{};
}

TEST_F(OnPocl, DevicesAndPlatformsByDeviceType)
{
    struct Case {
        const char* name;
        std::int64_t types;
    };
    const Case cases[] = {
        {"GPU", CL_DEVICE_TYPE_GPU},
        {"CPU", CL_DEVICE_TYPE_CPU},
        {"all", 0xFFFFFFFF},
    };
    const std::vector<cl_platform_id> platforms = rawPlatforms();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<cl_device_id> expected = rawMachineDevices(static_cast<cl_device_type>(c.types));
        // An empty list must come with CL_DEVICE_NOT_FOUND, and a non-empty one with CL_SUCCESS.
        // The same rule applies per platform below, where the error lands both on the platform and
        // in the library.
        const std::intptr_t expectedError = expected.empty() ? CL_DEVICE_NOT_FOUND : CL_SUCCESS;

        // The app's own entry.
        EXPECT_EQ(ids(Elements(OpenCLQXT::AllDevices(c.types)), DeviceFields), ids(expected));
        EXPECT_EQ(LastError(), expectedError);
        EXPECT_EQ(AllDeviceCount(c.types), static_cast<std::intptr_t>(expected.size()));
        EXPECT_EQ(LastError(), expectedError);

        std::vector<Ref<Object>> wrappers = Elements(Platforms());
        EXPECT_EQ(LastError(), CL_SUCCESS);
        ASSERT_EQ(ids(wrappers, PlatformFields), ids(platforms));
        EXPECT_EQ(PlatformCount(), static_cast<std::int64_t>(platforms.size()));
        EXPECT_EQ(LastError(), CL_SUCCESS);

        for (std::size_t i = 0; i < platforms.size(); ++i) {
            const std::vector<cl_device_id> own = rawDevices(platforms[i], static_cast<cl_device_type>(c.types));
            const std::intptr_t ownError = own.empty() ? CL_DEVICE_NOT_FOUND : CL_SUCCESS;
            REALobject platform = wrappers[i].Get();
            EXPECT_EQ(ids(Elements(PlatformDevices(platform, c.types)), DeviceFields), ids(own));
            EXPECT_EQ(PlatformFields.lastError(platform), ownError);
            EXPECT_EQ(PlatformDeviceCount(platform, c.types), static_cast<std::intptr_t>(own.size()));
            EXPECT_EQ(PlatformFields.lastError(platform), ownError);
            EXPECT_EQ(LastError(), ownError);
        }
    }
}

// Each device query is called through its declaration and compared with clGetDeviceInfo, according
// to the query's answer kind.
TEST_F(OnPocl, EveryDeviceGetterAgreesWithTheRawQueryAtOpenCLsWidth)
{
    using enum corvalin::DeviceAnswer;
    for (cl_device_id id : rawMachineDevices(CL_DEVICE_TYPE_ALL)) {
        Ref<Object> device = NewWrapper("CLDeviceQXT", DeviceFields, id);
        REALobject self = device.Get();
        for (const corvalin::DeviceQuery& query : corvalin::deviceQueries()) {
            SCOPED_TRACE(query.declaration);
            const std::vector<unsigned char> raw = rawInfo(clGetDeviceInfo, id, query.query);
            switch (query.answer) {
            case UInt32: EXPECT_EQ(callDevice<std::uint32_t>(query.declaration, self), rawValue<cl_uint>(raw)); break;
            case SizeAsUInt32:
                // size_t answers are clamped to 32 bits, so 2^32 comes back as 4294967295.
                EXPECT_EQ(callDevice<std::uint32_t>(query.declaration, self),
                          std::min<std::size_t>(rawValue<std::size_t>(raw), std::numeric_limits<std::uint32_t>::max()));
                break;
            case UInt64: EXPECT_EQ(callDevice<std::uint64_t>(query.declaration, self), rawValue<cl_ulong>(raw)); break;
            case Boolean: EXPECT_EQ(callDevice<RBBoolean>(query.declaration, self), rawValue<cl_bool>(raw) != 0); break;
            case Text: EXPECT_EQ(members::Text(callDevice<REALstring>(query.declaration, self)), rawText(raw)); break;
            case Platform: {
                // The getter answers a new reference, which Adopt takes over.
                Ref<Object> platform = Ref<Object>::Adopt(callDevice<REALobject>(query.declaration, self));
                ASSERT_TRUE(platform);
                EXPECT_EQ(PlatformFields.handle(platform.Get()),
                          reinterpret_cast<std::intptr_t>(rawValue<cl_platform_id>(raw)));
                break;
            }
            }
            EXPECT_EQ(DeviceFields.lastError(self), CL_SUCCESS);
            EXPECT_EQ(LastError(), CL_SUCCESS);
        }
    }
}

TEST_F(OnPocl, PlatformStringsAgreeWithTheRawQueries)
{
    struct Case {
        PluginEntry<REALstring(REALobject)>& member;
        cl_platform_info query;
    };
    const Case cases[] = {
        {PlatformProfile, CL_PLATFORM_PROFILE},
        {PlatformVersion, CL_PLATFORM_VERSION},
        {PlatformName, CL_PLATFORM_NAME},
        {PlatformVendor, CL_PLATFORM_VENDOR},
        {PlatformExtensions, CL_PLATFORM_EXTENSIONS},
    };
    for (const Ref<Object>& platform : Elements(Platforms())) {
        const auto id = reinterpret_cast<cl_platform_id>(PlatformFields.handle(platform.Get()));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.member.Text());
            EXPECT_EQ(Text(c.member(platform.Get())), rawText(rawInfo(clGetPlatformInfo, id, c.query)));
            EXPECT_EQ(PlatformFields.lastError(platform.Get()), CL_SUCCESS);
        }
    }
}

TEST_F(OnPocl, ADeviceWithoutHandleIsAnInvalidDevice)
{
    Ref<Object> device = ClassRegistry::Instance().New("CLDeviceQXT");
    // A device wrapper made without a handle answers 0 and sets CL_INVALID_DEVICE on both the
    // device and the library. The platform getter then answers nil with the message "invalid
    // device".
    EXPECT_EQ(callDevice<std::uint64_t>("GlobalMemorySize as UInt64", device.Get()), 0u);
    EXPECT_EQ(DeviceFields.lastError(device.Get()), CL_INVALID_DEVICE);
    EXPECT_EQ(LastError(), CL_INVALID_DEVICE);
    EXPECT_EQ(callDevice<REALobject>("Platform as CLPlatformQXT", device.Get()), nullptr);
    EXPECT_EQ(Text(LastErrorMessage()), "invalid device");
}

TEST_F(OnPocl, ModuleMembers)
{
    EXPECT_TRUE(isAvailable());
    EXPECT_EQ(GetExtensionFunctionAddress(HostString::FromUTF8("clNoSuchExtensionQXT").Get()), nullptr);

    // An empty event array gives CL_INVALID_VALUE, and an event without a handle gives
    // CL_INVALID_EVENT.
    WaitForEvents(HostArray::New(kREALArrayObject)->ObjectHandle());
    EXPECT_EQ(LastError(), CL_INVALID_VALUE);
    Ref<Object> event = ClassRegistry::Instance().New("CLEventQXT");
    Ref<HostArray> events = HostArray::New(kREALArrayObject);
    events->Append(reinterpret_cast<REALword>(event.Get()));
    WaitForEvents(events->ObjectHandle());
    EXPECT_EQ(LastError(), CL_INVALID_EVENT);

    UnloadCompiler();
    // UnloadCompiler leaves the previous error and message in place.
    EXPECT_EQ(LastError(), CL_INVALID_EVENT);
    EXPECT_EQ(Text(LastErrorMessage()), "invalid event");
}

TEST_F(WithoutPlatform, EveryListIsEmptyAndTheLoadersAnswerIsKept)
{
    EXPECT_TRUE(isAvailable());
    Ref<HostArray> devices = Adopt(OpenCLQXT::AllDevices(CL_DEVICE_TYPE_GPU));
    ASSERT_TRUE(devices);
    EXPECT_EQ(devices->UBound(), -1);
    // The loader's negative answer is kept. Every later empty list must leave the same value as
    // the last error.
    const std::intptr_t loaderAnswer = LastError();
    EXPECT_LT(loaderAnswer, 0);
    EXPECT_EQ(AllDeviceCount(0xFFFFFFFF), 0);
    EXPECT_TRUE(Elements(Platforms()).empty());
    EXPECT_EQ(PlatformCount(), 0);
    EXPECT_EQ(LastError(), loaderAnswer);
}

} // namespace
