// Plain records of what a machine reports. Sizes are bytes in 64-bit arithmetic; callers narrow
// them to the widths their interfaces declare.
#pragma once

#include <cstdint>
#include <string>

namespace zelvanto::machine {

struct VolumeSpace {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0; // space the current user may still write
};

struct VMStatistics {
    std::uint64_t pageSize = 0;
    std::uint64_t freePages = 0;
    std::uint64_t inactivePages = 0;
    std::uint64_t activePages = 0;
    std::uint64_t wiredPages = 0;
};

// The own process.
struct TaskInfo {
    std::uint64_t residentBytes = 0;
    std::uint64_t virtualBytes = 0;
    std::uint64_t pageIns = 0;
};

struct ResourceUsage {
    std::uint64_t maxResidentBytes = 0;
};

struct NetworkInterface {
    std::string name;
    std::string ipAddress;
    std::string macAddress; // "00:1c:42:aa:bb:cc", empty when the interface has none
    std::string subnetMask;
};

// How a profile makes a companion member fail.
struct MemberFailure {
    enum class Kind { Nil, Raise };
    Kind kind = Kind::Nil;
    std::string exceptionClass; // Raise only: a host exception class name
    std::string message;
};

} // namespace zelvanto::machine
