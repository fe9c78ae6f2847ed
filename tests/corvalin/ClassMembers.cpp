/*
 * Defines the plug-in entries declared in ClassMembers.h and gives each its lookup text: the host
 * class name, the member's name, its parameter list and, for functions, its return type, all
 * written in the host language. The header is included first, so each definition must repeat the
 * exact function type of its extern declaration or the file does not compile. This keeps the C++
 * type and the text side by side for comparison. Per-class macros prefix the class name to each
 * text by string-literal concatenation and are undefined at the end of their namespace.
 */
#include "ClassMembers.h"

namespace members {

namespace context {
// Each C++ type lists the receiving object first, then one parameter for each name in the text, in
// the same order. Here flags as UInt64 and type as UInt32 become std::uint64_t and std::uint32_t.
// The returned host array CLImageFormatQXT() becomes REALobjectArray.
PluginEntry<REALobjectArray(REALobject, std::uint64_t, std::uint32_t)> GetSupportedImageFormats{
    "CLContextQXT.GetSupportedImageFormats(flags as UInt64, type as UInt32) as CLImageFormatQXT()"};
// A property written as "Name as Type", with no parentheses, takes only the receiving object.
// ReferenceCount is therefore a one-argument getter returning std::uint32_t.
PluginEntry<std::uint32_t(REALobject)> ReferenceCount{"CLContextQXT.ReferenceCount as UInt32"};
// The six CLContextQXT constructors share the name Constructor, and only the parameter list in
// their text tells them apart. ErrorHandlerMode keeps its Integer slot in the C++ type even though
// the text defaults it to 0, so C++ callers pass it explicitly.
PluginEntry<void(REALobject, REALobject, REALobjectArray, Integer)> FromPlatformDevices{
    "CLContextQXT.Constructor(Platform as CLPlatformQXT, Devices() as CLDeviceQXT, ErrorHandlerMode as integer = 0)"};
PluginEntry<void(REALobject, REALobjectArray, Integer)> FromDevices{
    "CLContextQXT.Constructor(Devices() as CLDeviceQXT, ErrorHandlerMode as integer = 0)"};
PluginEntry<void(REALobject, REALobject, REALobject, Integer)> FromPlatformDevice{
    "CLContextQXT.Constructor(Platform as CLPlatformQXT, Device as CLDeviceQXT, ErrorHandlerMode as integer = 0)"};
PluginEntry<void(REALobject, REALobject, Integer)> FromDevice{
    "CLContextQXT.Constructor(Device as CLDeviceQXT, ErrorHandlerMode as integer = 0)"};
// DeviceType is a plain Integer here, not a UInt64 mask, because the text declares it as integer.
PluginEntry<void(REALobject, REALobject, Integer, Integer)> FromPlatformType{
    "CLContextQXT.Constructor(Platform as CLPlatformQXT, DeviceType as integer, ErrorHandlerMode as integer = 0)"};
PluginEntry<void(REALobject, Integer, Integer)> FromType{
    "CLContextQXT.Constructor(DeviceType as integer, ErrorHandlerMode as integer = 0)"};
// Devices returns a host array of CLDeviceQXT wrappers, hence REALobjectArray.
PluginEntry<REALobjectArray(REALobject)> Devices{"CLContextQXT.Devices as CLDeviceQXT()"};
// Fields takes its three texts in this order: handle getter, handle setter, last-error getter. The
// same order recurs in every class below that has a Fields object.
Fields fields{"CLContextQXT.Handle.Get", "CLContextQXT.Handle.Set", "CLContextQXT.LastError.Get"};
} // namespace context

namespace queue {
// Q joins each following text by adjacent string-literal concatenation, so Q "Flush" is the single
// literal "CLCommandQueueQXT.Flush".
#define Q "CLCommandQueueQXT."
// byref outEvent becomes EventVariable, a pointer through which the event object is handed back.
// EventWaitList() becomes Events, FunctionPtr as ptr becomes void*, and each memoryblock becomes
// Block.
PluginEntry<void(REALobject, void*, Block, Integer, Integer, Block, Block, Events, EventVariable)> NativeKernel{
    Q "EnqueueNativeKernel(FunctionPtr as ptr, args as memoryblock, argsSize as integer, NumberOfMemoryObjects as "
      "integer, MemList as memoryblock, ArgsMemoryLocations as memoryblock, EventWaitList() as CLEventQXT, byref "
      "outEvent as CLEventQXT)"};
// Each Short entry is the overload of the same host method without the trailing wait list and out
// event, and, where present, without the blocking flag. It is a separate entry with its own text
// and C++ type.
PluginEntry<void(REALobject, void*, Block, Integer, Integer, Block, Block)> NativeKernelShort{
    Q "EnqueueNativeKernel(FunctionPtr as ptr, args as memoryblock, argsSize as integer, NumberOfMemoryObjects as "
      "integer, MemList as memoryblock, ArgsMemoryLocations as memoryblock)"};
// Worked count: the text has 13 parameters (image, BlockingMap, MapFlags, three origins, three
// region sizes, RowPitch, SlicePitch, EventWaitList, outEvent). With the receiver, the C++ type
// has 14, of which 7 are Integer. The two byref pitches become Integer* out-parameters, and the
// memoryblock result becomes the Block return type.
PluginEntry<Block(REALobject, REALobject, RBBoolean, Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                  Integer*, Integer*, Events, EventVariable)>
    MapImage{Q "EnqueueMapImage(image as CLMemQXT, BlockingMap as boolean, MapFlags as integer, sourceOriginX as "
               "integer, sourceOriginY as integer, sourceOriginZ as integer, RegionWidth as integer, RegionHeight as "
               "integer, RegionDepth as integer, byref RowPitch as integer, byref SlicePitch as integer, "
               "EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT) as memoryblock"};
// Dropping BlockingMap, EventWaitList and outEvent from the text removes the RBBoolean, Events and
// EventVariable slots. That leaves 11 parameters including the receiver.
PluginEntry<Block(REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer, Integer, Integer*,
                  Integer*)>
    MapImageShort{Q "EnqueueMapImage(image as CLMemQXT, MapFlags as integer, sourceOriginX as integer, "
                    "sourceOriginY as integer, sourceOriginZ as integer, RegionWidth as integer, RegionHeight as "
                    "integer, RegionDepth as integer, byref RowPitch as integer, byref SlicePitch as integer) as "
                    "memoryblock"};
// Mapping a buffer needs only an offset and a size instead of three origins and three region
// sizes.
PluginEntry<Block(REALobject, REALobject, RBBoolean, Integer, Integer, Integer, Events, EventVariable)> MapBuffer{
    Q "EnqueueMapBuffer(buffer as CLMemQXT, BlockingMap as boolean, MapFlags as integer, offset as integer, size as "
      "integer, EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT) as memoryblock"};
PluginEntry<Block(REALobject, REALobject, Integer, Integer, Integer)> MapBufferShort{
    Q "EnqueueMapBuffer(buffer as CLMemQXT, MapFlags as integer, offset as integer, size as integer) as memoryblock"};
// Unmap takes back the memoryblock that a map call returned, together with the buffer it was
// mapped from.
PluginEntry<void(REALobject, REALobject, Block, Events, EventVariable)> Unmap{
    Q "EnqueueUnmapMemObject(buffer as CLMemQXT, mem as Memoryblock, EventWaitList() as CLEventQXT, byref outEvent as "
      "CLEventQXT)"};
PluginEntry<void(REALobject, REALobject, Block)> UnmapShort{
    Q "EnqueueUnmapMemObject(buffer as CLMemQXT, mem as Memoryblock)"};
// Read and write share the ImageTransfer alias because their texts differ only in the names
// BlockingWrite and BlockingRead. Its eight Integer slots are three origins, three region sizes,
// RowPitch and SlicePitch.
PluginEntry<ImageTransfer> WriteImage{
    Q "EnqueueWriteImage(image as CLMemQXT, BlockingWrite as boolean, sourceOriginX as integer, sourceOriginY as "
      "integer, sourceOriginZ as integer, RegionWidth as integer, RegionHeight as integer, RegionDepth as integer, "
      "RowPitch as integer, SlicePitch as integer, mem as Memoryblock, EventWaitList() as CLEventQXT, byref outEvent "
      "as CLEventQXT)"};
PluginEntry<ImageTransferShort> WriteImageShort{
    Q "EnqueueWriteImage(image as CLMemQXT,sourceOriginX as integer, sourceOriginY as integer, sourceOriginZ as "
      "integer, RegionWidth as integer, RegionHeight as integer, RegionDepth as integer, RowPitch as integer, "
      "SlicePitch as integer, mem as Memoryblock)"};
PluginEntry<ImageTransfer> ReadImage{
    Q "EnqueueReadImage(image as CLMemQXT, BlockingRead as boolean, sourceOriginX as integer, sourceOriginY as "
      "integer, sourceOriginZ as integer, RegionWidth as integer, RegionHeight as integer, RegionDepth as integer, "
      "RowPitch as integer, SlicePitch as integer, mem as Memoryblock, EventWaitList() as CLEventQXT, byref outEvent "
      "as CLEventQXT)"};
PluginEntry<ImageTransferShort> ReadImageShort{
    Q "EnqueueReadImage(image as CLMemQXT, sourceOriginX as integer, sourceOriginY as integer, sourceOriginZ as "
      "integer, RegionWidth as integer, RegionHeight as integer, RegionDepth as integer, RowPitch as integer, "
      "SlicePitch as integer, mem as Memoryblock)"};
// This type has seven Integer slots: sourceOffset, three destination origins and three region
// sizes. CopyImageToBuffer below has the same count, with destOffset last instead of sourceOffset
// first. The two C++ types therefore coincide and only the meaning of the slots differs.
PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                 Events, EventVariable)>
    CopyBufferToImage{Q "EnqueueCopyBufferToImage(sourceBuffer as CLMemQXT, destImage as CLMemQXT, sourceOffset as "
                        "integer, destOriginX as integer, destOriginY as integer, destOriginZ as integer, RegionWidth "
                        "as integer, RegionHeight as integer, RegionDepth as integer, EventWaitList() as CLEventQXT, "
                        "byref outEvent as CLEventQXT)"};
PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer, Integer)>
    CopyBufferToImageShort{Q "EnqueueCopyBufferToImage(sourceBuffer as CLMemQXT, destImage as CLMemQXT, "
                             "sourceOffset as integer, destOriginX as integer, destOriginY as integer, destOriginZ "
                             "as integer, RegionWidth as integer, RegionHeight as integer, RegionDepth as integer)"};
PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                 Events, EventVariable)>
    CopyImageToBuffer{Q "EnqueueCopyImageToBuffer(sourceImage as CLMemQXT, destBuffer as CLMemQXT, sourceOriginX as "
                        "integer, sourceOriginY as integer, sourceOriginZ as integer, RegionWidth as integer, "
                        "RegionHeight as integer, RegionDepth as integer, destOffset as integer, EventWaitList() as "
                        "CLEventQXT, byref outEvent as CLEventQXT)"};
PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer, Integer)>
    CopyImageToBufferShort{Q "EnqueueCopyImageToBuffer(sourceImage as CLMemQXT, destBuffer as CLMemQXT, "
                             "sourceOriginX as integer, sourceOriginY as integer, sourceOriginZ as integer, "
                             "RegionWidth as integer, RegionHeight as integer, RegionDepth as integer, destOffset as "
                             "integer)"};
// This type has nine Integer slots: three source origins, three destination origins and three
// region sizes, in that order.
PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                 Integer, Integer, Events, EventVariable)>
    CopyImage{Q "EnqueueCopyImage(sourceImage as CLMemQXT, destImage as CLMemQXT, sourceOriginX as integer, "
                "sourceOriginY as integer, sourceOriginZ as integer, destOriginX as integer, destOriginY as integer, "
                "destOriginZ as integer, RegionWidth as integer, RegionHeight as integer, RegionDepth as integer, "
                "EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"};
PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                 Integer, Integer)>
    CopyImageShort{Q "EnqueueCopyImage(sourceImage as CLMemQXT, destImage as CLMemQXT, sourceOriginX as integer, "
                     "sourceOriginY as integer, sourceOriginZ as integer, destOriginX as integer, destOriginY as "
                     "integer, destOriginZ as integer, RegionWidth as integer, RegionHeight as integer, RegionDepth "
                     "as integer)"};
PluginEntry<std::uint32_t(REALobject)> Properties{Q "Properties as UInt32"};
PluginEntry<std::uint32_t(REALobject)> ReferenceCount{Q "ReferenceCount as UInt32"};
// Context and Device return a host object. The context tests adopt what queue::Context returns, so
// the caller takes that reference.
PluginEntry<REALobject(REALobject)> Context{Q "Context as CLContextQXT"};
PluginEntry<REALobject(REALobject)> Device{Q "Device as CLDeviceQXT"};
PluginEntry<void(REALobject, REALobject, Events, EventVariable)> Task{
    Q "EnqueueTask(kernel as CLKernelQXT, EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"};
PluginEntry<void(REALobject, REALobject)> TaskShort{Q "EnqueueTask(kernel as CLKernelQXT)"};
// A text with neither parentheses nor "as" names a method that takes no parameters and returns
// nothing. Barrier, Flush and Finish therefore take only the receiver.
PluginEntry<void(REALobject)> Barrier{Q "EnqueueBarrier"};
// Marker has only the out event, with no wait list before it.
PluginEntry<void(REALobject, EventVariable)> Marker{Q "EnqueueMarker(byref outEvent as CLEventQXT)"};
PluginEntry<void(REALobject, Events)> WaitForEvents{Q "EnqueueWaitForEvents(EventWaitList() as CLEventQXT)"};
PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer, Events, EventVariable)> CopyBuffer{
    Q "EnqueueCopyBuffer(sourceBuffer as CLMemQXT, destBuffer as CLMemQXT, sourceOffset as integer, destOffset as "
      "integer, size as integer, EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"};
