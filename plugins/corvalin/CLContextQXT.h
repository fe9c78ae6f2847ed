// CLContextQXT: one OpenCL context, made from devices or a device type with an optional message
// logger; its supported image formats, reference count and devices.
#pragma once

#include "Records.h"
#include "WrapperClass.h"

namespace corvalin {

extern ClassRecord gCLContextQXTRecord;
extern const WrapperClass kCLContextQXT;

} // namespace corvalin
