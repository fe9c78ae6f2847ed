/*
 * Locks a host memory block for one OpenCL call and checks byte ranges against its size; the image
 * functions give byte totals a caller can check with holds.
 */
#include "rbData.h"

#include "HostServices.h"
#include "MappedBlocks.h"

namespace corvalin {

rbData::rbData(REALmemoryBlock block) : block_(block)
{
    if (block_ == nullptr) return;
    REALLockObject(reinterpret_cast<REALobject>(block_));
    data_ = REALMemoryBlockGetPtr(block_);
    const std::intptr_t size = REALMemoryBlockGetSize(block_);
    if (data_ == nullptr) return;
    // Only a positive size is taken as the block's size; 0 falls through to the mapping lookup.
    if (size > 0) {
        size_ = static_cast<std::size_t>(size);
        return;
    }
    // A block of unknown size may be a mapping, whose size Corvalin knows.
    if (const std::optional<std::size_t> mapped = mappedSize(block_, data_)) {
        size_ = *mapped;
        viewsMapping_ = true;
    }
}

rbData::~rbData()
{
    if (block_ != nullptr) REALUnlockObject(reinterpret_cast<REALobject>(block_));
}

bool rbData::holds(std::size_t offset, std::size_t length) const
{
    if (!size_) return true;
    // Compares length with the room left instead of adding, so offset + length cannot wrap: size
    // 100, offset 90, length 20 fails as 20 > 10.
    return offset <= *size_ && length <= *size_ - offset;
}

bool imageHostBytes(std::size_t elementSize, const std::size_t region[3], std::size_t rowPitch, std::size_t slicePitch,
                    std::size_t& bytes)
{
    bytes = 0;
    if (region[0] == 0 || region[1] == 0 || region[2] == 0)
        return true; // OpenCL refuses an empty region before touching memory
    std::size_t row = 0;
    if (__builtin_mul_overflow(region[0], elementSize, &row)) return false;
    const std::size_t rows = rowPitch != 0 ? rowPitch : row;
    std::size_t slice = 0;
    if (slicePitch != 0) slice = slicePitch;
    else if (__builtin_mul_overflow(rows, region[1], &slice)) return false;
    std::size_t lastSlice = 0;
    std::size_t lastRow = 0;
    // The last row counts only its used bytes: element 4, region {10,5,2}, row pitch 64 gives 320
    // + 256 + 40 = 616.
    return !__builtin_mul_overflow(region[2] - 1, slice, &lastSlice) &&
           !__builtin_mul_overflow(region[1] - 1, rows, &lastRow) &&
           !__builtin_add_overflow(lastSlice, lastRow, &bytes) && !__builtin_add_overflow(bytes, row, &bytes);
}

bool imageCreateBytes(std::size_t elementSize, const std::size_t size[3], std::size_t rowPitch, std::size_t slicePitch,
                      std::size_t& bytes)
{
    bytes = 0;
    std::size_t row = 0;
    std::size_t slice = 0;
    if (__builtin_mul_overflow(size[0], elementSize, &row)) return false;
    // A pitch below the packed one is refused by OpenCL; counting the larger never undercounts.
    row = rowPitch > row ? rowPitch : row;
    if (__builtin_mul_overflow(row, size[1], &slice)) return false;
    slice = slicePitch > slice ? slicePitch : slice;
    // Whole slices here: element 4, size {10,5,2}, row pitch 64 gives 64 x 5 x 2 = 640; a slice
    // pitch above 320 would take the place of 320.
    return !__builtin_mul_overflow(slice, size[2], &bytes);
}

} // namespace corvalin
