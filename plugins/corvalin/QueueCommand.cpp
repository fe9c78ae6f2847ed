/*
 * Carries one queue command: the constructor clears the caller's event variable and gathers wait
 * handles, refuse and sizes store an error instead of calling OpenCL, and finish stores the result
 * and settles the event.
 */
#include "QueueCommand.h"

#include "CLCommandQueueQXT.h"
#include "CLEventQXT.h"
#include "CountedHandles.h"
#include "HandleLists.h"
#include "HeldBlocks.h"

namespace corvalin {

QueueCommand::QueueCommand(REALobject self, Order order)
    : errors_(kCLCommandQueueQXT, self), queue_(kCLCommandQueueQXT.handle<cl_command_queue>(self)),
      outEvent_(order.outEvent)
{
    clearEventVariable(outEvent_);
    waits_ = handlesOf<cl_event>(kCLEventQXT, order.waits);
}

bool QueueCommand::refuse(cl_int code)
{
    errors_.set(code);
    return false;
}

bool QueueCommand::sizes(std::initializer_list<std::intptr_t> values)
{
    for (std::intptr_t value : values)
        if (value < 0) return refuse(CL_INVALID_VALUE);
    return true;
}

void QueueCommand::finish(cl_int result)
{
    errors_.set(result);
    // Only a successful enqueue holds the block; with no event to tie it to, clFinish waits out
    // the queue instead.
    if (held_ != nullptr && result == CL_SUCCESS) {
        if (event_ != nullptr) holdUntilComplete(event_, held_);
        else if (const auto finishQueue = CL().clFinish; finishQueue != nullptr) finishQueue(queue_);
    }
    if (event_ == nullptr) return;
    if (outEvent_ != nullptr) *outEvent_ = wrapOwned(kCLEventQXT, event_, CL().clReleaseEvent);
    else if (const auto release = CL().clReleaseEvent; release != nullptr) release(event_);
}

} // namespace corvalin
