// Host blocks OpenCL still uses after the call that handed them over returned: OpenCL works
// asynchronously, so such a block stays locked until OpenCL says it is done with it, whatever the
// host program drops meanwhile.
#pragma once

#include "OpenCLApi.h"
#include "plugin_abi.h"

namespace corvalin {

// Keeps block until the command of event is complete (or has failed). Where no callback can be
// set, waits for the event here, so the block is never given back early.
void holdUntilComplete(cl_event event, REALmemoryBlock block);

// Keeps block, which memory uses in place, until OpenCL has destroyed memory: OpenCL frees an
// object only once its pending commands are done, long after the last release. Where OpenCL
// cannot tell (no destructor callback), the block is kept for the process's life.
void holdWhileAlive(cl_mem memory, REALmemoryBlock block);

} // namespace corvalin
