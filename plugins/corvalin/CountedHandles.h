// Ownership of reference-counted OpenCL handles (contexts, queues, memory objects, programs,
// kernels, events, samplers): a wrapper releases exactly the one reference it holds.
//
// A handle made by a create call arrives with its reference; a handle read from an info query
// does not, so the wrapper made around it retains it first.
#pragma once

#include "HostServices.h"
#include "OpenCLApi.h"
#include "WrapperClass.h"
#include "plugin_abi.h"

namespace corvalin {

template <class Handle>
using HandleCall = cl_int (*)(Handle);

// A new wrapper of cls holding its own reference to handle; nil for a zero handle, when the
// retain function is missing or fails, or when the host cannot make the wrapper.
template <class Handle>
REALobject wrapRetained(const WrapperClass& cls, Handle handle, HandleCall<Handle> retain)
{
    if (handle == nullptr || retain == nullptr) return nullptr;
    REALobject object = cls.wrap(handle);
    if (object != nullptr && retain(handle) != CL_SUCCESS) {
        cls.setHandle(object, nullptr);
        REALUnlockObject(object);
        return nullptr;
    }
    return object;
}

// A new wrapper of cls taking over the reference handle arrives with; the reference is given
// back when no wrapper can be made.
template <class Handle>
REALobject wrapOwned(const WrapperClass& cls, Handle handle, HandleCall<Handle> release)
{
    REALobject object = cls.wrap(handle);
    if (object == nullptr && handle != nullptr && release != nullptr) release(handle);
    return object;
}

// Gives back the reference self holds (when its release function is present) and clears Handle.
template <class Handle>
void releaseHandle(const WrapperClass& cls, REALobject self, HandleCall<Handle> release)
{
    const Handle handle = cls.handle<Handle>(self);
    if (handle == nullptr) return;
    if (release != nullptr) release(handle);
    cls.setHandle(self, nullptr);
}

// A constructor's result: self gives back what it held before and keeps handle only when the
// create call reported success. A handle that comes with an error is neither kept nor released:
// some implementations hand one out and abort when it is released.
template <class Handle>
void replaceHandle(const WrapperClass& cls, REALobject self, Handle handle, cl_int result, HandleCall<Handle> release)
{
    releaseHandle(cls, self, release);
    cls.setHandle(self, result == CL_SUCCESS ? handle : nullptr);
}

} // namespace corvalin
