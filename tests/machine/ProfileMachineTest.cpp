/*
 * Checks that a JSON machine profile stands in for the host. parseProfile resolves a relative root
 * against the folder it is given, every fact the profile states must come back unchanged, and
 * facts it omits fall through to the live machine, with the memory statistics the one exception.
 * Paths taken from a profile stay under its root. Every malformed entry throws ProfileError, whose
 * key names the entry and appears in the message. Further tests cover choosing a profile through
 * ZELVANTO_MACHINE and the cached current machine, the checks made before a file is read, the
 * companion member table and the example profiles in the source tree.
 */
#include "machine/CompanionMembers.h"
#include "machine/Machine.h"
#include "machine/ProfileMachine.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;
using namespace zelvanto::machine;

namespace {

class ProfileMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is per process. The folders below exist because a profile's root and
        // application paths must resolve to existing folders, as the "no-such-folder" case shows.
        folder_ = fs::temp_directory_path() / ("profile-test-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "root/Applications/App Store.app");
        fs::create_directories(folder_ / "root/Library/Logs");
        fs::create_directories(folder_ / "root/Users/anna/Library/Logs");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Relative paths in the JSON resolve against folder_.
    std::unique_ptr<Machine> parse(const std::string& json) { return parseProfile(json, folder_); }

    // The key the profile's error names.
    std::string errorKey(const std::string& json)
    {
        // The parse result is discarded; only a thrown ProfileError matters.
        try {
            parse(json);
        } catch (const ProfileError& e) {
            // Every error message must contain its key. For the empty key of a syntax error,
            // find("") always succeeds, so this check cannot fail there.
            EXPECT_NE(std::string(e.what()).find(e.key()), std::string::npos) << e.what();
            return e.key();
        }
        // A profile that parses yields a text that equals no expected key, so it fails the
        // comparison.
        return "(no error)";
    }

    fs::path folder_;
};

// The profile sets every key. "root" is relative and resolves under folder_.
constexpr const char* kFullProfile = R"json({
  "description": "a 2011 MacBook Pro",
  "model": "MacBookPro8,1",
  "cpuSpeedHz": 2.3e9,
  "processorCount": 4,
  "physicalMemoryBytes": 4294967296,
  "videoMemoryBytes": 536870912,
  "userName": "Anna Beispiel",
  "computerName": "Annas MacBook Pro",
  "emailAddress": "anna@example.org",
  "osName": "Mac OS X",
  "osVersion": "Version 10.11.6 (Build 15G31)",
  "root": "root",
  "homeFolder": "/Users/anna",
  "volume": {"totalBytes": 512000000000, "freeBytes": 125952000000},
  "sysctl": {"hw.cpufamily": 1418770316},
  "gestalt": {"sys1": 10, "sys2": 11, "sys3": 6},
  "applications": {"com.apple.appstore": "/Applications/App Store.app"},
  "bluetoothReport": ["Bluetooth:", "      LMP Version: 0x6"],
  "backingScaleFactor": 2.0,
  "vmStatistics": {"pageSize": 4096, "freePages": 1000, "inactivePages": 2000, "activePages": 3000, "wiredPages": 4000},
  "taskInfo": {"residentBytes": 52428800, "virtualBytes": 4294967296, "pageIns": 17},
  "resourceUsage": {"maxResidentBytes": 60000000},
  "networkInterfaces": [{"name": "en0", "ipAddress": "192.168.1.20", "macAddress": "00:1c:42:aa:bb:cc", "subnetMask": "255.255.255.0"}],
  "failures": {"CFBundleQXT.Identifier": "nil", "SystemInformationQXT.CPUSpeed": {"raise": "NSExceptionQXT", "message": "no clock"}}
})json";

