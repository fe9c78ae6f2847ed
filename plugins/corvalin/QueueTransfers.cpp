/*
 * Implements a queue's memory commands on top of QueueCommand. Each one builds a command from the
 * queue object and its Order and raises NilObjectException for a nil memory block. It then checks
 * the queue, the OpenCL function, the memory handles and that every size is non-negative, and
 * checks that host blocks can hold what moves. Only then does it make one OpenCL call, whose
 * result finish stores. transferBuffer and transferImage share the host reads and writes, and
 * copyBetween the four device copies, each handed the OpenCL function to call. Maps return a block
 * viewing the mapped bytes; unmapping checks the block against the mapping first.
 */
#include "QueueTransfers.h"

#include <cstddef>
#include <initializer_list>

#include "CLMemQXT.h"
#include "Exceptions.h"
#include "HostServices.h"
#include "MappedBlocks.h"
#include "rbData.h"

namespace corvalin {
namespace {

constexpr const char* kNilBlock = "memoryblock is nil";

// Turns a Box into the size_t triple OpenCL takes; each caller has run sizesIn over the box first,
// so no negative reaches the cast.
struct Size3 {
    explicit Size3(Box box)
        : values{static_cast<std::size_t>(box.x), static_cast<std::size_t>(box.y), static_cast<std::size_t>(box.z)}
    {
    }
    std::size_t values[3];
};

// Image origins and regions are sizes. A negative one becomes a size near 2^64 whose sum with the
// rest wraps around OpenCL's bounds check (PoCL then reads outside the image).
bool sizesIn(QueueCommand& command, std::initializer_list<Box> boxes)
{
    // The first negative component refuses with CL_INVALID_VALUE and ends the loop; an empty list
    // passes.
    for (const Box& box : boxes)
        if (!command.sizes({box.x, box.y, box.z})) return false;
    return true;
}

// A nil object yields a null handle, which present() then refuses.
cl_mem memoryOf(REALobject object) { return kCLMemQXT.handle<cl_mem>(object); }

template <class Transfer>
void transferBuffer(Transfer transfer, REALobject self, REALobject buffer, cl_bool blocking, Integer offset,
                    Integer size, REALmemoryBlock mem, Order order)
{
    // The command is made before the nil-block raise, so the caller's event variable is cleared
    // even then.
    QueueCommand command(self, order);
    if (mem == nullptr) {
        RaiseException("NilObjectException", kNilBlock);
        return;
    }
    const cl_mem memory = memoryOf(buffer);
    // ready() returns without storing a code; present() and sizes() store theirs.
    if (!command.ready(reinterpret_cast<const void*>(transfer)) || !command.present(memory, CL_INVALID_MEM_OBJECT) ||
        !command.sizes({offset, size}))
        return;
    // host gives the block's data pointer and the holds() test for the bytes that move.
    rbData host(mem);
    // The offset lies in the buffer; the block gives or takes only size bytes.
    if (!host.holds(static_cast<std::size_t>(size))) {
        command.refuse(CL_INVALID_VALUE);
        return;
    }
    // Set before the call on purpose: event() is read in the argument list and asks OpenCL for an
    // event only when a block is held or the caller wants one, and a non-blocking transfer still
    // uses the block after the call returns.
    if (blocking == CL_FALSE) command.holdUntilDone(mem);
    command.finish(transfer(command.queue(), memory, blocking, static_cast<std::size_t>(offset),
                            static_cast<std::size_t>(size), host.data(), command.waitCount(), command.waitList(),
                            command.event()));
}

// Whether the host block holds an image region laid out with the pitches; an image whose
// element size OpenCL does not tell is handed on for OpenCL to refuse.
bool holdsRegion(const rbData& host, cl_mem image, const Size3& region, Integer rowPitch, Integer slicePitch)
{
    // Element size 0 skips the check and lets OpenCL judge the region.
    const std::size_t elementSize = imageElementSizeOf(image);
    if (elementSize == 0) return true;
    std::size_t bytes = 0;
    // When imageHostBytes cannot give the byte count, holds() is asked for the largest size_t
    // instead.
    return imageHostBytes(elementSize, region.values, static_cast<std::size_t>(rowPitch),
                          static_cast<std::size_t>(slicePitch), bytes)
               ? host.holds(bytes)
               : host.holds(static_cast<std::size_t>(-1));
}

template <class Transfer>
void transferImage(Transfer transfer, REALobject self, REALobject image, cl_bool blocking, Box origin, Box region,
                   Integer rowPitch, Integer slicePitch, REALmemoryBlock mem, Order order)
{
    // Same order as transferBuffer, with origin and region checked as sizes.
    QueueCommand command(self, order);
    if (mem == nullptr) {
        RaiseException("NilObjectException", kNilBlock);
        return;
    }
    const cl_mem memory = memoryOf(image);
    if (!command.ready(reinterpret_cast<const void*>(transfer)) || !command.present(memory, CL_INVALID_MEM_OBJECT) ||
        !sizesIn(command, {origin, region}))
        return;
    rbData host(mem);
    // Converted only after sizesIn has accepted both boxes.
    const Size3 at(origin);
    const Size3 size(region);
    if (!holdsRegion(host, memory, size, rowPitch, slicePitch)) {
        command.refuse(CL_INVALID_VALUE);
        return;
    }
    // Held before the call for the same reason as in transferBuffer.
    if (blocking == CL_FALSE) command.holdUntilDone(mem);
    command.finish(transfer(command.queue(), memory, blocking, at.values, size.values,
                            static_cast<std::size_t>(rowPitch), static_cast<std::size_t>(slicePitch), host.data(),
                            command.waitCount(), command.waitList(), command.event()));
}

// What the four copies share: two memory objects, neither of them null.
template <class Copy, class Call>
void copyBetween(REALobject self, Order order, Copy copy, REALobject source, REALobject dest,
                 std::initializer_list<Box> boxes, Call call)
{
    // Both handles are looked up before any check; a nil source is refused before a nil
    // destination, each with CL_INVALID_MEM_OBJECT.
    QueueCommand command(self, order);
    const cl_mem from = memoryOf(source);
    const cl_mem to = memoryOf(dest);
    if (!command.ready(reinterpret_cast<const void*>(copy)) || !command.present(from, CL_INVALID_MEM_OBJECT) ||
        !command.present(to, CL_INVALID_MEM_OBJECT) || !sizesIn(command, boxes))
        return;
    // call builds the OpenCL argument list for its copy and returns OpenCL's result.
    command.finish(call(copy, command, from, to));
}

} // namespace

void readBuffer(REALobject self, REALobject buffer, cl_bool blocking, Integer offset, Integer size, REALmemoryBlock mem,
                Order order)
{
    transferBuffer(CL().clEnqueueReadBuffer, self, buffer, blocking, offset, size, mem, order);
}

void writeBuffer(REALobject self, REALobject buffer, cl_bool blocking, Integer offset, Integer size,
                 REALmemoryBlock mem, Order order)
{
    transferBuffer(CL().clEnqueueWriteBuffer, self, buffer, blocking, offset, size, mem, order);
}

void copyBuffer(REALobject self, REALobject source, REALobject dest, Integer sourceOffset, Integer destOffset,
                Integer size, Order order)
{
    // The two offsets and the size, checked together as one box of sizes.
    copyBetween(self, order, CL().clEnqueueCopyBuffer, source, dest, {Box{sourceOffset, destOffset, size}},
                [&](auto copy, QueueCommand& command, cl_mem from, cl_mem to) {
                    // These casts follow the box check of all three values, so none sees a
                    // negative.
                    return copy(command.queue(), from, to, static_cast<std::size_t>(sourceOffset),
                                static_cast<std::size_t>(destOffset), static_cast<std::size_t>(size),
                                command.waitCount(), command.waitList(), command.event());
                });
}

void readImage(REALobject self, REALobject image, cl_bool blocking, Box origin, Box region, Integer rowPitch,
               Integer slicePitch, REALmemoryBlock mem, Order order)
{
    transferImage(CL().clEnqueueReadImage, self, image, blocking, origin, region, rowPitch, slicePitch, mem, order);
}

void writeImage(REALobject self, REALobject image, cl_bool blocking, Box origin, Box region, Integer rowPitch,
                Integer slicePitch, REALmemoryBlock mem, Order order)
{
    transferImage(CL().clEnqueueWriteImage, self, image, blocking, origin, region, rowPitch, slicePitch, mem, order);
}

void copyImage(REALobject self, REALobject source, REALobject dest, Box sourceOrigin, Box destOrigin, Box region,
               Order order)
{
    copyBetween(self, order, CL().clEnqueueCopyImage, source, dest, {sourceOrigin, destOrigin, region},
                [&](auto copy, QueueCommand& command, cl_mem from, cl_mem to) {
                    // Each Size3 temporary lives until the end of the call's full expression, so
                    // the arrays OpenCL reads stay valid during the call.
                    return copy(command.queue(), from, to, Size3(sourceOrigin).values, Size3(destOrigin).values,
                                Size3(region).values, command.waitCount(), command.waitList(), command.event());
                });
}

void copyImageToBuffer(REALobject self, REALobject image, REALobject buffer, Box sourceOrigin, Box region,
                       Integer destOffset, Order order)
{
    copyBetween(self, order, CL().clEnqueueCopyImageToBuffer, image, buffer, {sourceOrigin, region},
                [&](auto copy, QueueCommand& command, cl_mem from, cl_mem to) {
                    return copy(command.queue(), from, to, Size3(sourceOrigin).values, Size3(region).values,
                                static_cast<std::size_t>(destOffset), command.waitCount(), command.waitList(),
                                command.event());
                });
}

void copyBufferToImage(REALobject self, REALobject buffer, REALobject image, Integer sourceOffset, Box destOrigin,
                       Box region, Order order)
{
    copyBetween(self, order, CL().clEnqueueCopyBufferToImage, buffer, image, {destOrigin, region},
                [&](auto copy, QueueCommand& command, cl_mem from, cl_mem to) {
                    return copy(command.queue(), from, to, static_cast<std::size_t>(sourceOffset),
                                Size3(destOrigin).values, Size3(region).values, command.waitCount(), command.waitList(),
                                command.event());
                });
}

namespace {

// Widens through int64 first, so on a 32-bit build a negative flag value sign-extends across all
// 64 bits of cl_map_flags.
cl_map_flags asMapFlags(Integer flags) { return static_cast<cl_map_flags>(static_cast<std::int64_t>(flags)); }

// An empty region maps nothing: some implementations map it all the same and hand out a place
// with no bytes behind it.
bool notEmpty(QueueCommand& command, std::initializer_list<Integer> sizes)
{
    // Run after sizes(), so zero is the only empty value left; the first zero refuses with
    // CL_INVALID_VALUE.
    for (Integer size : sizes)
        if (size == 0) return command.refuse(CL_INVALID_VALUE);
    return true;
}

} // namespace

REALmemoryBlock mapBuffer(REALobject self, REALobject buffer, cl_bool blocking, Integer mapFlags, Integer offset,
                          Integer size, Order order)
{
    QueueCommand command(self, order);
    const auto map = CL().clEnqueueMapBuffer;
    const cl_mem memory = memoryOf(buffer);
    // Offset 0 with size 0 passes sizes() but stops at notEmpty, so clEnqueueMapBuffer is never
    // called for it.
    if (!command.ready(reinterpret_cast<const void*>(map)) || !command.present(memory, CL_INVALID_MEM_OBJECT) ||
        !command.sizes({offset, size}) || !notEmpty(command, {size}))
        return nullptr;
    cl_int result = CL_SUCCESS;
    // The map call returns the place and writes its code into result, which finish stores just
    // after.
    void* mapped =
        map(command.queue(), memory, blocking, asMapFlags(mapFlags), static_cast<std::size_t>(offset),
            static_cast<std::size_t>(size), command.waitCount(), command.waitList(), command.event(), &result);
    command.finish(result);
    // The block views exactly size bytes from mapped, the range the buffer map asked for.
    return newMappedBlock(memory, mapped, static_cast<std::size_t>(size));
}

REALmemoryBlock mapImage(REALobject self, REALobject image, cl_bool blocking, Integer mapFlags, Box origin, Box region,
                         Integer* rowPitch, Integer* slicePitch, Order order)
{
    QueueCommand command(self, order);
    // Both byref pitches are zeroed first, so every early return hands back 0.
    for (Integer* pitch : {rowPitch, slicePitch})
        if (pitch != nullptr) *pitch = 0;
    const auto map = CL().clEnqueueMapImage;
    const cl_mem memory = memoryOf(image);
    if (!command.ready(reinterpret_cast<const void*>(map)) || !command.present(memory, CL_INVALID_MEM_OBJECT) ||
        !sizesIn(command, {origin, region}) || !notEmpty(command, {region.x, region.y, region.z}))
        return nullptr;
    cl_int result = CL_SUCCESS;
    // OpenCL writes the mapping's row and slice pitch into these.
    std::size_t rows = 0;
    std::size_t slices = 0;
    void* mapped =
        map(command.queue(), memory, blocking, asMapFlags(mapFlags), Size3(origin).values, Size3(region).values, &rows,
            &slices, command.waitCount(), command.waitList(), command.event(), &result);
    // The pitches are copied back whatever the call's result.
    if (rowPitch != nullptr) *rowPitch = static_cast<Integer>(rows);
    if (slicePitch != nullptr) *slicePitch = static_cast<Integer>(slices);
    command.finish(result);
    // The mapping spans the region's rows and slices at the pitches OpenCL reports; a mapping
    // whose size is not known is taken to hold nothing.
    std::size_t bytes = 0;
    // A null mapping skips the element-size query; element size 0, or a byte count imageHostBytes
    // cannot give, makes a 0-byte block.
    const std::size_t elementSize = mapped != nullptr ? imageElementSizeOf(memory) : 0;
    if (elementSize == 0 || !imageHostBytes(elementSize, Size3(region).values, rows, slices, bytes)) bytes = 0;
    return newMappedBlock(memory, mapped, bytes);
}

void unmapMemObject(REALobject self, REALobject memory, REALmemoryBlock mem, Order order)
{
    // As in the transfers, the command comes before the nil-block raise.
    QueueCommand command(self, order);
    if (mem == nullptr) {
        RaiseException("NilObjectException", kNilBlock);
        return;
    }
    const auto unmap = CL().clEnqueueUnmapMemObject;
    const cl_mem object = memoryOf(memory);
    // ready() failing stores no code; a nil memory handle stores CL_INVALID_MEM_OBJECT.
    if (!command.ready(reinterpret_cast<const void*>(unmap)) || !command.present(object, CL_INVALID_MEM_OBJECT)) return;
    rbData host(mem);
    // Unmapping is asked about the block's data before OpenCL sees it; a refused one stores
    // CL_INVALID_VALUE and no unmap is enqueued.
    Unmapping unmapping(object, mem, host.data());
    if (unmapping.refused()) {
        command.refuse(CL_INVALID_VALUE);
        return;
    }
    const cl_int result =
        unmap(command.queue(), object, host.data(), command.waitCount(), command.waitList(), command.event());
    // unmapping learns the unmap result before finish stores it and settles the event.
    unmapping.done(result);
    command.finish(result);
}

} // namespace corvalin
