/*
 * Each function turns one measured value into a display label and a traffic level.
 * CpuFamilyIs64Bit maps a "hw.cpufamily" value through a fixed table. Nothing keeps state between
 * calls.
 */
#include "RequirementRatings.h"

#include "Int32Conversion.h"

#include "machine/CpuFamily.h"
#include "runtime/TextFunctions.h"

#include <array>
#include <utility>

namespace RequirementRatings {

Rating CPU(double clockHz)
{
    // 2.4e9 Hz gives "Intel 2.4 GHz" and green; exactly 1.8e9 Hz gives yellow.
    return {"Intel " + Text::Format(clockHz / 1e9, "0.0") + " GHz",
            clockHz > 1.8e9 ? TrafficLevel::Green : TrafficLevel::Yellow};
}

Rating SixtyFourBit(bool is64bit)
{
    return is64bit ? Rating{"Ja", TrafficLevel::Green} : Rating{"Nein", TrafficLevel::Red};
}

Rating HD(std::int64_t totalKB, std::int64_t freeKB)
{
    // Decimal units: 250,000,000 kB total and 15,000,000 kB free become 250 and 15 GB, giving
    // "250/15 GB", which rates yellow.
    const double freeGB = static_cast<double>(freeKB) / 1000 / 1000;
    const double totalGB = static_cast<double>(totalKB) / 1000 / 1000;
    const TrafficLevel level = freeGB >= 20   ? TrafficLevel::Green
                               : freeGB >= 10 ? TrafficLevel::Yellow
                                              : TrafficLevel::Red;
    return {Text::Format(totalGB, "0") + "/" + Text::Format(freeGB, "0") + " GB", level};
}

Rating RAM(double physicalBytes)
{
    // Saturate clamps a value outside the Int32 range. 8,589,934,592 bytes is 8192 MB, which rates
    // green and shows as "8.0 GB".
    const std::int32_t megabytes = Saturate<std::int32_t>(physicalBytes / 1024 / 1024);
    const TrafficLevel level = megabytes >= 3000   ? TrafficLevel::Green
                               : megabytes >= 2000 ? TrafficLevel::Yellow
                                                   : TrafficLevel::Red;
    // At 1200 MB and below the label stays in megabytes: 1024 MB shows "1024 MB" and rates red.
    const std::string label =
        megabytes > 1200 ? Text::Format(megabytes / 1024.0, "0.0") + " GB" : Text::Format(megabytes, "0") + " MB";
    return {label, level};
}

Rating VRAM(std::int64_t videoBytes)
{
    const std::int32_t megabytes = Saturate<std::int32_t>(static_cast<double>(videoBytes) / 1024 / 1024);
    // 240 MB already rates green; exactly 256 MB gets the label "≥ 256 MB", while 512 MB shows
    // "512 MB".
    const TrafficLevel level = megabytes >= 240  ? TrafficLevel::Green
                               : megabytes >= 60 ? TrafficLevel::Yellow
                                                 : TrafficLevel::Red;
    const std::string label = megabytes == 256 ? "≥ 256 MB" : Text::Format(megabytes, "0") + " MB";
    return {label, level};
}

Rating OpenCL(std::int64_t upperBound)
{
    // An upper bound of 0 means one device and already counts as present.
    return upperBound >= 0 ? Rating{"Ja", TrafficLevel::Green} : Rating{"Nein", TrafficLevel::Yellow};
}

Rating OS(std::int32_t major, std::int32_t minor, std::int32_t bugFix)
{
    const std::string label =
        Text::Str(std::int64_t{major}) + "." + Text::Str(std::int64_t{minor}) + "." + Text::Str(std::int64_t{bugFix});
    TrafficLevel level = TrafficLevel::Red;
    // The minor number is checked without regard to the major: 10.7.0 is green, 10.6.6 green,
    // 10.6.5 yellow and 10.5.8 red.
    if (major >= 10 && minor >= 7) level = TrafficLevel::Green;
    else if (major >= 10 && minor == 6) level = bugFix >= 6 ? TrafficLevel::Green : TrafficLevel::Yellow;
    return {label, level};
}

Rating AppStore(bool found)
{
    return found ? Rating{"Installiert", TrafficLevel::Green} : Rating{"Fehlt", TrafficLevel::Red};
}

std::optional<bool> CpuFamilyIs64Bit(std::int32_t family)
{
    // The families the check knows, in the order they are tried: later ones count as unknown.
    using namespace zelvanto::machine::cpufamily;
    static constexpr std::array<std::pair<std::uint32_t, bool>, 8> kFamilies{{
        {kYonah, false},
        {kMerom, true},
        {kPenryn, true},
        {kNehalem, true},
        {kWestmere, true},
        {kSandyBridge, true},
        {kHaswell, true},
        {kIvyBridge, true},
    }};
    // Casting to uint32 lets a value at or above 2^31, which arrives as a negative Int32, match
    // its unsigned constant.
    for (const auto& [value, is64] : kFamilies)
        if (static_cast<std::uint32_t>(family) == value) return is64;
    return std::nullopt;
}

} // namespace RequirementRatings
