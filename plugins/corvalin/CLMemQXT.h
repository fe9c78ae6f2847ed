// CLMemQXT: one OpenCL memory object (buffer, 2-D or 3-D image), optionally over a host memory
// block that it keeps locked in Target while OpenCL may use it in place.
//
// Instance data: LastError at 0, Target (a Memoryblock) at 8, Handle at 16.
#pragma once

#include "OpenCLApi.h"
#include "Records.h"
#include "WrapperClass.h"
#include "plugin_abi.h"

namespace corvalin {

extern ClassRecord gCLMemQXTRecord;
extern const WrapperClass kCLMemQXT;

} // namespace corvalin
