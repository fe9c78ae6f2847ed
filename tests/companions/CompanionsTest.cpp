/*
 * Tests the companion layer that answers the app's platform queries from a JSON machine profile.
 * Each test builds a folder tree under a temporary root, loads a profile with useProfile, calls
 * the QXT wrappers and compares what comes back. TearDown clears the current machine and removes
 * the tree. A profile can also force failures, keyed by owner and member as companionMemberKey
 * derives them from an entry's text. The last tests check that registered members and the failable
 * member table agree both ways.
 */
#include "companions/Companions.h"
#include "entries/CoreFoundationQXTEntries.h"
#include "entries/DarwinQXTEntries.h"
#include "entries/FolderItemExtensionsQXTEntries.h"
#include "entries/LaunchServicesGlobalsQXTEntries.h"
#include "entries/ProcessGlobalsQXTEntries.h"
#include "entries/SUUpdaterQXTEntries.h"
#include "entries/SystemInformationQXTEntries.h"
#include "entries/windowWindowExtensionQXTEntries.h"
#include "companions/Member.h"
#include "machine/CompanionMembers.h"
#include "machine/ProfileMachine.h"
#include "runtime/EntryTable.h"
#include "log/DebugLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zelvanto::machine::parseProfile;
using zelvanto::machine::replaceCurrentMachine;

namespace {

class CompanionsTest : public ::testing::Test {
protected:
    // Runs once for the suite. After companions are registered and the entry table filled, each
    // entry whose text keys to a companion member must report Supplied.
    static void SetUpTestSuite()
    {
        Companions::Register();
        EntryTable::Fill();
        for (const PluginEntryBase* entry : EntryTable::Entries()) {
            if (zelvanto::machine::findCompanionMember(zelvanto::machine::companionMemberKey(entry->Text()))) {
                EXPECT_TRUE(entry->Supplied()) << entry->Text();
            }
        }
    }

    void SetUp() override
    {
        // The process id in the folder name keeps concurrent test processes from sharing one root.
        root_ = fs::temp_directory_path() / ("companions-test-" + std::to_string(::getpid()));
        makeBundle("Applications/App Store.app", "com.apple.appstore", "App Store");
        makeBundle("Library/Extensions/Driver.kext", "com.example.driver", "Driver");
        // This executable name climbs out of the bundle with ../ steps; the bundle test below
        // expects no executable file for it.
        makeBundle("Library/Extensions/Escape.kext", "com.example.escape", "../../../../bin/sh");
        fs::create_directories(root_ / "Users/anna/Library/Logs/CrashReporter");
        fs::create_directories(root_ / "Applications/Sparkle.framework");
    }
    void TearDown() override
    {
        // Resets the machine so the next test starts without this profile.
        replaceCurrentMachine(nullptr);
        fs::remove_all(root_);
    }

