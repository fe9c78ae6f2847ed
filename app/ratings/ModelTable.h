// The Mac model identifier split into family and numbers, and the table that rates each family.
#pragma once

#include "TrafficLevel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ModelParts {
    std::string family;                // the characters before the first digit
    std::optional<std::int32_t> major; // from the first digit on; nullopt when there is no digit
    std::optional<std::int32_t> minor; // after the last comma that follows the first digit
};

// "MacBookPro11,3" gives "MacBookPro", 11, 3. Numbers are read as the framework's Val reads them and
// clamped to the Int32 range.
ModelParts SplitModelIdentifier(std::string_view identifier);

struct FamilyRating {
    TrafficLevel modelLight = TrafficLevel::Yellow; // oModell
    TrafficLevel siriLight = TrafficLevel::Red;     // oSiri
    TrafficLevel modelLevel = TrafficLevel::Yellow; // the model's share of the feature level
    TrafficLevel metalLight = TrafficLevel::Red;    // oMetal

    bool operator==(const FamilyRating&) const = default;
};

// The family compared whole and without regard to case ("MacBook" is not "MacBookPro"); any other
// family rates yellow, with a red Siri and Metal light and model level 1.
FamilyRating RateFamily(std::string_view family, std::int32_t major);
