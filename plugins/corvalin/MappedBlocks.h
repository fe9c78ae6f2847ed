// The blocks the map commands hand out view OpenCL's mapped region, whose size the host cannot
// tell (it reads 0, unknown, which the size checks would take as unlimited). Every such block is
// noted here with the size of its mapping, and kept locked while the mapping lasts. Once its
// mapping has ended, a block still held by the host program has size 0: OpenCL may have given
// the region back, or mapped it again for another block.
//
// A block is told by its address and the place it views: a block the host program made later at
// the address of a given-back one, viewing another place, is not taken for it.
#pragma once

#include <cstddef>
#include <optional>

#include "OpenCLApi.h"
#include "plugin_abi.h"

namespace corvalin {

// A block viewing size bytes that memory has mapped at mapped (one reference for the caller);
// nil for a null mapped or when the block cannot be made or noted.
REALmemoryBlock newMappedBlock(cl_mem memory, void* mapped, std::size_t size);

// The size of the mapping block views at data; 0 once the mapping has ended; nothing for a block
// the map commands did not hand out.
std::optional<std::size_t> mappedSize(REALmemoryBlock block, const void* data);

// An unmap of memory given block, from before the OpenCL call to after it. A block whose mapping
// has ended (or is being ended) is refused: OpenCL finds a mapping by its place only, and would
// end another mapping of the same place. Each mapping ends only itself; a block the map commands
// did not hand out ends every mapping of memory at its place, as OpenCL cannot say which it ended.
class Unmapping {
public:
    Unmapping(cl_mem memory, REALmemoryBlock block, const void* data);
    ~Unmapping();
    Unmapping(const Unmapping&) = delete;
    Unmapping& operator=(const Unmapping&) = delete;

    bool refused() const { return claim_ == Claim::Ended; }
    // OpenCL's result: the mapping ends on success, else goes on as it was.
    void done(cl_int result) { unmapped_ = result == CL_SUCCESS; }

private:
    enum class Claim { Other, Own, Ended };
    cl_mem memory_;
    REALmemoryBlock block_;
    const void* data_;
    Claim claim_;
    bool unmapped_ = false;
};

} // namespace corvalin
