/*
 * Builds one OpenCL device, context and command queue through the class registry and keeps them in
 * static Refs shared by every test of a suite. It also supplies helpers that make host blocks,
 * buffers, images and source-built kernels, poll a condition against a deadline, and read OpenCL
 * reference counts. SetUpTestSuite fills the three Refs and TearDownTestSuite clears them, so the
 * raw accessors only unwrap live handles between those two calls. The makers check each wrapper's
 * last error with EXPECT, which reports a failure without ending the test.
 */
#include "QueueFixture.h"

#include <chrono>
#include <thread>

#include "runtime/ClassRegistry.h"

namespace pocl {

using namespace members;

// Static, so every test of the suite shares one device, context and queue; each stays null until
// SetUpTestSuite reaches it.
Ref<Object> OnQueue::context_;
Ref<Object> OnQueue::queue_;
Ref<Object> OnQueue::device_;

void OnQueue::SetUpTestSuite()
{
    // The base suite setup runs on every call, even when the shared objects already exist.
    Corvalin::SetUpTestSuite();
    // A context already set means the objects were made before, so nothing more is made.
    if (context_) return;
    // Only the first device of any type is used; ASSERT_FALSE leaves setup early when the machine
    // reports none.
    const std::vector<cl_device_id> devices = rawMachineDevices(CL_DEVICE_TYPE_ALL);
    ASSERT_FALSE(devices.empty());
    device_ = NewWrapper("CLDeviceQXT", DeviceFields, devices.front());
    context_ = newObject("CLContextQXT");
    context::FromDevice(context_.Get(), device_.Get(), 0);
    // Wrappers report through their last-error field, not a return value, so each step is checked
    // before the next one uses its result.
    ASSERT_EQ(context::fields.lastError(context_.Get()), CL_SUCCESS);
    queue_ = newObject("CLCommandQueueQXT");
    // Properties 0 give the default in-order queue that the tests rely on when they read results
    // right after enqueuing.
    queue::Constructor(queue_.Get(), context_.Get(), device_.Get(), 0);
    ASSERT_EQ(queue::fields.lastError(queue_.Get()), CL_SUCCESS);
}

// Given back before the process ends: OpenCL may be torn down before static objects are.
void OnQueue::TearDownTestSuite()
{
    // Released in reverse order of creation, queue before context before device.
    queue_ = nullptr;
    context_ = nullptr;
    device_ = nullptr;
}

// Reads the native handle stored in the wrapper through its field table.
cl_context OnQueue::rawContext() { return handleOf<cl_context>(context(), context::fields); }

cl_command_queue OnQueue::rawQueue() { return handleOf<cl_command_queue>(queue(), queue::fields); }

cl_device_id OnQueue::rawDevice() { return handleOf<cl_device_id>(device(), DeviceFields); }

// Every wrapper is made by class name through the process-wide registry.
Ref<Object> newObject(const char* className) { return ClassRegistry::Instance().New(className); }

Ref<MemoryBlock> blockOf(const std::vector<unsigned char>& bytes)
{
    // Sized to exactly bytes.size(), which the size checks in the tests depend on.
    Ref<MemoryBlock> block = MemoryBlock::New(bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<unsigned char*>(block->Ptr()));
    return block;
}

// Copies size bytes from the block's start, so size must not exceed the block's bytes.
std::vector<unsigned char> bytesOf(REALmemoryBlock block, std::size_t size)
{
    const auto* data = static_cast<const unsigned char*>(MemoryBlock::From(block)->Ptr());
    return std::vector<unsigned char>(data, data + size);
}

std::vector<unsigned char> pattern(std::size_t size, unsigned seed)
{
    std::vector<unsigned char> bytes(size);
    // The cast keeps the low 8 bits, so byte i is (i*7 + seed) mod 256: with seed 3, bytes run 3,
    // 10, 17, and byte 37 gives 259 + 3 = 262, which wraps to 6.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + seed);
    return bytes;
}

Ref<Object> newBuffer(REALobject context, std::size_t size, std::uint64_t flags, REALmemoryBlock host)
{
    Ref<Object> buffer = newObject("CLMemQXT");
    mem::Buffer(buffer.Get(), context, flags, static_cast<Integer>(size), host);
    EXPECT_EQ(mem::fields.lastError(buffer.Get()), CL_SUCCESS);
    return buffer;
}

Ref<Object> newFormat(cl_channel_order order, cl_channel_type type)
{
    Ref<Object> format = newObject("CLImageFormatQXT");
    format::SetChannelOrder(format.Get(), order);
    format::SetChannelDataType(format.Get(), type);
    return format;
}

Ref<Object> newImage(REALobject context, std::size_t width, std::size_t height)
{
    Ref<Object> image = newObject("CLMemQXT");
    // Always CL_RGBA with CL_UNORM_INT8, four bytes per pixel; the temporary format wrapper lives
    // until the call returns.
    mem::Image2D(image.Get(), context, CL_MEM_READ_WRITE, newFormat(CL_RGBA, CL_UNORM_INT8).Get(),
                 static_cast<Integer>(width), static_cast<Integer>(height), 0, nullptr);
    EXPECT_EQ(mem::fields.lastError(image.Get()), CL_SUCCESS);
    return image;
}

Ref<Object> rawKernel(cl_context context, const char* source, const char* name)
{
    cl_int error = CL_SUCCESS;
    // One NUL-terminated source string, so no lengths are passed.
    cl_program program = clCreateProgramWithSource(context, 1, &source, nullptr, &error);
    EXPECT_EQ(error, CL_SUCCESS);
    // Empty options and no device list build for every device of the context.
    EXPECT_EQ(clBuildProgram(program, 0, nullptr, "", nullptr, nullptr), CL_SUCCESS);
    cl_kernel kernel = clCreateKernel(program, name, &error);
    EXPECT_EQ(error, CL_SUCCESS);
    // The kernel keeps its own reference to the program under OpenCL's rules, so the program can
    // be released here.
    clReleaseProgram(program);
    return NewWrapper("CLKernelQXT", kernel::fields, kernel);
}

bool eventually(const std::function<bool()>& done)
{
    // A 30-second bound on the steady clock, which wall-clock changes do not move.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        // The deadline is checked only after done() fails, so a condition that comes true at the
        // deadline still counts; yield keeps the poll tight without sleeping.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

cl_uint contextReferences(cl_context context)
{
    cl_uint count = 0;
    // count starts at 0 and the query's result is ignored, so a failed query reads as 0.
    clGetContextInfo(context, CL_CONTEXT_REFERENCE_COUNT, sizeof count, &count, nullptr);
    return count;
}

cl_uint queueReferences(cl_command_queue queue)
{
    cl_uint count = 0;
    clGetCommandQueueInfo(queue, CL_QUEUE_REFERENCE_COUNT, sizeof count, &count, nullptr);
    return count;
}

OutEvent::~OutEvent()
{
    // Unlock gives back the reference the out-parameter received; a null value, never set or
    // cleared by the call, is skipped.
    if (value != nullptr) value->Unlock();
}

} // namespace pocl