PluginEntry<void(REALobject, REALobject, REALobject, Integer, Integer, Integer)> CopyBufferShort{
    Q "EnqueueCopyBuffer(sourceBuffer as CLMemQXT, destBuffer as CLMemQXT, sourceOffset as integer, destOffset as "
      "integer, size as integer)"};
// GlobalWorkSize and LocalWorkSize are each a single integer in the text, not an array.
PluginEntry<void(REALobject, REALobject, Integer, Integer, Events, EventVariable)> NDRange{
    Q "EnqueueNDRangeKernel(kernel as CLKernelQXT, GlobalWorkSize as integer, LocalWorkSize as integer, "
      "EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"};
PluginEntry<void(REALobject, REALobject, Integer, Integer)> NDRangeShort{
    Q "EnqueueNDRangeKernel(kernel as CLKernelQXT, GlobalWorkSize as integer, LocalWorkSize as integer)"};
// BufferTransfer serves both read and write for the same reason as ImageTransfer: only the name of
// the blocking flag differs.
PluginEntry<BufferTransfer> ReadBuffer{
    Q "EnqueueReadBuffer(buffer as CLMemQXT, BlockingRead as boolean, offset as integer, size as integer, mem as "
      "Memoryblock, EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"};
PluginEntry<BufferTransferShort> ReadBufferShort{
    Q "EnqueueReadBuffer(buffer as CLMemQXT, offset as integer, size as integer, mem as Memoryblock)"};
PluginEntry<BufferTransfer> WriteBuffer{
    Q "EnqueueWriteBuffer(buffer as CLMemQXT, BlockingWrite as boolean, offset as integer, size as integer, mem as "
      "Memoryblock, EventWaitList() as CLEventQXT, byref outEvent as CLEventQXT)"};
PluginEntry<BufferTransferShort> WriteBufferShort{
    Q "EnqueueWriteBuffer(buffer as CLMemQXT, offset as integer, size as integer, mem as Memoryblock)"};
PluginEntry<void(REALobject)> Flush{Q "Flush"};
PluginEntry<void(REALobject)> Finish{Q "Finish"};
// flags defaults to 0 in the text but, like the other defaults, keeps its Integer slot in the C++
// type.
PluginEntry<void(REALobject, REALobject, REALobject, Integer)> Constructor{
    Q "Constructor(context as CLContextQXT, device as CLDeviceQXT, flags as integer = 0)"};
