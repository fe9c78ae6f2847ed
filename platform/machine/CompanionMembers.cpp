#include "CompanionMembers.h"

#include <algorithm>

namespace zelvanto::machine {

namespace {
constexpr CompanionMember kMembers[] = {
    {"SystemInformationQXT.CPUSpeed", false},
    {"SystemInformationQXT.PhysicalRAM", false},
    {"SystemInformationQXT.MacVRAMSize", false},
    {"SystemInformationQXT.MacModel", false},
    {"SystemInformationQXT.UserName", false},
    {"SystemInformationQXT.ComputerName", false},
    {"SystemInformationQXT.OSName", false},
    {"SystemInformationQXT.OSVersionString", false},
    {"SystemInformationQXT.ProcessorCount", false},
    {"DarwinGlobalsQXT.SystemControlNameToMIBQXT", true},
    {"DarwinGlobalsQXT.SystemControlQXT", true},
    {"DarwinGlobalsQXT.GetDarwinVMStatisticsQXT", true},
    {"DarwinGlobalsQXT.GetDarwinResourceUsageQXT", true},
    {"DarwinVMStatisticsQXT.Pagesize", false},
    {"DarwinVMStatisticsQXT.FreePages", false},
    {"DarwinVMStatisticsQXT.InactivePages", false},
    {"DarwinVMStatisticsQXT.ActivePages", false},
    {"DarwinVMStatisticsQXT.WiredPages", false},
    {"DarwinResourceUsageQXT.IntegralMaxResidentSetSize", false},
    {"DarwinTaskInfoQXT.Constructor", false},
    {"DarwinTaskInfoQXT.ResidentSize", false},
    {"DarwinTaskInfoQXT.VirtualSize", false},
    {"DarwinTaskInfoQXT.PageIns", false},
    {"folderitemMainExtensionQXT.VolumeSizeKBQXT", false},
    {"folderitemMainExtensionQXT.VolumeFreeSizeKBQXT", false},
    {"folderitemMainExtensionQXT.DisplayPathQXT", false},
    {"folderitemMacOSXExtensionQXT.UnixpathQXT", false},
    {"folderitemIconExtensionQXT.IconQXT", true},
    {"CFURLGlobalsQXT.NewCFURLQXTFile", true},
    {"CFBundleGlobalsQXT.CreateBundleQXT", true},
    {"CFBundleQXT.ExecutableFile", true},
    {"CFBundleQXT.Identifier", true},
    {"CFURLQXT.file", true},
    {"CFStringQXT.Str", false},
    {"NSWorkspaceQXT.selectFile", false},
    {"LaunchServicesGlobalsQXT.LaunchServicesFindApplicationForInfoQXT", true},
    {"SUUpdaterQXT.LoadFramework", false},
    {"SUUpdaterQXT.Constructor", false},
    {"SUUpdaterQXT.checkForUpdatesInBackground", false},
    {"SUUpdaterQXT.checkForUpdates", false},
    {"windowWindowExtensionQXT.BackingScaleFactorQXT", false},
    {"FolderGlobalsQXT.LogsFolderQXT", true},
    {"ApplicationProcessExtensionQXT.ApplicationNameQXT", false},
    {"UtilGlobalsQXT.ExitQXT", false},
};

constexpr std::string_view kExceptionClasses[] = {
    "RuntimeException",     "NilObjectException",   "OutOfBoundsException",
    "OutOfMemoryException", "IllegalCastException", "NSExceptionQXT",
};
} // namespace

std::span<const CompanionMember> companionMembers() { return kMembers; }

const CompanionMember* findCompanionMember(std::string_view name)
{
    auto it = std::ranges::find(kMembers, name, &CompanionMember::name);
    return it == std::end(kMembers) ? nullptr : &*it;
}

std::span<const std::string_view> raisableExceptionClasses() { return kExceptionClasses; }

} // namespace zelvanto::machine
