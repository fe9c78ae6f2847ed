/*
 * Registers CLDeviceQXT with one getter for each row of kQueries. A row's declaration names the
 * method, its query is the cl_device_info sent to clGetDeviceInfo, and its answer picks at compile
 * time how the result is read and converted. MakeGetters instantiates DeviceGetter for each index,
 * so gMethods lines up row for row with kQueries, which deviceQueries also exposes. The class
 * registers no destructor, since device ids carry no reference count.
 */
#include "CLDeviceQXT.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "CLPlatformQXT.h"
#include "InfoQuery.h"
#include "LastErrors.h"

namespace corvalin {
namespace {

// Device ids are not reference counted: wrappers neither retain nor release them.

using enum DeviceAnswer;

// Row order is registration order, and adding a row adds a getter. Each answer must name the type
// OpenCL returns for that query, because DeviceGetter asks queryValue for exactly that type.
constexpr DeviceQuery kQueries[] = {
    {"AddressBits as UInt32", CL_DEVICE_ADDRESS_BITS, UInt32},
    {"Available as Boolean", CL_DEVICE_AVAILABLE, Boolean},
    {"CompilerAvailable as Boolean", CL_DEVICE_COMPILER_AVAILABLE, Boolean},
    {"EndianLittle as Boolean", CL_DEVICE_ENDIAN_LITTLE, Boolean},
    {"ErrorCorrectionSupport as Boolean", CL_DEVICE_ERROR_CORRECTION_SUPPORT, Boolean},
    {"GlobalMemoryCacheSize as UInt64", CL_DEVICE_GLOBAL_MEM_CACHE_SIZE, UInt64},
    {"Extensions as String", CL_DEVICE_EXTENSIONS, Text},
    {"Name as String", CL_DEVICE_NAME, Text},
    {"Profile as String", CL_DEVICE_PROFILE, Text},
    {"Vendor as String", CL_DEVICE_VENDOR, Text},
    {"DeviceVersion as String", CL_DEVICE_VERSION, Text},
    {"DriverVersion as String", CL_DRIVER_VERSION, Text},
    {"VendorID as UInt32", CL_DEVICE_VENDOR_ID, UInt32},
    {"Platform as CLPlatformQXT", CL_DEVICE_PLATFORM, Platform},
    {"ImageSupport as Boolean", CL_DEVICE_IMAGE_SUPPORT, Boolean},
    {"DeviceType as UInt64", CL_DEVICE_TYPE, UInt64},
    {"MaxClockFrequency as UInt32", CL_DEVICE_MAX_CLOCK_FREQUENCY, UInt32},
    {"MaxComputeUnits as UInt32", CL_DEVICE_MAX_COMPUTE_UNITS, UInt32},
    {"MaxConstantArgs as UInt32", CL_DEVICE_MAX_CONSTANT_ARGS, UInt32},
    {"MaxReadImageArgs as UInt32", CL_DEVICE_MAX_READ_IMAGE_ARGS, UInt32},
    {"MaxSamplers as UInt32", CL_DEVICE_MAX_SAMPLERS, UInt32},
    {"GlobalMemoryCacheLineSize as UInt32", CL_DEVICE_GLOBAL_MEM_CACHELINE_SIZE, UInt32},
    {"PreferredVectorWidthChar as UInt32", CL_DEVICE_PREFERRED_VECTOR_WIDTH_CHAR, UInt32},
    {"PreferredVectorWidthShort as UInt32", CL_DEVICE_PREFERRED_VECTOR_WIDTH_SHORT, UInt32},
    {"PreferredVectorWidthInt as UInt32", CL_DEVICE_PREFERRED_VECTOR_WIDTH_INT, UInt32},
    {"PreferredVectorWidthLong as UInt32", CL_DEVICE_PREFERRED_VECTOR_WIDTH_LONG, UInt32},
    {"PreferredVectorWidthFloat as UInt32", CL_DEVICE_PREFERRED_VECTOR_WIDTH_FLOAT, UInt32},
    {"PreferredVectorWidthDouble as UInt32", CL_DEVICE_PREFERRED_VECTOR_WIDTH_DOUBLE, UInt32},
    {"Image2DMaxHeight as UInt32", CL_DEVICE_IMAGE2D_MAX_HEIGHT, SizeAsUInt32},
    {"Image2DMaxWidth as UInt32", CL_DEVICE_IMAGE2D_MAX_WIDTH, SizeAsUInt32},
    {"Image3DMaxDepth as UInt32", CL_DEVICE_IMAGE3D_MAX_DEPTH, SizeAsUInt32},
    {"Image3DMaxWidth as UInt32", CL_DEVICE_IMAGE3D_MAX_WIDTH, SizeAsUInt32},
    {"Image3DMaxHeight as UInt32", CL_DEVICE_IMAGE3D_MAX_HEIGHT, SizeAsUInt32},
    {"MaxParameterSize as UInt32", CL_DEVICE_MAX_PARAMETER_SIZE, SizeAsUInt32},
    {"MaxWorkGroupSize as UInt32", CL_DEVICE_MAX_WORK_GROUP_SIZE, SizeAsUInt32},
    {"ProfilingTimerResolution as UInt32", CL_DEVICE_PROFILING_TIMER_RESOLUTION, SizeAsUInt32},
    {"LocalMemType as UInt32", CL_DEVICE_LOCAL_MEM_TYPE, UInt32},
    {"MaxConstantBufferSize as UInt64", CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, UInt64},
    {"MaxMemoryAllocSize as UInt64", CL_DEVICE_MAX_MEM_ALLOC_SIZE, UInt64},
    {"MemoryBaseAddressAlign as UInt32", CL_DEVICE_MEM_BASE_ADDR_ALIGN, UInt32},
    {"MinDataTypeAlignSize as UInt32", CL_DEVICE_MIN_DATA_TYPE_ALIGN_SIZE, UInt32},
    {"GlobalMemoryCacheType as UInt32", CL_DEVICE_GLOBAL_MEM_CACHE_TYPE, UInt32},
    {"GlobalMemorySize as UInt64", CL_DEVICE_GLOBAL_MEM_SIZE, UInt64},
    {"LocalMemorySize as UInt64", CL_DEVICE_LOCAL_MEM_SIZE, UInt64},
    {"ExecutionCapabilities as UInt64", CL_DEVICE_EXECUTION_CAPABILITIES, UInt64},
    {"SingleFPConfig as UInt64", CL_DEVICE_SINGLE_FP_CONFIG, UInt64},
    {"QueueProperties as UInt64", CL_DEVICE_QUEUE_PROPERTIES, UInt64},
    {"MaxWriteImageArgs as UInt32", CL_DEVICE_MAX_WRITE_IMAGE_ARGS, UInt32},
    {"MaxWorkItemDimensions as UInt32", CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, UInt32},
};

// The return type differs per index: cl_uint, uint32, cl_ulong, RBBoolean, a string or a platform
// wrapper, depending on the row's answer.
template <std::size_t index>
auto DeviceGetter(REALobject self)
{
    // A constexpr copy of the row lets the if constexpr chain pick one branch per instantiation,
    // so only that branch is compiled.
    constexpr DeviceQuery query = kQueries[index];
    LastErrors errors(kCLDeviceQXT, self);
    const auto info = CL().clGetDeviceInfo;
    const cl_device_id device = kCLDeviceQXT.handle<cl_device_id>(self);
    if constexpr (query.answer == UInt32) {
        return queryValue<cl_uint>(errors, info, device, query.query);
    } else if constexpr (query.answer == SizeAsUInt32) {
        // The declared result is narrower than size_t; a value beyond it reads as the largest.
        const std::size_t value = queryValue<std::size_t>(errors, info, device, query.query);
        // Saturates rather than truncates. On a 64-bit size_t, 2^33 answers 4294967295 instead of
        // 0.
        return static_cast<std::uint32_t>(std::min<std::size_t>(value, std::numeric_limits<std::uint32_t>::max()));
    } else if constexpr (query.answer == UInt64) {
        return queryValue<cl_ulong>(errors, info, device, query.query);
    } else if constexpr (query.answer == Boolean) {
        // Only the low byte of the cl_bool is tested: CL_TRUE (1) gives true, and CL_FALSE (0)
        // gives false.
        return static_cast<RBBoolean>((queryValue<cl_bool>(errors, info, device, query.query) & 0xFF) != 0);
    } else if constexpr (query.answer == Text) {
        return queryString(errors, info, device, query.query);
    } else {
        // The remaining answer is Platform. The returned cl_platform_id is wrapped in a new
        // CLPlatformQXT.
        return kCLPlatformQXT.wrap(queryValue<cl_platform_id>(errors, info, device, query.query));
    }
}

// Pack expansion: for indices 0..N-1 it produces MakeMethod(&DeviceGetter<i>,
// kQueries[i].declaration), one record per row in row order.
template <std::size_t... index>
std::array<MethodRecord, sizeof...(index)> MakeGetters(std::index_sequence<index...>)
{
    return {MakeMethod(&DeviceGetter<index>, kQueries[index].declaration)...};
}

// Sized from kQueries at compile time, so the table and the getters cannot get out of step.
auto gMethods = MakeGetters(std::make_index_sequence<std::size(kQueries)>());

PropertyRecord gProperties[] = {
    MakePlainField("Handle", "Integer", kStandardFields.handle),
    MakePlainField("LastError", "Integer", kStandardFields.lastError),
};

// The device-type values are OpenCL's CL_DEVICE_TYPE_* bits and can be combined. kDeviceTypeAll is
// CL_DEVICE_TYPE_ALL and matches the sign-extension handling in the context constructors.
ConstantRecord gConstants[] = {
    MakeConstant("kDeviceTypeDefault = 1"),
    MakeConstant("kDeviceTypeCPU = 2"),
    MakeConstant("kDeviceTypeGPU = 4"),
    MakeConstant("kDeviceTypeAccelerator = 8"),
    MakeConstant("kDeviceTypeAll = &Hffffffff"),
    MakeConstant("kMemTypeLocal = 1"),
    MakeConstant("kMemTypeGlobal = 2"),
    MakeConstant("kCacheMemTypeNone = 0"),
    MakeConstant("kCacheMemTypeReadOnlyCache = 1"),
    MakeConstant("kCacheMemTypeReadWriteCache = 2"),
    MakeConstant("kExecKernel = 1"),
    MakeConstant("kExceNativeKernel = 2"),
    MakeConstant("kFPDenorm = 1"),
    MakeConstant("kFPInfNAN = 2"),
    MakeConstant("kFPRoundToNearest = 4"),
    MakeConstant("kFPRoundToZero = 8"),
    MakeConstant("kFPRoundToInf = 16"),
    MakeConstant("kFPFMA = 32"),
    MakeConstant("kQueueOutOfOrderExecModeEnable = 1"),
    MakeConstant("kQueueProfilingEnable = 2"),
};

} // namespace

// Same table and order as gMethods, so entry i describes the i-th registered getter.
std::span<const DeviceQuery> deviceQueries() { return kQueries; }

// No destructor is given, so device handles are never released. The methods come from a
// std::array, so they are passed as pointer and size.
ClassRecord gCLDeviceQXTRecord = MakeClassRecord({
    .name = "CLDeviceQXT",
    .dataSize = kStandardDataSize,
    .properties = Table(gProperties),
    .methods = {gMethods.data(), gMethods.size()},
    .constants = Table(gConstants),
});

const WrapperClass kCLDeviceQXT{&gCLDeviceQXTRecord};

} // namespace corvalin
