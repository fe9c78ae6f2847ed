#include "MappedBlocks.h"

#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "HostServices.h"

namespace corvalin {
namespace {

enum class State { Mapped, Ending, Ended };

struct Mapping {
    cl_mem memory;
    const void* mapped;
    std::size_t size;
    State state;
};

// Commands may come from several threads.
std::mutex gGuard;

// By block. An ended mapping stays noted while the host program may still hold its block.
std::unordered_map<REALmemoryBlock, Mapping>& mappings()
{
    static auto* table = new std::unordered_map<REALmemoryBlock, Mapping>; // the blocks in it outlive statics
    return *table;
}

// The noted mapping of block viewing data, or nullptr; under the guard.
Mapping* find(REALmemoryBlock block, const void* data)
{
    const auto found = mappings().find(block);
    return found != mappings().end() && found->second.mapped == data ? &found->second : nullptr;
}

void unlock(REALmemoryBlock block) { REALUnlockObject(reinterpret_cast<REALobject>(block)); }

} // namespace

REALmemoryBlock newMappedBlock(cl_mem memory, void* mapped, std::size_t size)
{
    if (mapped == nullptr) return nullptr;
    REALmemoryBlock block = REALPtrToMemoryBlock(mapped);
    if (block == nullptr) return nullptr;
    REALLockObject(reinterpret_cast<REALobject>(block));
    try {
        const std::lock_guard<std::mutex> lock(gGuard);
        mappings().insert_or_assign(block, Mapping{memory, mapped, size, State::Mapped});
        return block;
    } catch (const std::bad_alloc&) {
        // Unnoted, it would pass for a block of any size.
    }
    unlock(block);
    unlock(block);
    return nullptr;
}

std::optional<std::size_t> mappedSize(REALmemoryBlock block, const void* data)
{
    const std::lock_guard<std::mutex> lock(gGuard);
    const Mapping* mapping = find(block, data);
    if (mapping == nullptr) return std::nullopt;
    return mapping->state == State::Mapped ? mapping->size : 0;
}

Unmapping::Unmapping(cl_mem memory, REALmemoryBlock block, const void* data)
    : memory_(memory), block_(block), data_(data), claim_(Claim::Other)
{
    const std::lock_guard<std::mutex> lock(gGuard);
    Mapping* mapping = find(block, data);
    if (mapping == nullptr) return;
    if (mapping->state != State::Mapped) {
        claim_ = Claim::Ended;
    } else if (mapping->memory == memory) {
        // No transfer uses the block while OpenCL ends its mapping.
        mapping->state = State::Ending;
        claim_ = Claim::Own;
    }
}

Unmapping::~Unmapping()
{
    REALmemoryBlock own = nullptr;
    std::vector<REALmemoryBlock> others;
    {
        const std::lock_guard<std::mutex> lock(gGuard);
        if (claim_ == Claim::Own) {
            if (Mapping* mapping = find(block_, data_); mapping != nullptr)
                mapping->state = unmapped_ ? State::Ended : State::Mapped;
            if (unmapped_) own = block_;
        } else if (claim_ == Claim::Other && unmapped_) {
            for (auto& [block, mapping] : mappings()) {
                if (mapping.memory != memory_ || mapping.mapped != data_ || mapping.state != State::Mapped) continue;
                mapping.state = State::Ended;
                try {
                    others.push_back(block);
                } catch (const std::bad_alloc&) {
                    // Still locked: ended all the same, and kept for the process's life.
                }
            }
        }
    }
    // Outside the guard: the last unlock runs the host's destructor.
    if (own != nullptr) unlock(own);
    for (REALmemoryBlock block : others) unlock(block);
}

} // namespace corvalin
