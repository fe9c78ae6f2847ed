#include "HeldBlocks.h"

#include <mutex>
#include <new>
#include <vector>

#include "HostServices.h"

namespace corvalin {
namespace {

REALobject asObject(REALmemoryBlock block) { return reinterpret_cast<REALobject>(block); }

// Called on an OpenCL thread; the host's reference counts are atomic.
void CL_CALLBACK giveBackAfterCommand(cl_event, cl_int, void* block)
{
    REALUnlockObject(static_cast<REALobject>(block));
}

void CL_CALLBACK giveBackAfterObject(cl_mem, void* block) { REALUnlockObject(static_cast<REALobject>(block)); }

// Blocks no callback will give back: held from a global, so a leak checker sees them held.
void keepForever(REALmemoryBlock block)
{
    static std::mutex guard;
    static auto* kept = new std::vector<REALmemoryBlock>;
    const std::lock_guard<std::mutex> lock(guard);
    try {
        kept->push_back(block);
    } catch (const std::bad_alloc&) {
        // Still locked: lost to a leak checker, never to OpenCL.
    }
}

} // namespace

void holdUntilComplete(cl_event event, REALmemoryBlock block)
{
    if (event == nullptr || block == nullptr) return;
    REALLockObject(asObject(block));
    const auto setCallback = CL().clSetEventCallback;
    if (setCallback != nullptr && setCallback(event, CL_COMPLETE, &giveBackAfterCommand, block) == CL_SUCCESS) return;
    if (const auto wait = CL().clWaitForEvents; wait != nullptr) wait(1, &event);
    REALUnlockObject(asObject(block));
}

void holdWhileAlive(cl_mem memory, REALmemoryBlock block)
{
    if (memory == nullptr || block == nullptr) return;
    REALLockObject(asObject(block));
    const auto setCallback = CL().clSetMemObjectDestructorCallback;
    if (setCallback != nullptr && setCallback(memory, &giveBackAfterObject, block) == CL_SUCCESS) return;
    keepForever(block);
}

} // namespace corvalin
