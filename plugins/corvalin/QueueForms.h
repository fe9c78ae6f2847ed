// The two registered forms of a CLCommandQueueQXT command, made from one function that takes the
// command's Order first and the queue object second. The full form adds the wait list and the event
// variable at the end; the short form has neither. A command with a blocking flag (right after its
// memory object) leaves it out of the short form, which blocks.
#pragma once

#include "OpenCLApi.h"
#include "QueueCommand.h"
#include "plugin_abi.h"

namespace corvalin {

template <auto Command>
struct QueueForms;

template <class Result, class... Args, Result (*Command)(Order, REALobject, Args...)>
struct QueueForms<Command> {
    static Result Full(REALobject self, Args... args, REALobjectArray waits, REALobject* outEvent)
    {
        return Command(Order{waits, outEvent}, self, args...);
    }
    static Result Short(REALobject self, Args... args) { return Command(Order{}, self, args...); }
};

template <auto Command>
struct BlockingQueueForms;

template <class Result, class... Args, Result (*Command)(Order, REALobject, REALobject, cl_bool, Args...)>
struct BlockingQueueForms<Command> {
    static Result Full(REALobject self, REALobject memory, RBBoolean blocking, Args... args, REALobjectArray waits,
                       REALobject* outEvent)
    {
        return Command(Order{waits, outEvent}, self, memory, asBool(blocking), args...);
    }
    static Result Short(REALobject self, REALobject memory, Args... args)
    {
        return Command(Order{}, self, memory, CL_TRUE, args...);
    }
};

} // namespace corvalin