    void makeBundle(const std::string& path, const std::string& identifier, const std::string& executable)
    {
        fs::create_directories(root_ / path / "Contents/MacOS");
        // Only the part after the last '/' is written as a file. rfind gives npos when there is no
        // slash, and npos + 1 wraps to 0, keeping the whole name. For "../../../../bin/sh" the
        // file is named sh inside Contents/MacOS.
        std::ofstream(root_ / path / "Contents/MacOS" / executable.substr(executable.rfind('/') + 1)) << "#!";
        std::ofstream(root_ / path / "Contents/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
            << "<key>CFBundleIdentifier</key><string>" << identifier << "</string>"
            << "<key>CFBundleExecutable</key><string>" << executable << "</string></dict></plist>";
    }

    // Paths in the profile resolve against root_, so "/Applications/App Store.app" means that
    // folder under the temporary root.
    void useProfile(const std::string& json) { replaceCurrentMachine(parseProfile(json, root_)); }

    fs::path root_;
};

// Volume sizes come back in KB, byte count / 1024. 128035676160 total bytes become 125034840 KB
// and 21474836480 free bytes become 20971520 KB.
constexpr const char* kProfile = R"json({
  "root": ".",
  "homeFolder": "/Users/anna",
  "model": "MacBookAir4,2", "cpuSpeedHz": 1.8e9, "processorCount": 4,
  "physicalMemoryBytes": 4294967296, "videoMemoryBytes": 402653184,
  "userName": "Jörg Müller", "computerName": "Jörgs MacBook Air", "osName": "Mac OS X", "osVersion": "10.8.5",
  "volume": {"totalBytes": 128035676160, "freeBytes": 21474836480},
  "sysctl": {"hw.cpufamily": 1418770316},
  "applications": {"com.apple.appstore": "/Applications/App Store.app"},
  "backingScaleFactor": 1.0,
  "vmStatistics": {"pageSize": 4096, "freePages": 1000, "inactivePages": 2000, "activePages": 3000, "wiredPages": 4000},
  "taskInfo": {"residentBytes": 52428800, "virtualBytes": 4294967296, "pageIns": 17},
  "resourceUsage": {"maxResidentBytes": 60000000}
})json";

TEST_F(CompanionsTest, ProfileValuesReachTheApp)
{
    useProfile(kProfile);
    EXPECT_DOUBLE_EQ(SystemInformationQXT::CPUSpeed(), 1.8e9);
    EXPECT_DOUBLE_EQ(SystemInformationQXT::PhysicalRAM(), 4294967296.0);
    EXPECT_EQ(SystemInformationQXT::MacVRAMSize(), 402653184);
    EXPECT_EQ(SystemInformationQXT::MacModel(), "MacBookAir4,2");
    EXPECT_EQ(SystemInformationQXT::UserName(), "Jörg Müller");
    EXPECT_EQ(SystemInformationQXT::ComputerName(), "Jörgs MacBook Air");
    EXPECT_EQ(SystemInformationQXT::OSName(), "Mac OS X");
    EXPECT_EQ(SystemInformationQXT::OSVersionString(), "10.8.5");
    EXPECT_EQ(SystemInformationQXT::ProcessorCount(0), 4);

    // A name is first turned into a MIB and the MIB is then read. An unknown name gives no MIB,
    // and a null MIB throws rather than returning nothing.
    Ref<MemoryBlock> mib = DarwinGlobalsQXT::SystemControlNameToMIBQXT("hw.cpufamily");
    ASSERT_TRUE(mib);
    Ref<MemoryBlock> value = DarwinGlobalsQXT::SystemControlQXT(mib);
    ASSERT_TRUE(value);
    int32_t family = 0;
    std::memcpy(&family, value->Ptr(), 4);
    EXPECT_EQ(static_cast<uint32_t>(family), 0x5490B78Cu);
    EXPECT_FALSE(DarwinGlobalsQXT::SystemControlNameToMIBQXT("hw.nonesuch"));
    EXPECT_THROW(DarwinGlobalsQXT::SystemControlQXT(nullptr), NilObjectException);

    const DarwinVMStatisticsQXT vm = DarwinGlobalsQXT::GetDarwinVMStatisticsQXT();
    EXPECT_EQ(vm.Pagesize(), 4096);
    EXPECT_EQ(vm.FreePages(), 1000);
    EXPECT_EQ(vm.InactivePages(), 2000);
    EXPECT_EQ(vm.ActivePages(), 3000);
    EXPECT_EQ(vm.WiredPages(), 4000);
    EXPECT_EQ(DarwinGlobalsQXT::GetDarwinResourceUsageQXT().IntegralMaxResidentSetSize(), 60000000u);
    const DarwinTaskInfoQXT task;
    EXPECT_EQ(task.ResidentSize(), 52428800.0);
    EXPECT_EQ(task.VirtualSize(), 4294967296.0);
    EXPECT_EQ(task.PageIns(), 17.0);

    Ref<FolderItem> volume = FolderItem::Volume(0);
    EXPECT_EQ(folderitemMainExtensionQXT::VolumeSizeKBQXT(volume), 125034840);
    EXPECT_EQ(folderitemMainExtensionQXT::VolumeFreeSizeKBQXT(volume), 20971520);
    Ref<FolderItem> extensions = FolderItem::FromMacPath("/Library/Extensions");
    EXPECT_EQ(folderitemMainExtensionQXT::DisplayPathQXT(extensions), "/Library/Extensions");
    EXPECT_EQ(folderitemMainExtensionQXT::DisplayPathQXT(volume), "/");
    // Unix paths are given relative to the profile's root, not to the host folder that holds it.
    EXPECT_EQ(folderitemMacOSXExtensionQXT::UnixpathQXT(extensions), "/Library/Extensions"); // as the Mac sees it
    EXPECT_EQ(folderitemMacOSXExtensionQXT::UnixpathQXT(volume), "/");
    EXPECT_EQ(folderitemIconExtensionQXT::IconQXT(extensions, 16), nullptr); // no picture maker here

    // Applications are found by bundle identifier in the profile's applications map; an identifier
    // not in the map gives no folder item.
    Ref<FolderItem> appStore =
        LaunchServicesGlobalsQXT::LaunchServicesFindApplicationForInfoQXT("", "com.apple.appstore", "");
    ASSERT_TRUE(appStore);
    EXPECT_EQ(appStore->Path(), root_ / "Applications/App Store.app");
    EXPECT_FALSE(LaunchServicesGlobalsQXT::LaunchServicesFindApplicationForInfoQXT("", "com.apple.Safari", ""));

    Ref<FolderItem> logs = FolderGlobalsQXT::LogsFolderQXT(0);
    ASSERT_TRUE(logs);
    EXPECT_TRUE(logs->Child("CrashReporter")->Directory());
    EXPECT_FALSE(FolderGlobalsQXT::LogsFolderQXT(5));
    // The profile's factor, whatever the window.
    EXPECT_EQ(windowWindowExtensionQXT::BackingScaleFactorQXT(nullptr), 1.0);
    // An empty profile has no backingScaleFactor, and the call then throws NilObjectException
    // instead of returning a default.
    useProfile(R"({})");
    EXPECT_THROW(windowWindowExtensionQXT::BackingScaleFactorQXT(nullptr), NilObjectException);
}

