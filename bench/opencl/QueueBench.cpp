// A 4 KB write and read back (blocking, and not blocking with events), a 4 KB map and unmap, and a
// small range kernel (with and without setting its argument first), through CLCommandQueueQXT in
// the real host against the same raw OpenCL calls on the same queue. Goal: the wrapper within 1.05x.
#include <CL/cl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/EntryTable.h"
#include "runtime/MemoryBlock.h"
#include "runtime/PluginHost.h"

namespace {

using Integer = std::intptr_t;

// Each entry's function type has one more leading REALobject than its declaration lists: the
// object the method runs on, which every call below passes first, as ContextFromDevice gets the
// new context, then the device.
PluginEntry<void(REALobject, REALobject, Integer)> ContextFromDevice{
    "CLContextQXT.Constructor(Device as CLDeviceQXT, ErrorHandlerMode as integer = 0)"};
PluginEntry<void(REALobject, REALobject, REALobject, Integer)> QueueConstructor{
    "CLCommandQueueQXT.Constructor(context as CLContextQXT, device as CLDeviceQXT, flags as integer = 0)"};
PluginEntry<void(REALobject, REALobject, std::uint64_t, Integer, REALmemoryBlock)> BufferConstructor{
    "CLMemQXT.Constructor(Context as CLContextQXT, Flags as UInt64, Size as integer, HostPtr as Memoryblock = nil)"};
PluginEntry<void(REALobject, REALobject, Integer, Integer, REALmemoryBlock)> WriteBuffer{
    "CLCommandQueueQXT.EnqueueWriteBuffer(buffer as CLMemQXT, offset as integer, size as integer, mem as Memoryblock)"};
PluginEntry<void(REALobject, REALobject, Integer, Integer, REALmemoryBlock)> ReadBuffer{
    "CLCommandQueueQXT.EnqueueReadBuffer(buffer as CLMemQXT, offset as integer, size as integer, mem as Memoryblock)"};
// The declaration's boolean becomes RBBoolean, the EventWaitList() array a REALobjectArray, and
// byref outEvent a REALobject* the call writes the new event into.
PluginEntry<void(REALobject, REALobject, RBBoolean, Integer, Integer, REALmemoryBlock, REALobjectArray, REALobject*)>
    WriteBufferWithEvent{"CLCommandQueueQXT.EnqueueWriteBuffer(buffer as CLMemQXT, BlockingWrite as boolean, offset as "
                         "integer, size as integer, mem as Memoryblock, EventWaitList() as CLEventQXT, byref outEvent "
                         "as CLEventQXT)"};
PluginEntry<void(REALobject, REALobject, RBBoolean, Integer, Integer, REALmemoryBlock, REALobjectArray, REALobject*)>
    ReadBufferWithEvent{"CLCommandQueueQXT.EnqueueReadBuffer(buffer as CLMemQXT, BlockingRead as boolean, offset as "
                        "integer, size as integer, mem as Memoryblock, EventWaitList() as CLEventQXT, byref outEvent "
                        "as CLEventQXT)"};
PluginEntry<void(REALobject, REALobject, Integer, Integer)> NDRange{
    "CLCommandQueueQXT.EnqueueNDRangeKernel(kernel as CLKernelQXT, GlobalWorkSize as integer, LocalWorkSize as "
    "integer)"};
PluginEntry<REALmemoryBlock(REALobject, REALobject, Integer, Integer, Integer)> MapBuffer{
    "CLCommandQueueQXT.EnqueueMapBuffer(buffer as CLMemQXT, MapFlags as integer, offset as integer, size as integer) "
    "as memoryblock"};
PluginEntry<void(REALobject, REALobject, REALmemoryBlock)> Unmap{
    "CLCommandQueueQXT.EnqueueUnmapMemObject(buffer as CLMemQXT, mem as Memoryblock)"};
PluginEntry<void(REALobject, Integer, REALobject)> SetArgMem{
    "CLKernelQXT.SetKernelArgMem(index as integer, mem as CLMemQXT)"};
PluginEntry<void(REALobject)> Finish{"CLCommandQueueQXT.Finish"};
PluginEntry<Integer(REALobject)> QueueHandle{"CLCommandQueueQXT.Handle.Get"};
PluginEntry<Integer(REALobject)> ContextHandle{"CLContextQXT.Handle.Get"};
PluginEntry<Integer(REALobject)> MemHandle{"CLMemQXT.Handle.Get"};
PluginEntry<void(REALobject, Integer)> SetDeviceHandle{"CLDeviceQXT.Handle.Set"};
PluginEntry<void(REALobject, Integer)> SetKernelHandle{"CLKernelQXT.Handle.Set"};

// Size of the buffer and of both memory blocks, used for every transfer and map.
constexpr std::size_t kBytes = 4096;
// 64 work items in groups of 8 make 8 work-groups; at 4 bytes an int they touch the buffer's first
// 256 of 4096 bytes.
constexpr std::size_t kGlobal = 64, kLocal = 8;

// One context, queue, buffer and kernel, made through Corvalin and shared by both sides.
struct Setup {
    Ref<Object> device, context, queue, buffer, kernel;
    // source is written into the buffer and back receives the read, so the two directions use
    // separate host memory.
    Ref<MemoryBlock> source = MemoryBlock::New(kBytes), back = MemoryBlock::New(kBytes);
    // Raw handles read out of the wrappers, so the raw benchmarks run on the very queue, buffer
    // and kernel the wrappers hold.
    cl_command_queue rawQueue = nullptr;
    cl_mem rawBuffer = nullptr;
    cl_kernel rawKernel = nullptr;

