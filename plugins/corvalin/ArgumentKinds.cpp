#include "ArgumentKinds.h"

#include <cstring>

#include "CLSamplerQXT.h"

namespace corvalin {
namespace {

struct ImageName {
    const char* name;
    cl_mem_object_type type;
};

constexpr ImageName kImageNames[] = {
    {"image2d_t", CL_MEM_OBJECT_IMAGE2D},         {"image3d_t", CL_MEM_OBJECT_IMAGE3D},
    {"image2d_array_t", later::kMemImage2DArray}, {"image1d_t", later::kMemImage1D},
    {"image1d_array_t", later::kMemImage1DArray}, {"image1d_buffer_t", later::kMemImage1DBuffer},
};

// Room for every name compared against; a longer name fails the query and is none of them.
using TypeName = char[32];

bool typeName(cl_kernel kernel, cl_uint index, TypeName& name)
{
    std::memset(name, 0, sizeof name);
    return CL().clGetKernelArgInfo(kernel, index, later::kKernelArgTypeName, sizeof name - 1, name, nullptr) ==
           CL_SUCCESS;
}

cl_mem_object_type imageTypeNamed(const TypeName& name)
{
    for (const ImageName& image : kImageNames)
        if (std::strcmp(name, image.name) == 0) return image.type;
    return 0;
}

bool takesNumber(const ArgumentType& type)
{
    return type.kind == ArgumentKind::Unknown || type.kind == ArgumentKind::Value;
}

} // namespace

ArgumentType argumentType(cl_kernel kernel, cl_uint index)
{
    const auto info = CL().clGetKernelArgInfo;
    cl_uint address = 0;
    if (info == nullptr || kernel == nullptr ||
        info(kernel, index, later::kKernelArgAddressQualifier, sizeof address, &address, nullptr) != CL_SUCCESS)
        return {};
    TypeName name;
    if (address == later::kKernelArgAddressGlobal || address == later::kKernelArgAddressConstant) {
        // Images are global memory told apart by their access qualifier, also under a typedef.
        cl_uint access = 0;
        if (info(kernel, index, later::kKernelArgAccessQualifier, sizeof access, &access, nullptr) != CL_SUCCESS)
            return {};
        if (access == later::kKernelArgAccessNone) return {ArgumentKind::Buffer};
        return {ArgumentKind::Image, typeName(kernel, index, name) ? imageTypeNamed(name) : 0};
    }
    // __local arguments take a size and no value, which OpenCL checks itself.
    if (address != later::kKernelArgAddressPrivate) return {};
    // A sampler under a typedef passes for a number: OpenCL names the typedef only.
    const bool sampler = typeName(kernel, index, name) && std::strcmp(name, "sampler_t") == 0;
    return {sampler ? ArgumentKind::Sampler : ArgumentKind::Value};
}

bool takes(const ArgumentType& type, cl_mem memory)
{
    switch (type.kind) {
    case ArgumentKind::Unknown:
    case ArgumentKind::Buffer: return true;
    case ArgumentKind::Image: break;
    case ArgumentKind::Sampler:
    case ArgumentKind::Value: return false;
    }
    const auto info = CL().clGetMemObjectInfo;
    cl_mem_object_type object = 0;
    if (memory == nullptr || info == nullptr ||
        info(memory, CL_MEM_TYPE, sizeof object, &object, nullptr) != CL_SUCCESS)
        return false;
    return type.image != 0 ? object == type.image : object != CL_MEM_OBJECT_BUFFER;
}

bool takes(const ArgumentType& type, std::int64_t value)
{
    if (type.kind == ArgumentKind::Sampler) return isLiveSampler(reinterpret_cast<cl_sampler>(value));
    return takesNumber(type);
}

bool takes(const ArgumentType& type, std::int32_t) { return takesNumber(type); }

bool takes(const ArgumentType& type, float) { return takesNumber(type); }

bool takes(const ArgumentType& type, double) { return takesNumber(type); }

} // namespace corvalin
