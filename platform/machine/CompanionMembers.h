// The companion members: each one typed declaration, its lookup text and C signature together, that
// the registering side and the calling side both use, so a signature that differs on either side
// fails to compile. The table a machine profile is checked against (which member may be made to
// fail, and how) is built from the same list.
#pragma once

#include "plugin_abi.h"
#include "runtime/TextToolkit.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

namespace zelvanto::machine {

// "Owner.Member" of a lookup text: up to its parameter list or " as " result, without ".Get"/".Set".
constexpr std::string_view companionMemberKey(std::string_view text)
{
    // The key ends at the first '(' when there is one, so parameter lists never reach it.
    std::size_t end = text.find('(');
    if (end == std::string_view::npos) end = text.size();
    for (std::size_t i = 0; i + 4 <= end; ++i) {
        // Only the two letters are folded to lower case, and both spaces must be plain spaces. The
        // first match before the cut ends the key: "SystemInformationQXT.CPUSpeed as double" gives
        // "SystemInformationQXT.CPUSpeed".
        if (text[i] == ' ' && Text::Lower(text[i + 1]) == 'a' && Text::Lower(text[i + 2]) == 's' &&
            text[i + 3] == ' ') {
            end = i;
            break;
        }
    }
    // For "SystemInformationQXT.ProcessorCount(mode as integer = 0) as integer" the cut falls at
    // '(', because the " as " scan stops there; this gives "SystemInformationQXT.ProcessorCount".
    std::string_view key = text.substr(0, end);
    // Each suffix is checked once, ".Get" then ".Set": "DarwinVMStatisticsQXT.Pagesize.Get" gives
    // "DarwinVMStatisticsQXT.Pagesize".
    for (std::string_view suffix : {std::string_view(".Get"), std::string_view(".Set")})
        if (key.ends_with(suffix)) key.remove_suffix(suffix.size());
    // The result views the caller's text, so that text must outlive the key.
    return key;
}

// Only declared; the partial specialization below is the one used, so a Signature that is not a
// function type fails to compile.
template <class Signature>
struct TypedMember;

// Splits a function type into its result R and parameters A and names both the function type and
// its pointer type. kMayAnswerNil is false for void, numeric and REALstring results.
template <class R, class... A>
struct TypedMember<R(A...)> {
    using Signature = R(A...);
    using Function = R (*)(A...);
    // An object reference may be nil; a string answers empty instead, a number or boolean its value.
    static constexpr bool kMayAnswerNil = std::is_pointer_v<R> && !std::is_same_v<R, REALstring>;

    // The constructor is constexpr, so each key is computed while compiling; every member constant
    // carries both its full lookup text and its short key.
    constexpr explicit TypedMember(const char* lookupText) : text(lookupText), key(companionMemberKey(lookupText)) {}

    // The function in the untyped form the registry keeps; only a function of this signature fits.
    static void* Erased(Function function) { return reinterpret_cast<void*>(function); }