// A file URL is made from a folder item, a bundle from the URL, and the executable from the
// CFBundleExecutable entry of the bundle's Info.plist.
TEST_F(CompanionsTest, BundlesThroughTheCoreFoundationWrappers)
{
    useProfile(R"({"root": "."})");
    const CFURLQXT url = CFURLGlobalsQXT::NewCFURLQXTFile(FolderItem::FromMacPath("/Applications/App Store.app"));
    ASSERT_TRUE(url);
    const CFBundleQXT bundle = CFBundleGlobalsQXT::CreateBundleQXT(url);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle.Identifier().Str(), "com.apple.appstore");
    const CFURLQXT executable = bundle.ExecutableFile();
    ASSERT_TRUE(executable);
    EXPECT_EQ(executable.file()->Path(), root_ / "Applications/App Store.app/Contents/MacOS/App Store");

    // The Escape bundle's executable name steps out of the bundle, so no executable URL is given.
    // A folder without Info.plist gives no bundle, a missing folder gives no URL, and a null
    // folder item throws.
    EXPECT_FALSE(CFBundleGlobalsQXT::CreateBundleQXT(FolderItem::FromMacPath("/Library/Extensions/Escape.kext"))
                     .ExecutableFile());
    EXPECT_FALSE(CFBundleGlobalsQXT::CreateBundleQXT(FolderItem::FromMacPath("/Library/Logs")));
    EXPECT_FALSE(CFURLGlobalsQXT::NewCFURLQXTFile(FolderItem::FromMacPath("/Applications/Missing.app")));
    EXPECT_THROW(CFBundleGlobalsQXT::CreateBundleQXT(Ref<FolderItem>()), NilObjectException);

    // A bundle object made by its class alone names no bundle.
    const CFBundleQXT unopened(ClassRegistry::Instance().New("CFBundleQXT"));
    EXPECT_FALSE(unopened.ExecutableFile());
    EXPECT_FALSE(unopened.Identifier());
}

