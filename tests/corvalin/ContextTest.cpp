// CLContextQXT on PoCL through the real host: the six constructors, devices, reference counts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QueueFixture.h"
#include "runtime/HostArray.h"

namespace {

using namespace members;
using namespace pocl;

// Turns raw device ids into pointer-sized integers so they compare directly with the handles read
// back from wrappers.
std::vector<std::intptr_t> ids(const std::vector<cl_device_id>& devices)
{
    std::vector<std::intptr_t> result;
    for (cl_device_id device : devices) result.push_back(reinterpret_cast<std::intptr_t>(device));
    return result;
}

std::vector<std::intptr_t> deviceIds(REALobjectArray array)
{
    std::vector<std::intptr_t> result;
    // A nil element counts as handle 0, so a null entry shows up as a mismatch instead of being
    // dereferenced.
    for (const Ref<Object>& device : Elements(array)) result.push_back(device ? DeviceFields.handle(device.Get()) : 0);
    return result;
}

// Builds a host array holding a fresh CLDeviceQXT wrapper around each raw id, in the given order.
// Append takes the object pointer as a REALword.
Ref<HostArray> deviceArray(const std::vector<cl_device_id>& devices)
{
    Ref<HostArray> array = HostArray::New(kREALArrayObject);
    for (cl_device_id id : devices) {
        Ref<Object> device = NewWrapper("CLDeviceQXT", DeviceFields, id);
        array->Append(reinterpret_cast<REALword>(device.Get()));
    }
    return array;
}

// What raw OpenCL answers for a context of the given device type. What comes with an error is
// not released: PoCL hands out a context along with some errors and aborts when it is released.
cl_int rawFromType(cl_device_type type)
{
    cl_int error = CL_SUCCESS;
    // Null properties leave the platform choice to OpenCL. The returned code becomes the expected
    // error of the type-based cases, so those cases hold whether or not PoCL offers a device of
    // that type.
    cl_context context = clCreateContextFromType(nullptr, type, nullptr, nullptr, &error);
    if (context != nullptr && error == CL_SUCCESS) clReleaseContext(context);
    return error;
}

// On the queue's context: PoCL aborts on releasing a failed context only while another one lives.
TEST_F(OnQueue, ContextConstructors)
{
    // All devices of the first platform are the expected list wherever the whole array is passed;
    // single-device cases expect only the first of them.
    const cl_platform_id platformId = rawPlatforms().front();
    const std::vector<cl_device_id> devices = rawDevices(platformId, CL_DEVICE_TYPE_ALL);
    Ref<Object> platform = NewWrapper("CLPlatformQXT", PlatformFields, platformId);
    Ref<Object> device = NewWrapper("CLDeviceQXT", DeviceFields, devices.front());
    Ref<HostArray> all = deviceArray(devices);
    Ref<HostArray> none = HostArray::New(kREALArrayObject);

    using Construct = std::function<void(REALobject)>;
    struct Case {
        std::string name;
        Construct construct;
        cl_int error;
        std::vector<cl_device_id> devices; // of a made context
    };
    // Device lists are compared in order. Passing -1 as the device type sets every bit, so that
    // case is checked against CL_DEVICE_TYPE_ALL.
    std::vector<Case> cases = {
        {"nil platform and devices",
         [&](REALobject c) { context::FromPlatformDevices(c, nullptr, all->ObjectHandle(), 0); }, CL_SUCCESS, devices},
        {"platform and devices",
         [&](REALobject c) { context::FromPlatformDevices(c, platform.Get(), all->ObjectHandle(), 0); }, CL_SUCCESS,
         devices},
        {"devices", [&](REALobject c) { context::FromDevices(c, all->ObjectHandle(), 0); }, CL_SUCCESS, devices},
        {"empty device list",
         [&](REALobject c) { context::FromDevices(c, none->ObjectHandle(), 0); },
         CL_INVALID_VALUE,
         {}},
        {"nil device list", [&](REALobject c) { context::FromDevices(c, nullptr, 0); }, CL_INVALID_VALUE, {}},
        {"platform and device",
         [&](REALobject c) { context::FromPlatformDevice(c, platform.Get(), device.Get(), 0); },
         CL_SUCCESS,
         {devices.front()}},
        {"device", [&](REALobject c) { context::FromDevice(c, device.Get(), 0); }, CL_SUCCESS, {devices.front()}},
        {"nil device", [&](REALobject c) { context::FromDevice(c, nullptr, 0); }, CL_INVALID_DEVICE, {}},
        {"platform and type CPU",
         [&](REALobject c) { context::FromPlatformType(c, platform.Get(), CL_DEVICE_TYPE_CPU, 0); },
         rawFromType(CL_DEVICE_TYPE_CPU), rawDevices(platformId, CL_DEVICE_TYPE_CPU)},
        {"type CPU", [&](REALobject c) { context::FromType(c, CL_DEVICE_TYPE_CPU, 0); },
         rawFromType(CL_DEVICE_TYPE_CPU), rawDevices(platformId, CL_DEVICE_TYPE_CPU)},
        {"type GPU", [&](REALobject c) { context::FromType(c, CL_DEVICE_TYPE_GPU, 0); },
         rawFromType(CL_DEVICE_TYPE_GPU), rawDevices(platformId, CL_DEVICE_TYPE_GPU)},
        {"type -1 is every type", [&](REALobject c) { context::FromType(c, -1, 0); }, rawFromType(CL_DEVICE_TYPE_ALL),
         rawDevices(platformId, CL_DEVICE_TYPE_ALL)},
    };
    // mode is captured by value because the loop variable does not outlive its iteration. device
    // is captured by reference and lives until the test ends. Every logger mode from -1 to 4 must
    // still create the context.
    for (Integer mode : {-1, 0, 1, 2, 3, 4})
        cases.push_back({"logger mode " + std::to_string(mode),
                         [&, mode](REALobject c) { context::FromDevice(c, device.Get(), mode); },
                         CL_SUCCESS,
                         {devices.front()}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Object> made = newObject("CLContextQXT");
        c.construct(made.Get());
        // The wrapper's own last error and the global LastError() must both carry the expected
        // code.
        EXPECT_EQ(context::fields.lastError(made.Get()), c.error);
        EXPECT_EQ(LastError(), c.error);
        if (c.error != CL_SUCCESS) {
            EXPECT_EQ(context::fields.handle(made.Get()), 0) << "nothing is kept of a failed create call";
            continue;
        }
        ASSERT_NE(context::fields.handle(made.Get()), 0);
        EXPECT_EQ(deviceIds(context::Devices(made.Get())), ids(c.devices));
        // A freshly made context is held once, by its wrapper alone.
        EXPECT_EQ(context::ReferenceCount(made.Get()), 1u);
        EXPECT_EQ(context::fields.lastError(made.Get()), CL_SUCCESS);
    }
}

TEST_F(OnQueue, ContextGettersOnAZeroHandleReportAnInvalidContext)
{
    Ref<Object> empty = newObject("CLContextQXT");
    // A new object has handle 0, so each getter reports CL_INVALID_CONTEXT and returns 0 or an
    // empty array, whose UBound is -1.
    EXPECT_EQ(context::ReferenceCount(empty.Get()), 0u);
    EXPECT_EQ(context::fields.lastError(empty.Get()), CL_INVALID_CONTEXT);
    EXPECT_EQ(Adopt(context::Devices(empty.Get()))->UBound(), -1);
    EXPECT_EQ(Adopt(context::GetSupportedImageFormats(empty.Get(), CL_MEM_READ_WRITE, CL_MEM_OBJECT_IMAGE2D))->UBound(),
              -1);
    EXPECT_EQ(LastError(), CL_INVALID_CONTEXT);
}

TEST_F(OnQueue, SupportedImageFormatsAreTheRawList)
{
    cl_uint count = 0;
    // The usual two calls: first only the count, then the formats into a buffer of that size.
    ASSERT_EQ(clGetSupportedImageFormats(rawContext(), CL_MEM_READ_WRITE, CL_MEM_OBJECT_IMAGE2D, 0, nullptr, &count),
              CL_SUCCESS);
    std::vector<cl_image_format> raw(count);
    clGetSupportedImageFormats(rawContext(), CL_MEM_READ_WRITE, CL_MEM_OBJECT_IMAGE2D, count, raw.data(), nullptr);

    const std::vector<Ref<Object>> formats =
        Elements(context::GetSupportedImageFormats(context(), CL_MEM_READ_WRITE, CL_MEM_OBJECT_IMAGE2D));
    EXPECT_EQ(context::fields.lastError(context()), CL_SUCCESS);
    ASSERT_EQ(formats.size(), raw.size());
    // Formats are compared index by index, so the wrapper must keep the raw order.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        EXPECT_EQ(format::ChannelOrder(formats[i].Get()), static_cast<Integer>(raw[i].image_channel_order));
        EXPECT_EQ(format::ChannelDataType(formats[i].Get()), static_cast<Integer>(raw[i].image_channel_data_type));
        EXPECT_EQ(formats[i]->RefCount(), 1) << "the array holds the only reference";
    }
}

TEST_F(OnQueue, EveryContextWrapperHoldsItsOwnReference)
{
    // Counts are taken relative to this starting value because the fixture already holds
    // references to this context.
    const cl_uint before = contextReferences(rawContext());
    {
        // Adopt takes the reference the getter hands back, so it is dropped when the block ends.
        Ref<Object> ofQueue = Ref<Object>::Adopt(queue::Context(queue()));
        ASSERT_TRUE(ofQueue);
        EXPECT_EQ(context::fields.handle(ofQueue.Get()), context::fields.handle(context()));
        Ref<Object> buffer = newBuffer(context(), 16);
        Ref<Object> ofBuffer = Ref<Object>::Adopt(mem::Context(buffer.Get()));
        ASSERT_TRUE(ofBuffer);
        EXPECT_EQ(contextReferences(rawContext()), before + 3) << "two wrappers and the buffer";
    }
    EXPECT_EQ(contextReferences(rawContext()), before);
}

TEST_F(OnQueue, ConstructingAgainGivesBackTheContextHeldBefore)
{
    Ref<Object> made = newObject("CLContextQXT");
    context::FromDevice(made.Get(), device(), 0);
    const auto first = handleOf<cl_context>(made.Get(), context::fields);
    // Retaining the first context keeps it alive after the second construction lets go of the
    // wrapper's reference to it.
    ASSERT_EQ(clRetainContext(first), CL_SUCCESS);
    EXPECT_EQ(contextReferences(first), 2u);
    // Constructing again on the same object must install a new context and release the one it
    // held.
    context::FromDevice(made.Get(), device(), 0);
    EXPECT_NE(handleOf<cl_context>(made.Get(), context::fields), first);
    EXPECT_EQ(contextReferences(first), 1u) << "only the reference this test took is left";
    clReleaseContext(first);
}

} // namespace