// Q also prefixes the three field texts, giving CLCommandQueueQXT.Handle.Get and the two others.
Fields fields{Q "Handle.Get", Q "Handle.Set", Q "LastError.Get"};
#undef Q
} // namespace queue

namespace mem {
// M does for the memory-object class what Q does for the queue.
#define M "CLMemQXT."
// Image3D, Image2D and Buffer are three overloads of CLMemQXT.Constructor, told apart by their
// parameter lists. Flags is std::uint64_t because the text says UInt64. HostPtr keeps its Block
// slot although the text defaults it to nil.
PluginEntry<void(REALobject, REALobject, std::uint64_t, REALobject, Integer, Integer, Integer, Integer, Integer, Block)>
    Image3D{M "Constructor(Context as CLContextQXT, Flags as UInt64, ImageFormat as CLImageFormatQXT, Width as "
              "integer, Height as integer, Depth as integer, RowPitch as integer, SlicePitch as integer, HostPtr as "
              "Memoryblock = nil)"};
PluginEntry<void(REALobject, REALobject, std::uint64_t, REALobject, Integer, Integer, Integer, Block)> Image2D{
    M "Constructor(Context as CLContextQXT, Flags as UInt64, ImageFormat as CLImageFormatQXT, Width as integer, "
      "Height as integer, RowPitch as integer, HostPtr as Memoryblock = nil)"};
PluginEntry<void(REALobject, REALobject, std::uint64_t, Integer, Block)> Buffer{
    M "Constructor(Context as CLContextQXT, Flags as UInt64, Size as integer, HostPtr as Memoryblock = nil)"};
// Type returns UInt32, while the image sizes and pitches below return UInt64. Each C++ return type
// follows the "as" clause of its own text.
PluginEntry<std::uint32_t(REALobject)> Type{M "Type as UInt32"};
PluginEntry<std::uint64_t(REALobject)> Flags{M "Flags as UInt64"};
PluginEntry<std::uint64_t(REALobject)> Size{M "Size as UInt64"};
PluginEntry<std::uint32_t(REALobject)> ReferenceCount{M "ReferenceCount as UInt32"};
PluginEntry<REALobject(REALobject)> Context{M "Context as CLContextQXT"};
PluginEntry<std::uint64_t(REALobject)> ImageElementSize{M "ImageElementSize as UInt64"};
PluginEntry<std::uint64_t(REALobject)> ImageRowPitch{M "ImageRowPitch as UInt64"};
PluginEntry<std::uint64_t(REALobject)> ImageSlicePitch{M "ImageSlicePitch as UInt64"};
PluginEntry<std::uint64_t(REALobject)> ImageWidth{M "ImageWidth as UInt64"};
PluginEntry<std::uint64_t(REALobject)> ImageHeight{M "ImageHeight as UInt64"};
PluginEntry<std::uint64_t(REALobject)> ImageDepth{M "ImageDepth as UInt64"};
PluginEntry<REALobject(REALobject)> ImageFormat{M "ImageFormat as CLImageFormatQXT"};
// Target is a property whose .Get and .Set texts name its two accessors. They are bound as
// separate entries with opposite signatures.
PluginEntry<REALmemoryBlock(REALobject)> Target{M "Target.Get"};
PluginEntry<void(REALobject, REALmemoryBlock)> SetTarget{M "Target.Set"};
Fields fields{M "Handle.Get", M "Handle.Set", M "LastError.Get"};
#undef M
} // namespace mem

namespace format {
// format has no Handle field texts, so no Fields object is defined for it. Its members are the two
// channel properties, each as an Integer getter and setter pair.
PluginEntry<Integer(REALobject)> ChannelOrder{"CLImageFormatQXT.ImageChannelOrder.Get"};
PluginEntry<void(REALobject, Integer)> SetChannelOrder{"CLImageFormatQXT.ImageChannelOrder.Set"};
PluginEntry<Integer(REALobject)> ChannelDataType{"CLImageFormatQXT.ImageChannelDataType.Get"};
PluginEntry<void(REALobject, Integer)> SetChannelDataType{"CLImageFormatQXT.ImageChannelDataType.Set"};
} // namespace format

