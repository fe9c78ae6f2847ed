#pragma once

#include <cstdint>

// What the framework's objects use right now.
namespace Runtime {

// Bytes the process holds on its heap.
std::uint64_t MemoryUsed() noexcept;
// Host objects alive (every class, plug-in objects included).
std::int64_t ObjectCount() noexcept;

// A report process describes the crashed process: from then on the two above give its figures.
void DescribeProcess(std::uint64_t memoryUsed, std::int64_t objectCount) noexcept;

} // namespace Runtime
