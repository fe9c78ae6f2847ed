// CLProgramQXT: one OpenCL program, made from source or binaries, built, queried and turned into
// kernels.
#pragma once

#include "Records.h"
#include "WrapperClass.h"

namespace corvalin {

extern ClassRecord gCLProgramQXTRecord;
extern const WrapperClass kCLProgramQXT;

} // namespace corvalin
