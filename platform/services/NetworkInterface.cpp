/*
 * Reads the current machine's network interfaces and hands one out by index, turning it into a
 * NetworkInterface with its address, hardware address and mask.
 */
#include "NetworkInterface.h"

#include "machine/Machine.h"

#include "runtime/Saturate.h"

std::int32_t System::NetworkInterfaceCount()
{
    return Saturate<std::int32_t>(zelvanto::machine::currentMachine().networkInterfaces().size());
}

NetworkInterface System::GetNetworkInterface(std::int32_t index)
{
    const auto interfaces = zelvanto::machine::currentMachine().networkInterfaces();
    // A negative or too large index gives an empty interface.
    if (index < 0 || static_cast<std::size_t>(index) >= interfaces.size()) return {};
    const auto& found = interfaces[static_cast<std::size_t>(index)];
    return {found.ipAddress, found.macAddress, found.subnetMask};
}
