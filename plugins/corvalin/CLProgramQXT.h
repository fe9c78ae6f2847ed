// CLProgramQXT: one OpenCL program, made from source or binaries, built, queried and turned into
// kernels. Its builds add "-cl-kernel-arg-info" to the caller's options (see ArgumentInfoOption.h).
//
// Instance data: LastError at 0, Handle at 8, which builds added the option (not registered) at 16.
#pragma once

#include "Records.h"
#include "WrapperClass.h"

namespace corvalin {

extern ClassRecord gCLProgramQXTRecord;
extern const WrapperClass kCLProgramQXT;

} // namespace corvalin