    Setup()
    {
        const PluginHost::LoadResult loaded = PluginHost::LoadLibrary(ZELVANTO_CORVALIN);
        // A failed load or any nonzero result from EntryTable::Fill aborts before any entry is
        // called.
        if (!loaded.Loaded() || EntryTable::Fill() != 0) std::abort();
        cl_platform_id platform = nullptr;
        cl_device_id id = nullptr;
        clGetPlatformIDs(1, &platform, nullptr);
        clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, 1, &id, nullptr);
        auto& classes = ClassRegistry::Instance();
        device = classes.New("CLDeviceQXT");
        // The device wrapper gets its handle through the Handle setter, not a constructor.
        SetDeviceHandle(device.Get(), reinterpret_cast<Integer>(id));
        context = classes.New("CLContextQXT");
        // Context, queue and buffer are built by the wrappers' constructors, each from the objects
        // made before it.
        ContextFromDevice(context.Get(), device.Get(), 0);
        queue = classes.New("CLCommandQueueQXT");
        QueueConstructor(queue.Get(), context.Get(), device.Get(), 0);
        buffer = classes.New("CLMemQXT");
        // Read-write, kBytes long, with nil as HostPtr, so OpenCL allocates the storage itself.
        BufferConstructor(buffer.Get(), context.Get(), CL_MEM_READ_WRITE, kBytes, nullptr);
        rawQueue = reinterpret_cast<cl_command_queue>(QueueHandle(queue.Get()));
        rawBuffer = reinterpret_cast<cl_mem>(MemHandle(buffer.Get()));

        const char* source = "__kernel void twice(__global int* v) { size_t i = get_global_id(0); v[i] *= 2; }";
        cl_int error = CL_SUCCESS;
        auto rawContext = reinterpret_cast<cl_context>(ContextHandle(context.Get()));
        cl_program program = clCreateProgramWithSource(rawContext, 1, &source, nullptr, &error);
        // As the wrapper builds: the argument's kind is known, and checked on every set.
        clBuildProgram(program, 0, nullptr, "-cl-kernel-arg-info", nullptr, nullptr);
        // Made raw from the wrapper's own context, so the kernel can run on the wrapper's queue.
        rawKernel = clCreateKernel(program, "twice", &error);
        // The kernel keeps its program alive, so the program's own reference can go at once.
        clReleaseProgram(program);
        // Set once here, so the NDRange benchmarks that never set argument 0 still run on the
        // buffer.
        clSetKernelArg(rawKernel, 0, sizeof rawBuffer, &rawBuffer);
        clRetainKernel(rawKernel); // the wrapper's own reference
        kernel = classes.New("CLKernelQXT");
        // Both sides now share one cl_kernel, so SetArgMem and clSetKernelArg change the same
        // argument.
        SetKernelHandle(kernel.Get(), reinterpret_cast<Integer>(rawKernel));
        if (rawQueue == nullptr || rawBuffer == nullptr || rawKernel == nullptr) std::abort();
    }
};

// Every benchmark calls this before its timed loop, so the one-time build of Setup falls outside
// the measurement.
Setup& setup()
{
    static Setup* s = new Setup; // kept to the end: OpenCL may go before static objects do
    return *s;
}

void BM_WriteRead4K_Raw(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        // CL_TRUE makes each transfer block, so every iteration ends with both copies done and no
        // events to release.
        clEnqueueWriteBuffer(s.rawQueue, s.rawBuffer, CL_TRUE, 0, kBytes, s.source->Ptr(), 0, nullptr, nullptr);
        clEnqueueReadBuffer(s.rawQueue, s.rawBuffer, CL_TRUE, 0, kBytes, s.back->Ptr(), 0, nullptr, nullptr);
    }
}

void BM_WriteRead4K_Wrapper(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        WriteBuffer(s.queue.Get(), s.buffer.Get(), 0, kBytes, s.source.Get());
        ReadBuffer(s.queue.Get(), s.buffer.Get(), 0, kBytes, s.back.Get());
    }
}

