#pragma once

#include "runtime/MemoryBlock.h"

#include <cstdint>

// A sysctl value read as the framework's MemoryBlock.Long at offset 0 with LittleEndian set.
// OutOfBoundsException when the block is shorter than 4 bytes (or of unknown size): it is never read
// past its end.
std::int32_t SysctlInt32(const MemoryBlock& value);
