/*
 * Makes the host class CLCommandQueueQXT over an OpenCL command queue. Its constructor creates the
 * queue into self's handle, and its getters query it. The Enqueue members each go through one form
 * that takes Order first; QueueForms or BlockingQueueForms turn that form into a Full
 * registration, with an event wait list and byref outEvent, and a Short one without, and the form
 * passes the Order last to shared helpers built on QueueCommand. Most members tie a LastErrors to
 * self, through which the result code of their OpenCL call is set. Entry points come from CL() and
 * are checked for null before they are called.
 */
#include "CLCommandQueueQXT.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "CLContextQXT.h"
#include "CLDeviceQXT.h"
#include "CLEventQXT.h"
#include "CLKernelQXT.h"
#include "CountedHandles.h"
#include "Exceptions.h"
#include "HandleLists.h"
#include "InfoQuery.h"
#include "LastErrors.h"
#include "PictureTransfer.h"
#include "QueueForms.h"
#include "QueueTransfers.h"
#include "rbData.h"

namespace corvalin {
namespace {

// The queue handle held in self, read through the class's WrapperClass. The getters and
// EnqueueWaitForEvents use it; the enqueue commands reach the queue through QueueCommand instead.
cl_command_queue self_(REALobject self) { return kCLCommandQueueQXT.handle<cl_command_queue>(self); }

// ---- construction and getters ----

void Constructor(REALobject self, REALobject context, REALobject device, Integer flags)
{
    // Tied to self before the nil checks. Those checks raise exceptions rather than setting a
    // code, and they return before any OpenCL call, leaving self's handle as it was.
    LastErrors errors(kCLCommandQueueQXT, self);
    const auto contextHandle = kCLContextQXT.handle<cl_context>(context);
    if (contextHandle == nullptr) {
        RaiseException("NilObjectException", "context is nil");
        return;
    }
    const auto deviceHandle = kCLDeviceQXT.handle<cl_device_id>(device);
    if (deviceHandle == nullptr) {
        RaiseException("NilObjectException", "device is nil");
        return;
    }
    // Without the entry point, the constructor returns with no queue made and no code set through
    // errors.
    const auto create = CL().clCreateCommandQueue;
    if (create == nullptr) return;
    cl_int result = CL_SUCCESS;
    // flags passes through a signed 64-bit value before the unsigned properties type, so the bits
    // of a negative Integer reach OpenCL unchanged.
    const cl_command_queue queue =
        create(contextHandle, deviceHandle, static_cast<cl_command_queue_properties>(static_cast<std::int64_t>(flags)),
               &result);
    // The code is set first. replaceHandle gets it as well, along with the new queue and the
    // release function for queue handles.
    errors.set(result);
    replaceHandle(kCLCommandQueueQXT, self, queue, result, CL().clReleaseCommandQueue);
}

// The properties are a 64-bit bitfield, but only the low 32 bits are returned. The standard's
// queue property flags lie there, e.g. out-of-order execution is bit 0 and profiling is bit 1.
std::uint32_t Properties(REALobject self)
{
    LastErrors errors(kCLCommandQueueQXT, self);
    return static_cast<std::uint32_t>(
        queryValue<cl_command_queue_properties>(errors, CL().clGetCommandQueueInfo, self_(self), CL_QUEUE_PROPERTIES));
}

cl_uint ReferenceCount(REALobject self)
{
    LastErrors errors(kCLCommandQueueQXT, self);
    return queryValue<cl_uint>(errors, CL().clGetCommandQueueInfo, self_(self), CL_QUEUE_REFERENCE_COUNT);
}

REALobject Context(REALobject self)
{
    LastErrors errors(kCLCommandQueueQXT, self);
    // OpenCL does not add a reference for the context it reports. wrapRetained is therefore given
    // clRetainContext alongside the handle, unlike the device below, which is wrapped as it comes.
    const auto context = queryValue<cl_context>(errors, CL().clGetCommandQueueInfo, self_(self), CL_QUEUE_CONTEXT);
    return wrapRetained(kCLContextQXT, context, CL().clRetainContext);
}

REALobject Device(REALobject self)
{
    LastErrors errors(kCLCommandQueueQXT, self);
    return kCLDeviceQXT.wrap(
        queryValue<cl_device_id>(errors, CL().clGetCommandQueueInfo, self_(self), CL_QUEUE_DEVICE));
}

// ---- kernels ----

// sizes: the work sizes, which must not be negative.
template <class Run>
void runKernel(REALobject self, REALobject kernel, Order order, const void* function,
               std::initializer_list<Integer> sizes, Run run)
{
    // The checks run in order and stop at the first that fails: the entry point given as function,
    // then the kernel handle, with a null one refused as CL_INVALID_KERNEL, then the sizes. Only
    // when all three pass is run called, and its result goes to finish.
    QueueCommand command(self, order);
    const cl_kernel handle = kCLKernelQXT.handle<cl_kernel>(kernel);
    if (!command.ready(function) || !command.present(handle, CL_INVALID_KERNEL) || !command.sizes(sizes)) return;
    command.finish(run(command, handle));
}

void ndRange(REALobject self, REALobject kernel, Integer global, Integer local, Order order)
{
    const auto enqueue = CL().clEnqueueNDRangeKernel;
    // The same entry point serves as the readiness check inside runKernel and as the call made in
    // the lambda, so an absent one is never called.
    runKernel(self, kernel, order, reinterpret_cast<const void*>(enqueue), {global, local},
              [&](QueueCommand& command, cl_kernel k) {
                  // Both sizes by address: a local size of 0 goes to OpenCL as 0.
                  const std::size_t globalSize = static_cast<std::size_t>(global);
                  const std::size_t localSize = static_cast<std::size_t>(local);
                  // A one-dimensional launch with no global offset. With global 1024 and local 64,
                  // for example, OpenCL runs 16 work-groups of 64 work-items.
                  return enqueue(command.queue(), k, 1, nullptr, &globalSize, &localSize, command.waitCount(),
                                 command.waitList(), command.event());
              });
}

void task(REALobject self, REALobject kernel, Order order)
{
    const auto enqueue = CL().clEnqueueTask;
    // clEnqueueTask takes no work sizes, so runKernel gets an empty size list and only the entry
    // point and kernel checks apply.
    runKernel(self, kernel, order, reinterpret_cast<const void*>(enqueue), {}, [&](QueueCommand& command, cl_kernel k) {
        return enqueue(command.queue(), k, command.waitCount(), command.waitList(), command.event());
    });
}

using NativeFunction = void(CL_CALLBACK*)(void*);

// OpenCL copies argsSize bytes of args and writes each memory object's host address at the
// place a location names in its copy: every count, size and location is checked against the
// blocks first.
bool nativeArgumentsFit(const rbData& args, Integer argsSize, Integer memoryObjects, const rbData& memList,
                        const rbData& locations)
{
    // A negative size or count fails. So does a count beyond cl_uint's range, since the count is
    // cast to cl_uint for the call.
    if (argsSize < 0 || memoryObjects < 0 || static_cast<std::uint64_t>(memoryObjects) > 0xFFFFFFFFu) return false;
    const auto count = static_cast<std::size_t>(memoryObjects);
    // Each block must hold the bytes OpenCL reads: argsSize from args, one cl_mem per object from
    // memList, and one pointer per object from locations. For example, 3 objects on a 64-bit host
    // need 24 bytes in each of the two list blocks.
    if (!args.holds(static_cast<std::size_t>(argsSize)) || !memList.holds(count * sizeof(cl_mem)) ||
        !locations.holds(count * sizeof(void*)))
        return false;
    const auto* base = static_cast<const char*>(args.data());
    const auto* places = static_cast<const char* const*>(locations.data());
    for (std::size_t i = 0; i < count && places != nullptr; ++i) {
        const char* place = places[i];
        // Each location must be an address inside args with room for a whole pointer before
        // argsSize. place < base is tested before the subtraction, so the difference is never
        // negative. With argsSize 16 on a 64-bit host, offsets 0 to 8 pass and 9 fails.
        if (base == nullptr || place < base ||
            static_cast<std::size_t>(place - base) + sizeof(void*) > static_cast<std::size_t>(argsSize))
            return false;
    }
    return true;
}

void nativeKernel(REALobject self, void* function, REALmemoryBlock args, Integer argsSize, Integer memoryObjects,
                  REALmemoryBlock memList, REALmemoryBlock locations, Order order)
{
    QueueCommand command(self, order);
    // Each nil block raises NilObjectException naming that block and enqueues nothing.
    if (args == nullptr) {
        RaiseException("NilObjectException", "args memoryblock is nil");
        return;
    }
    if (memList == nullptr) {
        RaiseException("NilObjectException", "mem_list memoryblock is nil");
        return;
    }
    if (locations == nullptr) {
        RaiseException("NilObjectException", "args_mem_loc memoryblock is nil");
        return;
    }
    const auto enqueue = CL().clEnqueueNativeKernel;
    // The blocks are opened as rbData only after the entry point is known to be present. The data
    // pointers they give are the ones checked and then passed on.
    if (!command.ready(reinterpret_cast<const void*>(enqueue))) return;
    rbData argsData(args);
    rbData memListData(memList);
    rbData locationsData(locations);
    // Any count, size or location that does not fit is refused as CL_INVALID_VALUE before OpenCL
    // gets pointers it would write through.
    if (!nativeArgumentsFit(argsData, argsSize, memoryObjects, memListData, locationsData)) {
        command.refuse(CL_INVALID_VALUE);
        return;
    }
    // The location addresses point into argsData's memory. function is cast to OpenCL's callback
    // type as given and is not checked.
    command.finish(enqueue(command.queue(), reinterpret_cast<NativeFunction>(function), argsData.data(),
                           static_cast<std::size_t>(argsSize), static_cast<cl_uint>(memoryObjects),
                           static_cast<const cl_mem*>(memListData.data()),
                           static_cast<const void**>(locationsData.data()), command.waitCount(), command.waitList(),
                           command.event()));
}

// ---- ordering ----

void EnqueueMarker(REALobject self, REALobject* outEvent)
{
    // Built here rather than by QueueForms, with null first and outEvent second, so that the
    // marker's event reaches the caller's byref parameter.
    QueueCommand command(self, Order{nullptr, outEvent});
    const auto marker = CL().clEnqueueMarker;
    if (!command.ready(reinterpret_cast<const void*>(marker))) return;
    command.finish(marker(command.queue(), command.event()));
}

template <class Call>
void queueOnly(REALobject self, Call call)
{
    // Serves the commands that take only the queue, with an empty Order. The entry point is both
    // the readiness check and the call, and the call is made only when ready accepts it.
    QueueCommand command(self, Order{});
    if (command.ready(reinterpret_cast<const void*>(call))) command.finish(call(command.queue()));
}

void EnqueueBarrier(REALobject self) { queueOnly(self, CL().clEnqueueBarrier); }

void Flush(REALobject self) { queueOnly(self, CL().clFlush); }

// clFinish blocks until every command queued so far is done; clFlush only submits them to the
// device.
void Finish(REALobject self) { queueOnly(self, CL().clFinish); }

// Whether every event belongs to the queue's context. An event's context is an OpenCL 1.1 query;
// where it is not answered the event is taken to belong.
bool sameContext(cl_command_queue queue, const std::vector<cl_event>& events)
{
    const auto queueInfo = CL().clGetCommandQueueInfo;
    const auto eventInfo = CL().clGetEventInfo;
    cl_context context = nullptr;
    // Without either entry point, or without the queue's own context, nothing can be compared, so
    // every event counts as belonging.
    if (queueInfo == nullptr || eventInfo == nullptr ||
        queueInfo(queue, CL_QUEUE_CONTEXT, sizeof context, &context, nullptr) != CL_SUCCESS)
        return true;
    for (cl_event event : events) {
        cl_context of = nullptr;
        // An event whose context query fails counts as belonging. Only an answered, different
        // context refuses the list.
        if (eventInfo(event, later::kEventContext, sizeof of, &of, nullptr) == CL_SUCCESS && of != context)
            return false;
    }
    return true;
}

// Some implementations end the process in clEnqueueWaitForEvents (PoCL does on every valid
// call), so it is never called: the arguments are checked as OpenCL checks them and the events
// waited for on the host, which keeps every later command behind them.
void EnqueueWaitForEvents(REALobject self, REALobjectArray events)
{
    LastErrors errors(kCLCommandQueueQXT, self);
    const auto wait = CL().clWaitForEvents;
    // The enqueue entry point is looked up though never called, so the member does nothing where
    // the library lacks it. Waiting needs clWaitForEvents as well.
    if (CL().clEnqueueWaitForEvents == nullptr || wait == nullptr) return;
    const std::vector<cl_event> list = handlesOf<cl_event>(kCLEventQXT, events);
    // The checks run in this order, and the first failure is the code set. For example, an empty
    // list on an object without a queue sets CL_INVALID_COMMAND_QUEUE, not CL_INVALID_VALUE.
    if (self_(self) == nullptr) return errors.set(CL_INVALID_COMMAND_QUEUE);
    if (list.empty()) return errors.set(CL_INVALID_VALUE);
    for (cl_event event : list)
        if (event == nullptr) return errors.set(CL_INVALID_EVENT);
    if (!sameContext(self_(self), list)) return errors.set(CL_INVALID_CONTEXT);
    // clWaitForEvents blocks the calling thread until every listed event is complete, and its
    // result becomes the code set. Commands queued later are enqueued only after it returns.
    errors.set(wait(static_cast<cl_uint>(list.size()), list.data()));
}

// Releases the queue self holds through the class's shared handle helper, using
// clReleaseCommandQueue.
void Destructor(REALobject self) { releaseHandle(kCLCommandQueueQXT, self, CL().clReleaseCommandQueue); }

// ---- the registered forms: each command once, Order first (see QueueForms.h) ----

void NativeKernel(Order order, REALobject self, void* function, REALmemoryBlock args, Integer argsSize,
                  Integer memoryObjects, REALmemoryBlock memList, REALmemoryBlock locations)
{
    nativeKernel(self, function, args, argsSize, memoryObjects, memList, locations, order);
}

// The forms below only move Order from first place to last. They also pack origins and regions
// into groups of three for the shared transfer helpers.
REALmemoryBlock MapImage(Order order, REALobject self, REALobject image, cl_bool blocking, Integer mapFlags, Integer ox,
                         Integer oy, Integer oz, Integer width, Integer height, Integer depth, Integer* rowPitch,
                         Integer* slicePitch)
{
    return mapImage(self, image, blocking, mapFlags, {ox, oy, oz}, {width, height, depth}, rowPitch, slicePitch, order);
}

REALmemoryBlock MapBuffer(Order order, REALobject self, REALobject buffer, cl_bool blocking, Integer mapFlags,
                          Integer offset, Integer size)
{
    return mapBuffer(self, buffer, blocking, mapFlags, offset, size, order);
}

void Unmap(Order order, REALobject self, REALobject memory, REALmemoryBlock mem)
{
    unmapMemObject(self, memory, mem, order);
}

void WriteImage(Order order, REALobject self, REALobject image, cl_bool blocking, Integer ox, Integer oy, Integer oz,
                Integer width, Integer height, Integer depth, Integer rowPitch, Integer slicePitch, REALmemoryBlock mem)
{
    writeImage(self, image, blocking, {ox, oy, oz}, {width, height, depth}, rowPitch, slicePitch, mem, order);
}

void ReadImage(Order order, REALobject self, REALobject image, cl_bool blocking, Integer ox, Integer oy, Integer oz,
               Integer width, Integer height, Integer depth, Integer rowPitch, Integer slicePitch, REALmemoryBlock mem)
{
    readImage(self, image, blocking, {ox, oy, oz}, {width, height, depth}, rowPitch, slicePitch, mem, order);
}

void CopyBufferToImage(Order order, REALobject self, REALobject buffer, REALobject image, Integer sourceOffset,
                       Integer dx, Integer dy, Integer dz, Integer width, Integer height, Integer depth)
{
    copyBufferToImage(self, buffer, image, sourceOffset, {dx, dy, dz}, {width, height, depth}, order);
}

void CopyImageToBuffer(Order order, REALobject self, REALobject image, REALobject buffer, Integer sx, Integer sy,
                       Integer sz, Integer width, Integer height, Integer depth, Integer destOffset)
{
    copyImageToBuffer(self, image, buffer, {sx, sy, sz}, {width, height, depth}, destOffset, order);
}

void CopyImage(Order order, REALobject self, REALobject source, REALobject dest, Integer sx, Integer sy, Integer sz,
               Integer dx, Integer dy, Integer dz, Integer width, Integer height, Integer depth)
{
    copyImage(self, source, dest, {sx, sy, sz}, {dx, dy, dz}, {width, height, depth}, order);
}

void Task(Order order, REALobject self, REALobject kernel) { task(self, kernel, order); }

void CopyBuffer(Order order, REALobject self, REALobject source, REALobject dest, Integer sourceOffset,
                Integer destOffset, Integer size)
{
    copyBuffer(self, source, dest, sourceOffset, destOffset, size, order);
}

void NDRange(Order order, REALobject self, REALobject kernel, Integer global, Integer local)
{
    ndRange(self, kernel, global, local, order);
}

void ReadBuffer(Order order, REALobject self, REALobject buffer, cl_bool blocking, Integer offset, Integer size,
                REALmemoryBlock mem)
{
    readBuffer(self, buffer, blocking, offset, size, mem, order);
}

void WriteBuffer(Order order, REALobject self, REALobject buffer, cl_bool blocking, Integer offset, Integer size,
                 REALmemoryBlock mem)
{
    writeBuffer(self, buffer, blocking, offset, size, mem, order);
}

// Handle and LastError are given to the host as Integer fields at kStandardFields' places. In the
// method table, each Full form ends with EventWaitList and byref outEvent. Short forms drop both,
// and the blocking commands' Short forms also drop the Blocking flag.
PropertyRecord gProperties[] = {
    MakePlainField("Handle", "Integer", kStandardFields.handle),
    MakePlainField("LastError", "Integer", kStandardFields.lastError),
};

// The two picture transfers (places 3 and 4) come with their own file.
MethodRecord gMethods[] = {
    MakeMethod(
        &QueueForms<&NativeKernel>::Full,
        "EnqueueNativeKernel(FunctionPtr as ptr, args as memoryblock, argsSize as integer, NumberOfMemoryObjects as "
        "integer, MemList as memoryblock, ArgsMemoryLocations as memoryblock, EventWaitList() as CLEventQXT, byref "
        "outEvent as CLEventQXT)"),
    MakeMethod(
        &QueueForms<&NativeKernel>::Short,
        "EnqueueNativeKernel(FunctionPtr as ptr, args as memoryblock, argsSize as integer, NumberOfMemoryObjects as "
        "integer, MemList as memoryblock, ArgsMemoryLocations as memoryblock)"),
    enqueueWritePictureMethod(),
    enqueueReadPictureMethod(),
    MakeMethod(
        &BlockingQueueForms<&MapImage>::Full,
        "EnqueueMapImage(image as CLMemQXT, BlockingMap as boolean, MapFlags as integer, sourceOriginX as integer, "
        "sourceOriginY as integer, sourceOriginZ as integer, RegionWidth as integer, RegionHeight as integer, "
        "RegionDepth as integer, byref RowPitch as integer, byref SlicePitch as integer, EventWaitList() as "
        "CLEventQXT, byref outEvent as CLEventQXT) as memoryblock"),
    MakeMethod(
        &BlockingQueueForms<&MapImage>::Short,
        "EnqueueMapImage(image as CLMemQXT, MapFlags as integer, sourceOriginX as integer, sourceOriginY as integer, "
        "sourceOriginZ as integer, RegionWidth as integer, RegionHeight as integer, RegionDepth as integer, byref "
        "RowPitch as integer, byref SlicePitch as integer) as memoryblock"),
    MakeMethod(
        &BlockingQueueForms<&MapBuffer>::Full,
        "EnqueueMapBuffer(buffer as CLMemQXT, BlockingMap as boolean, MapFlags as integer, offset as integer, size as "
        "integer, EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT) as memoryblock"),
    MakeMethod(&BlockingQueueForms<&MapBuffer>::Short,
               "EnqueueMapBuffer(buffer as CLMemQXT, MapFlags as integer, offset as integer, size as integer) as "
               "memoryblock"),
    MakeMethod(
        &QueueForms<&Unmap>::Full,
        "EnqueueUnmapMemObject(buffer as CLMemQXT, mem as Memoryblock, EventWaitList() as CLEventQXT, byref outEvent "
        "as CLEventQXT)"),
    MakeMethod(&QueueForms<&Unmap>::Short, "EnqueueUnmapMemObject(buffer as CLMemQXT, mem as Memoryblock)"),
    MakeMethod(
        &BlockingQueueForms<&WriteImage>::Full,
        "EnqueueWriteImage(image as CLMemQXT, BlockingWrite as boolean, sourceOriginX as integer, sourceOriginY as "
        "integer, sourceOriginZ as integer, RegionWidth as integer, RegionHeight as integer, RegionDepth as integer, "
        "RowPitch as integer, SlicePitch as integer, mem as Memoryblock, EventWaitList() as CLEventQXT, byref "
        "outEvent as CLEventQXT)"),
    MakeMethod(
        &BlockingQueueForms<&WriteImage>::Short,
        "EnqueueWriteImage(image as CLMemQXT,sourceOriginX as integer, sourceOriginY as integer, sourceOriginZ as "
        "integer, RegionWidth as integer, RegionHeight as integer, RegionDepth as integer, RowPitch as integer, "
        "SlicePitch as integer, mem as Memoryblock)"),
    MakeMethod(
        &BlockingQueueForms<&ReadImage>::Full,
        "EnqueueReadImage(image as CLMemQXT, BlockingRead as boolean, sourceOriginX as integer, sourceOriginY as "
        "integer, sourceOriginZ as integer, RegionWidth as integer, RegionHeight as integer, RegionDepth as integer, "
        "RowPitch as integer, SlicePitch as integer, mem as Memoryblock, EventWaitList() as CLEventQXT, byref "
        "outEvent as CLEventQXT)"),
    MakeMethod(
        &BlockingQueueForms<&ReadImage>::Short,
        "EnqueueReadImage(image as CLMemQXT, sourceOriginX as integer, sourceOriginY as integer, sourceOriginZ as "
        "integer, RegionWidth as integer, RegionHeight as integer, RegionDepth as integer, RowPitch as integer, "
        "SlicePitch as integer, mem as Memoryblock)"),
    MakeMethod(
        &QueueForms<&CopyBufferToImage>::Full,
        "EnqueueCopyBufferToImage(sourceBuffer as CLMemQXT, destImage as CLMemQXT, sourceOffset as integer, "
        "destOriginX as integer, destOriginY as integer, destOriginZ as integer, RegionWidth as integer, RegionHeight "
        "as integer, RegionDepth as integer, EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"),
    MakeMethod(
        &QueueForms<&CopyBufferToImage>::Short,
        "EnqueueCopyBufferToImage(sourceBuffer as CLMemQXT, destImage as CLMemQXT, sourceOffset as integer, "
        "destOriginX as integer, destOriginY as integer, destOriginZ as integer, RegionWidth as integer, RegionHeight "
        "as integer, RegionDepth as integer)"),
    MakeMethod(
        &QueueForms<&CopyImageToBuffer>::Full,
        "EnqueueCopyImageToBuffer(sourceImage as CLMemQXT, destBuffer as CLMemQXT, sourceOriginX as integer, "
        "sourceOriginY as integer, sourceOriginZ as integer, RegionWidth as integer, RegionHeight as integer, "
        "RegionDepth as integer, destOffset as integer, EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"),
    MakeMethod(&QueueForms<&CopyImageToBuffer>::Short,
               "EnqueueCopyImageToBuffer(sourceImage as CLMemQXT, destBuffer as CLMemQXT, sourceOriginX as integer, "
               "sourceOriginY as integer, sourceOriginZ as integer, RegionWidth as integer, RegionHeight as integer, "
               "RegionDepth as integer, destOffset as integer)"),
    MakeMethod(
        &QueueForms<&CopyImage>::Full,
        "EnqueueCopyImage(sourceImage as CLMemQXT, destImage as CLMemQXT, sourceOriginX as integer, sourceOriginY as "
        "integer, sourceOriginZ as integer, destOriginX as integer, destOriginY as integer, destOriginZ as integer, "
        "RegionWidth as integer, RegionHeight as integer, RegionDepth as integer, EventWaitList() as CLEventQXT, "
        "byref outEvent as CLEventQXT)"),
    MakeMethod(
        &QueueForms<&CopyImage>::Short,
        "EnqueueCopyImage(sourceImage as CLMemQXT, destImage as CLMemQXT, sourceOriginX as integer, sourceOriginY as "
        "integer, sourceOriginZ as integer, destOriginX as integer, destOriginY as integer, destOriginZ as integer, "
        "RegionWidth as integer, RegionHeight as integer, RegionDepth as integer)"),
    MakeMethod(&Properties, "Properties as UInt32"),
    MakeMethod(&ReferenceCount, "ReferenceCount as UInt32"),
    MakeMethod(&Context, "Context as CLContextQXT"),
    MakeMethod(&Device, "Device as CLDeviceQXT"),
    MakeMethod(&QueueForms<&Task>::Full,
               "EnqueueTask(kernel as CLKernelQXT, EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"),
    MakeMethod(&QueueForms<&Task>::Short, "EnqueueTask(kernel as CLKernelQXT)"),
    MakeMethod(&EnqueueBarrier, "EnqueueBarrier"),
    MakeMethod(&EnqueueMarker, "EnqueueMarker(byref outEvent as CLEventQXT)"),
    MakeMethod(&EnqueueWaitForEvents, "EnqueueWaitForEvents(EventWaitList() as CLEventQXT)"),
    MakeMethod(
        &QueueForms<&CopyBuffer>::Full,
        "EnqueueCopyBuffer(sourceBuffer as CLMemQXT, destBuffer as CLMemQXT, sourceOffset as integer, destOffset as "
        "integer, size as integer, EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"),
    MakeMethod(
        &QueueForms<&CopyBuffer>::Short,
        "EnqueueCopyBuffer(sourceBuffer as CLMemQXT, destBuffer as CLMemQXT, sourceOffset as integer, destOffset as "
        "integer, size as integer)"),
    MakeMethod(&QueueForms<&NDRange>::Full,
               "EnqueueNDRangeKernel(kernel as CLKernelQXT, GlobalWorkSize as integer, LocalWorkSize as integer, "
               "EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"),
    MakeMethod(&QueueForms<&NDRange>::Short,
               "EnqueueNDRangeKernel(kernel as CLKernelQXT, GlobalWorkSize as integer, LocalWorkSize as integer)"),
    MakeMethod(
        &BlockingQueueForms<&ReadBuffer>::Full,
        "EnqueueReadBuffer(buffer as CLMemQXT, BlockingRead as boolean, offset as integer, size as integer, mem as "
        "Memoryblock, EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"),
    MakeMethod(&BlockingQueueForms<&ReadBuffer>::Short,
               "EnqueueReadBuffer(buffer as CLMemQXT, offset as integer, size as integer, mem as Memoryblock)"),
    MakeMethod(
        &BlockingQueueForms<&WriteBuffer>::Full,
        "EnqueueWriteBuffer(buffer as CLMemQXT, BlockingWrite as boolean, offset as integer, size as integer, mem as "
        "Memoryblock, EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"),
    MakeMethod(&BlockingQueueForms<&WriteBuffer>::Short,
               "EnqueueWriteBuffer(buffer as CLMemQXT, offset as integer, size as integer, mem as Memoryblock)"),
    MakeMethod(&Flush, "Flush"),
    MakeMethod(&Finish, "Finish"),
    MakeMethod(&Constructor, "Constructor(context as CLContextQXT, device as CLDeviceQXT, flags as integer = 0)"),
};

} // namespace

// Joins the class name, the standard data size, the Destructor that releases the queue, and both
// tables into the record the host registers.
ClassRecord gCLCommandQueueQXTRecord = MakeClassRecord({
    .name = "CLCommandQueueQXT",
    .dataSize = kStandardDataSize,
    .destructor = &Destructor,
    .properties = Table(gProperties),
    .methods = Table(gMethods),
});

// The wrapper over this record through which the members read self's queue handle and tie their
// LastErrors to self.
const WrapperClass kCLCommandQueueQXT{&gCLCommandQueueQXTRecord};

} // namespace corvalin
