/*
 * Answers machine facts with one companion member call each, with the signatures spelled out here.
 * Numbers pass through as the member returns them. Each string result is adopted by TakeText,
 * copied to UTF-8 and released.
 */
#include "SystemInformationQXT.h"

#include "EntryText.h"

#include "companions/CompanionTexts.h"
#include "runtime/EntryTable.h"

namespace {
PluginEntry<double()> gCPUSpeed{CompanionTexts::kCPUSpeed};
PluginEntry<double()> gPhysicalRAM{CompanionTexts::kPhysicalRAM};
// Video memory comes back as int64_t, unlike the double answers for CPU speed and RAM.
PluginEntry<int64_t()> gMacVRAMSize{CompanionTexts::kMacVRAMSize};
PluginEntry<REALstring()> gMacModel{CompanionTexts::kMacModel};
PluginEntry<REALstring()> gUserName{CompanionTexts::kUserName};
PluginEntry<REALstring()> gComputerName{CompanionTexts::kComputerName};
PluginEntry<REALstring()> gOSName{CompanionTexts::kOSName};
PluginEntry<REALstring()> gOSVersionString{CompanionTexts::kOSVersionString};
PluginEntry<intptr_t(intptr_t)> gProcessorCount{CompanionTexts::kProcessorCount};
} // namespace

double SystemInformationQXT::CPUSpeed() { return gCPUSpeed(); }
double SystemInformationQXT::PhysicalRAM() { return gPhysicalRAM(); }
int64_t SystemInformationQXT::MacVRAMSize() { return gMacVRAMSize(); }
std::string SystemInformationQXT::MacModel() { return TakeText(gMacModel()); }
std::string SystemInformationQXT::UserName() { return TakeText(gUserName()); }
std::string SystemInformationQXT::ComputerName() { return TakeText(gComputerName()); }
std::string SystemInformationQXT::OSName() { return TakeText(gOSName()); }
std::string SystemInformationQXT::OSVersionString() { return TakeText(gOSVersionString()); }
// The member's intptr_t answer is cast to int32_t. The mode is forwarded unchanged and defaults to
// 0.
int32_t SystemInformationQXT::ProcessorCount(intptr_t mode) { return static_cast<int32_t>(gProcessorCount(mode)); }