TEST_F(ProfileMachineTest, EveryFactComesFromTheProfile)
{
    const auto m = parse(kFullProfile);
    EXPECT_EQ(m->modelIdentifier(), "MacBookPro8,1");
    EXPECT_DOUBLE_EQ(m->cpuSpeedHz(), 2.3e9);
    EXPECT_EQ(m->processorCount(), 4u);
    EXPECT_EQ(m->physicalMemoryBytes(), 4294967296u);
    EXPECT_EQ(m->videoMemoryBytes(), 536870912u);
    EXPECT_EQ(m->userFullName(), "Anna Beispiel");
    EXPECT_EQ(m->computerName(), "Annas MacBook Pro");
    EXPECT_EQ(m->emailAddress(), "anna@example.org");
    EXPECT_EQ(m->osName(), "Mac OS X");
    EXPECT_EQ(m->osVersion(), "Version 10.11.6 (Build 15G31)");
    // The relative root comes back absolute and lexically normalized.
    EXPECT_EQ(m->rootFolder(), fs::absolute(folder_ / "root").lexically_normal());
    ASSERT_TRUE(m->volumeSpace(m->rootFolder()));
    EXPECT_EQ(m->volumeSpace(m->rootFolder())->totalBytes, 512000000000u);
    // Both the resolved root and "/" give the profile's volume figures.
    EXPECT_EQ(m->volumeSpace("/")->freeBytes, 125952000000u);
    // The profile's decimal 1418770316 and 0x5490B78C are the same number.
    EXPECT_EQ(m->cpuFamily(), 0x5490B78Cu);
    EXPECT_EQ(m->gestalt("sys2"), 11);
    EXPECT_EQ(m->gestalt("sys4"), std::nullopt);
    // The mapped path is resolved under the root.
    EXPECT_EQ(m->applicationFor("com.apple.appstore"), m->rootFolder() / "Applications/App Store.app");
    EXPECT_EQ(m->applicationFor("com.apple.Safari"), std::nullopt);
    // The array's lines are joined with "\n", and the last line ends with one too.
    EXPECT_EQ(m->bluetoothReport(), "Bluetooth:\n      LMP Version: 0x6\n");
    EXPECT_EQ(m->backingScaleFactor(), 2.0);
    // The logs folder is built from homeFolder under the root.
    EXPECT_EQ(m->logsFolder(), m->rootFolder() / "Users/anna/Library/Logs");
    EXPECT_EQ(m->vmStatistics()->wiredPages, 4000u);
    EXPECT_EQ(m->taskInfo().pageIns, 17u);
    EXPECT_EQ(m->resourceUsage().maxResidentBytes, 60000000u);
    ASSERT_EQ(m->networkInterfaces().size(), 1u);
    EXPECT_EQ(m->networkInterfaces()[0].macAddress, "00:1c:42:aa:bb:cc");

    // The string "nil" gives Kind::Nil. An object with "raise" and "message" gives Kind::Raise
    // with both texts. A member the profile does not list gives nullptr.
    ASSERT_NE(m->failureFor("CFBundleQXT.Identifier"), nullptr);
    EXPECT_EQ(m->failureFor("CFBundleQXT.Identifier")->kind, MemberFailure::Kind::Nil);
    const MemberFailure* raise = m->failureFor("SystemInformationQXT.CPUSpeed");
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->kind, MemberFailure::Kind::Raise);
    EXPECT_EQ(raise->exceptionClass, "NSExceptionQXT");
    EXPECT_EQ(raise->message, "no clock");
    EXPECT_EQ(m->failureFor("SystemInformationQXT.MacModel"), nullptr);
}

