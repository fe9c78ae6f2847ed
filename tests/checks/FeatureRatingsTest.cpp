/*
 * Pins two rating rules: Bluetooth's traffic level from a flag and a number, and the three feature
 * lights, which share the lower of two levels unless a flag turns its own light green.
 */
#include "ratings/FeatureRatings.h"

#include <gtest/gtest.h>

namespace {

constexpr TrafficLevel kRed = TrafficLevel::Red;
constexpr TrafficLevel kYellow = TrafficLevel::Yellow;
constexpr TrafficLevel kGreen = TrafficLevel::Green;

TEST(FeatureRatings, BluetoothLevel)
{
    // A true flag gives green whatever the number; with false, zero is yellow, -1 and 5 are red,
    // and 6 and 9 are green.
    EXPECT_EQ(FeatureRatings::Bluetooth(true, 0), kGreen);
    EXPECT_EQ(FeatureRatings::Bluetooth(true, 3), kGreen);
    EXPECT_EQ(FeatureRatings::Bluetooth(false, 0), kYellow);
    EXPECT_EQ(FeatureRatings::Bluetooth(false, 5), kRed);
    EXPECT_EQ(FeatureRatings::Bluetooth(false, 6), kGreen);
    EXPECT_EQ(FeatureRatings::Bluetooth(false, 9), kGreen);
    EXPECT_EQ(FeatureRatings::Bluetooth(false, -1), kRed);
}

TEST(FeatureRatings, SharedLevelIsTheLowerAndTheOverridesWinOverIt)
{
    const struct {
        TrafficLevel bluetooth, model;
        bool handoff, hotspot;
        // Expected lights in order: shared, handoff, hotspot; e.g. Red with Green gives a shared
        // Red, and a true handoff lifts only the second light to Green.
        FeatureRatings::FeatureLights expected;
    } cases[] = {
        {kGreen, kGreen, false, false, {kGreen, kGreen, kGreen}},
        {kYellow, kGreen, false, false, {kYellow, kYellow, kYellow}},
        {kGreen, kYellow, false, false, {kYellow, kYellow, kYellow}},
        {kRed, kGreen, false, false, {kRed, kRed, kRed}},
        {kGreen, kRed, false, false, {kRed, kRed, kRed}},
        {kRed, kGreen, true, false, {kRed, kGreen, kRed}},
        {kRed, kGreen, false, true, {kRed, kRed, kGreen}},
        {kRed, kRed, true, true, {kRed, kGreen, kGreen}},
        {kYellow, kYellow, true, true, {kYellow, kGreen, kGreen}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeatureRatings::Lights(c.bluetooth, c.model, c.handoff, c.hotspot), c.expected);
}

} // namespace
