// The module OpenCLQXT: OpenCL's availability, platforms, devices of the whole machine, waiting
// for events, and the library-wide last error with its text and the error constants.
#pragma once

#include "Records.h"

namespace corvalin {

extern ModuleRecord gOpenCLQXTRecord;

} // namespace corvalin
