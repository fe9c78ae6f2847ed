/*
 * Turns a processor's cpuinfo vendor, family and model numbers into a family code by a linear
 * search of a fixed table of model numbers. Only the vendor "GenuineIntel" with family 6 is looked
 * up. Every other input, and any model missing from the table, gives kUnknown.
 */
#include "CpuFamily.h"

#include <algorithm>
#include <utility>

namespace zelvanto::machine {

namespace {
// Intel family 6 model numbers of each generation.
constexpr std::pair<std::uint64_t, std::uint32_t> kIntelFamily6[] = {
    {0x0E, cpufamily::kYonah},       {0x0F, cpufamily::kMerom},       {0x16, cpufamily::kMerom},
    {0x17, cpufamily::kPenryn},      {0x1D, cpufamily::kPenryn},      {0x1A, cpufamily::kNehalem},
    {0x1E, cpufamily::kNehalem},     {0x1F, cpufamily::kNehalem},     {0x2E, cpufamily::kNehalem},
    {0x25, cpufamily::kWestmere},    {0x2C, cpufamily::kWestmere},    {0x2F, cpufamily::kWestmere},
    {0x2A, cpufamily::kSandyBridge}, {0x2D, cpufamily::kSandyBridge}, {0x3A, cpufamily::kIvyBridge},
    {0x3E, cpufamily::kIvyBridge},   {0x3C, cpufamily::kHaswell},     {0x3F, cpufamily::kHaswell},
    {0x45, cpufamily::kHaswell},     {0x46, cpufamily::kHaswell},     {0x3D, cpufamily::kBroadwell},
    {0x47, cpufamily::kBroadwell},   {0x4F, cpufamily::kBroadwell},   {0x56, cpufamily::kBroadwell},
    {0x4E, cpufamily::kSkylake},     {0x5E, cpufamily::kSkylake},     {0x55, cpufamily::kSkylake},
    {0x8E, cpufamily::kKabyLake},    {0x9E, cpufamily::kKabyLake},
};
} // namespace

std::uint32_t cpuFamilyFor(std::string_view vendor, std::uint64_t family, std::uint64_t model)
{
    // Checked first, so a table model number reported with another vendor or family never matches.
    if (vendor != "GenuineIntel" || family != 6) return cpufamily::kUnknown;
    // Searches by each pair's first member, the model number; e.g. model 0x3C finds the kHaswell
    // entry.
    auto it = std::ranges::find(kIntelFamily6, model, &std::pair<std::uint64_t, std::uint32_t>::first);
    return it == std::end(kIntelFamily6) ? cpufamily::kUnknown : it->second;
}

} // namespace zelvanto::machine