TEST_F(ProfileMachineTest, SysctlValuesFollowTheProfile)
{
    const auto m = parse(kFullProfile);
    const auto address = m->sysctlAddress("hw.cpufamily");
    ASSERT_TRUE(address);
    // The 32-bit value comes back low byte first: 0x5490B78C is 8C B7 90 54.
    EXPECT_EQ(m->sysctlValue(*address), (std::vector<std::uint8_t>{0x8C, 0xB7, 0x90, 0x54}));
    // Names the profile does not list are derived from its other facts.
    EXPECT_EQ(m->sysctlValue(*m->sysctlAddress("hw.model")),
              (std::vector<std::uint8_t>{'M', 'a', 'c', 'B', 'o', 'o', 'k', 'P', 'r', 'o', '8', ',', '1', 0}));
    // 4294967296 is 2^32. As eight little-endian bytes, only byte 4 is 1.
    EXPECT_EQ(m->sysctlValue(*m->sysctlAddress("hw.memsize")), (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(m->sysctlAddress("hw.nonesuch"), std::nullopt);
    // An address that no name maps to gives nullopt, not an error.
    const std::int32_t unknown[] = {6, 9999};
    EXPECT_EQ(m->sysctlValue(unknown), std::nullopt);
}

TEST_F(ProfileMachineTest, OmittedFactsAreTheLiveMachines)
{
    const auto m = parse(R"({"model": "iMac12,2"})");
    // Every omitted fact is compared with a LiveMachine on the same host.
    const LiveMachine live;
    EXPECT_EQ(m->modelIdentifier(), "iMac12,2");
    EXPECT_EQ(m->processorCount(), live.processorCount());
    EXPECT_EQ(m->rootFolder(), fs::path("/"));
    EXPECT_EQ(m->gestalt("sys1"), std::nullopt);
    // The scale factor has no live fallback and stays unset.
    EXPECT_EQ(m->backingScaleFactor(), std::nullopt);
    EXPECT_EQ(m->failureFor("SystemInformationQXT.CPUSpeed"), nullptr);
    // Except the memory statistics: the host's free memory beside the profile's installed memory
    // would describe no machine at all.
    EXPECT_EQ(m->vmStatistics().has_value(), false);
}

TEST_F(ProfileMachineTest, MacPathsStayUnderTheRoot)
{
    const auto m = parse(R"({"root": "root"})");
    // A Mac-style absolute path is mapped under the root.
    EXPECT_EQ(m->hostPath("/System/Library/Extensions"), m->rootFolder() / "System/Library/Extensions");
    // ".." steps that would climb above the root stop at the root: /../../etc/passwd becomes
    // root/etc/passwd.
    EXPECT_EQ(m->hostPath("/../../etc/passwd"), m->rootFolder() / "etc/passwd");
    // ".." inside the root is resolved lexically before joining.
    EXPECT_EQ(m->hostPath("/Library/../Applications"), m->rootFolder() / "Applications");
}

// Crash logs are the user's, under the home folder; "/Library/Logs" is the machine's.
TEST_F(ProfileMachineTest, TheLogsFolderIsTheUsersOwn)
{
    // Without homeFolder, the logs folder is looked for under Users/ with the current user's name.
    // The fixture only has another user's folder, so none is found.
    EXPECT_EQ(parse(R"({"root": "root"})")->logsFolder(), std::nullopt) << "root/Library/Logs exists";
    // The current user's login name decides which folder under Users is used.
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    fs::create_directories(folder_ / "root/Users" / user->pw_name / "Library/Logs");
    const auto m = parse(R"({"root": "root"})");
    EXPECT_EQ(m->logsFolder(), m->rootFolder() / "Users" / user->pw_name / "Library/Logs");
    EXPECT_EQ(parse(R"({"root": "root", "homeFolder": "/Users/anna"})")->logsFolder(),
              m->rootFolder() / "Users/anna/Library/Logs");
    // ".." in homeFolder is clamped at the root like any other mapped path.
    EXPECT_EQ(parse(R"({"root": "root", "homeFolder": "/Users/../../Users/anna"})")->logsFolder(),
              m->rootFolder() / "Users/anna/Library/Logs");
}

TEST_F(ProfileMachineTest, ErrorsNameTheKey)
{
    // Each case pairs a profile with the key its error must name. Nested keys are joined with "."
    // and array positions appear in brackets. Embedded NULs in paths, relative or escaping
    // application paths, non-integer or out-of-range numbers, freeBytes above totalBytes and
    // unknown keys at any level are all rejected.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"modle": "iMac12,2"})", "modle"},
        {R"({"model": 12})", "model"},
        {R"({"emailAddress": ["a@b.c"]})", "emailAddress"},
        {R"({"cpuSpeedHz": "fast"})", "cpuSpeedHz"},
        {R"({"cpuSpeedHz": -1})", "cpuSpeedHz"},
        {R"({"processorCount": 0})", "processorCount"},
        {R"({"physicalMemoryBytes": -4096})", "physicalMemoryBytes"},
        {R"({"physicalMemoryBytes": 1.5})", "physicalMemoryBytes"},
        {R"({"physicalMemoryBytes": 1e30})", "physicalMemoryBytes"},
        {R"({"root": "no-such-folder"})", "root"},
        {R"({"homeFolder": "Users/anna"})", "homeFolder"},
        {R"({"homeFolder": 7})", "homeFolder"},
        {R"({"root": "root\u0000/elsewhere"})", "root"},
        {R"({"homeFolder": "/Users/anna\u0000x"})", "homeFolder"},
        {R"({"applications": {"com.apple.appstore": "/Applications/App Store.app\u0000"}})",
         "applications.com.apple.appstore"},
        {R"({"volume": {"totalBytes": 10}})", "volume.freeBytes"},
        {R"({"volume": {"totalBytes": 10, "freeBytes": 20}})", "volume.freeBytes"},
        {R"({"volume": {"totalBytes": 10, "freeBytes": 2, "usedBytes": 8}})", "volume.usedBytes"},
        {R"({"sysctl": {"hw.nonesuch": 1}})", "sysctl.hw.nonesuch"},
        {R"({"sysctl": {"hw.cpufamily": 4294967296}})", "sysctl.hw.cpufamily"},
        {R"({"sysctl": {"hw.model": 5}})", "sysctl.hw.model"},
        {R"({"gestalt": {"sys1": "ten"}})", "gestalt.sys1"},
        {R"({"gestalt": {"system": 10}})", "gestalt.system"},
        {R"({"applications": {"com.apple.appstore": "Applications/App Store.app"}})",
         "applications.com.apple.appstore"},
        {R"({"applications": {"com.evil": "/Applications/../../etc"}})", "applications.com.evil"},
        {R"({"bluetoothReport": "LMP Version: 6"})", "bluetoothReport"},
        {R"({"bluetoothReport": ["ok", 7]})", "bluetoothReport[1]"},
        {R"({"backingScaleFactor": 0})", "backingScaleFactor"},
        {R"({"vmStatistics": {"pageSize": 4096}})", "vmStatistics.freePages"},
        {R"({"networkInterfaces": [{"name": "en0"}]})", "networkInterfaces[0].ipAddress"},
        {R"({"failures": {"SystemInformationQXT.Nonesuch": "nil"}})", "failures.SystemInformationQXT.Nonesuch"},
        {R"({"failures": {"SystemInformationQXT.CPUSpeed": "nil"}})", "failures.SystemInformationQXT.CPUSpeed"},
        {R"({"failures": {"CFURLQXT.file": {"raise": "KeyNotFoundException"}}})", "failures.CFURLQXT.file.raise"},
        {R"({"failures": {"CFURLQXT.file": {"raise": "NilObjectException", "text": "x"}}})",
         "failures.CFURLQXT.file.text"},
        {R"({"failures": {"CFURLQXT.file": true}})", "failures.CFURLQXT.file"},
        {R"([1, 2])", ""},
        {R"({"model": )", ""},
        {R"({"cpuSpeedHz": 1e400})", ""},
    };
    for (const auto& [json, key] : cases) EXPECT_EQ(errorKey(json), key) << json;
}

TEST_F(ProfileMachineTest, EnvironmentChoosesTheProfile)
{
    const fs::path file = folder_ / "profile.json";
    std::ofstream(file) << R"({"model": "MacPro5,1", "root": "root"})";
    ::setenv("ZELVANTO_MACHINE", file.c_str(), 1);
    // Passing nullptr drops the cached machine, so the next currentMachine() reads the environment
    // again. Without it, the earlier machine would be kept.
    replaceCurrentMachine(nullptr);
    EXPECT_EQ(currentMachine().modelIdentifier(), "MacPro5,1");
    EXPECT_EQ(currentMachine().rootFolder(), fs::absolute(folder_ / "root").lexically_normal());

    // After the file is rewritten with a type error, the next load throws instead of falling back.
    std::ofstream(file) << R"({"model": 5})";
    replaceCurrentMachine(nullptr);
    EXPECT_THROW(currentMachine(), ProfileError);

    ::unsetenv("ZELVANTO_MACHINE");
    replaceCurrentMachine(nullptr);
    // With the variable unset, the live machine, whose root is "/", is used.
    EXPECT_EQ(currentMachine().rootFolder(), fs::path("/"));
}

TEST(CompanionMembersTest, NamesAreUnique)
{
    // findCompanionMember must return each entry's own address. If two entries shared a name, the
    // later one would map to the earlier entry and fail.
    const auto members = companionMembers();
    for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(findCompanionMember(members[i].name), &members[i]) << members[i].name;
}

// Only a regular file of bounded size is read: /dev/zero never ends, a FIFO blocks until a writer
// comes, a folder is no profile. Each gets an error that says what is wrong.
TEST_F(ProfileMachineTest, OnlyABoundedRegularFileIsReadAsAProfile)
{
    const fs::path fifo = folder_ / "fifo.json";
    // Opening a FIFO for reading blocks until a writer appears, so it must be refused before any
    // read.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path large = folder_ / "large.json";
    {
        std::ofstream out(large);
        // The 8 MiB description puts the file well over the bound.
        out << "{\"description\": \"" << std::string(8u << 20, 'x') << "\"}";
    }
    const fs::path small = folder_ / "small.json";
    std::ofstream(small) << R"({"model": "MacBookPro8,1"})";
    // Each file is paired with text its error message must contain.
    for (const auto& [file, problem] :
         {std::pair{fs::path("/dev/zero"), "is not a regular file"}, std::pair{fifo, "is not a regular file"},
          std::pair{folder_, "is a folder"}, std::pair{folder_ / "missing.json", "no such file"},
          std::pair{large, "larger than"}}) {
        try {
            loadProfile(file);
            // Reaching this line means loadProfile returned instead of throwing.
            ADD_FAILURE() << file << " was read";
        } catch (const ProfileError& e) {
            // The message must name both the file and the problem.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(loadProfile(small)->modelIdentifier(), "MacBookPro8,1");

    // The bound is 4 MiB exactly: a profile of that size is read, one a byte longer is not.
    const std::string frame = R"({"model": "MacBookPro8,1", "description": ""})";
    // 4u << 20 is 4,194,304 bytes. frame is the profile with an empty description, so padding with
    // size minus frame.size() x's makes the file exactly size bytes.
    for (const std::size_t size : {std::size_t{4u << 20}, std::size_t{(4u << 20) + 1}}) {
        std::ofstream(large, std::ios::trunc)
            << R"({"model": "MacBookPro8,1", "description": ")" << std::string(size - frame.size(), 'x') << "\"}";
        // This confirms the padding arithmetic before the bound is judged.
        ASSERT_EQ(fs::file_size(large), size);
        if (size == 4u << 20) EXPECT_EQ(loadProfile(large)->modelIdentifier(), "MacBookPro8,1");
        else EXPECT_THROW(loadProfile(large), ProfileError);
    }
}

} // namespace

namespace {

TEST(ExampleProfilesTest, EveryExampleLoadsAndIsNamedByItsModel)
{
    int count = 0;
    // Only .json files in examples/machines are loaded.
    for (const auto& entry : fs::directory_iterator(TestPaths::Source() / "examples/machines")) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        std::unique_ptr<Machine> machine;
        ASSERT_NO_THROW(machine = loadProfile(entry.path())) << entry.path();
        // Each example file is named after its model identifier.
        EXPECT_EQ(machine->modelIdentifier(), entry.path().stem().string());
        // Each example's root must contain /Library/Extensions.
        EXPECT_TRUE(fs::is_directory(machine->hostPath("/Library/Extensions"))) << entry.path();
    }
    // A lower count means examples were lost.
    EXPECT_GE(count, 6);
}

} // namespace