namespace kernel {
// K, P and S below work like Q and M for the kernel, program and sampler classes.
#define K "CLKernelQXT."
PluginEntry<void(REALobject, REALobject, REALstring)> Constructor{
    K "Constructor(Program as CLProgramQXT, KernelName as string)"};
// The SetKernelArg entries differ only in the type of the value. CLMemQXT becomes REALobject,
// Int32 and Int64 become the fixed-width integers, single becomes float, and double stays double.
PluginEntry<void(REALobject, Integer, REALobject)> SetArgMem{K "SetKernelArgMem(index as integer, mem as CLMemQXT)"};
PluginEntry<void(REALobject, Integer, std::int32_t)> SetArgInt32{K
                                                                 "SetKernelArgInt32(index as integer, value as Int32)"};
PluginEntry<void(REALobject, Integer, std::int64_t)> SetArgInt64{K
                                                                 "SetKernelArgInt64(index as integer, value as Int64)"};
PluginEntry<void(REALobject, Integer, float)> SetArgFloat{K "SetKernelArgFloat(index as integer, value as single)"};
PluginEntry<void(REALobject, Integer, double)> SetArgDouble{K "SetKernelArgDouble(index as integer, value as double)"};
// The text defaults device to nil, but C++ callers still pass a REALobject, which may be null.
PluginEntry<std::int64_t(REALobject, REALobject)> WorkGroupSize{
    K "GetKernelWorkGroupSize(device as CLDeviceQXT = nil) as Int64"};
PluginEntry<std::uint64_t(REALobject, REALobject)> LocalMemorySize{
    K "GetKernelLocalMemorySize(device as CLDeviceQXT = nil) as UInt64"};
// The three byref Int64 results come back through std::int64_t pointers.
PluginEntry<void(REALobject, REALobject, std::int64_t*, std::int64_t*, std::int64_t*)> CompileWorkGroupSize{
    K "GetKernelCompileWorkGroupSize(device as CLDeviceQXT, byref X as Int64, byref Y as Int64, byref Z as Int64)"};
PluginEntry<REALstring(REALobject)> FunctionName{K "FunctionName as string"};
PluginEntry<std::uint32_t(REALobject)> NumberOfArguments{K "NumberOfArguments as UInt32"};
PluginEntry<std::uint32_t(REALobject)> ReferenceCount{K "ReferenceCount as UInt32"};
// Program and Context use property texts ending in .Get rather than the "Name as Type" form. Both
// bind a getter that takes only the receiver.
PluginEntry<REALobject(REALobject)> Program{K "Program.Get"};
PluginEntry<REALobject(REALobject)> Context{K "Context.Get"};
Fields fields{K "Handle.Get", K "Handle.Set", K "LastError.Get"};
#undef K
} // namespace kernel

namespace event {
// Every event member is a getter taking only the receiver, and event defines no Fields object.
PluginEntry<REALobject(REALobject)> CommandQueue{"CLEventQXT.CommandQueue as CLCommandQueueQXT"};
PluginEntry<std::uint32_t(REALobject)> CommandType{"CLEventQXT.CommandType as UInt32"};
PluginEntry<std::uint32_t(REALobject)> ReferenceCount{"CLEventQXT.ReferenceCount as UInt32"};
// CommandExecutionStatus is declared as Integer, so it is the pointer-sized std::intptr_t rather
// than a fixed-width type.
PluginEntry<Integer(REALobject)> CommandExecutionStatus{"CLEventQXT.CommandExecutionStatus as Integer"};
PluginEntry<std::uint64_t(REALobject)> ProfilingQueued{"CLEventQXT.ProfilingCommandQueued as UInt64"};
PluginEntry<std::uint64_t(REALobject)> ProfilingSubmit{"CLEventQXT.ProfilingCommandSubmit as UInt64"};
PluginEntry<std::uint64_t(REALobject)> ProfilingStart{"CLEventQXT.ProfilingCommandStart as UInt64"};
PluginEntry<std::uint64_t(REALobject)> ProfilingEnd{"CLEventQXT.ProfilingCommandEnd as UInt64"};
} // namespace event

