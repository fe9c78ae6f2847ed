/*
 * Holds one constant per companion member: the member's lookup text, written as owner class, dot,
 * member name, then any parameters with their defaults and the return type. Because a member is
 * found by its whole text, the parameter list and type words belong to the key, so two members
 * with the same name stay apart, and a changed space, default or case of a type word makes a
 * different key.
 */
#pragma once

// The lookup texts of the companion members, exactly as registered; the app's entry declarations
// use the same constants.
namespace CompanionTexts {

// Properties take the form Owner.Name as Type, with no parameter list; the type words keep their
// case as they stand (double, Int64, string).
inline constexpr char kCPUSpeed[] = "SystemInformationQXT.CPUSpeed as double";
inline constexpr char kPhysicalRAM[] = "SystemInformationQXT.PhysicalRAM as double";
inline constexpr char kMacVRAMSize[] = "SystemInformationQXT.MacVRAMSize as Int64";
inline constexpr char kMacModel[] = "SystemInformationQXT.MacModel as string";
inline constexpr char kUserName[] = "SystemInformationQXT.UserName as string";
inline constexpr char kComputerName[] = "SystemInformationQXT.ComputerName as string";
inline constexpr char kOSName[] = "SystemInformationQXT.OSName as string";
inline constexpr char kOSVersionString[] = "SystemInformationQXT.OSVersionString as string";
// The default value "= 0" is part of the text, so it is part of the key as well.
inline constexpr char kProcessorCount[] = "SystemInformationQXT.ProcessorCount(mode as integer = 0) as integer";

// Darwin globals pass sysctl addresses and values as memory blocks in both directions.
inline constexpr char kSystemControlNameToMIB[] =
    "DarwinGlobalsQXT.SystemControlNameToMIBQXT(name as string) as memoryblock";
inline constexpr char kSystemControl[] = "DarwinGlobalsQXT.SystemControlQXT(name as memoryblock) as memoryblock";
inline constexpr char kGetVMStatistics[] = "DarwinGlobalsQXT.GetDarwinVMStatisticsQXT as DarwinVMStatisticsQXT";
inline constexpr char kGetResourceUsage[] = "DarwinGlobalsQXT.GetDarwinResourceUsageQXT as DarwinResourceUsageQXT";
// The ".Get" suffix names a property getter on a snapshot class; these texts carry no type word.
inline constexpr char kVMPagesize[] = "DarwinVMStatisticsQXT.Pagesize.Get";
inline constexpr char kVMFreePages[] = "DarwinVMStatisticsQXT.FreePages.Get";
inline constexpr char kVMInactivePages[] = "DarwinVMStatisticsQXT.InactivePages.Get";
inline constexpr char kVMActivePages[] = "DarwinVMStatisticsQXT.ActivePages.Get";
inline constexpr char kVMWiredPages[] = "DarwinVMStatisticsQXT.WiredPages.Get";
inline constexpr char kIntegralMaxResidentSetSize[] = "DarwinResourceUsageQXT.IntegralMaxResidentSetSize.Get";
inline constexpr char kTaskResidentSize[] = "DarwinTaskInfoQXT.ResidentSize.Get";
inline constexpr char kTaskVirtualSize[] = "DarwinTaskInfoQXT.VirtualSize.Get";
inline constexpr char kTaskPageIns[] = "DarwinTaskInfoQXT.PageIns.Get";

// "extends ref as folderitem" marks an extension method, whose first argument is the folder item
// itself.
inline constexpr char kVolumeSizeKB[] =
    "folderitemMainExtensionQXT.VolumeSizeKBQXT(extends ref as folderitem) as Int64";
inline constexpr char kVolumeFreeSizeKB[] =
    "folderitemMainExtensionQXT.VolumeFreeSizeKBQXT(extends ref as folderitem) as Int64";
// The escaped quotes put a quoted "/" into the text as the delimiter's default.
inline constexpr char kDisplayPath[] =
    "folderitemMainExtensionQXT.DisplayPathQXT(extends ref as folderitem, delimiter as string = \"/\") as string";
inline constexpr char kUnixpath[] = "folderitemMacOSXExtensionQXT.UnixpathQXT(extends ref as folderitem) as string";
// Adjacent literals join into one text; the space after "integer," belongs to the key.
inline constexpr char kIcon[] = "folderitemIconExtensionQXT.IconQXT(extends ref as folderitem, width as integer, "
                                "WindowsFlags as integer=0) as picture";

inline constexpr char kNewCFURLFile[] = "CFURLGlobalsQXT.NewCFURLQXTFile(f as folderitem) as CFURLQXT";
// Both CreateBundleQXT texts share a member name and differ only in their parameter, so each is
// registered under its own key.
inline constexpr char kCreateBundleFromURL[] = "CFBundleGlobalsQXT.CreateBundleQXT(url as CFURLQXT) as CFBundleQXT";
inline constexpr char kCreateBundleFromFile[] = "CFBundleGlobalsQXT.CreateBundleQXT(file as folderitem) as CFBundleQXT";
inline constexpr char kBundleExecutableFile[] = "CFBundleQXT.ExecutableFile as CFURLQXT";
inline constexpr char kBundleIdentifier[] = "CFBundleQXT.Identifier as CFStringQXT";
inline constexpr char kURLFile[] = "CFURLQXT.file as folderitem";
inline constexpr char kStringStr[] = "CFStringQXT.Str as String";

inline constexpr char kSelectFile[] = "NSWorkspaceQXT.selectFile(file as folderitem) as boolean";
inline constexpr char kFindApplication[] = "LaunchServicesGlobalsQXT.LaunchServicesFindApplicationForInfoQXT(creator "
                                           "as string, bundleID as string, name as string) as folderitem";

inline constexpr char kLoadFramework[] = "SUUpdaterQXT.LoadFramework(file as folderitem) as boolean";
// Methods with no result end at their parameter list, with no "as" clause.
inline constexpr char kCheckForUpdatesInBackground[] = "SUUpdaterQXT.checkForUpdatesInBackground()";
inline constexpr char kCheckForUpdates[] = "SUUpdaterQXT.checkForUpdates()";
inline constexpr char kBackingScaleFactor[] =
    "windowWindowExtensionQXT.BackingScaleFactorQXT(extends w as window) as double";

inline constexpr char kLogsFolder[] = "FolderGlobalsQXT.LogsFolderQXT(domain as Int32) as folderitem";
inline constexpr char kApplicationName[] =
    "ApplicationProcessExtensionQXT.ApplicationNameQXT(extends app as application) as string";
// ExitQXT also has no result type in its text.
inline constexpr char kExit[] = "UtilGlobalsQXT.ExitQXT(code as Int32)";

} // namespace CompanionTexts
