#include "MappedBlocks.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "HostServices.h"

namespace corvalin {
namespace {

struct Mapping {
    REALmemoryBlock block;
    cl_mem memory;
    void* mapped;
    std::size_t size;
};

// Commands may come from several threads.
std::mutex gGuard;

std::vector<Mapping>& mappings()
{
    static auto* list = new std::vector<Mapping>; // held from a global, as the blocks in it are
    return *list;
}

} // namespace

REALmemoryBlock newMappedBlock(cl_mem memory, void* mapped, std::size_t size)
{
    if (mapped == nullptr) return nullptr;
    REALmemoryBlock block = REALPtrToMemoryBlock(mapped);
    if (block == nullptr || size == 0) return block;
    REALLockObject(reinterpret_cast<REALobject>(block));
    try {
        const std::lock_guard<std::mutex> lock(gGuard);
        mappings().push_back({block, memory, mapped, size});
    } catch (const std::bad_alloc&) {
        // Unrecorded, the block is what it was before: of unknown size.
        REALUnlockObject(reinterpret_cast<REALobject>(block));
    }
    return block;
}

std::size_t mappedSize(REALmemoryBlock block)
{
    const std::lock_guard<std::mutex> lock(gGuard);
    for (const Mapping& m : mappings())
        if (m.block == block) return m.size;
    return 0;
}

void forgetMapping(cl_mem memory, REALmemoryBlock block)
{
    const void* mapped = REALMemoryBlockGetPtr(block);
    REALmemoryBlock gone = nullptr;
    {
        const std::lock_guard<std::mutex> lock(gGuard);
        std::vector<Mapping>& list = mappings();
        // The block itself, else another block viewing the same mapping (a region mapped twice
        // gives two blocks of one pointer, and each unmap ends one of them).
        auto found = std::find_if(list.begin(), list.end(), [&](const Mapping& m) { return m.block == block; });
        if (found == list.end() || found->memory != memory)
            found = std::find_if(list.begin(), list.end(),
                                 [&](const Mapping& m) { return m.memory == memory && m.mapped == mapped; });
        if (found == list.end()) return;
        gone = found->block;
        list.erase(found);
    }
    // Outside the guard: the last unlock runs the host's destructor.
    REALUnlockObject(reinterpret_cast<REALobject>(gone));
}

} // namespace corvalin
