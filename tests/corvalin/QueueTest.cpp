// CLCommandQueueQXT on PoCL through the real host: every command's round trip checked on memory
// contents, the argument checks and their messages, a queue without handle, refused sizes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "QueueFixture.h"
#include "runtime/Exceptions.h"
#include "runtime/HostArray.h"

namespace {

using namespace members;
using namespace pocl;

// Byte size of the buffers in the round-trip tests.
constexpr std::size_t kSize = 4096;

Ref<HostArray> eventArray(std::initializer_list<REALobject> events)
{
    Ref<HostArray> array = HostArray::New(kREALArrayObject);
    // Each event pointer is stored as a word in order, with null entries kept as they are.
    for (REALobject event : events) array->Append(reinterpret_cast<REALword>(event));
    return array;
}

void waitFor(std::initializer_list<REALobject> events)
{
    // The free WaitForEvents reports through the global LastError, where queue methods set the
    // queue's own last error.
    WaitForEvents(eventArray(events)->ObjectHandle());
    EXPECT_EQ(LastError(), CL_SUCCESS);
}

class Queue : public OnQueue {
protected:
    std::vector<unsigned char> readAll(REALobject buffer, std::size_t size)
    {
        Ref<MemoryBlock> back = MemoryBlock::New(size);
        // The short form takes no blocking flag or events; bytesOf right after it relies on the
        // read having finished.
        queue::ReadBufferShort(queue(), buffer, 0, static_cast<Integer>(size), back.Get());
        EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
        return bytesOf(back.Get(), size);
    }
    void writeAll(REALobject buffer, const std::vector<unsigned char>& bytes)
    {
        queue::WriteBufferShort(queue(), buffer, 0, static_cast<Integer>(bytes.size()), blockOf(bytes).Get());
        EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
    }
};

TEST_F(Queue, BufferWriteAndReadInEveryForm)
{
    struct Case {
        const char* name;
        bool full;
        RBBoolean blocking;
    };
    // The short forms take neither blocking flag nor events; the third case makes both commands
    // non-blocking and orders the read after the write through its wait list.
    const Case cases[] = {
        {"short forms", false, true},
        {"full forms, blocking", true, true},
        {"full forms, not blocking, events waited on", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Object> buffer = newBuffer(context(), kSize);
        const std::vector<unsigned char> bytes = pattern(kSize, 3);
        Ref<MemoryBlock> source = blockOf(bytes);
        Ref<MemoryBlock> back = MemoryBlock::New(kSize);
        if (!c.full) {
            queue::WriteBufferShort(queue(), buffer.Get(), 0, kSize, source.Get());
            queue::ReadBufferShort(queue(), buffer.Get(), 0, kSize, back.Get());
        } else {
            OutEvent written, read;
            queue::WriteBuffer(queue(), buffer.Get(), c.blocking, 0, kSize, source.Get(), nullptr, &written);
            ASSERT_NE(written.value, nullptr);
            queue::ReadBuffer(queue(), buffer.Get(), c.blocking, 0, kSize, back.Get(),
                              eventArray({written.value})->ObjectHandle(), &read);
            ASSERT_NE(read.value, nullptr);
            EXPECT_EQ(event::CommandType(read.value), static_cast<std::uint32_t>(CL_COMMAND_READ_BUFFER));
            // Not blocking, back holds the data only once both events are complete; in the
            // blocking case they already are.
            if (!c.blocking) waitFor({written.value, read.value});
            EXPECT_EQ(event::CommandExecutionStatus(read.value), CL_COMPLETE);
        }
        // Checked once per case, so it reflects the last call made.
        EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
        EXPECT_EQ(bytesOf(back.Get(), kSize), bytes);
    }
}

TEST_F(Queue, CopyBufferAndMapUnmap)
{
    const std::vector<unsigned char> bytes = pattern(kSize, 5);
    Ref<Object> from = newBuffer(context(), kSize);
    Ref<Object> to = newBuffer(context(), kSize);
    writeAll(from.Get(), bytes);

    OutEvent copied;
    // First half copied with the full form, second half with the short form (source offset,
    // destination offset, size), so the whole of to ends up equal to bytes.
    queue::CopyBuffer(queue(), from.Get(), to.Get(), 0, 0, kSize / 2, nullptr, &copied);
    EXPECT_NE(copied.value, nullptr);
    queue::CopyBufferShort(queue(), from.Get(), to.Get(), kSize / 2, kSize / 2, kSize / 2);
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);

    // Adopt takes over the block the map returns, so the Ref releases it when it goes.
    Ref<MemoryBlock> mapped =
        Ref<MemoryBlock>::Adopt(queue::MapBufferShort(queue(), to.Get(), CL_MAP_READ | CL_MAP_WRITE, 0, kSize));
    ASSERT_TRUE(mapped);
    EXPECT_EQ(std::memcmp(mapped->Ptr(), bytes.data(), kSize), 0);
    // Changed while mapped; after the unmap and Finish, a second map must show 0xEE.
    static_cast<unsigned char*>(mapped->Ptr())[0] = 0xEE;
    OutEvent unmapped;
    queue::Unmap(queue(), to.Get(), mapped.Get(), nullptr, &unmapped);
    EXPECT_NE(unmapped.value, nullptr);
    // Finish completes the unmap before the buffer is mapped again.
    queue::Finish(queue());

    OutEvent mapEvent;
    Ref<MemoryBlock> again =
        Ref<MemoryBlock>::Adopt(queue::MapBuffer(queue(), to.Get(), true, CL_MAP_READ, 0, 16, nullptr, &mapEvent));
    ASSERT_TRUE(again);
    EXPECT_NE(mapEvent.value, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(again->Ptr())[0], 0xEE) << "what was written while mapped came back";
    queue::UnmapShort(queue(), to.Get(), again.Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);

    // Offset 4097 lies past the end of the 4096-byte buffer, so no block comes back and the queue
    // reports CL_INVALID_VALUE.
    EXPECT_EQ(queue::MapBufferShort(queue(), to.Get(), CL_MAP_READ, kSize + 1, 4), nullptr);
    EXPECT_EQ(queue::fields.lastError(queue()), CL_INVALID_VALUE);
}

TEST_F(Queue, ImagesWithPitchesAndCopiesBetweenBuffersAndImages)
{
    constexpr Integer width = 5, height = 3, pixel = 4;
    // Rows of 5 pixels at 4 bytes are 20 bytes, padded to 32 in host memory; 3 rows make a 96-byte
    // host block.
    constexpr Integer rowPitch = width * pixel + 12; // padded rows in host memory
    std::vector<unsigned char> padded = pattern(static_cast<std::size_t>(rowPitch * height), 9);
    Ref<Object> image = newImage(context(), width, height);

    // Row pitch 32 and slice pitch 0: only the first 20 bytes of each 32-byte host row enter the
    // image.
    queue::WriteImageShort(queue(), image.Get(), 0, 0, 0, width, height, 1, rowPitch, 0, blockOf(padded).Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);

    // Read back packed, with the full form, not blocking.
    Ref<MemoryBlock> packed = MemoryBlock::New(width * height * pixel);
    OutEvent read;
    // Pitches of 0 mean tightly packed rows, so 60 bytes come back.
    queue::ReadImage(queue(), image.Get(), false, 0, 0, 0, width, height, 1, 0, 0, packed.Get(), nullptr, &read);
    ASSERT_NE(read.value, nullptr);
    waitFor({read.value});
    std::vector<unsigned char> expected;
    // Takes 20 bytes from each padded row, starting at 0, 32 and 64, to match the packed read.
    for (Integer row = 0; row < height; ++row)
        expected.insert(expected.end(), padded.begin() + row * rowPitch,
                        padded.begin() + row * rowPitch + width * pixel);
    EXPECT_EQ(bytesOf(packed.Get(), expected.size()), expected);

    // Image to buffer, buffer to a second image, image to image, and back.
    Ref<Object> buffer = newBuffer(context(), expected.size());
    OutEvent toBuffer, toImage, toThird;
    queue::CopyImageToBuffer(queue(), image.Get(), buffer.Get(), 0, 0, 0, width, height, 1, 0, nullptr, &toBuffer);
    EXPECT_NE(toBuffer.value, nullptr);
    // The queue is in order, so this read runs after the copy to buffer without waiting on its
    // event.
    EXPECT_EQ(readAll(buffer.Get(), expected.size()), expected);
    Ref<Object> second = newImage(context(), width, height);
    // Buffer to second image, then second to third image, then third to last buffer: the final
    // compare holds only if every stage kept the 60 bytes.
    queue::CopyBufferToImage(queue(), buffer.Get(), second.Get(), 0, 0, 0, 0, width, height, 1, nullptr, &toImage);
    EXPECT_NE(toImage.value, nullptr);
    Ref<Object> third = newImage(context(), width, height);
    queue::CopyImage(queue(), second.Get(), third.Get(), 0, 0, 0, 0, 0, 0, width, height, 1, nullptr, &toThird);
    EXPECT_NE(toThird.value, nullptr);
    Ref<Object> last = newBuffer(context(), expected.size());
    queue::CopyImageToBufferShort(queue(), third.Get(), last.Get(), 0, 0, 0, width, height, 1, 0);
    EXPECT_EQ(readAll(last.Get(), expected.size()), expected);
    // The short forms repeat the chain; here only the last error is checked, not contents.
    queue::CopyBufferToImageShort(queue(), last.Get(), second.Get(), 0, 0, 0, 0, width, height, 1);
    queue::CopyImageShort(queue(), second.Get(), third.Get(), 0, 0, 0, 0, 0, 0, width, height, 1);
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);

