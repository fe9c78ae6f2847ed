#include "ArgumentKinds.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CLSamplerQXT.h"
#include "InfoQuery.h"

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

// Whether name is one of OpenCL C's scalar types or a vector of one ("float4").
bool isBuiltInNumber(std::string_view name)
{
    static constexpr std::string_view kScalars[] = {"bool",   "char",      "uchar",    "short",    "ushort", "int",
                                                    "uint",   "long",      "ulong",    "half",     "float",  "double",
                                                    "size_t", "ptrdiff_t", "intptr_t", "uintptr_t"};
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())) != 0) name.remove_suffix(1);
    return std::find(std::begin(kScalars), std::end(kScalars), name) != std::end(kScalars);
}

// The words (identifiers) of a piece of source, in order.
std::vector<std::string_view> wordsOf(std::string_view text)
{
    const auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < text.size();) {
        if (!isWordChar(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && isWordChar(text[end])) ++end;
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The source with its comments blanked out.
std::string withoutComments(std::string_view source)
{
    std::string code(source);
    for (std::size_t at = 0; at + 1 < code.size(); ++at) {
        if (code[at] != '/' || (code[at + 1] != '/' && code[at + 1] != '*')) continue;
        const bool line = code[at + 1] == '/';
        const std::size_t found = line ? code.find('\n', at) : code.find("*/", at + 2);
        const std::size_t end = found == std::string::npos ? code.size() : found + (line ? 0 : 2);
        std::fill(code.begin() + static_cast<std::ptrdiff_t>(at), code.begin() + static_cast<std::ptrdiff_t>(end), ' ');
        at = end;
    }
    return code;
}

// Whether source declares name as a sampler type, through typedefs of sampler_t or of another
// such name: each declaration up to its ';' holding "typedef" names its last word.
bool declaresSampler(std::string_view source, std::string_view name)
{
    std::vector<std::string_view> samplers = {"sampler_t"};
    for (std::size_t at = 0; at < source.size();) {
        const std::size_t end = std::min(source.find(';', at), source.size());
        const std::vector<std::string_view> words = wordsOf(source.substr(at, end - at));
        at = end + 1;
        if (words.size() < 3 || std::find(words.begin(), words.end(), "typedef") == words.end()) continue;
        const auto isSampler = [&](std::string_view word) {
            return std::find(samplers.begin(), samplers.end(), word) != samplers.end();
        };
        if (std::any_of(words.begin(), words.end() - 1, isSampler)) samplers.push_back(words.back());
    }
    return std::find(samplers.begin() + 1, samplers.end(), name) != samplers.end();
}

// OpenCL names a typedef'd argument by the typedef only; a sampler under a typedef is told by the
// program's source. The results stay out of the last errors: the setter stores its own.
bool isSamplerTypedef(cl_kernel kernel, cl_uint index)
{
    const auto argumentInfo = CL().clGetKernelArgInfo;
    const auto programInfo = CL().clGetProgramInfo;
    if (argumentInfo == nullptr || CL().clGetKernelInfo == nullptr || programInfo == nullptr) return false;
    LastErrors unused;
    std::string name;
    std::string source;
    const auto askName = [&](std::size_t size, void* value, std::size_t* sizeReturn) {
        return argumentInfo(kernel, index, later::kKernelArgTypeName, size, value, sizeReturn);
    };
    const auto program = queryValue<cl_program>(unused, CL().clGetKernelInfo, kernel, CL_KERNEL_PROGRAM);
    try {
        return program != nullptr && askText(unused, askName, name) &&
               askText(unused, askOf(programInfo, program, cl_program_info{CL_PROGRAM_SOURCE}), source) &&
               declaresSampler(withoutComments(source), name);
    } catch (const std::bad_alloc&) {
        return false;
    }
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
    if (typeName(kernel, index, name)) {
        if (std::strcmp(name, "sampler_t") == 0) return {ArgumentKind::Sampler};
        if (isBuiltInNumber(name)) return {ArgumentKind::Value};
    }
    return {isSamplerTypedef(kernel, index) ? ArgumentKind::Sampler : ArgumentKind::Value};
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
