// The members of Corvalin's context, queue, memory, kernel, program, sampler and event classes as
// the host program reaches them: plug-in entries bound by lookup text (bound by members::Bind).
#pragma once

#include <cstdint>

#include "CorvalinMembers.h"

namespace members {

using Integer = std::intptr_t;
using Block = REALmemoryBlock;
using Events = REALobjectArray;
using EventVariable = REALobject*;

namespace context {
// Each declaration here is matched by a definition in ClassMembers.cpp with the same function
// type. The first parameter is the object the member is called on, so a call reads Member(object,
// args...).
extern PluginEntry<REALobjectArray(REALobject, std::uint64_t, std::uint32_t)> GetSupportedImageFormats;
extern PluginEntry<std::uint32_t(REALobject)> ReferenceCount;
// The constructors return void and act on an object the caller has already created. The tests
// create a CLContextQXT first, pass it to one of these, and then read its handle and last error.
extern PluginEntry<void(REALobject, REALobject, REALobjectArray, Integer)> FromPlatformDevices;
extern PluginEntry<void(REALobject, REALobjectArray, Integer)> FromDevices;
extern PluginEntry<void(REALobject, REALobject, REALobject, Integer)> FromPlatformDevice;
extern PluginEntry<void(REALobject, REALobject, Integer)> FromDevice;
extern PluginEntry<void(REALobject, REALobject, Integer, Integer)> FromPlatformType;
extern PluginEntry<void(REALobject, Integer, Integer)> FromType;
extern PluginEntry<REALobjectArray(REALobject)> Devices;
// The tests call fields.handle and fields.lastError on an object. The last error is set on success
// too: it reads CL_SUCCESS after a good construction.
extern Fields fields;
} // namespace context

namespace queue {
// Integer is std::intptr_t and stands for every parameter the host declares as integer. Events and
// EventVariable name the wait-list array and the out-event pointer that recur through the queue
// signatures.
extern PluginEntry<void(REALobject, void*, Block, Integer, Integer, Block, Block, Events, EventVariable)> NativeKernel;
// The Short forms lack Events and EventVariable, so a call through them supplies no wait list and
// gets no event back.
extern PluginEntry<void(REALobject, void*, Block, Integer, Integer, Block, Block)> NativeKernelShort;
// The two Integer* parameters are out-values through which the row and slice pitches are written
// back.
extern PluginEntry<Block(REALobject, REALobject, RBBoolean, Integer, Integer, Integer, Integer, Integer, Integer,
                         Integer, Integer*, Integer*, Events, EventVariable)>
    MapImage;
extern PluginEntry<Block(REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                         Integer*, Integer*)>
    MapImageShort;
extern PluginEntry<Block(REALobject, REALobject, RBBoolean, Integer, Integer, Integer, Events, EventVariable)>
    MapBuffer;
extern PluginEntry<Block(REALobject, REALobject, Integer, Integer, Integer)> MapBufferShort;
extern PluginEntry<void(REALobject, REALobject, Block, Events, EventVariable)> Unmap;
extern PluginEntry<void(REALobject, REALobject, Block)> UnmapShort;
using ImageTransfer = void(REALobject, REALobject, RBBoolean, Integer, Integer, Integer, Integer, Integer, Integer,
                           Integer, Integer, Block, Events, EventVariable);
using ImageTransferShort = void(REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                                Integer, Block);
// Each of ImageTransfer and ImageTransferShort is used by two entries. Changing one alias changes
// both the read and the write entry, and both texts in ClassMembers.cpp must still agree with it.
extern PluginEntry<ImageTransfer> WriteImage;
extern PluginEntry<ImageTransferShort> WriteImageShort;
extern PluginEntry<ImageTransfer> ReadImage;
extern PluginEntry<ImageTransferShort> ReadImageShort;
extern PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer,
                        Integer, Events, EventVariable)>
    CopyBufferToImage;
extern PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer,
                        Integer)>
    CopyBufferToImageShort;
extern PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer,
                        Integer, Events, EventVariable)>
    CopyImageToBuffer;
extern PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer,
                        Integer)>
    CopyImageToBufferShort;
extern PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer,
                        Integer, Integer, Integer, Events, EventVariable)>
    CopyImage;
extern PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer,
                        Integer, Integer, Integer)>
    CopyImageShort;
