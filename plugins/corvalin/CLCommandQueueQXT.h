// CLCommandQueueQXT: one OpenCL command queue, the way work reaches a device: transfers, maps,
// kernels, markers, barriers, waits, flush and finish. Every command that OpenCL ties to an event
// has a full form (wait list, event handed back) and a short form.
#pragma once

#include "Records.h"
#include "WrapperClass.h"

namespace corvalin {

extern ClassRecord gCLCommandQueueQXTRecord;
extern const WrapperClass kCLCommandQueueQXT;

} // namespace corvalin
