/*
 * SplitModelIdentifier puts the characters before the first digit into the family and reads the
 * major and minor numbers from that digit on. RateFamily looks the family up in a six-row
 * threshold table and compares the major number against each threshold. Families not in the table
 * fall back to fixed ratings.
 */
#include "ModelTable.h"

#include "Int32Conversion.h"

#include "runtime/TextFunctions.h"
#include "runtime/TextToolkit.h"

#include <array>

ModelParts SplitModelIdentifier(std::string_view identifier)
{
    ModelParts parts;
    for (std::size_t i = 0; i < identifier.size(); ++i) {
        // For "MacBookPro11,3", the ten letters go to family; at '1', numbers is "11,3", the major
        // is 11, and the text after the comma gives the minor 3.
        if (identifier[i] < '0' || identifier[i] > '9') {
            parts.family += identifier[i];
            continue;
        }
        const std::string_view numbers = identifier.substr(i);
        parts.major = Saturate<std::int32_t>(Text::Val(numbers));
        const std::size_t lastComma = numbers.rfind(',');
        if (lastComma != std::string_view::npos)
            parts.minor = Saturate<std::int32_t>(Text::Val(numbers.substr(lastComma + 1)));
        // Only the first digit starts the numbers, so letters after it never reach the family;
        // without any digit, major and minor stay nullopt.
        break;
    }
    return parts;
}

namespace {

constexpr TrafficLevel kRed = TrafficLevel::Red;
constexpr TrafficLevel kYellow = TrafficLevel::Yellow;
constexpr TrafficLevel kGreen = TrafficLevel::Green;

// The major number from which each rating is green (level 2); MacPro's model level is also 1 at
// exactly 4.
struct Family {
    std::string_view name;
    std::int32_t modelLightFrom;
    // The Siri light once modelLightFrom is reached; MacMini and MacPro get no better than yellow.
    TrafficLevel siriWhenSupported;
    std::int32_t modelLevelFrom;
    std::int32_t metalFrom;
};

// Row order does not matter, because families are compared whole. MacBookPro 8 gives a green model
// light, Siri and level, with a red Metal light (8 < 9).
constexpr std::array<Family, 6> kFamilies{{
    {"MacBookPro", 6, kGreen, 5, 9},
    {"MacBookAir", 3, kGreen, 3, 5},
    {"iMac", 10, kGreen, 9, 13},
    {"MacBook", 6, kGreen, 5, 8},
    {"MacMini", 4, kYellow, 4, 6},
    {"MacPro", 5, kYellow, 5, 5},
}};

} // namespace

FamilyRating RateFamily(std::string_view family, std::int32_t major)
{
    for (const Family& row : kFamilies) {
        if (!Text::Same(family, row.name)) continue;
        FamilyRating rating;
        const bool supported = major >= row.modelLightFrom;
        rating.modelLight = supported ? kGreen : kRed;
        rating.siriLight = supported ? row.siriWhenSupported : kRed;
        rating.modelLevel = major >= row.modelLevelFrom ? kGreen : kRed;
        // MacPro 4 is below its modelLevelFrom of 5, which would make it red; this raises it to
        // yellow.
        if (row.name == "MacPro" && major == 4) rating.modelLevel = kYellow;
        rating.metalLight = major >= row.metalFrom ? kGreen : kRed;
        return rating;
    }
    // Neither is supported, yet the table gives an Xserve the model level 2 and a RackMac 0.
    if (Text::Same(family, "RackMac")) return {kRed, kRed, kRed, kRed};
    if (Text::Same(family, "XServe")) return {kRed, kRed, kGreen, kRed};
    return {kYellow, kRed, kYellow, kRed};
}
