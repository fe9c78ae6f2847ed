// The four values the Bluetooth probe takes from "system_profiler SPBluetoothDataType".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct BluetoothReport {
    std::optional<std::int32_t> lmpVersion; // the last positive "LMP Version"
    bool lowEnergySupported = false;        // each true once a line says "yes..."
    bool handoffSupported = false;
    bool instantHotspotSupported = false;
    bool anyQualified = false; // at least one line gave a value to store

    bool operator==(const BluetoothReport&) const = default;
};

// Reads "key: value" lines (any line ending). Keys and "yes" compare without regard to case; only
// the text up to a line's second colon counts. An LMP value is read from its start, "0x" as
// hexadecimal ("4.0 (0x6)" reads 4); a value that is not positive or does not fit an Int32 is
// ignored.
BluetoothReport ParseBluetoothReport(std::string_view output);
