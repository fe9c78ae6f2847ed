// CLEventQXT: one OpenCL event. Registered with its data fields, so OpenCLQXT.WaitForEvents can
// read wait lists; its members come with the command queue.
#pragma once

#include "Records.h"
#include "WrapperClass.h"

namespace corvalin {

extern ClassRecord gCLEventQXTRecord;
extern const WrapperClass kCLEventQXT;

} // namespace corvalin
