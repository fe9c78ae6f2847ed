/*
 * Performs the same forwarding, but each entry's type is deduced from its CompanionMembers
 * constant instead of being written here. The functions below convert those results to their own
 * declared return types.
 */
#include "SystemInformationQXTEntries.h"

#include "EntryText.h"

#include "machine/CompanionMembers.h"
#include "runtime/EntryTable.h"

namespace {
using namespace zelvanto::machine::companion;
PluginEntry gCPUSpeed{kCPUSpeed};
PluginEntry gPhysicalRAM{kPhysicalRAM};
PluginEntry gMacVRAMSize{kMacVRAMSize};
PluginEntry gMacModel{kMacModel};
PluginEntry gUserName{kUserName};
PluginEntry gComputerName{kComputerName};
PluginEntry gOSName{kOSName};
PluginEntry gOSVersionString{kOSVersionString};
PluginEntry gProcessorCount{kProcessorCount};
} // namespace

double SystemInformationQXT::CPUSpeed() { return gCPUSpeed(); }
double SystemInformationQXT::PhysicalRAM() { return gPhysicalRAM(); }
int64_t SystemInformationQXT::MacVRAMSize() { return gMacVRAMSize(); }
// TakeText adopts the host string, so it is released once the UTF-8 copy is made.
std::string SystemInformationQXT::MacModel() { return TakeText(gMacModel()); }
std::string SystemInformationQXT::UserName() { return TakeText(gUserName()); }
std::string SystemInformationQXT::ComputerName() { return TakeText(gComputerName()); }
std::string SystemInformationQXT::OSName() { return TakeText(gOSName()); }
std::string SystemInformationQXT::OSVersionString() { return TakeText(gOSVersionString()); }
// The member's answer is cast to int32_t; the mode passes through unchanged.
int32_t SystemInformationQXT::ProcessorCount(intptr_t mode) { return static_cast<int32_t>(gProcessorCount(mode)); }
