/*
 * Wraps one OpenCL sampler for the host: the constructor creates it in a context, the getters read
 * its settings through clGetSamplerInfo, and the destructor gives its reference back. Alongside
 * the wrappers it keeps a mutex-guarded multiset of the sampler handles they currently hold, which
 * isLiveSampler consults. Each wrapper notes its handle only after taking it and forgets it before
 * releasing it, so a handle is in the set only while some wrapper holds it.
 */
#include "CLSamplerQXT.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_set>

#include "CLContextQXT.h"
#include "CountedHandles.h"
#include "Exceptions.h"
#include "InfoQuery.h"
#include "LastErrors.h"

namespace corvalin {
namespace {

cl_sampler self_(REALobject self) { return kCLSamplerQXT.handle<cl_sampler>(self); }

// The samplers the wrappers hold (a handle twice when two wrappers hold it); kernels may be set up
// on any thread.
std::mutex gSamplersGuard;

// Allocated on first use and never freed, so the set stays usable from destructors that run during
// process teardown.
std::unordered_multiset<cl_sampler>& liveSamplers()
{
    static auto* samplers = new std::unordered_multiset<cl_sampler>; // outlives every wrapper
    return *samplers;
}

// One the wrapper now holds; one it cannot note is merely never taken as a kernel argument.
void noteSampler(cl_sampler sampler)
{
    if (sampler == nullptr) return;
    const std::lock_guard<std::mutex> lock(gSamplersGuard);
    try {
        liveSamplers().insert(sampler);
    } catch (const std::bad_alloc&) {
    }
}

// Before the wrapper gives its sampler back.
void forgetSampler(REALobject self)
{
    // Erases one copy only (find then erase by iterator, not by key), because another wrapper
    // holding the same handle must stay listed.
    const cl_sampler sampler = self_(self);
    if (sampler == nullptr) return;
    const std::lock_guard<std::mutex> lock(gSamplersGuard);
    std::unordered_multiset<cl_sampler>& samplers = liveSamplers();
    if (const auto found = samplers.find(sampler); found != samplers.end()) samplers.erase(found);
}

void Constructor(REALobject self, REALobject context, RBBoolean normalizedCoords, std::uint32_t addressingMode,
                 std::uint32_t filterMode)
{
    LastErrors errors(kCLSamplerQXT, self);
    const auto contextHandle = kCLContextQXT.handle<cl_context>(context);
    if (contextHandle == nullptr) {
        RaiseException("NilObjectException", "context is nil");
        return;
    }
    const auto create = CL().clCreateSampler;
    if (create == nullptr) return;
    cl_int result = CL_SUCCESS;
    const cl_sampler sampler = create(contextHandle, asBool(normalizedCoords), addressingMode, filterMode, &result);
    errors.set(result);
    // The old handle leaves the set before replaceHandle releases it, so isLiveSampler never
    // answers true for a sampler already given back.
    forgetSampler(self);
    replaceHandle(kCLSamplerQXT, self, sampler, result, CL().clReleaseSampler);
    // Reads the handle back rather than using sampler: replaceHandle keeps it only when the create
    // call succeeded, and a nil handle is not noted.
    noteSampler(self_(self));
}

// One getter per query, each read at cl_uint width; the query is fixed by the instantiation in
// gMethods.
template <cl_sampler_info query>
cl_uint SamplerNumber(REALobject self)
{
    LastErrors errors(kCLSamplerQXT, self);
    return queryValue<cl_uint>(errors, CL().clGetSamplerInfo, self_(self), query);
}

RBBoolean NormalizedCoords(REALobject self)
{
    LastErrors errors(kCLSamplerQXT, self);
    const cl_bool value = queryValue<cl_bool>(errors, CL().clGetSamplerInfo, self_(self), CL_SAMPLER_NORMALIZED_COORDS);
    return (value & 0xFF) != 0;
}

REALobject Context(REALobject self)
{
    LastErrors errors(kCLSamplerQXT, self);
    const auto context = queryValue<cl_context>(errors, CL().clGetSamplerInfo, self_(self), CL_SAMPLER_CONTEXT);
    // An info query hands out no reference, so the new context wrapper retains its own; nil when
    // the query failed.
    return wrapRetained(kCLContextQXT, context, CL().clRetainContext);
}

void Destructor(REALobject self)
{
    // Forgotten before the release, for the same reason as in the constructor.
    forgetSampler(self);
    releaseHandle(kCLSamplerQXT, self, CL().clReleaseSampler);
}

PropertyRecord gProperties[] = {
    MakePlainField("Handle", "Integer", kStandardFields.handle),
    MakePlainField("LastError", "Integer", kStandardFields.lastError),
};

MethodRecord gMethods[] = {
    MakeMethod(
        &Constructor,
        "Constructor(Context as CLContextQXT, NormalizedCoords as Boolean, AddressingMode as UInt32, FilterMode as "
        "UInt32)"),
    MakeMethod(&SamplerNumber<CL_SAMPLER_REFERENCE_COUNT>, "ReferenceCount as UInt32"),
    MakeMethod(&SamplerNumber<CL_SAMPLER_ADDRESSING_MODE>, "AddressingMode as UInt32"),
    MakeMethod(&SamplerNumber<CL_SAMPLER_FILTER_MODE>, "FilterMode as UInt32"),
    MakeMethod(&NormalizedCoords, "NormalizedCoords as Boolean"),
    MakeMethod(&Context, "Context as CLContextQXT"),
};

// Passed unchanged as the Constructor's addressingMode and filterMode arguments.
ConstantRecord gConstants[] = {
    MakeConstant("kAddressNone = &h1130"),   MakeConstant("kAddressClampToEdge = &h1131"),
    MakeConstant("kAddressClamp = &h1132"),  MakeConstant("kAddressRepeat = &h1133"),
    MakeConstant("kFilterNearest = &h1140"), MakeConstant("kFilterLinear = &h1141"),
};

} // namespace

ClassRecord gCLSamplerQXTRecord = MakeClassRecord({
    .name = "CLSamplerQXT",
    .dataSize = kStandardDataSize,
    .destructor = &Destructor,
    .properties = Table(gProperties),
    .methods = Table(gMethods),
    .constants = Table(gConstants),
});

const WrapperClass kCLSamplerQXT{&gCLSamplerQXTRecord};

bool isLiveSampler(cl_sampler sampler)
{
    // The lock makes the check consistent with a constructor or destructor running on another
    // thread.
    const std::lock_guard<std::mutex> lock(gSamplersGuard);
    return sampler != nullptr && liveSamplers().contains(sampler);
}

} // namespace corvalin