    // Mapped, with the pitches OpenCL reports.
    Integer mappedRow = -1, mappedSlice = -1;
    Ref<MemoryBlock> mapped = Ref<MemoryBlock>::Adopt(
        queue::MapImageShort(queue(), third.Get(), CL_MAP_READ, 0, 0, 0, width, height, 1, &mappedRow, &mappedSlice));
    ASSERT_TRUE(mapped);
    // OpenCL may pad mapped rows, so rows are compared at mappedRow strides, 20 bytes each.
    EXPECT_GE(mappedRow, width * pixel);
    for (Integer row = 0; row < height; ++row)
        EXPECT_EQ(std::memcmp(static_cast<unsigned char*>(mapped->Ptr()) + row * mappedRow,
                              expected.data() + row * width * pixel, width * pixel),
                  0);
    queue::UnmapShort(queue(), third.Get(), mapped.Get());
    OutEvent mapEvent;
    Ref<MemoryBlock> full =
        Ref<MemoryBlock>::Adopt(queue::MapImage(queue(), third.Get(), true, CL_MAP_READ, 0, 0, 0, width, height, 1,
                                                &mappedRow, &mappedSlice, nullptr, &mapEvent));
    ASSERT_TRUE(full);
    EXPECT_NE(mapEvent.value, nullptr);
    queue::UnmapShort(queue(), third.Get(), full.Get());
    // Finish before the check, so every command above has run.
    queue::Finish(queue());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
}

