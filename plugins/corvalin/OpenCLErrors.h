// The OpenCL 1.0 error codes as the module OpenCLQXT publishes them: constants and message texts.
#pragma once

#include <cstdint>

namespace corvalin {

// One row per published error code. The module builds its constants from declaration, while
// openCLErrorMessage finds message by code, so a row's code and the number written in its
// declaration must agree. The rows are constexpr in the header, so every file that includes it
// sees the same table.
struct OpenCLError {
    // The codes jump from -12 to -30, so a code such as -20, or any code above 0 or below -62,
    // gets "unknown error". Lookups pass an intptr_t, which is compared with this value after
    // widening.
    std::int32_t code;
    // Passed unchanged to MakeConstant in table order, which fixes the order in which the
    // constants are registered; the constant array's length follows the table's.
    const char* declaration; // the constant as registered: "kDeviceNotFound = -1"
    // Plain ASCII, because LastErrorMessage builds its string with the ASCII encoding. -1, the
    // value every member starts with, reads "device not found", so a missing OpenCL function
    // reports that text.
    const char* message;     // what OpenCLQXT.LastErrorMessage answers for the code
};

// All 46 codes, in registration order (0 down to -62).
inline constexpr OpenCLError kOpenCLErrors[] = {
    {0, "kSuccess = 0", "success"},
    {-1, "kDeviceNotFound = -1", "device not found"},
    {-2, "kDeviceNotAvailable = -2", "device not available"},
    {-3, "kCompilerNotAvailable = -3", "compiler not available"},
    {-4, "kMemObjectAllocationFailure = -4", "mem object allocation failure"},
    {-5, "kOutOfResources = -5", "out of resources"},
    {-6, "kOutOfHostMemory = -6", "out of host memory"},
    {-7, "kProfilingInfoNotAvailable = -7", "profiling info not available"},
    {-8, "kMemCopyOverlap = -8", "mem copy overlap"},
    {-9, "kImageFormatMismatch = -9", "image format mismatch"},
    {-10, "kImageFormatNotSupported = -10", "image format not supported"},
    {-11, "kBuildProgramFailure = -11", "build program failure"},
    {-12, "kMapFailure = -12", "map failure"},
    {-30, "kInvalidValue = -30", "invalid value"},
    {-31, "kInvalidDeviceType = -31", "invalid device type"},
    {-32, "kInvalidPlatform = -32", "invalid platform"},
    {-33, "kInvalidDevice = -33", "invalid device"},
    {-34, "kInvalidContext = -34", "invalid context"},
    {-35, "kInvalidQueueProperties = -35", "invalid queue properties"},
    {-36, "kInvalidCommandQueue = -36", "invalid command queue"},
    {-37, "kInvalidHostPtr = -37", "invalid host ptr"},
    {-38, "kInvalidMemObject = -38", "invalid mem object"},
    {-39, "kInvalidImageFormatDescriptor = -39", "invalid image format descriptor"},
    {-40, "kInvalidImageSize = -40", "invalid image size"},
    {-41, "kInvalidSampler = -41", "invalid sampler"},
    {-42, "kInvalidBinary = -42", "invalid binary"},
    {-43, "kInvalidBuildOptions = -43", "invalid build options"},
    {-44, "kInvalidProgram = -44", "invalid program"},
    {-45, "kInvalidProgramExecutable = -45", "invalid program executable"},
    {-46, "kInvalidKernelName = -46", "invalid kernel name"},
    {-47, "kInvalidKernelDefinition = -47", "invalid kernel definition"},
    {-48, "kInvalidKernel = -48", "invalid kernel"},
    {-49, "kInvalidArgIndex = -49", "invalid arg index"},
    {-50, "kInvalidArgValue = -50", "invalid arg value"},
    {-51, "kInvalidArgSize = -51", "invalid arg size"},
    {-52, "kInvalidKernelArgs = -52", "invalid kernel args"},
    {-53, "kInvalidWorkDimension = -53", "invalid work dimension"},
    {-54, "kInvalidWorkGroupSize = -54", "invalid work group size"},
    {-55, "kInvalidWorkItemSize = -55", "invalid work item size"},
    {-56, "kInvalidGlobalOffset = -56", "invalid global offset"},
    {-57, "kInvalidEventWaitList = -57", "invalid event wait list"},
    {-58, "kInvalidEvent = -58", "invalid event"},
    {-59, "kInvalidOperation = -59", "invalid operation"},
    {-60, "kInvalidGlObject = -60", "invalid gl object"},
    {-61, "kInvalidBufferSize = -61", "invalid buffer size"},
    {-62, "kInvalidMipLevel = -62", "invalid mip level"},
};

// The message for code; "unknown error" for any code not in the table.
const char* openCLErrorMessage(std::intptr_t code);

} // namespace corvalin
