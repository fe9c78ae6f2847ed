// CLPlatformQXT: one OpenCL platform; its five strings and its devices.
#pragma once

#include "Records.h"
#include "WrapperClass.h"

namespace corvalin {

extern ClassRecord gCLPlatformQXTRecord;
extern const WrapperClass kCLPlatformQXT;

} // namespace corvalin
