// What BlueZ tells about the first Bluetooth controller, in the key/value lines of
// "system_profiler SPBluetoothDataType". Asked over the kernel's management socket, which answers
// these read-only questions without privileges.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zelvanto::machine {

struct BluetoothController {
    std::string name;
    std::string address;      // "00:1A:7D:DA:71:13"
    std::uint8_t version = 0; // the controller's core version number, which the Mac shows as LMP version
    bool lowEnergy = false;
};

// The return parameters of the management command Read Controller Information.
std::optional<BluetoothController> parseControllerInformation(std::span<const std::uint8_t> reply);

std::string bluetoothReportText(const BluetoothController& controller);

// The report of the first controller; empty without Bluetooth or BlueZ.
std::string blueZReport();

} // namespace zelvanto::machine
