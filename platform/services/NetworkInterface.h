#pragma once

#include <cstdint>
#include <string>

// One network interface of the machine being checked, as the framework describes it.
struct NetworkInterface {
    std::string IPAddress;
    std::string MACAddress;
    std::string SubnetMask;
};

namespace System {

std::int32_t NetworkInterfaceCount();
// The interface at index (from 0); an empty one outside 0 to NetworkInterfaceCount() - 1.
NetworkInterface GetNetworkInterface(std::int32_t index);

} // namespace System
