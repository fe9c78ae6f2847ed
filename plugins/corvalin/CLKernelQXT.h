// CLKernelQXT: one OpenCL kernel of a built program with its argument values; it keeps the
// program object it was made from locked, and a reference to each memory object set as an argument.
// A value of another kind than the argument's, where OpenCL tells it, is refused (ArgumentKinds.h).
//
// Instance data: Program at 0, Context at 8 (object references), LastError at 16, Handle at 24,
// the memory arguments held (not registered) at 32.
#pragma once

#include "Records.h"
#include "WrapperClass.h"

namespace corvalin {

extern ClassRecord gCLKernelQXTRecord;
extern const WrapperClass kCLKernelQXT;

} // namespace corvalin
