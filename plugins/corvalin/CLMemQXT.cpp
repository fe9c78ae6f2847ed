/*
 * Wraps one OpenCL memory object (a buffer, 2-D image or 3-D image) for the host language. Every
 * constructor first works out how many bytes OpenCL will read from the optional host block, then
 * passes its own create call to construct. construct checks the context and the block, swaps in
 * the new handle, and, for CL_MEM_USE_HOST_PTR, keeps the block locked in Target and hands it to
 * holdWhileAlive for the memory object. The query methods read memory-object or image info and
 * leave OpenCL's result code in LastError. The destructor releases the handle first and then drops
 * Target's lock.
 */
#include "CLMemQXT.h"

#include <cstddef>
#include <cstdint>

#include "CLContextQXT.h"
#include "CLImageFormatQXT.h"
#include "CountedHandles.h"
#include "Exceptions.h"
#include "HeldBlocks.h"
#include "HostServices.h"
#include "InfoQuery.h"
#include "LastErrors.h"
#include "rbData.h"

namespace corvalin {
namespace {

// Target sits one pointer width in (8 bytes on a 64-bit host), between LastError at 0 and Handle
// at two pointer widths; these three slots are the 3 * sizeof(intptr_t) of dataSize below.
constexpr std::size_t kTargetField = sizeof(std::intptr_t);
constexpr WrapperFields kFields = {0, 2 * sizeof(std::intptr_t)};

// Views the raw slot as a memory-block reference, so the caller can read it and write it in place.
REALmemoryBlock& blockField(REALobject self, std::size_t offset)
{
    return reinterpret_cast<REALmemoryBlock&>(kCLMemQXT.field(self, offset));
}

// Unlocks the block a field holds and clears the field.
void dropBlock(REALobject self, std::size_t offset)
{
    // Clearing the slot after the unlock means a second drop, say from the destructor after a
    // constructor, unlocks nothing again.
    REALmemoryBlock& block = blockField(self, offset);
    if (block == nullptr) return;
    REALUnlockObject(reinterpret_cast<REALobject>(block));
    block = nullptr;
}

// Puts block, locked, into a field, giving back what the field held.
void holdBlock(REALobject self, std::size_t offset, REALmemoryBlock block)
{
    // The new block is locked before the old one is dropped, so when block is already the field's
    // value its lock count never reaches zero in between.
    REALLockObject(reinterpret_cast<REALobject>(block));
    dropBlock(self, offset);
    blockField(self, offset) = block;
}

// The part every constructor shares: the context check, the host block's size check (bytes
// OpenCL takes from it; unknown when the count does not fit a size_t), the create call, and the
// block kept for a memory object that uses it in place. Target is a field the host program may
// overwrite, so OpenCL's use of the block is held apart, until OpenCL has destroyed the object.
template <class Create>
void construct(REALobject self, REALobject context, cl_mem_flags flags, REALmemoryBlock hostPtr, bool present,
               std::size_t hostBytes, bool hostBytesKnown, Create create)
{
    // Every errors.set below lands in this instance's LastError.
    LastErrors errors(kCLMemQXT, self);
    const auto contextHandle = kCLContextQXT.handle<cl_context>(context);
    // A nil context raises and leaves the handle, Target and LastError as they were.
    if (contextHandle == nullptr) {
        RaiseException("NilObjectException", "context is nil");
        return;
    }
    // present is false when the loaded OpenCL library has no such create function; the object is
    // then left untouched.
    if (!present) return;
    rbData host(hostPtr);
    // This stays the result whenever the checks below refuse the block, so replaceHandle and
    // LastError both get CL_INVALID_HOST_PTR with no object. Example: a 1024-byte buffer over a
    // 512-byte block fails host.holds(1024).
    cl_int result = CL_INVALID_HOST_PTR;
    cl_mem memory = nullptr;
    // A block too small for what OpenCL would copy from it or use in place is refused, and so is
    // a mapping's block for use in place: the object would outlive the bytes.
    const bool inPlace = (flags & CL_MEM_USE_HOST_PTR) != 0;
    // A nil block always reaches OpenCL, which then judges the flags by itself.
    if (hostPtr == nullptr || (hostBytesKnown && host.holds(hostBytes) && !(inPlace && host.viewsMapping())))
        memory = create(contextHandle, host.data(), &result);
    // Read before replaceHandle changes the handle; only an earlier object can have left a block
    // in Target.
    const bool hadObject = kCLMemQXT.handle<cl_mem>(self) != nullptr;
    replaceHandle(kCLMemQXT, self, memory, result, CL().clReleaseMemObject);
    if (hadObject) dropBlock(self, kTargetField);
    errors.set(result);
    // The block is tied to the new object only when that object was made, uses the block in place
    // and was given one.
    if (kCLMemQXT.handle<cl_mem>(self) != nullptr && inPlace && hostPtr != nullptr) {
        holdWhileAlive(memory, hostPtr);
        holdBlock(self, kTargetField, hostPtr);
    }
}

void ConstructImage3D(REALobject self, REALobject context, std::uint64_t flags, REALobject imageFormat,
                      std::intptr_t width, std::intptr_t height, std::intptr_t depth, std::intptr_t rowPitch,
                      std::intptr_t slicePitch, REALmemoryBlock hostPtr)
{
    const cl_image_format format = imageFormatOf(imageFormat);
    const std::size_t region[3] = {static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                                   static_cast<std::size_t>(depth)};
    std::size_t bytes = 0;
    // imageCreateBytes gives false when the size cannot be known; construct then refuses any host
    // block.
    const bool known = imageCreateBytes(imageElementSize(format), region, static_cast<std::size_t>(rowPitch),
                                        static_cast<std::size_t>(slicePitch), bytes);
    // The function pointer is read once; its presence decides whether construct goes on.
    const auto create3D = CL().clCreateImage3D;
    construct(self, context, flags, hostPtr, create3D != nullptr, bytes, known,
              [&](cl_context handle, void* host, cl_int* result) {
                  // The lambda captures format and region by reference, which is sound because
                  // construct calls it before this function returns.
                  return create3D(handle, flags, &format, region[0], region[1], region[2], rowPitch, slicePitch, host,
                                  result);
              });
}

void ConstructImage2D(REALobject self, REALobject context, std::uint64_t flags, REALobject imageFormat,
                      std::intptr_t width, std::intptr_t height, std::intptr_t rowPitch, REALmemoryBlock hostPtr)
{
    const cl_image_format format = imageFormatOf(imageFormat);
    // A 2-D image is sized as a region one slice deep, and its slice pitch passed to
    // imageCreateBytes is 0.
    const std::size_t region[3] = {static_cast<std::size_t>(width), static_cast<std::size_t>(height), 1};
    std::size_t bytes = 0;
    const bool known = imageCreateBytes(imageElementSize(format), region, static_cast<std::size_t>(rowPitch), 0, bytes);
    const auto create2D = CL().clCreateImage2D;
    construct(self, context, flags, hostPtr, create2D != nullptr, bytes, known,
              [&](cl_context handle, void* host, cl_int* result) {
                  return create2D(handle, flags, &format, region[0], region[1], rowPitch, host, result);
              });
}

void ConstructBuffer(REALobject self, REALobject context, std::uint64_t flags, std::intptr_t size,
                     REALmemoryBlock hostPtr)
{
    const auto createBuffer = CL().clCreateBuffer;
    // For a buffer the size is exactly what OpenCL reads from the host block, so the byte count is
    // always known.
    construct(self, context, flags, hostPtr, createBuffer != nullptr, static_cast<std::size_t>(size), true,
              [&](cl_context handle, void* host, cl_int* result) {
                  return createBuffer(handle, flags, static_cast<std::size_t>(size), host, result);
              });
}

cl_mem self_(REALobject self) { return kCLMemQXT.handle<cl_mem>(self); }

template <class Value, cl_mem_info query>
Value MemNumber(REALobject self)
{
    LastErrors errors(kCLMemQXT, self);
    // queryValue reads a Value-sized answer for query and records its result in LastError.
    return static_cast<Value>(queryValue<Value>(errors, CL().clGetMemObjectInfo, self_(self), query));
}

std::uint64_t Size(REALobject self)
{
    LastErrors errors(kCLMemQXT, self);
    // OpenCL answers CL_MEM_SIZE as a size_t, which is widened here to UInt64.
    return queryValue<std::size_t>(errors, CL().clGetMemObjectInfo, self_(self), CL_MEM_SIZE);
}

REALobject Context(REALobject self)
{
    LastErrors errors(kCLMemQXT, self);
    const auto context = queryValue<cl_context>(errors, CL().clGetMemObjectInfo, self_(self), CL_MEM_CONTEXT);
    // The info query gives no reference of its own, so the wrapper is made with clRetainContext.
    return wrapRetained(kCLContextQXT, context, CL().clRetainContext);
}

template <cl_image_info query>
std::uint64_t ImageSize(REALobject self)
{
    LastErrors errors(kCLMemQXT, self);
    return queryValue<std::size_t>(errors, CL().clGetImageInfo, self_(self), query);
}

REALobject ImageFormat(REALobject self)
{
    LastErrors errors(kCLMemQXT, self);
    const auto info = CL().clGetImageInfo;
    // Without clGetImageInfo the answer is nil and LastError is left as it was.
    if (info == nullptr) return nullptr;
    cl_image_format format{};
    const cl_int result = info(self_(self), CL_IMAGE_FORMAT, sizeof format, &format, nullptr);
    errors.set(result);
    // A new CLImageFormatQXT is made only when the query succeeds.
    return result == CL_SUCCESS ? newImageFormat(format) : nullptr;
}

void Destructor(REALobject self)
{
    // The handle is released before Target's lock is dropped. OpenCL's own hold on the block is
    // the one holdWhileAlive set up.
    releaseHandle(kCLMemQXT, self, CL().clReleaseMemObject);
    dropBlock(self, kTargetField);
}

// Target is a plain field, so the host program can read it and also overwrite it. That is why
// construct keeps the block apart from it.
PropertyRecord gProperties[] = {
    MakePlainField("Target", "Memoryblock", kTargetField),
    MakePlainField("Handle", "Integer", kFields.handle),
    MakePlainField("LastError", "Integer", kFields.lastError),
};

// The three constructors are overloads told apart by their parameter lists; HostPtr defaults to
// nil in each one.
MethodRecord gMethods[] = {
    MakeMethod(
        &ConstructImage3D,
        "Constructor(Context as CLContextQXT, Flags as UInt64, ImageFormat as CLImageFormatQXT, Width as integer, "
        "Height as integer, Depth as integer, RowPitch as integer, SlicePitch as integer, HostPtr as Memoryblock = "
        "nil)"),
    MakeMethod(
        &ConstructImage2D,
        "Constructor(Context as CLContextQXT, Flags as UInt64, ImageFormat as CLImageFormatQXT, Width as integer, "
        "Height as integer, RowPitch as integer, HostPtr as Memoryblock = nil)"),
    MakeMethod(&ConstructBuffer,
               "Constructor(Context as CLContextQXT, Flags as UInt64, Size as integer, HostPtr as Memoryblock = nil)"),
    MakeMethod(&MemNumber<cl_uint, CL_MEM_TYPE>, "Type as UInt32"),
    MakeMethod(&MemNumber<cl_mem_flags, CL_MEM_FLAGS>, "Flags as UInt64"),
    MakeMethod(&Size, "Size as UInt64"),
    MakeMethod(&MemNumber<cl_uint, CL_MEM_REFERENCE_COUNT>, "ReferenceCount as UInt32"),
    MakeMethod(&Context, "Context as CLContextQXT"),
    MakeMethod(&ImageSize<CL_IMAGE_ELEMENT_SIZE>, "ImageElementSize as UInt64"),
    MakeMethod(&ImageSize<CL_IMAGE_ROW_PITCH>, "ImageRowPitch as UInt64"),
    MakeMethod(&ImageSize<CL_IMAGE_SLICE_PITCH>, "ImageSlicePitch as UInt64"),
    MakeMethod(&ImageSize<CL_IMAGE_WIDTH>, "ImageWidth as UInt64"),
    MakeMethod(&ImageSize<CL_IMAGE_HEIGHT>, "ImageHeight as UInt64"),
    MakeMethod(&ImageSize<CL_IMAGE_DEPTH>, "ImageDepth as UInt64"),
    MakeMethod(&ImageFormat, "ImageFormat as CLImageFormatQXT"),
};

// These values match OpenCL's CL_MEM_* flags, CL_MEM_OBJECT_* types and CL_MAP_* flags.
ConstantRecord gConstants[] = {
    MakeConstant("kMemoryReadWrite = 1"),
    MakeConstant("kMemoryWriteOnly = 2"),
    MakeConstant("kMemoryReadOnly = 4"),
    MakeConstant("kMemoryUseHostPtr = 8"),
    MakeConstant("kMemoryAllocHostPtr = 16"),
    MakeConstant("kMemoryCopyHostPtr = 32"),
    MakeConstant("kMemoryTypeBuffer = &h10F0"),
    MakeConstant("kMemoryTypeImage2D = &h10F1"),
    MakeConstant("kMemoryTypeImage3D = &h10F2"),
    MakeConstant("kMapRead = 1"),
    MakeConstant("kMapWrite = 2"),
};

} // namespace

// This function is for callers with a bare handle, so no LastError is written; a missing function
// or a failed query both give 0.
std::size_t imageElementSizeOf(cl_mem image)
{
    const auto info = CL().clGetImageInfo;
    std::size_t size = 0;
    if (info == nullptr || info(image, CL_IMAGE_ELEMENT_SIZE, sizeof size, &size, nullptr) != CL_SUCCESS) return 0;
    return size;
}

ClassRecord gCLMemQXTRecord = MakeClassRecord({
    .name = "CLMemQXT",
    .dataSize = 3 * sizeof(std::intptr_t),
    .destructor = &Destructor,
    .properties = Table(gProperties),
    .methods = Table(gMethods),
    .constants = Table(gConstants),
});

// Pairs the record with this class's own field offsets rather than the standard layout.
const WrapperClass kCLMemQXT{&gCLMemQXTRecord, kFields};

} // namespace corvalin