// twice doubles each element by global id; mark writes 4711 into element 0 only.
constexpr const char* kKernels = R"(
__kernel void twice(__global int* values) { size_t i = get_global_id(0); values[i] = 2 * values[i]; }
__kernel void mark(__global int* values) { values[0] = 4711; }
)";

// The ints' bytes in host order, as the buffer holds them.
std::vector<unsigned char> intsAsBytes(const std::vector<cl_int>& values)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    return std::vector<unsigned char>(bytes, bytes + values.size() * sizeof(cl_int));
}

TEST_F(Queue, RangeKernelAndTaskChangeTheBuffer)
{
    const std::vector<cl_int> values = {1, 2, 3, 4, 5, 6, 7, 8};
    Ref<Object> buffer = newBuffer(context(), values.size() * sizeof(cl_int));
    writeAll(buffer.Get(), intsAsBytes(values));
    Ref<Object> twice = rawKernel(rawContext(), kKernels, "twice");
    Ref<Object> mark = rawKernel(rawContext(), kKernels, "mark");
    kernel::SetArgMem(twice.Get(), 0, buffer.Get());
    kernel::SetArgMem(mark.Get(), 0, buffer.Get());
    EXPECT_EQ(kernel::fields.lastError(mark.Get()), CL_SUCCESS);

    OutEvent ran;
    // Global 8 in work groups of 4 doubles each value, the short form with local 1 doubles again,
    // and mark runs last on the in-order queue: 1 becomes 4 then 4711, 2 becomes 8, up to 8
    // becoming 32.
    queue::NDRange(queue(), twice.Get(), static_cast<Integer>(values.size()), 4, nullptr, &ran);
    ASSERT_NE(ran.value, nullptr);
    queue::NDRangeShort(queue(), twice.Get(), static_cast<Integer>(values.size()), 1);
    OutEvent marked;
    queue::Task(queue(), mark.Get(), nullptr, &marked);
    ASSERT_NE(marked.value, nullptr);
    // Some implementations run a task as a range of one and report it so.
    EXPECT_THAT(event::CommandType(marked.value), ::testing::AnyOf(CL_COMMAND_TASK, CL_COMMAND_NDRANGE_KERNEL));
    EXPECT_EQ(readAll(buffer.Get(), values.size() * sizeof(cl_int)), intsAsBytes({4711, 8, 12, 16, 20, 24, 28, 32}));

    // The buffer is no longer checked, so only the error counts here.
    queue::TaskShort(queue(), twice.Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS) << "a task is a range of one";

    // The wrapper and a raw OpenCL call get the same local size 0, so whatever OpenCL returns must
    // also be the queue's last error.
    queue::NDRangeShort(queue(), twice.Get(), static_cast<Integer>(values.size()), 0);
    const std::size_t global = values.size(), local = 0;
    const cl_int raw = clEnqueueNDRangeKernel(rawQueue(), handleOf<cl_kernel>(twice.Get(), kernel::fields), 1, nullptr,
                                              &global, &local, 0, nullptr, nullptr);
    EXPECT_EQ(queue::fields.lastError(queue()), raw) << "a local size of 0 is handed on";
    queue::Finish(queue());
}

// What the native kernel gets: OpenCL's copy of the arguments, with the buffer's address in place.
struct NativeArgs {
    // data is filled in by OpenCL with the buffer's address; value is the int the host function
    // stores.
    cl_int* data;
    cl_int value;
};

// Runs on OpenCL's copy of the argument block and stores value into the buffer's first int.
void CL_CALLBACK storeValue(void* args)
{
    auto* copy = static_cast<NativeArgs*>(args);
    copy->data[0] = copy->value;
}

