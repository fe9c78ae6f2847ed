// One command of CLCommandQueueQXT, from the last-error preset to the event handed back.
//
// The order every command keeps: both last errors -1 and the caller's event variable cleared;
// the command's argument checks (nil memory blocks raise); the queue's Handle and the OpenCL
// function tested; objects and host memory checked (refused with OpenCL's code, never handed
// on); the call; its result stored and its event handed out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "LastErrors.h"
#include "OpenCLApi.h"
#include "plugin_abi.h"

namespace corvalin {

// What a full form adds to its short form: the events to wait for and the caller's variable that
// receives the command's event. A short form has neither.
struct Order {
    REALobjectArray waits = nullptr;
    REALobject* outEvent = nullptr;
};

class QueueCommand {
public:
    QueueCommand(REALobject self, Order order);

    // Whether the queue has a handle and OpenCL supplies function.
    bool ready(const void* function) const { return queue_ != nullptr && function != nullptr; }
    // Records code in place of an OpenCL call; always false.
    bool refuse(cl_int code);
    // A kernel, buffer or image handle: never handed to OpenCL when null (some implementations
    // crash on it); refused with invalidCode.
    bool present(const void* handle, cl_int invalidCode) { return handle != nullptr || refuse(invalidCode); }
    // Sizes, offsets and origins go to OpenCL as size_t, where a negative one arrives near 2^64:
    // some implementations take that and fail later (or read outside the object). Refused with
    // kInvalidValue.
    bool sizes(std::initializer_list<std::intptr_t> values);

    cl_command_queue queue() const { return queue_; }
    cl_uint waitCount() const { return static_cast<cl_uint>(waits_.size()); }
    const cl_event* waitList() const { return waits_.empty() ? nullptr : waits_.data(); }
    // Where OpenCL puts the command's event: nullptr for a short form that holds no block.
    cl_event* event() { return outEvent_ != nullptr || held_ != nullptr ? &event_ : nullptr; }

    // A host block the command reads or writes after the call returns (a transfer that does not
    // block): kept until the command is complete. Called before the OpenCL call.
    void holdUntilDone(REALmemoryBlock block) { held_ = block; }

    // Stores result, holds the block (when the command was enqueued) and hands the command's event
    // (if any) to the caller's variable.
    void finish(cl_int result);

private:
    LastErrors errors_;
    cl_command_queue queue_;
    REALobject* outEvent_;
    std::vector<cl_event> waits_;
    cl_event event_ = nullptr;
    REALmemoryBlock held_ = nullptr;
};

} // namespace corvalin
