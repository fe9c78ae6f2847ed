// CLSamplerQXT: one OpenCL sampler made in a context, with its settings, reference count and
// context.
#pragma once

#include "OpenCLApi.h"
#include "Records.h"
#include "WrapperClass.h"

namespace corvalin {

extern ClassRecord gCLSamplerQXTRecord;
extern const WrapperClass kCLSamplerQXT;

// Whether sampler is the handle of a sampler a CLSamplerQXT made and still holds. A sampler goes
// to a kernel as a number (its Handle), and OpenCL follows any number set to a sampler argument.
bool isLiveSampler(cl_sampler sampler);

} // namespace corvalin