TEST_F(CompanionsTest, ValuesThatDoNotFitSaturate)
{
    // 18446744073709551615 is UINT64_MAX and 4294967296 is 2^32; values past a field's type clamp
    // to its maximum, while 2147483647 already fits INT32_MAX. The volume total is divided by 1024
    // before it is stored, so 18446744073709551615 / 1024 rounds down to 18014398509481983 and
    // fits in int64.
    useProfile(R"({"videoMemoryBytes": 18446744073709551615,
                   "volume": {"totalBytes": 18446744073709551615, "freeBytes": 0},
                   "vmStatistics": {"pageSize": 4096, "freePages": 4294967296, "inactivePages": 2147483648,
                                    "activePages": 2147483647, "wiredPages": 0},
                   "resourceUsage": {"maxResidentBytes": 4294967296}})");
    EXPECT_EQ(SystemInformationQXT::MacVRAMSize(), INT64_MAX);
    EXPECT_EQ(folderitemMainExtensionQXT::VolumeSizeKBQXT(FolderItem::Volume(0)), 18014398509481983);
    const DarwinVMStatisticsQXT vm = DarwinGlobalsQXT::GetDarwinVMStatisticsQXT();
    EXPECT_EQ(vm.FreePages(), INT32_MAX);
    EXPECT_EQ(vm.InactivePages(), INT32_MAX);
    EXPECT_EQ(vm.ActivePages(), INT32_MAX);
    EXPECT_EQ(DarwinGlobalsQXT::GetDarwinResourceUsageQXT().IntegralMaxResidentSetSize(), UINT32_MAX);
}

TEST_F(CompanionsTest, ProfileForcedFailures)
{
    // Each failure is keyed owner.member. An object with raise names the exception class to throw,
    // with an optional message, and the string nil makes the member return nothing.
    useProfile(R"({"root": ".", "failures": {
        "SystemInformationQXT.CPUSpeed": {"raise": "NSExceptionQXT", "message": "no clock"},
        "SystemInformationQXT.MacModel": {"raise": "NilObjectException"},
        "DarwinGlobalsQXT.SystemControlQXT": "nil",
        "DarwinGlobalsQXT.GetDarwinVMStatisticsQXT": "nil",
        "DarwinTaskInfoQXT.Constructor": {"raise": "OutOfMemoryException", "message": "task"},
        "CFBundleGlobalsQXT.CreateBundleQXT": "nil",
        "LaunchServicesGlobalsQXT.LaunchServicesFindApplicationForInfoQXT": "nil",
        "FolderGlobalsQXT.LogsFolderQXT": {"raise": "RuntimeException", "message": "logs"}}})");
    // NSExceptionQXT is caught as RuntimeException, and its class name and message come from the
    // profile entry.
    try {
        SystemInformationQXT::CPUSpeed();
        ADD_FAILURE() << "CPUSpeed did not raise";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.ClassName(), "NSExceptionQXT");
        EXPECT_EQ(e.Message(), "no clock");
    }
    EXPECT_THROW(SystemInformationQXT::MacModel(), NilObjectException);
    EXPECT_FALSE(DarwinGlobalsQXT::SystemControlQXT(DarwinGlobalsQXT::SystemControlNameToMIBQXT("hw.cpufamily")));
    // A nil statistics object tests false, and reading any field from it throws
    // NilObjectException.
    const DarwinVMStatisticsQXT vm = DarwinGlobalsQXT::GetDarwinVMStatisticsQXT();
    EXPECT_FALSE(vm);
    EXPECT_THROW(vm.Pagesize(), NilObjectException);
    // The Constructor key makes the creation of the object itself fail.
    EXPECT_THROW(DarwinTaskInfoQXT(), OutOfMemoryException);
    EXPECT_FALSE(CFBundleGlobalsQXT::CreateBundleQXT(FolderItem::FromMacPath("/Applications/App Store.app")));
    EXPECT_FALSE(LaunchServicesGlobalsQXT::LaunchServicesFindApplicationForInfoQXT("", "com.apple.appstore", ""));
    EXPECT_THROW(FolderGlobalsQXT::LogsFolderQXT(0), RuntimeException);
    // Members the profile leaves alone still answer.
    EXPECT_GE(SystemInformationQXT::ProcessorCount(), 1);
}

