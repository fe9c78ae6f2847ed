// A view of a host memory block for one OpenCL call: its data pointer and size, with the block
// locked while the view lives.
//
// The host reports the size of a block it made from a bare pointer as 0 (unknown); such a block is
// taken to hold whatever the caller asks, unless it is a block the map commands handed out, whose
// size Corvalin keeps (0 once its mapping has ended). A zero-size block has no data pointer, which
// OpenCL refuses. Every other block is checked: OpenCL must never read or write past its end.
#pragma once

#include <cstddef>
#include <optional>

#include "plugin_abi.h"

namespace corvalin {

class rbData {
public:
    explicit rbData(REALmemoryBlock block);
    ~rbData();
    rbData(const rbData&) = delete;
    rbData& operator=(const rbData&) = delete;

    void* data() const { return data_; }
    // Whether bytes offset to offset + length (OpenCL's size_t values) lie inside the block.
    bool holds(std::size_t offset, std::size_t length) const;
    bool holds(std::size_t length) const { return holds(0, length); }
    // Whether the block views a mapping (see MappedBlocks.h): its bytes are OpenCL's, and go when
    // the mapping ends or its memory object is destroyed, whatever holds the block.
    bool viewsMapping() const { return viewsMapping_; }

private:
    REALmemoryBlock block_;
    void* data_ = nullptr;
    std::optional<std::size_t> size_; // nothing: unknown
    bool viewsMapping_ = false;
};

// The bytes an image region of width x height x depth elements takes in host memory laid out
// with rowPitch and slicePitch (0: packed); false when it does not fit in a size_t.
bool imageHostBytes(std::size_t elementSize, const std::size_t region[3], std::size_t rowPitch, std::size_t slicePitch,
                    std::size_t& bytes);

// The bytes OpenCL takes from the host block of an image it creates of width x height x depth
// elements: whole rows at rowPitch and whole slices at slicePitch (0: packed), the last ones
// included; false when it does not fit in a size_t.
bool imageCreateBytes(std::size_t elementSize, const std::size_t size[3], std::size_t rowPitch, std::size_t slicePitch,
                      std::size_t& bytes);

} // namespace corvalin