TEST_F(Queue, NativeKernelRunsAHostFunction)
{
    // The query's result is ignored; capabilities left at 0 send the test down the refused path.
    cl_device_exec_capabilities capabilities = 0;
    clGetDeviceInfo(rawDevice(), CL_DEVICE_EXECUTION_CAPABILITIES, sizeof capabilities, &capabilities, nullptr);
    Ref<Object> buffer = newBuffer(context(), sizeof(cl_int));
    writeAll(buffer.Get(), intsAsBytes({0}));

    Ref<MemoryBlock> args = MemoryBlock::New(sizeof(NativeArgs));
    // Only value is set; data is written into OpenCL's copy through the locations list.
    static_cast<NativeArgs*>(args->Ptr())->value = 1234;
    Ref<MemoryBlock> memList = MemoryBlock::New(sizeof(cl_mem));
    *static_cast<cl_mem*>(memList->Ptr()) = handleOf<cl_mem>(buffer.Get(), mem::fields);
    Ref<MemoryBlock> locations = MemoryBlock::New(sizeof(void*));
    *static_cast<void**>(locations->Ptr()) = &static_cast<NativeArgs*>(args->Ptr())->data;

    OutEvent ran;
    // Enqueued before the capability check so a device without native kernels still has its
    // refusal code checked.
    queue::NativeKernel(queue(), reinterpret_cast<void*>(&storeValue), args.Get(), sizeof(NativeArgs), 1, memList.Get(),
                        locations.Get(), nullptr, &ran);
    if ((capabilities & CL_EXEC_NATIVE_KERNEL) == 0) {
        EXPECT_EQ(queue::fields.lastError(queue()), CL_INVALID_OPERATION);
        GTEST_SKIP() << "the device runs no native kernels";
    }
    ASSERT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
    ASSERT_NE(ran.value, nullptr);
    EXPECT_EQ(readAll(buffer.Get(), sizeof(cl_int)), intsAsBytes({1234}));

    // OpenCL copies the arguments on each enqueue, so changing the host block makes the second run
    // store 99.
    static_cast<NativeArgs*>(args->Ptr())->value = 99;
    queue::NativeKernelShort(queue(), reinterpret_cast<void*>(&storeValue), args.Get(), sizeof(NativeArgs), 1,
                             memList.Get(), locations.Get());
    EXPECT_EQ(readAll(buffer.Get(), sizeof(cl_int)), intsAsBytes({99}));

    // A location outside the arguments would make OpenCL write outside its copy.
    *static_cast<void**>(locations->Ptr()) = static_cast<char*>(args->Ptr()) + sizeof(NativeArgs);
    // The location sits just past the args block, so the queue refuses it with CL_INVALID_VALUE.
    queue::NativeKernelShort(queue(), reinterpret_cast<void*>(&storeValue), args.Get(), sizeof(NativeArgs), 1,
                             memList.Get(), locations.Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_INVALID_VALUE);
}

TEST_F(Queue, MarkersBarriersWaitsAndGetters)
{
    OutEvent marker;
    queue::Marker(queue(), &marker);
    ASSERT_NE(marker.value, nullptr);
    EXPECT_EQ(event::CommandType(marker.value), static_cast<std::uint32_t>(CL_COMMAND_MARKER));
    // Barrier takes no event and reports only through the last error.
    queue::Barrier(queue());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);

    struct Wait {
        const char* name;
        std::vector<REALobject> events;
        cl_int error;
    };
    Ref<Object> noHandle = newObject("CLEventQXT");
    Ref<Object> otherContext = newObject("CLContextQXT");
    // A second context and queue on the same device give an event that belongs to another context.
    context::FromDevice(otherContext.Get(), device(), 0);
    Ref<Object> otherQueue = newObject("CLCommandQueueQXT");
    queue::Constructor(otherQueue.Get(), otherContext.Get(), device(), 0);
    OutEvent foreign;
    queue::Marker(otherQueue.Get(), &foreign);
    ASSERT_NE(foreign.value, nullptr);
    // One event without a handle makes the whole wait fail, even next to a valid one.
    const Wait waits[] = {
        {"an event", {marker.value}, CL_SUCCESS},
        {"an event of another context", {foreign.value}, CL_INVALID_CONTEXT},
        {"no events", {}, CL_INVALID_VALUE},
        {"an event without handle", {marker.value, noHandle.Get()}, CL_INVALID_EVENT},
        {"a nil event", {nullptr}, CL_INVALID_EVENT},
    };
    for (const Wait& w : waits) {
        SCOPED_TRACE(w.name);
        Ref<HostArray> array = HostArray::New(kREALArrayObject);
        for (REALobject event : w.events) array->Append(reinterpret_cast<REALword>(event));
        queue::WaitForEvents(queue(), array->ObjectHandle());
        EXPECT_EQ(queue::fields.lastError(queue()), w.error);
    }
    // A nil array is refused with CL_INVALID_VALUE, like an empty one.
    queue::WaitForEvents(queue(), nullptr);
    EXPECT_EQ(queue::fields.lastError(queue()), CL_INVALID_VALUE);

    queue::Flush(queue());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
    queue::Finish(queue());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);

    Ref<Object> profiling = newObject("CLCommandQueueQXT");
    queue::Constructor(profiling.Get(), context(), device(), CL_QUEUE_PROFILING_ENABLE);
    // The profiling flag reads back from Properties, while the suite queue reports 0.
    EXPECT_EQ(queue::Properties(profiling.Get()), static_cast<std::uint32_t>(CL_QUEUE_PROFILING_ENABLE));
    EXPECT_EQ(queue::Properties(queue()), 0u);
    // Only the wrapper holds the new queue, so OpenCL counts one reference.
    EXPECT_EQ(queue::ReferenceCount(profiling.Get()), 1u);
    Ref<Object> ofQueue = Ref<Object>::Adopt(queue::Device(profiling.Get()));
    ASSERT_TRUE(ofQueue);
    // Compared by handle, since the returned wrapper need not be the same object as device().
    EXPECT_EQ(DeviceFields.handle(ofQueue.Get()), DeviceFields.handle(device()));
    EXPECT_EQ(queue::fields.lastError(profiling.Get()), CL_SUCCESS);
}

