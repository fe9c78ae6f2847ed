#pragma once

#include <cstdint>
#include <string>

// System information of the machine being checked (companion plug-in, through the entry table).
namespace SystemInformationQXT {

double CPUSpeed();      // hertz
double PhysicalRAM();   // bytes
int64_t MacVRAMSize();  // bytes
std::string MacModel(); // "MacBookPro11,3"; may be empty
std::string UserName();
std::string ComputerName();
std::string OSName();
std::string OSVersionString();
int32_t ProcessorCount(intptr_t mode = 0);

} // namespace SystemInformationQXT