extern PluginEntry<std::uint32_t(REALobject)> Properties;
extern PluginEntry<std::uint32_t(REALobject)> ReferenceCount;
extern PluginEntry<REALobject(REALobject)> Context;
extern PluginEntry<REALobject(REALobject)> Device;
extern PluginEntry<void(REALobject, REALobject, Events, EventVariable)> Task;
extern PluginEntry<void(REALobject, REALobject)> TaskShort;
extern PluginEntry<void(REALobject)> Barrier;
extern PluginEntry<void(REALobject, EventVariable)> Marker;
extern PluginEntry<void(REALobject, Events)> WaitForEvents;
extern PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Events, EventVariable)>
    CopyBuffer;
extern PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer)> CopyBufferShort;
extern PluginEntry<void(REALobject, REALobject, Integer, Integer, Events, EventVariable)> NDRange;
extern PluginEntry<void(REALobject, REALobject, Integer, Integer)> NDRangeShort;
using BufferTransfer = void(REALobject, REALobject, RBBoolean, Integer, Integer, Block, Events, EventVariable);
using BufferTransferShort = void(REALobject, REALobject, Integer, Integer, Block);
// BufferTransfer runs: receiver, buffer, blocking flag, offset, size, memory block, wait list, out
// event. The Short form keeps only buffer, offset, size and block.
extern PluginEntry<BufferTransfer> ReadBuffer;
extern PluginEntry<BufferTransferShort> ReadBufferShort;
extern PluginEntry<BufferTransfer> WriteBuffer;
extern PluginEntry<BufferTransferShort> WriteBufferShort;
extern PluginEntry<void(REALobject)> Flush;
extern PluginEntry<void(REALobject)> Finish;
// This is the only queue constructor declared; it takes the context, the device and the flags.
extern PluginEntry<void(REALobject, REALobject, REALobject, Integer)> Constructor;
extern Fields fields;
} // namespace queue

namespace mem {
// Image3D adds Depth and SlicePitch to Image2D's parameters, giving five Integer slots against
// three.
extern PluginEntry<void(REALobject, REALobject, std::uint64_t, REALobject, Integer, Integer, Integer, Integer, Integer,
                        Block)>
    Image3D;
extern PluginEntry<void(REALobject, REALobject, std::uint64_t, REALobject, Integer, Integer, Integer, Block)> Image2D;
// Buffer needs no image format, so no REALobject slot follows its flags.
extern PluginEntry<void(REALobject, REALobject, std::uint64_t, Integer, Block)> Buffer;
extern PluginEntry<std::uint32_t(REALobject)> Type;
extern PluginEntry<std::uint64_t(REALobject)> Flags;
extern PluginEntry<std::uint64_t(REALobject)> Size;
extern PluginEntry<std::uint32_t(REALobject)> ReferenceCount;
extern PluginEntry<REALobject(REALobject)> Context;
extern PluginEntry<std::uint64_t(REALobject)> ImageElementSize;
extern PluginEntry<std::uint64_t(REALobject)> ImageRowPitch;
extern PluginEntry<std::uint64_t(REALobject)> ImageSlicePitch;
extern PluginEntry<std::uint64_t(REALobject)> ImageWidth;
extern PluginEntry<std::uint64_t(REALobject)> ImageHeight;
extern PluginEntry<std::uint64_t(REALobject)> ImageDepth;
extern PluginEntry<REALobject(REALobject)> ImageFormat;
// Target and SetTarget use REALmemoryBlock, the same type that Block names.
extern PluginEntry<REALmemoryBlock(REALobject)> Target;
extern PluginEntry<void(REALobject, REALmemoryBlock)> SetTarget;
extern Fields fields;
} // namespace mem

namespace format {
// Like event below, format declares no fields; each of the other classes has one.
extern PluginEntry<Integer(REALobject)> ChannelOrder;
extern PluginEntry<void(REALobject, Integer)> SetChannelOrder;
extern PluginEntry<Integer(REALobject)> ChannelDataType;
extern PluginEntry<void(REALobject, Integer)> SetChannelDataType;
} // namespace format

