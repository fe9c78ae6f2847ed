// What each test of the "Systemanforderungen" tab shows and how it rates, from the values its sources
// answered. No widgets, no sources: MainWindow reads the machine and shows these.
#pragma once

#include "TrafficLevel.h"

#include <cstdint>
#include <optional>
#include <string>

struct Rating {
    std::string label;
    TrafficLevel level = TrafficLevel::Red;

    bool operator==(const Rating&) const = default;
};

namespace RequirementRatings {

// Clock in hertz: green strictly above 1.8 GHz, otherwise (not a number included) yellow.
Rating CPU(double clockHz);
Rating SixtyFourBit(bool is64bit);
// Volume sizes in kilobytes (1000 kB to the MB, 1000 MB to the GB); rated by the free space.
Rating HD(std::int64_t totalKB, std::int64_t freeKB);
// Physical memory in bytes; the thresholds are 2000 and 3000 MB, not 2048 and 3072.
Rating RAM(double physicalBytes);
// Video memory in bytes.
Rating VRAM(std::int64_t videoBytes);
// upperBound of the GPU device array: -1 when it is empty.
Rating OpenCL(std::int64_t upperBound);
// Only versions from 10.6.6 on and with a minor number from 7 on rate green: 11.0.0 rates red.
Rating OS(std::int32_t major, std::int32_t minor, std::int32_t bugFix);
Rating AppStore(bool found);

// Whether a "hw.cpufamily" value runs 64-bit code; nullopt for a family that is not in the table
// (the caller counts it as 64-bit after logging it).
std::optional<bool> CpuFamilyIs64Bit(std::int32_t family);

} // namespace RequirementRatings
