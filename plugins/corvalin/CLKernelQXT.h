// CLKernelQXT: one OpenCL kernel of a built program with its argument values; it keeps the
// program object it was made from locked.
//
// Instance data: Program at 0, Context at 8 (object references), LastError at 16, Handle at 24.
#pragma once

#include "Records.h"
#include "WrapperClass.h"

namespace corvalin {

extern ClassRecord gCLKernelQXTRecord;
extern const WrapperClass kCLKernelQXT;

} // namespace corvalin
