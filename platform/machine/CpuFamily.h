// The processor families of "hw.cpufamily", as the Mac's mach/machine.h numbers them.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelvanto::machine {

namespace cpufamily {
inline constexpr std::uint32_t kUnknown = 0;
inline constexpr std::uint32_t kYonah = 0x73D67300;
inline constexpr std::uint32_t kMerom = 0x426F69EF;
inline constexpr std::uint32_t kPenryn = 0x78EA4FBC;
inline constexpr std::uint32_t kNehalem = 0x6B5A4CD2;
inline constexpr std::uint32_t kWestmere = 0x573B5EEC;
inline constexpr std::uint32_t kSandyBridge = 0x5490B78C;
inline constexpr std::uint32_t kIvyBridge = 0x1F65E835;
inline constexpr std::uint32_t kHaswell = 0x10B282DC;
inline constexpr std::uint32_t kBroadwell = 0x582ED09C;
inline constexpr std::uint32_t kSkylake = 0x37FC219F;
inline constexpr std::uint32_t kKabyLake = 0x0F817246;
} // namespace cpufamily

// The family of an x86 processor from its cpuinfo vendor, family and model numbers.
// Processors the table does not know, other makers' included, are kUnknown, as on a Mac.
std::uint32_t cpuFamilyFor(std::string_view vendor, std::uint64_t family, std::uint64_t model);

} // namespace zelvanto::machine