namespace kernel {
extern PluginEntry<void(REALobject, REALobject, REALstring)> Constructor;
extern PluginEntry<void(REALobject, Integer, REALobject)> SetArgMem;
extern PluginEntry<void(REALobject, Integer, std::int32_t)> SetArgInt32;
extern PluginEntry<void(REALobject, Integer, std::int64_t)> SetArgInt64;
extern PluginEntry<void(REALobject, Integer, float)> SetArgFloat;
extern PluginEntry<void(REALobject, Integer, double)> SetArgDouble;
// WorkGroupSize returns a signed std::int64_t and LocalMemorySize an unsigned std::uint64_t,
// following Int64 and UInt64 in their texts.
extern PluginEntry<std::int64_t(REALobject, REALobject)> WorkGroupSize;
extern PluginEntry<std::uint64_t(REALobject, REALobject)> LocalMemorySize;
extern PluginEntry<void(REALobject, REALobject, std::int64_t*, std::int64_t*, std::int64_t*)> CompileWorkGroupSize;
extern PluginEntry<REALstring(REALobject)> FunctionName;
extern PluginEntry<std::uint32_t(REALobject)> NumberOfArguments;
extern PluginEntry<std::uint32_t(REALobject)> ReferenceCount;
extern PluginEntry<REALobject(REALobject)> Program;
extern PluginEntry<REALobject(REALobject)> Context;
extern Fields fields;
} // namespace kernel

namespace event {
// The four Profiling getters below return std::uint64_t values.
extern PluginEntry<REALobject(REALobject)> CommandQueue;
extern PluginEntry<std::uint32_t(REALobject)> CommandType;
extern PluginEntry<std::uint32_t(REALobject)> ReferenceCount;
extern PluginEntry<Integer(REALobject)> CommandExecutionStatus;
extern PluginEntry<std::uint64_t(REALobject)> ProfilingQueued;
extern PluginEntry<std::uint64_t(REALobject)> ProfilingSubmit;
extern PluginEntry<std::uint64_t(REALobject)> ProfilingStart;
extern PluginEntry<std::uint64_t(REALobject)> ProfilingEnd;
} // namespace event

namespace program {
// FromBinaries takes host arrays of devices, binaries and statuses. status() is declared integer,
// hence REALintegerArray.
extern PluginEntry<void(REALobject, REALobject, REALobjectArray, REALstringArray, REALintegerArray)> FromBinaries;
extern PluginEntry<void(REALobject, REALobject, REALstring)> FromLine;
extern PluginEntry<void(REALobject, REALobject, REALstringArray)> FromLines;
extern PluginEntry<REALstringArray(REALobject)> Binaries;
// BinarySizes is the only member in this header that returns a plain REALarray.
extern PluginEntry<REALarray(REALobject)> BinarySizes;
extern PluginEntry<REALobjectArray(REALobject)> Devices;
extern PluginEntry<REALstring(REALobject)> Source;
extern PluginEntry<REALobject(REALobject)> Context;
extern PluginEntry<std::uint32_t(REALobject)> NumDevices;
extern PluginEntry<std::uint32_t(REALobject)> ReferenceCount;
// The three BuildProgram overloads differ in what they build for: one device, an array of devices,
// or neither.
extern PluginEntry<void(REALobject, REALobject, REALstring)> BuildForDevice;
extern PluginEntry<void(REALobject, REALobjectArray, REALstring)> BuildForDevices;
extern PluginEntry<void(REALobject, REALstring)> Build;
extern PluginEntry<std::int64_t(REALobject, REALobject)> BuildStatus;
extern PluginEntry<REALstring(REALobject, REALobject)> BuildOptions;
extern PluginEntry<REALstring(REALobject, REALobject)> BuildLog;
extern PluginEntry<REALobjectArray(REALobject, Integer)> CreateKernelsInProgram;
extern Fields fields;
} // namespace program

namespace sampler {
// The sampler constructor takes the context and the three settings that the getters below report
// back.
extern PluginEntry<void(REALobject, REALobject, RBBoolean, std::uint32_t, std::uint32_t)> Constructor;
extern PluginEntry<std::uint32_t(REALobject)> ReferenceCount;
extern PluginEntry<std::uint32_t(REALobject)> AddressingMode;
extern PluginEntry<std::uint32_t(REALobject)> FilterMode;
extern PluginEntry<RBBoolean(REALobject)> NormalizedCoords;
extern PluginEntry<REALobject(REALobject)> Context;
extern Fields fields;
} // namespace sampler

} // namespace members