// The same without blocking, each command's event taken, then one Finish: the wrapper holds each
// block until its command is complete.
void BM_WriteRead4KNotBlocking_Raw(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        // Fresh events each iteration, released only after clFinish has waited for both commands.
        cl_event written = nullptr, read = nullptr;
        clEnqueueWriteBuffer(s.rawQueue, s.rawBuffer, CL_FALSE, 0, kBytes, s.source->Ptr(), 0, nullptr, &written);
        clEnqueueReadBuffer(s.rawQueue, s.rawBuffer, CL_FALSE, 0, kBytes, s.back->Ptr(), 0, nullptr, &read);
        clFinish(s.rawQueue);
        clReleaseEvent(written);
        clReleaseEvent(read);
    }
}

void BM_WriteRead4KNotBlocking_Wrapper(benchmark::State& state)
{
    Setup& s = setup();
    // Declared outside the loop: each call writes its new event over the last, and only the final
    // pair is unlocked, after the loop.
    REALobject written = nullptr, read = nullptr;
    for (auto _ : state) {
        // 0 is BlockingWrite (not blocking), then offset 0, kBytes, and nil for an empty wait
        // list.
        WriteBufferWithEvent(s.queue.Get(), s.buffer.Get(), 0, 0, kBytes, s.source.Get(), nullptr, &written);
        ReadBufferWithEvent(s.queue.Get(), s.buffer.Get(), 0, 0, kBytes, s.back.Get(), nullptr, &read);
        Finish(s.queue.Get());
    }
    for (REALobject event : {written, read})
        if (event != nullptr) event->Unlock();
}

void BM_NDRange_Raw(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        // One dimension and no global offset; the clFinish after it puts the kernel's whole run
        // inside the iteration.
        clEnqueueNDRangeKernel(s.rawQueue, s.rawKernel, 1, nullptr, &kGlobal, &kLocal, 0, nullptr, nullptr);
        clFinish(s.rawQueue);
    }
}

void BM_NDRange_Wrapper(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        NDRange(s.queue.Get(), s.kernel.Get(), kGlobal, kLocal);
        Finish(s.queue.Get());
    }
}

void BM_MapUnmap4K_Raw(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        // A blocking map of all 4096 bytes for read and write returns the host pointer the unmap
        // needs.
        void* mapped = clEnqueueMapBuffer(s.rawQueue, s.rawBuffer, CL_TRUE, CL_MAP_READ | CL_MAP_WRITE, 0, kBytes, 0,
                                          nullptr, nullptr, nullptr);
        // The unmap does not block, so clFinish waits for it before the next map.
        clEnqueueUnmapMemObject(s.rawQueue, s.rawBuffer, mapped, 0, nullptr, nullptr);
        clFinish(s.rawQueue);
    }
}

void BM_MapUnmap4K_Wrapper(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        REALmemoryBlock mapped = MapBuffer(s.queue.Get(), s.buffer.Get(), CL_MAP_READ | CL_MAP_WRITE, 0, kBytes);
        Unmap(s.queue.Get(), s.buffer.Get(), mapped);
        reinterpret_cast<REALobject>(mapped)->Unlock();
        Finish(s.queue.Get());
    }
}

// The argument set before each run, as a program sets it for each of its buffers: the wrapper
// asks OpenCL what the argument is first.
void BM_SetArgAndNDRange_Raw(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        // The same buffer every time, so only the cost of setting it is added to the plain NDRange
        // loop.
        clSetKernelArg(s.rawKernel, 0, sizeof s.rawBuffer, &s.rawBuffer);
        clEnqueueNDRangeKernel(s.rawQueue, s.rawKernel, 1, nullptr, &kGlobal, &kLocal, 0, nullptr, nullptr);
        clFinish(s.rawQueue);
    }
}

void BM_SetArgAndNDRange_Wrapper(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        SetArgMem(s.kernel.Get(), 0, s.buffer.Get());
        NDRange(s.queue.Get(), s.kernel.Get(), kGlobal, kLocal);
        Finish(s.queue.Get());
    }
}

// Registered in raw and wrapper pairs, so each comparison sits side by side in the output.
BENCHMARK(BM_WriteRead4K_Raw);
BENCHMARK(BM_WriteRead4K_Wrapper);
BENCHMARK(BM_WriteRead4KNotBlocking_Raw);
BENCHMARK(BM_WriteRead4KNotBlocking_Wrapper);
BENCHMARK(BM_NDRange_Raw);
BENCHMARK(BM_NDRange_Wrapper);
BENCHMARK(BM_MapUnmap4K_Raw);
BENCHMARK(BM_MapUnmap4K_Wrapper);
BENCHMARK(BM_SetArgAndNDRange_Raw);
BENCHMARK(BM_SetArgAndNDRange_Wrapper);

} // namespace

BENCHMARK_MAIN();