// LoadFramework answers by whether the framework folder exists. Each update check writes exactly
// one line to the debug log.
TEST_F(CompanionsTest, UpdaterStandInNeverFetchesAnything)
{
    useProfile(R"({"root": "."})");
    EXPECT_TRUE(SUUpdaterQXT::LoadFramework(FolderItem::FromMacPath("/Applications/Sparkle.framework").Get()));
    EXPECT_FALSE(SUUpdaterQXT::LoadFramework(FolderItem::FromMacPath("/Applications/Missing.framework").Get()));
    Ref<Object> updater = SUUpdaterQXT::New();
    System::DebugLogCapture log;
    SUUpdaterQXT::checkForUpdatesInBackground(updater.Get());
    SUUpdaterQXT::checkForUpdates(updater.Get());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("no update source is set"));
}

TEST_F(CompanionsTest, ExitEndsTheProcessWithItsCode)
{
    // The exit call runs in a forked child so the test process survives. _exit(99) is reached only
    // if ExitQXT returns, and the parent then sees 99 instead of 7.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UtilGlobalsQXT::ExitQXT(7);
        _exit(99);
    }
    int status = 0;
    // waitpid reaps that child, and WIFEXITED rules out death by a signal before the exit code is
    // read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(CompanionsTest, EveryMemberCanBeMadeToFail)
{
    // Checks both directions: each registered text keys to a known member, and each known member
    // apart from constructors is registered.
    std::set<std::string> registered;
    for (const std::string& text : Companion::RegisteredTexts()) {
        const std::string key(zelvanto::machine::companionMemberKey(text));
        EXPECT_NE(zelvanto::machine::findCompanionMember(key), nullptr) << key;
        registered.insert(key);
    }
    for (const auto& member : zelvanto::machine::companionMembers()) {
        const std::string name(member.name);
        if (name.ends_with(".Constructor")) continue; // checked when the object is made
        EXPECT_TRUE(registered.count(name)) << name << " is not registered";
    }
}

TEST(CompanionMemberKeyTest, KeyIsOwnerAndMember)
{
    using zelvanto::machine::companionMemberKey;
    // The key keeps the owner and member name and drops the rest. That rest is a trailing .Get or
    // .Set, a return type after a space, or a parameter list from the opening parenthesis on.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"DarwinVMStatisticsQXT.Pagesize.Get", "DarwinVMStatisticsQXT.Pagesize"},
        {"FixtureNew.Count.Set", "FixtureNew.Count"},
        {"CFStringQXT.Str As String", "CFStringQXT.Str"},
        {"folderitemMainExtensionQXT.DisplayPathQXT(extends ref as folderitem, delimiter as string = \"/\") as string",
         "folderitemMainExtensionQXT.DisplayPathQXT"},
        {"SUUpdaterQXT.checkForUpdates()", "SUUpdaterQXT.checkForUpdates"},
        {"UtilGlobalsQXT.ExitQXT(code as Int32)", "UtilGlobalsQXT.ExitQXT"},
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(companionMemberKey(text), key) << text;
}

} // namespace
