#pragma once

#include <cstdint>

// What the Bluetooth probe found, kept by the application object (App) and read by the main window's
// feature lights; the three Booleans only ever change from false to true.
struct BluetoothFindings {
    std::int32_t LMPState = 0;
    bool BluetoothLowEnergySupported = false;
    bool HandoffSupported = false;
    bool InstantHotspotSupported = false;

    // The registered application's findings: NilObjectException before there is an application,
    // IllegalCastException when it keeps none.
    static const BluetoothFindings& Current();
};