TEST_F(Queue, QueueReferencesAreHeldByEveryWrapper)
{
    Ref<Object> made = newObject("CLCommandQueueQXT");
    queue::Constructor(made.Get(), context(), device(), 0);
    const auto raw = handleOf<cl_command_queue>(made.Get(), queue::fields);
    // The test's own retain next to the wrapper's makes 2.
    ASSERT_EQ(clRetainCommandQueue(raw), CL_SUCCESS);
    EXPECT_EQ(queueReferences(raw), 2u);
    {
        OutEvent marker;
        queue::Marker(made.Get(), &marker);
        Ref<Object> ofEvent = Ref<Object>::Adopt(event::CommandQueue(marker.value));
        ASSERT_TRUE(ofEvent);
        // The event holds the queue, and the wrapper returned for the event's queue holds another.
        EXPECT_EQ(queueReferences(raw), 4u) << "the event's own and the wrapper's";
    }
    queue::Finish(made.Get());
    // PoCL drops a finished event's queue reference on its own thread, a moment after Finish returns.
    for (int i = 0; i < 5000 && queueReferences(raw) != 2u; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Only the first wrapper's reference and the test's remain once PoCL has dropped the event.
    EXPECT_EQ(queueReferences(raw), 2u);
    // Constructing on the same wrapper makes a new queue and releases the old one, leaving only
    // the test's reference.
    queue::Constructor(made.Get(), context(), device(), 0);
    EXPECT_EQ(queueReferences(raw), 1u) << "constructing again gave the first queue back";
    // Gives back the test's own retain from above.
    clReleaseCommandQueue(raw);
}

// ---- argument checks ----

struct NilCase {
    const char* name;
    // Takes the queue under test and the event slot; the short forms and constructors ignore the
    // slot.
    std::function<void(REALobject queue, REALobject* outEvent)> call;
    const char* message;
};

TEST_F(Queue, NilArgumentsRaiseBeforeAnythingIsEnqueuedAndClearTheEvent)
{
    Ref<Object> buffer = newBuffer(context(), 64);
    Ref<Object> image = newImage(context(), 2, 2);
    Ref<MemoryBlock> block = MemoryBlock::New(64);
    REALobject b = buffer.Get(), i = image.Get();
    REALmemoryBlock m = block.Get();
    void* f = reinterpret_cast<void*>(&storeValue);
    // Each case passes exactly one nil or handleless argument; the last two constructor cases
    // expect the same message.
    const NilCase cases[] = {
        {"read buffer", [&](REALobject q, REALobject* e) { queue::ReadBuffer(q, b, true, 0, 4, nullptr, nullptr, e); },
         "memoryblock is nil"},
        {"write buffer",
         [&](REALobject q, REALobject* e) { queue::WriteBuffer(q, b, true, 0, 4, nullptr, nullptr, e); },
         "memoryblock is nil"},
        {"read image",
         [&](REALobject q, REALobject* e) {
             queue::ReadImage(q, i, true, 0, 0, 0, 1, 1, 1, 0, 0, nullptr, nullptr, e);
         },
         "memoryblock is nil"},
        {"write image",
         [&](REALobject q, REALobject* e) {
             queue::WriteImage(q, i, true, 0, 0, 0, 1, 1, 1, 0, 0, nullptr, nullptr, e);
         },
         "memoryblock is nil"},
        {"unmap", [&](REALobject q, REALobject* e) { queue::Unmap(q, b, nullptr, nullptr, e); }, "memoryblock is nil"},
        {"native args",
         [&](REALobject q, REALobject* e) { queue::NativeKernel(q, f, nullptr, 0, 0, m, m, nullptr, e); },
         "args memoryblock is nil"},
        {"native mem list",
         [&](REALobject q, REALobject* e) { queue::NativeKernel(q, f, m, 0, 0, nullptr, m, nullptr, e); },
         "mem_list memoryblock is nil"},
        {"native locations",
         [&](REALobject q, REALobject* e) { queue::NativeKernel(q, f, m, 0, 0, m, nullptr, nullptr, e); },
         "args_mem_loc memoryblock is nil"},
        {"short read buffer", [&](REALobject q, REALobject*) { queue::ReadBufferShort(q, b, 0, 4, nullptr); },
         "memoryblock is nil"},
        {"short write image",
         [&](REALobject q, REALobject*) { queue::WriteImageShort(q, i, 0, 0, 0, 1, 1, 1, 0, 0, nullptr); },
         "memoryblock is nil"},
        {"constructor without context", [&](REALobject q, REALobject*) { queue::Constructor(q, nullptr, device(), 0); },
         "context is nil"},
        {"constructor without device", [&](REALobject q, REALobject*) { queue::Constructor(q, context(), nullptr, 0); },
         "device is nil"},
        {"constructor with a device without handle",
         [&](REALobject q, REALobject*) { queue::Constructor(q, context(), newObject("CLDeviceQXT").Get(), 0); },
         "device is nil"},
    };
    Ref<Object> noHandle = newObject("CLCommandQueueQXT");
    // Every case runs on the suite queue and on a queue without handle, so the nil checks must
    // come before the handle check.
    for (REALobject q : {queue(), noHandle.Get()}) {
        for (const NilCase& c : cases) {
            SCOPED_TRACE(c.name);
            OutEvent previous;
            // Made on the suite queue each time, so the event variable holds a live event when the
            // call starts.
            queue::Marker(queue(), &previous);
            ASSERT_NE(previous.value, nullptr);
            previous.value->Lock(); // the test's own reference, to see the variable's given back
            // held keeps the test's reference, so a RefCount of 1 afterwards shows the variable's
            // own reference was given back.
            Ref<Object> held = Ref<Object>::Adopt(previous.value);
            try {
                c.call(q, &previous);
                ADD_FAILURE() << "no exception";
            } catch (const NilObjectException& e) {
                EXPECT_EQ(e.Message(), c.message);
            }
            // After the raise the global LastError is -1.
            EXPECT_EQ(LastError(), -1);
            // Only the full forms take an event, so names starting with short or constructor skip
            // the clearing checks.
            if (std::string(c.name).rfind("short", 0) != 0 && std::string(c.name).rfind("constructor", 0) != 0) {
                EXPECT_EQ(previous.value, nullptr) << "the event variable is cleared";
                EXPECT_EQ(held->RefCount(), 1) << "and its reference given back";
            }
        }
    }
}

TEST_F(Queue, AQueueWithoutHandleDoesNothing)
{
    // Never constructed, so it has no OpenCL handle.
    Ref<Object> none = newObject("CLCommandQueueQXT");
    REALobject q = none.Get();
    Ref<Object> buffer = newBuffer(context(), 64);
    Ref<Object> image = newImage(context(), 2, 2);
    Ref<MemoryBlock> block = MemoryBlock::New(64);

    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"read buffer", [&] { queue::ReadBufferShort(q, buffer.Get(), 0, 4, block.Get()); }},
        {"copy buffer", [&] { queue::CopyBufferShort(q, buffer.Get(), buffer.Get(), 0, 8, 4); }},
        {"range kernel", [&] { queue::NDRangeShort(q, nullptr, 1, 1); }},
        {"barrier", [&] { queue::Barrier(q); }},
        {"flush", [&] { queue::Flush(q); }},
        {"finish", [&] { queue::Finish(q); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        call();
        // Each call sets both the queue's last error and the global one to -1.
        EXPECT_EQ(queue::fields.lastError(q), -1);
        EXPECT_EQ(LastError(), -1);
    }
    OutEvent marker;
    queue::Marker(q, &marker);
    // Marker leaves the event variable nil.
    EXPECT_EQ(marker.value, nullptr);
    EXPECT_EQ(queue::MapBufferShort(q, buffer.Get(), CL_MAP_READ, 0, 4), nullptr);
    // Both start at 7 to show that a refused map sets them to 0.
    Integer row = 7, slice = 7;
    EXPECT_EQ(queue::MapImageShort(q, image.Get(), CL_MAP_READ, 0, 0, 0, 1, 1, 1, &row, &slice), nullptr);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(slice, 0);
    EXPECT_EQ(queue::fields.lastError(q), -1);

    // marker.value is nil here; unlike the calls above, the wait and the getters report
    // CL_INVALID_COMMAND_QUEUE.
    queue::WaitForEvents(q, eventArray({marker.value})->ObjectHandle());
    EXPECT_EQ(queue::fields.lastError(q), CL_INVALID_COMMAND_QUEUE);
    // ReferenceCount reads as 0 when the queue has no handle.
    EXPECT_EQ(queue::ReferenceCount(q), 0u);
    EXPECT_EQ(queue::fields.lastError(q), CL_INVALID_COMMAND_QUEUE);
    EXPECT_EQ(queue::Context(q), nullptr);
}

TEST_F(Queue, NilKernelsAndMemoryObjectsAreRefusedWithTheirInvalidObjectCode)
{
    Ref<Object> buffer = newBuffer(context(), 64);
    Ref<Object> noHandle = newObject("CLMemQXT");
    Ref<MemoryBlock> block = MemoryBlock::New(64);
    // Each row pairs a nil or handleless kernel or memory object with the invalid-object code it
    // must produce.
    const std::vector<std::tuple<const char*, std::function<void(REALobject * outEvent)>, cl_int>> calls = {
        {"range kernel", [&](REALobject* e) { queue::NDRange(queue(), nullptr, 1, 1, nullptr, e); }, CL_INVALID_KERNEL},
        {"task", [&](REALobject* e) { queue::Task(queue(), newObject("CLKernelQXT").Get(), nullptr, e); },
         CL_INVALID_KERNEL},
        {"read buffer",
         [&](REALobject* e) { queue::ReadBuffer(queue(), nullptr, true, 0, 4, block.Get(), nullptr, e); },
         CL_INVALID_MEM_OBJECT},
        {"copy to nothing",
         [&](REALobject* e) { queue::CopyBuffer(queue(), buffer.Get(), noHandle.Get(), 0, 0, 4, nullptr, e); },
         CL_INVALID_MEM_OBJECT},
        {"map",
         [&](REALobject* e) {
             // Map flags 1 is CL_MAP_READ.
             Adopt(reinterpret_cast<REALobjectArray>(queue::MapBuffer(queue(), nullptr, true, 1, 0, 4, nullptr, e)));
         },
         CL_INVALID_MEM_OBJECT},
        {"copy image",
         [&](REALobject* e) { queue::CopyImage(queue(), nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, nullptr, e); },
         CL_INVALID_MEM_OBJECT},
    };
    for (const auto& [name, call, error] : calls) {
        SCOPED_TRACE(name);
        OutEvent event;
        call(&event);
        EXPECT_EQ(queue::fields.lastError(queue()), error);
        // A refused call leaves the event variable nil.
        EXPECT_EQ(event.value, nullptr);
    }
}

// The offset lies in the buffer: the host block holds only the bytes that move.
TEST_F(Queue, TransfersAtAnOffsetNeedOnlyTheirOwnBytesInTheBlock)
{
    // 16 bytes at offset 1000 end at 1016, inside the 1024-byte buffer, while the block holds only
    // 16 bytes: the check compares size with the block, not offset plus size.
    constexpr std::size_t kBuffer = 1024;
    constexpr std::size_t kOffset = 1000;
    constexpr std::size_t kPart = 16;
    Ref<Object> buffer = newBuffer(context(), kBuffer);
    writeAll(buffer.Get(), pattern(kBuffer));
    Ref<MemoryBlock> part = blockOf(pattern(kPart, 9));
    queue::WriteBufferShort(queue(), buffer.Get(), kOffset, kPart, part.Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);

    Ref<MemoryBlock> back = MemoryBlock::New(kPart);
    queue::ReadBufferShort(queue(), buffer.Get(), kOffset, kPart, back.Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
    EXPECT_EQ(bytesOf(back.Get(), kPart), pattern(kPart, 9));

    std::vector<unsigned char> expected = pattern(kBuffer);
    // The first pattern with bytes 1000 to 1015 replaced by the written part.
    std::copy_n(pattern(kPart, 9).begin(), kPart, expected.begin() + kOffset);
    EXPECT_EQ(readAll(buffer.Get(), kBuffer), expected) << "nothing else moved";
}

TEST_F(Queue, HostBlocksTooSmallForTheRequestAreRefused)
{
    Ref<Object> buffer = newBuffer(context(), kSize);
    Ref<Object> image = newImage(context(), 4, 4);
    // A 32-byte block that each request below overruns.
    Ref<MemoryBlock> small = blockOf(pattern(32));
    // Each needs more than 32 bytes: a read of 64, a write of 33, size -1, a 4x4 image of 64
    // bytes, two 8-byte rows at pitch 30 needing at least 38, 33 bytes of arguments, and five
    // cl_mem handles.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"read past the end", [&] { queue::ReadBufferShort(queue(), buffer.Get(), 0, 64, small.Get()); }},
        {"write past the end", [&] { queue::WriteBufferShort(queue(), buffer.Get(), 0, 33, small.Get()); }},
        {"negative size", [&] { queue::ReadBufferShort(queue(), buffer.Get(), 0, -1, small.Get()); }},
        {"read an image region too large",
         [&] { queue::ReadImageShort(queue(), image.Get(), 0, 0, 0, 4, 4, 1, 0, 0, small.Get()); }},
        {"write with a row pitch too large",
         [&] { queue::WriteImageShort(queue(), image.Get(), 0, 0, 0, 2, 2, 1, 30, 0, small.Get()); }},
        {"native arguments longer than the block",
         [&] {
             queue::NativeKernelShort(queue(), reinterpret_cast<void*>(&storeValue), small.Get(), 33, 0, small.Get(),
                                      small.Get());
         }},
        {"more memory objects than the list holds",
         [&] {
             queue::NativeKernelShort(queue(), reinterpret_cast<void*>(&storeValue), small.Get(), 8, 5, small.Get(),
                                      small.Get());
         }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        call();
        EXPECT_EQ(queue::fields.lastError(queue()), CL_INVALID_VALUE);
        // The refusal comes before anything touches the block.
        EXPECT_EQ(bytesOf(small.Get(), 32), pattern(32)) << "the block is untouched";
    }

    // A mapped block carries the size of its mapping.
    constexpr Integer kBig = 1024 * 1024;
    // A 1 MiB buffer, far larger than the 32-byte mapping below.
    Ref<Object> big = newBuffer(context(), kBig);
    Ref<MemoryBlock> mapped =
        Ref<MemoryBlock>::Adopt(queue::MapBufferShort(queue(), buffer.Get(), CL_MAP_READ | CL_MAP_WRITE, 0, 32));
    ASSERT_TRUE(mapped);
    // Requests of 1 MiB and of 64 image bytes through a 32-byte mapping are refused.
    const std::vector<std::pair<const char*, std::function<void()>>> throughMapping = {
        {"write from a mapping", [&] { queue::WriteBufferShort(queue(), big.Get(), 0, kBig, mapped.Get()); }},
        {"read into a mapping", [&] { queue::ReadBufferShort(queue(), big.Get(), 0, kBig, mapped.Get()); }},
        {"read an image into a mapping",
         [&] { queue::ReadImageShort(queue(), image.Get(), 0, 0, 0, 4, 4, 1, 0, 0, mapped.Get()); }},
    };
    for (const auto& [name, call] : throughMapping) {
        SCOPED_TRACE(name);
        call();
        EXPECT_EQ(queue::fields.lastError(queue()), CL_INVALID_VALUE);
    }
    // 32 bytes fit the mapping, so the read goes ahead.
    queue::ReadBufferShort(queue(), big.Get(), 0, 32, mapped.Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS) << "the mapping's own size is enough";
    queue::UnmapShort(queue(), buffer.Get(), mapped.Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
    // After the unmap only the test's Ref holds the block.
    EXPECT_EQ(mapped->RefCount(), 1) << "the mapping's hold ends with the mapping";

    // A zero-size block reads as size 0 like one of unknown size, but has no bytes to read into.
    Ref<MemoryBlock> empty = MemoryBlock::New(0);
    // 16 bytes cannot go into a block with no bytes.
    queue::ReadBufferShort(queue(), buffer.Get(), 0, 16, empty.Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_INVALID_VALUE);

    // Exactly enough is enough; a block of unknown size (made from a pointer) is handed on.
    queue::ReadImageShort(queue(), image.Get(), 0, 0, 0, 2, 4, 1, 0, 0, small.Get());
    // 2x4 pixels at 4 bytes are exactly the 32 bytes of small.
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
    std::vector<unsigned char> storage(kSize);
    // A view made from a pointer has no known size, so the 4096-byte read is handed on into
    // storage, which holds 4096 bytes.
    Ref<MemoryBlock> view = MemoryBlock::View(storage.data());
    queue::ReadBufferShort(queue(), buffer.Get(), 0, kSize, view.Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
}

// Sizes reach OpenCL as size_t: a negative one would arrive near 2^64 (PoCL takes such a work
// size and aborts in its scheduler).
TEST_F(Queue, NegativeSizesOffsetsOriginsAndRegionsAreRefused)
{
    Ref<Object> image = newImage(context(), 4, 4);
    Ref<Object> buffer = newBuffer(context(), 256);
    Ref<Object> other = newBuffer(context(), 256);
    Ref<MemoryBlock> block = MemoryBlock::New(256);
    // A one-work-item kernel whose only argument is set, so the refusals below are down to the
    // sizes alone.
    Ref<Object> k = rawKernel(rawContext(), "__kernel void one(__global int* v) { v[0] = 1; }", "one");
    kernel::SetArgMem(k.Get(), 0, buffer.Get());
    const std::vector<std::pair<const char*, std::function<void(REALobject*)>>> calls = {
        {"range kernel of global size -1", [&](REALobject* e) { queue::NDRange(queue(), k.Get(), -1, 1, nullptr, e); }},
        {"range kernel of local size -1", [&](REALobject* e) { queue::NDRange(queue(), k.Get(), 1, -1, nullptr, e); }},
        {"copy buffer from offset -1",
         [&](REALobject* e) { queue::CopyBuffer(queue(), buffer.Get(), other.Get(), -1, 0, 4, nullptr, e); }},
        {"copy buffer to offset -1",
         [&](REALobject* e) { queue::CopyBuffer(queue(), buffer.Get(), other.Get(), 0, -1, 4, nullptr, e); }},
        {"copy buffer of size -1",
         [&](REALobject* e) { queue::CopyBuffer(queue(), buffer.Get(), other.Get(), 0, 0, -1, nullptr, e); }},
        {"map buffer at offset -1",
         [&](REALobject* e) {
             EXPECT_EQ(queue::MapBuffer(queue(), buffer.Get(), true, CL_MAP_READ, -1, 4, nullptr, e), nullptr);
         }},
        {"map buffer of size -1",
         [&](REALobject* e) {
             EXPECT_EQ(queue::MapBuffer(queue(), buffer.Get(), true, CL_MAP_READ, 0, -1, nullptr, e), nullptr);
         }},
        {"read buffer at offset -1",
         [&](REALobject* e) { queue::ReadBuffer(queue(), buffer.Get(), true, -1, 4, block.Get(), nullptr, e); }},
        {"write buffer at offset -1",
         [&](REALobject* e) { queue::WriteBuffer(queue(), buffer.Get(), true, -1, 4, block.Get(), nullptr, e); }},
        {"read image at x -1",
         [&](REALobject* e) {
             queue::ReadImage(queue(), image.Get(), true, -1, 0, 0, 1, 1, 1, 0, 0, block.Get(), nullptr, e);
         }},
        {"copy image of width -1",
         [&](REALobject* e) {
             queue::CopyImage(queue(), image.Get(), image.Get(), 0, 0, 0, 0, 0, 0, -1, 1, 1, nullptr, e);
         }},
        {"image to buffer from y -1",
         [&](REALobject* e) {
             queue::CopyImageToBuffer(queue(), image.Get(), buffer.Get(), 0, -1, 0, 1, 1, 1, 0, nullptr, e);
         }},
        {"buffer to image at z -1",
         [&](REALobject* e) {
             queue::CopyBufferToImage(queue(), buffer.Get(), image.Get(), 0, 0, 0, -1, 1, 1, 1, nullptr, e);
         }},
        {"map at x -1",
         [&](REALobject* e) {
             Integer row = 0, slice = 0;
             EXPECT_EQ(
                 queue::MapImage(queue(), image.Get(), true, CL_MAP_READ, -1, 0, 0, 1, 1, 1, &row, &slice, nullptr, e),
                 nullptr);
         }},
    };
    // Every case must end with CL_INVALID_VALUE and leave the event variable nil.
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        OutEvent event;
        call(&event);
        EXPECT_EQ(queue::fields.lastError(queue()), CL_INVALID_VALUE);
        EXPECT_EQ(event.value, nullptr);
    }
}

} // namespace
