// The OpenCL 1.0 entry points Corvalin calls, found at run time in the system's OpenCL loader.
//
// The library is linked weakly: nothing links libOpenCL; every function is looked up by name when
// the table is first used, and a function the loader lacks stays nullptr. Members test the very
// function they are about to call (nullptr means "not present"), so a missing loader behaves as
// every function absent. Tests replace the whole table with stubs.
#pragma once

#if !defined(CL_TARGET_OPENCL_VERSION) || CL_TARGET_OPENCL_VERSION != 100
#error "Corvalin is built against the OpenCL 1.0 declarations (CL_TARGET_OPENCL_VERSION=100)"
#endif
#include <CL/cl.h>

#include <cstddef>

// Every OpenCL 1.0 function. The types come from the 1.0 declarations, so a newer function
// cannot slip into the table unnoticed: the few used are listed apart below.
// clang-format off
#define CORVALIN_OPENCL_FUNCTIONS(X)                                                                         \
    X(clGetPlatformIDs) X(clGetPlatformInfo)                                                                 \
    X(clGetDeviceIDs) X(clGetDeviceInfo)                                                                     \
    X(clCreateContext) X(clCreateContextFromType) X(clRetainContext) X(clReleaseContext) X(clGetContextInfo) \
    X(clCreateCommandQueue) X(clRetainCommandQueue) X(clReleaseCommandQueue) X(clGetCommandQueueInfo)        \
    X(clSetCommandQueueProperty)                                                                             \
    X(clCreateBuffer) X(clCreateImage2D) X(clCreateImage3D) X(clRetainMemObject) X(clReleaseMemObject)       \
    X(clGetSupportedImageFormats) X(clGetMemObjectInfo) X(clGetImageInfo)                                    \
    X(clCreateSampler) X(clRetainSampler) X(clReleaseSampler) X(clGetSamplerInfo)                            \
    X(clCreateProgramWithSource) X(clCreateProgramWithBinary) X(clRetainProgram) X(clReleaseProgram)         \
    X(clBuildProgram) X(clUnloadCompiler) X(clGetProgramInfo) X(clGetProgramBuildInfo)                       \
    X(clCreateKernel) X(clCreateKernelsInProgram) X(clRetainKernel) X(clReleaseKernel) X(clSetKernelArg)     \
    X(clGetKernelInfo) X(clGetKernelWorkGroupInfo)                                                           \
    X(clWaitForEvents) X(clGetEventInfo) X(clRetainEvent) X(clReleaseEvent) X(clGetEventProfilingInfo)       \
    X(clFlush) X(clFinish)                                                                                   \
    X(clEnqueueReadBuffer) X(clEnqueueWriteBuffer) X(clEnqueueCopyBuffer)                                    \
    X(clEnqueueReadImage) X(clEnqueueWriteImage) X(clEnqueueCopyImage)                                       \
    X(clEnqueueCopyImageToBuffer) X(clEnqueueCopyBufferToImage)                                              \
    X(clEnqueueMapBuffer) X(clEnqueueMapImage) X(clEnqueueUnmapMemObject)                                    \
    X(clEnqueueNDRangeKernel) X(clEnqueueTask) X(clEnqueueNativeKernel)                                      \
    X(clEnqueueMarker) X(clEnqueueWaitForEvents) X(clEnqueueBarrier)                                         \
    X(clGetExtensionFunctionAddress)
// clang-format on

namespace corvalin {

// Three later functions, used where the platform has them: the 1.0 declarations lack them, so
// their types are written out here. Each member that calls one says what it does without it.
namespace later {
using MemObjectGone = void(CL_CALLBACK*)(cl_mem memory, void* data);
using EventDone = void(CL_CALLBACK*)(cl_event event, cl_int status, void* data);
// OpenCL 1.1
using clSetMemObjectDestructorCallback = cl_int(CL_API_CALL*)(cl_mem memory, MemObjectGone notify, void* data);
using clSetEventCallback = cl_int(CL_API_CALL*)(cl_event event, cl_int status, EventDone notify, void* data);
// OpenCL 1.2; it answers only for programs built with "-cl-kernel-arg-info" on some platforms.
using clGetKernelArgInfo = cl_int(CL_API_CALL*)(cl_kernel kernel, cl_uint index, cl_uint query, std::size_t size,
                                                void* value, std::size_t* sizeReturned);

inline constexpr cl_uint kEventContext = 0x11D4; // CL_EVENT_CONTEXT
inline constexpr cl_uint kKernelArgAddressQualifier = 0x1196;
inline constexpr cl_uint kKernelArgAccessQualifier = 0x1197;
inline constexpr cl_uint kKernelArgTypeName = 0x1198;
inline constexpr cl_uint kKernelArgAddressGlobal = 0x119B;
inline constexpr cl_uint kKernelArgAddressConstant = 0x119D;
inline constexpr cl_uint kKernelArgAddressPrivate = 0x119E;
inline constexpr cl_uint kKernelArgAccessNone = 0x11A3; // every argument but an image
// The image kinds OpenCL 1.2 added (CL_MEM_OBJECT_IMAGE2D_ARRAY to CL_MEM_OBJECT_IMAGE1D_BUFFER).
inline constexpr cl_mem_object_type kMemImage2DArray = 0x10F3;
inline constexpr cl_mem_object_type kMemImage1D = 0x10F4;
inline constexpr cl_mem_object_type kMemImage1DArray = 0x10F5;
inline constexpr cl_mem_object_type kMemImage1DBuffer = 0x10F6;
} // namespace later

#define CORVALIN_OPENCL_LATER_FUNCTIONS(X) \
    X(clSetMemObjectDestructorCallback) X(clSetEventCallback) X(clGetKernelArgInfo)

struct OpenCLApi {
#define CORVALIN_OPENCL_FIELD(name) decltype(&::name) name = nullptr;
    CORVALIN_OPENCL_FUNCTIONS(CORVALIN_OPENCL_FIELD)
#undef CORVALIN_OPENCL_FIELD
#define CORVALIN_OPENCL_LATER_FIELD(name) later::name name = nullptr;
    CORVALIN_OPENCL_LATER_FUNCTIONS(CORVALIN_OPENCL_LATER_FIELD)
#undef CORVALIN_OPENCL_LATER_FIELD

    // Looks every function up in the named library; an absent library gives an empty table.
    // The library stays loaded for the process's lifetime.
    static OpenCLApi load(const char* libraryName);
};

// The system's OpenCL loader.
inline constexpr const char* kOpenCLLibrary = "libOpenCL.so.1";

// The table every member calls through: the replacement when one is set, else the system's
// loader, loaded on first use.
const OpenCLApi& CL();

// Makes CL() answer table (kept by pointer; the caller keeps it alive) until called again;
// nullptr goes back to the system's loader.
void replaceOpenCLApi(const OpenCLApi* table);

// A host Boolean (one signed byte) as OpenCL's: CL_TRUE or CL_FALSE, nothing else.
inline cl_bool asBool(signed char value) { return value != 0 ? CL_TRUE : CL_FALSE; }

} // namespace corvalin
