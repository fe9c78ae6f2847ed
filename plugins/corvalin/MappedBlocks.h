// The blocks the map commands hand out view OpenCL's mapped region, whose size the host cannot
// tell (it reads 0, unknown, which the size checks would take as unlimited). Each such block is
// kept here with its size, locked, until its region is unmapped, so every check sees the size of
// the mapping.
#pragma once

#include <cstddef>

#include "OpenCLApi.h"
#include "plugin_abi.h"

namespace corvalin {

// A block viewing size bytes that memory has mapped at mapped (one reference for the caller), or
// nil; a size of 0 (not known) is not recorded.
REALmemoryBlock newMappedBlock(cl_mem memory, void* mapped, std::size_t size);

// The mapped size of block; 0 for any block the map commands did not hand out.
std::size_t mappedSize(REALmemoryBlock block);

// Gives back the block of one mapping of memory once it is unmapped: block itself when it is a
// mapped block of memory, else one viewing the same place.
void forgetMapping(cl_mem memory, REALmemoryBlock block);

} // namespace corvalin
