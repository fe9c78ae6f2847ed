// What OpenCL tells of a kernel argument's kind, so that a value of another kind is refused before
// clSetKernelArg: implementations take a number for a memory object's or a sampler's handle, or a
// buffer or sampler for an image, and crash in the call or when the kernel runs.
//
// Some platforms tell nothing for programs built without "-cl-kernel-arg-info" (CLProgramQXT's
// builds add it) or made from binaries: the kind is then Unknown and OpenCL alone checks the value.
// OpenCL names a typedef'd argument by the typedef; a sampler under one is found in the program's
// source.
#pragma once

#include <cstdint>

#include "OpenCLApi.h"

namespace corvalin {

enum class ArgumentKind { Unknown, Buffer, Image, Sampler, Value };

struct ArgumentType {
    ArgumentKind kind = ArgumentKind::Unknown;
    // An image argument's object type; 0 for a type name that is no image type of OpenCL's (a
    // typedef), which takes an image of any type.
    cl_mem_object_type image = 0;
};

ArgumentType argumentType(cl_kernel kernel, cl_uint index);

// Whether an argument of type takes the value of each setter. A buffer argument takes a memory
// object or none, an image argument an image of its type, a sampler argument the handle of a live
// sampler (an Int64: the only way a sampler is set), any other argument a number.
bool takes(const ArgumentType& type, cl_mem memory);
bool takes(const ArgumentType& type, std::int64_t value);
bool takes(const ArgumentType& type, std::int32_t value);
bool takes(const ArgumentType& type, float value);
bool takes(const ArgumentType& type, double value);

} // namespace corvalin