namespace program {
#define P "CLProgramQXT."
// The three program constructors differ in what follows the context. This one takes host arrays of
// devices, binaries and statuses, the next a single line of source, and the one after an array of
// lines.
PluginEntry<void(REALobject, REALobject, REALobjectArray, REALstringArray, REALintegerArray)> FromBinaries{
    P "Constructor(context as CLContextQXT, devices() as CLDeviceQXT, binaries() as string, status() as integer)"};
PluginEntry<void(REALobject, REALobject, REALstring)> FromLine{P
                                                               "Constructor(context as CLContextQXT, line as string)"};
PluginEntry<void(REALobject, REALobject, REALstringArray)> FromLines{
    P "Constructor(context as CLContextQXT, lines() as string)"};
PluginEntry<REALstringArray(REALobject)> Binaries{P "Binaries as String()"};
// BinarySizes returns UInt64(), which maps to a plain REALarray, whereas string and object arrays
// have their own array types.
PluginEntry<REALarray(REALobject)> BinarySizes{P "BinarySizes as UInt64()"};
PluginEntry<REALobjectArray(REALobject)> Devices{P "Devices as CLDeviceQXT()"};
PluginEntry<REALstring(REALobject)> Source{P "Source as string"};
PluginEntry<REALobject(REALobject)> Context{P "Context as CLContextQXT"};
PluginEntry<std::uint32_t(REALobject)> NumDevices{P "NumDevices as UInt32"};
PluginEntry<std::uint32_t(REALobject)> ReferenceCount{P "ReferenceCount as UInt32"};
// The backslash-escaped quotes keep the default of options inside the lookup text. The three
// BuildProgram overloads are told apart by what comes before options.
PluginEntry<void(REALobject, REALobject, REALstring)> BuildForDevice{
    P "BuildProgram(device as CLDeviceQXT, options as string = \"\")"};
PluginEntry<void(REALobject, REALobjectArray, REALstring)> BuildForDevices{
    P "BuildProgram(devices() as CLDeviceQXT, options as string = \"\")"};
PluginEntry<void(REALobject, REALstring)> Build{P "BuildProgram(options as string = \"\")"};
// BuildStatus, BuildOptions and BuildLog each take the device whose build they report on.
PluginEntry<std::int64_t(REALobject, REALobject)> BuildStatus{P "BuildStatus(device as CLDeviceQXT) as Int64"};
PluginEntry<REALstring(REALobject, REALobject)> BuildOptions{P "BuildOptions(device as CLDeviceQXT) as string"};
PluginEntry<REALstring(REALobject, REALobject)> BuildLog{P "BuildLog(device as CLDeviceQXT) as string"};
// maxKernels defaults to 100 in the text and is still passed as an Integer.
PluginEntry<REALobjectArray(REALobject, Integer)> CreateKernelsInProgram{
    P "CreateKernelsInProgram(maxKernels as integer = 100) as CLKernelQXT()"};
Fields fields{P "Handle.Get", P "Handle.Set", P "LastError.Get"};
#undef P
} // namespace program

namespace sampler {
#define S "CLSamplerQXT."
// NormalizedCoords becomes RBBoolean, and AddressingMode and FilterMode become std::uint32_t to
// match their UInt32 texts.
PluginEntry<void(REALobject, REALobject, RBBoolean, std::uint32_t, std::uint32_t)> Constructor{
    S "Constructor(Context as CLContextQXT, NormalizedCoords as Boolean, AddressingMode as UInt32, FilterMode as "
      "UInt32)"};
PluginEntry<std::uint32_t(REALobject)> ReferenceCount{S "ReferenceCount as UInt32"};
PluginEntry<std::uint32_t(REALobject)> AddressingMode{S "AddressingMode as UInt32"};
PluginEntry<std::uint32_t(REALobject)> FilterMode{S "FilterMode as UInt32"};
PluginEntry<RBBoolean(REALobject)> NormalizedCoords{S "NormalizedCoords as Boolean"};
PluginEntry<REALobject(REALobject)> Context{S "Context as CLContextQXT"};
// S prefixes the same three field texts that the other classes use.
Fields fields{S "Handle.Get", S "Handle.Set", S "LastError.Get"};
#undef S
} // namespace sampler

} // namespace members
