// The continuity features of the "Feature-Check" tab, rated from the model level and what the
// Bluetooth probe found.
#pragma once

#include "TrafficLevel.h"

#include <cstdint>

namespace FeatureRatings {

// Low Energy support is green whatever the LMP version; an unknown version (0) is yellow; from
// version 6 on green, below red.
TrafficLevel Bluetooth(bool lowEnergySupported, std::int32_t lmpState);

struct FeatureLights {
    TrafficLevel shared; // AirDrop, SMS, phone calls, Apple Pay, Auto Unlock
    TrafficLevel handoff;
    TrafficLevel hotspot;

    bool operator==(const FeatureLights&) const = default;
};

// The lower of the two levels; a reported Handoff or Instant Hotspot turns its light green over it.
FeatureLights Lights(TrafficLevel bluetoothLevel, TrafficLevel modelLevel, bool handoffSupported,
                     bool instantHotspotSupported);

} // namespace FeatureRatings
