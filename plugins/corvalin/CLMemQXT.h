// CLMemQXT: one OpenCL memory object (buffer, 2-D or 3-D image), optionally over a host memory
// block that OpenCL uses in place: the block is shown in Target and kept locked until OpenCL has
// destroyed the memory object, whatever the host program writes into Target.
//
// Instance data: LastError at 0, Target (a Memoryblock) at 8, Handle at 16.
#pragma once

#include <cstddef>

#include "OpenCLApi.h"
#include "Records.h"
#include "WrapperClass.h"
#include "plugin_abi.h"

namespace corvalin {

extern ClassRecord gCLMemQXTRecord;
extern const WrapperClass kCLMemQXT;

// The bytes of one element of image as OpenCL tells them; 0 when it tells none (then OpenCL
// refuses the object as an image itself).
std::size_t imageElementSizeOf(cl_mem image);

} // namespace corvalin
