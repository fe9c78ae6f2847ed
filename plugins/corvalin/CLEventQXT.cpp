/*
 * Registers CLEventQXT: getters that read clGetEventInfo and clGetEventProfilingInfo, a destructor
 * that releases the event, and clearEventVariable for code that fills event out-parameters.
 * EventNumber and ProfilingTime are templates on the info enum, so each single body serves several
 * registered methods.
 */
#include "CLEventQXT.h"

#include <cstdint>

#include "CLCommandQueueQXT.h"
#include "CountedHandles.h"
#include "HostServices.h"
#include "InfoQuery.h"
#include "LastErrors.h"
#include "OpenCLApi.h"

namespace corvalin {
namespace {

cl_event self_(REALobject self) { return kCLEventQXT.handle<cl_event>(self); }

// clGetEventInfo returns the queue without adding a reference. wrapRetained is therefore given
// clRetainCommandQueue so the new wrapper can take one of its own.
REALobject CommandQueue(REALobject self)
{
    LastErrors errors(kCLEventQXT, self);
    const auto queue = queryValue<cl_command_queue>(errors, CL().clGetEventInfo, self_(self), CL_EVENT_COMMAND_QUEUE);
    return wrapRetained(kCLCommandQueueQXT, queue, CL().clRetainCommandQueue);
}

template <cl_event_info query>
cl_uint EventNumber(REALobject self)
{
    LastErrors errors(kCLEventQXT, self);
    return queryValue<cl_uint>(errors, CL().clGetEventInfo, self_(self), query);
}

// The cl_int is widened to the host Integer. Values 0–3 match the kCommandExecutionStatus
// constants, and OpenCL reports a negative value when a command ended abnormally.
std::intptr_t CommandExecutionStatus(REALobject self)
{
    LastErrors errors(kCLEventQXT, self);
    return queryValue<cl_int>(errors, CL().clGetEventInfo, self_(self), CL_EVENT_COMMAND_EXECUTION_STATUS);
}

// The times are device counters in nanoseconds, so End minus Start is the run time. OpenCL answers
// CL_PROFILING_INFO_NOT_AVAILABLE when the queue was made without profiling or the command is not
// complete.
template <cl_profiling_info query>
cl_ulong ProfilingTime(REALobject self)
{
    LastErrors errors(kCLEventQXT, self);
    return queryValue<cl_ulong>(errors, CL().clGetEventProfilingInfo, self_(self), query);
}

void Destructor(REALobject self) { releaseHandle(kCLEventQXT, self, CL().clReleaseEvent); }

PropertyRecord gProperties[] = {
    MakePlainField("Handle", "Integer", kStandardFields.handle),
    MakePlainField("LastError", "Integer", kStandardFields.lastError),
};

// One EventNumber or ProfilingTime instantiation is registered per info value.
MethodRecord gMethods[] = {
    MakeMethod(&CommandQueue, "CommandQueue as CLCommandQueueQXT"),
    MakeMethod(&EventNumber<CL_EVENT_COMMAND_TYPE>, "CommandType as UInt32"),
    MakeMethod(&EventNumber<CL_EVENT_REFERENCE_COUNT>, "ReferenceCount as UInt32"),
    MakeMethod(&CommandExecutionStatus, "CommandExecutionStatus as Integer"),
    MakeMethod(&ProfilingTime<CL_PROFILING_COMMAND_QUEUED>, "ProfilingCommandQueued as UInt64"),
    MakeMethod(&ProfilingTime<CL_PROFILING_COMMAND_SUBMIT>, "ProfilingCommandSubmit as UInt64"),
    MakeMethod(&ProfilingTime<CL_PROFILING_COMMAND_START>, "ProfilingCommandStart as UInt64"),
    MakeMethod(&ProfilingTime<CL_PROFILING_COMMAND_END>, "ProfilingCommandEnd as UInt64"),
};

// The status values are OpenCL's CL_COMPLETE through CL_QUEUED, and the command values are its
// CL_COMMAND_* codes, which CommandType answers.
ConstantRecord gConstants[] = {
    MakeConstant("kCommandExecutionStatusComplete = 0"),
    MakeConstant("kCommandExecutionStatusRunning = 1"),
    MakeConstant("kCommandExecutionStatusSubmitted = 2"),
    MakeConstant("kCommandExecutionStatusQueued = 3"),
    MakeConstant("kCommandNDRangeKernel = &h11F0"),
    MakeConstant("kCommandTask = &h11F1"),
    MakeConstant("kCommandNativeKernel = &h11F2"),
    MakeConstant("kCommandReadBuffer = &h11F3"),
    MakeConstant("kCommandWriteBuffer = &h11F4"),
    MakeConstant("kCommandCopyBuffer = &h11F5"),
    MakeConstant("kCommandReadImage = &h11F6"),
    MakeConstant("kCommandWriteImage = &h11F7"),
    MakeConstant("kCommandCopyImage = &h11F8"),
    MakeConstant("kCommandCopyImageToBuffer = &h11F9"),
    MakeConstant("kCommandCopyBufferToImage = &h11FA"),
    MakeConstant("kCommandMapBuffer = &h11FB"),
    MakeConstant("kCommandMapImage = &h11FC"),
    MakeConstant("kCommandUnmapMemObject = &h11FD"),
    MakeConstant("kCommandMarker = &h11FE"),
    MakeConstant("kCommandAcquireGLObjects = &h11FF"),
    MakeConstant("kCommandReleaseGLObjects = &h1200"),
};

} // namespace

ClassRecord gCLEventQXTRecord = MakeClassRecord({
    .name = "CLEventQXT",
    .dataSize = kStandardDataSize,
    .destructor = &Destructor,
    .properties = Table(gProperties),
    .methods = Table(gMethods),
    .constants = Table(gConstants),
});

const WrapperClass kCLEventQXT{&gCLEventQXTRecord};

// Does nothing for a nil pointer or a nil content. Otherwise it unlocks the held event and sets
// the variable to nil, so no reference is left behind.
void clearEventVariable(REALobject* variable)
{
    if (variable == nullptr || *variable == nullptr) return;
    REALUnlockObject(*variable);
    *variable = nullptr;
}

} // namespace corvalin