    // The full lookup text, with parameters and result, as the list gives it.
    const char* text;
    // A view into text, so it lives as long as the string literal the member was built from.
    std::string_view key;
};

// name, C signature, lookup text
// clang-format off
#define ZELVANTO_COMPANION_MEMBERS(X)                                                                                  \
    X(kCPUSpeed, double(), "SystemInformationQXT.CPUSpeed as double")                                                  \
    X(kPhysicalRAM, double(), "SystemInformationQXT.PhysicalRAM as double")                                            \
    X(kMacVRAMSize, int64_t(), "SystemInformationQXT.MacVRAMSize as Int64")                                            \
    X(kMacModel, REALstring(), "SystemInformationQXT.MacModel as string")                                              \
    X(kUserName, REALstring(), "SystemInformationQXT.UserName as string")                                              \
    X(kComputerName, REALstring(), "SystemInformationQXT.ComputerName as string")                                      \
    X(kOSName, REALstring(), "SystemInformationQXT.OSName as string")                                                  \
    X(kOSVersionString, REALstring(), "SystemInformationQXT.OSVersionString as string")                                \
    X(kProcessorCount, intptr_t(intptr_t), "SystemInformationQXT.ProcessorCount(mode as integer = 0) as integer")      \
                                                                                                                       \
    X(kSystemControlNameToMIB, REALmemoryBlock(REALstring),                                                            \
      "DarwinGlobalsQXT.SystemControlNameToMIBQXT(name as string) as memoryblock")                                     \
    X(kSystemControl, REALmemoryBlock(REALmemoryBlock),                                                                \
      "DarwinGlobalsQXT.SystemControlQXT(name as memoryblock) as memoryblock")                                         \
    X(kGetVMStatistics, REALobject(), "DarwinGlobalsQXT.GetDarwinVMStatisticsQXT as DarwinVMStatisticsQXT")            \
    X(kGetResourceUsage, REALobject(), "DarwinGlobalsQXT.GetDarwinResourceUsageQXT as DarwinResourceUsageQXT")         \
    X(kVMPagesize, int32_t(REALobject), "DarwinVMStatisticsQXT.Pagesize.Get")                                          \
    X(kVMFreePages, int32_t(REALobject), "DarwinVMStatisticsQXT.FreePages.Get")                                        \
    X(kVMInactivePages, int32_t(REALobject), "DarwinVMStatisticsQXT.InactivePages.Get")                                \
    X(kVMActivePages, int32_t(REALobject), "DarwinVMStatisticsQXT.ActivePages.Get")                                    \
    X(kVMWiredPages, int32_t(REALobject), "DarwinVMStatisticsQXT.WiredPages.Get")                                      \
    X(kIntegralMaxResidentSetSize, uint32_t(REALobject), "DarwinResourceUsageQXT.IntegralMaxResidentSetSize.Get")      \
    X(kTaskResidentSize, double(REALobject), "DarwinTaskInfoQXT.ResidentSize.Get")                                     \
    X(kTaskVirtualSize, double(REALobject), "DarwinTaskInfoQXT.VirtualSize.Get")                                       \
    X(kTaskPageIns, double(REALobject), "DarwinTaskInfoQXT.PageIns.Get")                                               \
                                                                                                                       \
    X(kVolumeSizeKB, int64_t(REALobject),                                                                              \
      "folderitemMainExtensionQXT.VolumeSizeKBQXT(extends ref as folderitem) as Int64")                                \
    X(kVolumeFreeSizeKB, int64_t(REALobject),                                                                          \
      "folderitemMainExtensionQXT.VolumeFreeSizeKBQXT(extends ref as folderitem) as Int64")                            \
    X(kDisplayPath, REALstring(REALobject, REALstring),                                                                \
      "folderitemMainExtensionQXT.DisplayPathQXT(extends ref as folderitem, delimiter as string = \"/\") as string")   \
    X(kUnixpath, REALstring(REALobject), "folderitemMacOSXExtensionQXT.UnixpathQXT(extends ref as folderitem) as string") \
    X(kIcon, REALpicture(REALobject, intptr_t, intptr_t),                                                              \
      "folderitemIconExtensionQXT.IconQXT(extends ref as folderitem, width as integer, WindowsFlags as integer=0) as " \
      "picture")                                                                                                       \
                                                                                                                       \
    X(kNewCFURLFile, REALobject(REALobject), "CFURLGlobalsQXT.NewCFURLQXTFile(f as folderitem) as CFURLQXT")           \
    X(kCreateBundleFromURL, REALobject(REALobject),                                                                    \
      "CFBundleGlobalsQXT.CreateBundleQXT(url as CFURLQXT) as CFBundleQXT")                                            \
    X(kCreateBundleFromFile, REALobject(REALobject),                                                                   \
      "CFBundleGlobalsQXT.CreateBundleQXT(file as folderitem) as CFBundleQXT")                                         \
    X(kBundleExecutableFile, REALobject(REALobject), "CFBundleQXT.ExecutableFile as CFURLQXT")                         \
    X(kBundleIdentifier, REALobject(REALobject), "CFBundleQXT.Identifier as CFStringQXT")                              \
    X(kURLFile, REALobject(REALobject), "CFURLQXT.file as folderitem")                                                 \
    X(kStringStr, REALstring(REALobject), "CFStringQXT.Str as String")                                                 \
                                                                                                                       \
    X(kSelectFile, RBBoolean(REALobject), "NSWorkspaceQXT.selectFile(file as folderitem) as boolean")                  \
    X(kFindApplication, REALobject(REALstring, REALstring, REALstring),                                                \
      "LaunchServicesGlobalsQXT.LaunchServicesFindApplicationForInfoQXT(creator as string, bundleID as string, name "  \
      "as string) as folderitem")                                                                                      \
                                                                                                                       \
    X(kLoadFramework, RBBoolean(REALobject), "SUUpdaterQXT.LoadFramework(file as folderitem) as boolean")              \
    X(kCheckForUpdatesInBackground, void(REALobject), "SUUpdaterQXT.checkForUpdatesInBackground()")                    \
    X(kCheckForUpdates, void(REALobject), "SUUpdaterQXT.checkForUpdates()")                                            \
    X(kBackingScaleFactor, double(REALobject),                                                                         \
      "windowWindowExtensionQXT.BackingScaleFactorQXT(extends w as window) as double")                                 \
                                                                                                                       \
    X(kLogsFolder, REALobject(int32_t), "FolderGlobalsQXT.LogsFolderQXT(domain as Int32) as folderitem")               \
    X(kApplicationName, REALstring(REALobject),                                                                        \
      "ApplicationProcessExtensionQXT.ApplicationNameQXT(extends app as application) as string")                       \
    X(kExit, void(int32_t), "UtilGlobalsQXT.ExitQXT(code as Int32)")

// The companion classes whose construction a profile may make fail, keyed "Class.Constructor".
#define ZELVANTO_COMPANION_CONSTRUCTED_CLASSES(X)                                                                      \
    X(kTaskInfoClass, "DarwinTaskInfoQXT")                                                                             \
    X(kUpdaterClass, "SUUpdaterQXT")
// clang-format on

namespace companion {
// Each list entry becomes a constant companion::<name> whose type carries its C signature. For
// example, companion::kExit is a TypedMember<void(int32_t)> with the key "UtilGlobalsQXT.ExitQXT".
#define ZELVANTO_DECLARE_MEMBER(name, signature, text) inline constexpr TypedMember<signature> name{text};
ZELVANTO_COMPANION_MEMBERS(ZELVANTO_DECLARE_MEMBER)
#undef ZELVANTO_DECLARE_MEMBER
#define ZELVANTO_DECLARE_CLASS(name, text) inline constexpr char name[] = text;
ZELVANTO_COMPANION_CONSTRUCTED_CLASSES(ZELVANTO_DECLARE_CLASS)
#undef ZELVANTO_DECLARE_CLASS
} // namespace companion

// A row of the table a profile's "failures" are checked against.
struct CompanionMember {
    // For a member, its key from companionMemberKey. For a constructed class, "Class.Constructor",
    // such as "SUUpdaterQXT.Constructor".
    std::string_view name;
    // Taken from TypedMember::kMayAnswerNil, so it is true only for pointer results other than
    // REALstring; constructor rows always hold false.
    bool mayAnswerNil; // its result is an object reference
};

// One row per distinct name, in the order the names first appear in the lists.
std::span<const CompanionMember> companionMembers();
// nullptr when no row has exactly this name; otherwise the pointer stays valid for the life of the
// program.
const CompanionMember* findCompanionMember(std::string_view name);

// The six exception class names, in the order listed, from RuntimeException to NSExceptionQXT.
std::span<const std::string_view> raisableExceptionClasses();

} // namespace zelvanto::machine
