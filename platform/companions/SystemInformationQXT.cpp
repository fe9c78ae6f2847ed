/*
 * Answers the system-information members from Mac()'s values, converting text to host strings and
 * numbers to the type each member's signature declares. RegisterSystemInformation binds each typed
 * member constant to its function.
 */
#include "Member.h"
#include "Registrations.h"

#include "runtime/HostString.h"

using namespace Companion;

namespace {

// Release passes ownership of the new host string to the caller.
REALstring Text(const std::string& text) { return HostString::FromUTF8(text).Release(); }

double CPUSpeed() { return Mac().cpuSpeedHz(); }
double PhysicalRAM() { return static_cast<double>(Mac().physicalMemoryBytes()); }
// Saturate narrows the byte count to the Int64 that the member is declared to return.
int64_t MacVRAMSize() { return Saturate<int64_t>(Mac().videoMemoryBytes()); }
REALstring MacModel() { return Text(Mac().modelIdentifier()); }
REALstring UserName() { return Text(Mac().userFullName()); }
REALstring ComputerName() { return Text(Mac().computerName()); }
REALstring OSName() { return Text(Mac().osName()); }
REALstring OSVersionString() { return Text(Mac().osVersion()); }

// Callers pass mode 0 only, the number of processors; it fits the Int32 they read.
intptr_t ProcessorCount(intptr_t) { return Saturate<int32_t>(Mac().processorCount()); }

} // namespace

void Companion::RegisterSystemInformation()
{
    using namespace zelvanto::machine::companion;
    Add<kCPUSpeed, CPUSpeed>();
    Add<kPhysicalRAM, PhysicalRAM>();
    Add<kMacVRAMSize, MacVRAMSize>();
    Add<kMacModel, MacModel>();
    Add<kUserName, UserName>();
    Add<kComputerName, ComputerName>();
    Add<kOSName, OSName>();
    Add<kOSVersionString, OSVersionString>();
    Add<kProcessorCount, ProcessorCount>();
}
