/*
 * Pure functions that keep no state: the caller passes in the values the probes read.
 */
#include "FeatureRatings.h"

#include <algorithm>

namespace FeatureRatings {

TrafficLevel Bluetooth(bool lowEnergySupported, std::int32_t lmpState)
{
    if (lowEnergySupported) return TrafficLevel::Green;
    if (lmpState == 0) return TrafficLevel::Yellow;
    return lmpState >= 6 ? TrafficLevel::Green : TrafficLevel::Red;
}

FeatureLights Lights(TrafficLevel bluetoothLevel, TrafficLevel modelLevel, bool handoffSupported,
                     bool instantHotspotSupported)
{
    // Scoped enums compare by their values (Red 0, Yellow 1, Green 2), so a Green Bluetooth level
    // and a Yellow model level give a shared Yellow.
    const TrafficLevel shared = std::min(bluetoothLevel, modelLevel);
    return {shared, handoffSupported ? TrafficLevel::Green : shared,
            instantHotspotSupported ? TrafficLevel::Green : shared};
}

} // namespace FeatureRatings
