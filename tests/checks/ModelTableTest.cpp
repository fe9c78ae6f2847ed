/*
 * Tests how model identifiers split into family, major and minor numbers, and how a family and
 * major number map to a FamilyRating of four traffic levels. Each case is checked on its own, with
 * the input in the failure message.
 */
#include "ratings/ModelTable.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr TrafficLevel kRed = TrafficLevel::Red;
constexpr TrafficLevel kYellow = TrafficLevel::Yellow;
constexpr TrafficLevel kGreen = TrafficLevel::Green;

// The family is everything before the first digit, commas included, and minor comes after the last
// comma. So "Macmini6.5,2" gives 6 and 2, "Xserve3,x" gives minor 0, and "MacPro4" has no minor. A
// number too large for int32 saturates to its maximum, and "iMac1e3,1" reads its major as 1000.
TEST(ModelTable, SplitsIdentifiersAtTheFirstDigitAndTheLastComma)
{
    const struct {
        const char* identifier;
        const char* family;
        std::optional<std::int32_t> major, minor;
    } cases[] = {
        {"MacBookPro11,3", "MacBookPro", 11, 3},
        {"iMac12,1", "iMac", 12, 1},
        {"MacPro4", "MacPro", 4, std::nullopt},
        {"MacBookPro1,2,3", "MacBookPro", 1, 3},
        {"Mac,Book5,1", "Mac,Book", 5, 1},
        {"Xserve3,x", "Xserve", 3, 0},
        {"Macmini6.5,2", "Macmini", 6, 2},
        {"MacBook", "MacBook", std::nullopt, std::nullopt},
        {"", "", std::nullopt, std::nullopt},
        {"Mäc7,1", "Mäc", 7, 1},
        {"iMac99999999999,99999999999", "iMac", std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int32_t>::max()},
        {"iMac1e3,1", "iMac", 1000, 1},
    };
    for (const auto& c : cases) {
        const ModelParts parts = SplitModelIdentifier(c.identifier);
        EXPECT_EQ(parts.family, c.family) << c.identifier;
        EXPECT_EQ(parts.major, c.major) << c.identifier;
        EXPECT_EQ(parts.minor, c.minor) << c.identifier;
    }
}

// Every family just below and at each of its thresholds.
TEST(ModelTable, RatesEachFamilyAtItsBoundaries)
{
    // Thresholds differ per family. For MacBookPro the model level turns green at 5, the model
    // light and Siri at 6, and Metal at 9; for iMac the same steps are 9, 10 and 13. RackMac stays
    // red at any major, Xserve keeps a green model level even at 0, and MacMini and MacPro never
    // rate Siri above yellow.
    const struct {
        const char* family;
        std::int32_t major;
        FamilyRating expected; // model light, Siri, model level, Metal
    } cases[] = {
        {"MacBookPro", 4, {kRed, kRed, kRed, kRed}},
        {"MacBookPro", 5, {kRed, kRed, kGreen, kRed}},
        {"MacBookPro", 6, {kGreen, kGreen, kGreen, kRed}},
        {"MacBookPro", 8, {kGreen, kGreen, kGreen, kRed}},
        {"MacBookPro", 9, {kGreen, kGreen, kGreen, kGreen}},
        {"MacBookAir", 2, {kRed, kRed, kRed, kRed}},
        {"MacBookAir", 3, {kGreen, kGreen, kGreen, kRed}},
        {"MacBookAir", 4, {kGreen, kGreen, kGreen, kRed}},
        {"MacBookAir", 5, {kGreen, kGreen, kGreen, kGreen}},
        {"iMac", 8, {kRed, kRed, kRed, kRed}},
        {"iMac", 9, {kRed, kRed, kGreen, kRed}},
        {"iMac", 10, {kGreen, kGreen, kGreen, kRed}},
        {"iMac", 12, {kGreen, kGreen, kGreen, kRed}},
        {"iMac", 13, {kGreen, kGreen, kGreen, kGreen}},
        {"MacBook", 4, {kRed, kRed, kRed, kRed}},
        {"MacBook", 5, {kRed, kRed, kGreen, kRed}},
        {"MacBook", 6, {kGreen, kGreen, kGreen, kRed}},
        {"MacBook", 7, {kGreen, kGreen, kGreen, kRed}},
        {"MacBook", 8, {kGreen, kGreen, kGreen, kGreen}},
        {"MacMini", 3, {kRed, kRed, kRed, kRed}},
        {"MacMini", 4, {kGreen, kYellow, kGreen, kRed}},
        {"Macmini", 5, {kGreen, kYellow, kGreen, kRed}},
        {"macmini", 6, {kGreen, kYellow, kGreen, kGreen}},
        {"MacPro", 3, {kRed, kRed, kRed, kRed}},
        {"MacPro", 4, {kRed, kRed, kYellow, kRed}},
        {"MacPro", 5, {kGreen, kYellow, kGreen, kGreen}},
        {"MacPro", 0, {kRed, kRed, kRed, kRed}},
        {"RackMac", 3, {kRed, kRed, kRed, kRed}},
        {"RackMac", 99, {kRed, kRed, kRed, kRed}},
        {"Xserve", 3, {kRed, kRed, kGreen, kRed}},
        {"XSERVE", 0, {kRed, kRed, kGreen, kRed}},
        {"MacBookPr", 11, {kYellow, kRed, kYellow, kRed}},
        {"MacBookPros", 11, {kYellow, kRed, kYellow, kRed}},
        {"", 0, {kYellow, kRed, kYellow, kRed}},
        {"VMware", 7, {kYellow, kRed, kYellow, kRed}},
    };
    // Family names match whole and regardless of case, as "macmini" and "XSERVE" show. A near miss
    // such as "MacBookPr", an empty name or an unknown family gets yellow, red, yellow, red.
    for (const auto& c : cases) EXPECT_EQ(RateFamily(c.family, c.major), c.expected) << c.family << " " << c.major;
}

} // namespace
