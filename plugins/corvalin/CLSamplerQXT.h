// CLSamplerQXT: one OpenCL sampler made in a context, with its settings, reference count and
// context.
#pragma once

#include "Records.h"
#include "WrapperClass.h"

namespace corvalin {

extern ClassRecord gCLSamplerQXTRecord;
extern const WrapperClass kCLSamplerQXT;

} // namespace corvalin
