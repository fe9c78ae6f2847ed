/*
 * Checks the Linux-backed machine facts in three ways. One test reads the real host and can only
 * assert plausible bounds. The FixtureTree tests write chosen proc, sys and etc files under a
 * temporary root and hand that root to LiveMachine, so each parser sees known text: well-formed
 * files must give exact values, while malformed or missing ones must give unknown, zero or a
 * system-call fallback without throwing. The remaining tests call the pure helpers directly with
 * literal input: the CPU family table, the cpuinfo and meminfo text parsers, the GECOS reader and
 * the Bluetooth controller reply parser.
 */
#include "machine/BlueZReport.h"
#include "machine/CpuFamily.h"
#include "machine/LinuxText.h"
#include "machine/LiveMachine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace zelvanto::machine;

namespace {

TEST(LiveMachineTest, ThisMachineIsSane)
{
    // Default construction reads the real root folder, so the values here depend on the host and
    // are checked against bounds only.
    const LiveMachine m;
    // The floor is 64u << 20 = 67,108,864. An 8 GiB host reported in kilobytes would give
    // 8,388,608, which is under the floor, so a unit slip fails here.
    EXPECT_GT(m.physicalMemoryBytes(), 64u << 20); // bytes, not kilobytes or pages
    EXPECT_GE(m.processorCount(), 1u);
    EXPECT_EQ(m.rootFolder(), fs::path("/"));
    const auto volume = m.volumeSpace("/");
    ASSERT_TRUE(volume);
    EXPECT_GT(volume->totalBytes, 0u);
    EXPECT_LE(volume->freeBytes, volume->totalBytes);
    const TaskInfo task = m.taskInfo();
    // 100u << 10 is 102,400 bytes. A count reported in pages (for example 3,000 for 12 MB) would
    // fall under it.
    EXPECT_GT(task.residentBytes, 100u << 10);
    EXPECT_GE(task.virtualBytes, task.residentBytes);
    EXPECT_GT(m.resourceUsage().maxResidentBytes, 100u << 10); // converted from kilobytes
    const VMStatistics vm = m.vmStatistics().value();
    EXPECT_GT(vm.pageSize, 0u);
    EXPECT_GT(vm.freePages + vm.inactivePages + vm.activePages, 0u);
    // Free memory in bytes cannot plausibly exceed twice the installed memory, so a page size or
    // page count in the wrong unit is caught.
    EXPECT_LT(vm.freePages * vm.pageSize, m.physicalMemoryBytes() * 2);
    EXPECT_FALSE(m.osName().empty());
    // What Linux cannot tell.
    EXPECT_EQ(m.gestalt("sys1"), std::nullopt);
    EXPECT_EQ(m.applicationFor("com.apple.appstore"), std::nullopt);
    EXPECT_EQ(m.logsFolder(), std::nullopt);
    EXPECT_EQ(m.failureFor("SystemInformationQXT.CPUSpeed"), nullptr);
}

class FixtureTree : public ::testing::Test {
protected:
    // The folder name carries the process id, so parallel test processes never share a tree. SetUp
    // does not create the folder; write creates parents on demand, so a test that writes nothing
    // gets a root that does not exist.
    void SetUp() override { root_ = fs::temp_directory_path() / ("live-fixture-" + std::to_string(::getpid())); }
    // remove_all on a path that was never created removes nothing and reports no error.
    void TearDown() override { fs::remove_all(root_); }
    void write(const fs::path& relative, const std::string& text)
    {
        fs::create_directories((root_ / relative).parent_path());
        // Binary mode passes every byte through unchanged, including the NUL and high bytes of the
        // odd cpuinfo fixture.
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    fs::path root_;
};

TEST_F(FixtureTree, ReadsAMacBookOnLinux)
{
    // The vendor, family and model fields sit only in the first processor block. The second
    // block's model name must not override the first.
    write("proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 42\n"
                          "model name\t: Intel(R) Core(TM) i7-2635QM CPU @ 2.00GHz\ncpu MHz\t\t: 800.000\n\n"
                          "processor\t: 1\nmodel name\t: other\n");
    write("sys/class/dmi/id/sys_vendor", "Apple Inc.\n");
    write("sys/class/dmi/id/product_name", "MacBookPro8,2\n");
    // The block size is read as hexadecimal: "8000000" is 0x8000000, which is 128 MiB per block.
    write("sys/devices/system/memory/block_size_bytes", "8000000\n");
    for (int i = 0; i < 32; ++i)
        write("sys/devices/system/memory/memory" + std::to_string(i) + "/online", i == 31 ? "0\n" : "1\n");
    write("sys/class/drm/card0/device/mem_info_vram_total", "536870912\n");
    write("sys/class/drm/card1/device/mem_info_vram_total", "1073741824\n");
    write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\n");

    const LiveMachine m(root_);
    EXPECT_EQ(m.modelIdentifier(), "MacBookPro8,2");
    EXPECT_EQ(m.cpuFamily(), cpufamily::kSandyBridge);
    // The rated clock in the model name, "@ 2.00GHz", is preferred over the current "cpu MHz :
    // 800.000" line.
    EXPECT_DOUBLE_EQ(m.cpuSpeedHz(), 2.0e9);
    EXPECT_EQ(m.physicalMemoryBytes(), 31u * 0x8000000u);
    EXPECT_EQ(m.videoMemoryBytes(), 1073741824u);
    EXPECT_EQ(m.osName(), "Debian GNU/Linux");
    // The version comes from VERSION, not from VERSION_ID.
    EXPECT_EQ(m.osVersion(), "12 (bookworm)");
}

TEST_F(FixtureTree, OddContentGivesUnknown)
{
    // Every field is malformed: the family is a word, the model is negative, there are no digits
    // before GHz, and the MHz value is nan. An embedded NUL and two non-UTF-8 bytes end the text.
    static constexpr char kOddCpuInfo[] = "vendor_id : GenuineIntel\ncpu family : six\nmodel : -1\n"
                                          "model name : @ GHz\ncpu MHz : nan\n\0\xff\xfe";
    // The length constructor keeps everything after the embedded NUL. The constructor taking a
    // bare char pointer would stop at it. sizeof - 1 drops only the final terminator.
    write("proc/cpuinfo", std::string(kOddCpuInfo, sizeof kOddCpuInfo - 1));
    write("proc/meminfo", "MemFree: 18446744073709551615 kB\nActive:\nInactive: 12 parsecs\n");
    write("proc/self/statm", "garbage");
    write("sys/class/dmi/id/sys_vendor", "LENOVO");
    write("sys/class/dmi/id/product_name", "MacBookPro8,2");
    write("sys/devices/system/memory/block_size_bytes", "zz");
    write("sys/devices/system/memory/memory0/online", "1");
    // A negative size and a size with trailing text are both rejected, so no card counts and video
    // memory stays 0.
    write("sys/class/drm/card0/device/mem_info_vram_total", "-5");
    write("sys/class/drm/card1/device/mem_info_vram_total", "536870912 bytes\n");
    // A clock with a unit suffix and an empty file are both rejected, which leaves cpuSpeedHz at
    // 0.
    write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "2400000kHz\n");
    write("sys/devices/system/cpu/cpu0/cpufreq/base_frequency", "");
    write("etc/os-release", "=\nNAME\n#NAME=x\n");

    const LiveMachine m(root_);
    EXPECT_EQ(m.modelIdentifier(), "");
    EXPECT_EQ(m.cpuFamily(), cpufamily::kUnknown);
    EXPECT_EQ(m.cpuSpeedHz(), 0.0);
    EXPECT_GT(m.physicalMemoryBytes(), 0u); // sysinfo when the blocks are unreadable
    EXPECT_EQ(m.videoMemoryBytes(), 0u);
    EXPECT_FALSE(m.osName().empty());
    EXPECT_EQ(m.vmStatistics()->inactivePages, 0u);
}

TEST_F(FixtureTree, NothingThereGivesUnknown)
{
    // root_ was never created, so every file read fails.
    const LiveMachine m(root_);
    EXPECT_EQ(m.cpuFamily(), std::nullopt);
    EXPECT_EQ(m.cpuSpeedHz(), 0.0);
    EXPECT_EQ(m.videoMemoryBytes(), 0u);
    EXPECT_EQ(m.modelIdentifier(), "");
    // With no proc/self/statm, the task figures are zero rather than an error.
    EXPECT_EQ(m.taskInfo().residentBytes, 0u);
}

// A report process describes the crashed process from its /proc folder; a command name with blanks
// and parentheses does not shift the fields.
TEST_F(FixtureTree, DescribesAnotherProcess)
{
    write("proc/4242/statm", "1000 200 30 1 0 50 0\n");
    write("proc/4242/stat", "4242 (Zel (v) to) S 1 4242 4242 0 -1 4194560 900 0 7 0 5 1 0 0 20 0 3 0\n");
    // VmHWM (2048 kB) gives maxResidentBytes; VmRSS is not used for it.
    write("proc/4242/status", "Name:\tZelvanto\nVmHWM:\t   2048 kB\nVmRSS:\t    800 kB\n");
    const LiveMachine m(root_);
    // describeProcess changes what later calls describe, process-wide. It is reset to 0 right
    // after sampling so that the checks below and later tests read this process again.
    describeProcess(4242);
    const TaskInfo task = m.taskInfo();
    const ResourceUsage usage = m.resourceUsage();
    describeProcess(0);
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    EXPECT_EQ(task.virtualBytes, 1000 * page);
    EXPECT_EQ(task.residentBytes, 200 * page);
    EXPECT_EQ(task.pageIns, 7u);
    EXPECT_EQ(usage.maxResidentBytes, 2048u * 1024);
    EXPECT_EQ(m.taskInfo().residentBytes, 0u); // this process again: the fixture has no proc/self
}

TEST(CpuFamilyTest, MapsGenerations)
{
    // Each case holds a vendor, cpu family, model number and the family constant expected back.
    const std::tuple<const char*, std::uint64_t, std::uint64_t, std::uint32_t> cases[] = {
        {"GenuineIntel", 6, 0x0E, cpufamily::kYonah},     {"GenuineIntel", 6, 0x17, cpufamily::kPenryn},
        {"GenuineIntel", 6, 0x3A, cpufamily::kIvyBridge}, {"GenuineIntel", 6, 0x45, cpufamily::kHaswell},
        {"GenuineIntel", 6, 0x99, cpufamily::kUnknown},   {"GenuineIntel", 15, 0x0E, cpufamily::kUnknown},
        {"AuthenticAMD", 6, 0x2A, cpufamily::kUnknown},
    };
    for (const auto& [vendor, family, model, expected] : cases)
        EXPECT_EQ(cpuFamilyFor(vendor, family, model), expected) << vendor << " " << model;
}

TEST(LinuxTextTest, ClockFromCpuInfo)
{
    // The cases cover the GHz and MHz tags in the model name, the fallback to "cpu MHz" when there
    // is no "@", and rejection of a negative number, two decimal points, trailing letters and
    // empty text.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"model name : Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz\ncpu MHz : 1200.0\n", 2.4e9},
        {"model name : Pentium @ 933MHz\n", 933e6},
        {"model name : AMD EPYC 7B13\ncpu MHz : 2450.000\n", 2450e6},
        {"model name : x @ -1GHz\n", std::nullopt},
        {"model name : x @ 2.4.1GHz\n", std::nullopt},
        {"cpu MHz : 1200.0abc\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, hz] : cases) EXPECT_EQ(clockFromCpuInfo(parseCpuInfo(text)), hz) << text;
}

// A value is the whole field: one with anything after its digits is left out.
TEST(LinuxTextTest, MeminfoInBytes)
{
    // A value without a unit is taken as bytes unchanged, and a hexadecimal value is rejected.
    const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
        {"MemFree:  12 kB\n", 12 * 1024},
        {"MemFree: 12\n", 12},
        {"MemFree: 12abc kB\n", std::nullopt},
        {"MemFree: 12 parsecs\n", std::nullopt},
        {"MemFree: 0x10\n", std::nullopt},
        {"MemFree: 18014398509481984 kB\n", std::nullopt}, // 2^54 KiB: more bytes than 64 bits hold
        {"MemFree:\n", std::nullopt},
    };
    for (const auto& [text, bytes] : cases) {
        const auto fields = parseMeminfo(text);
        const auto it = fields.find("MemFree");
        // A missing key is compared as nullopt, so each rejected case also proves that
        // parseMeminfo leaves a bad value out of the map instead of storing 0.
        EXPECT_EQ(it == fields.end() ? std::nullopt : std::optional(it->second), bytes) << text;
    }
}

TEST(LinuxTextTest, Gecos)
{
    // The full name is the text before the first comma.
    EXPECT_EQ(fullNameFromGecos("Anna Beispiel,Raum 4,,"), "Anna Beispiel");
    EXPECT_EQ(fullNameFromGecos(""), "");
}

TEST(BlueZReportTest, ControllerInformation)
{
    std::vector<std::uint8_t> reply(280, 0);
    const std::uint8_t address[] = {0x13, 0x71, 0xDA, 0x7D, 0x1A, 0x00};
    // The address is stored low byte first and printed reversed: 13 71 DA 7D 1A 00 becomes
    // 00:1A:7D:DA:71:13.
    std::copy(std::begin(address), std::end(address), reply.begin());
    reply[6] = 8;     // Bluetooth 4.2
    reply[10] = 0x02; // supported settings, bit 9: low energy
    const std::string name = "werkbank";
    // The name starts at offset 20 and ends at the first zero byte after it.
    std::copy(name.begin(), name.end(), reply.begin() + 20);

    const auto controller = parseControllerInformation(reply);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->address, "00:1A:7D:DA:71:13");
    EXPECT_EQ(controller->name, "werkbank");
    EXPECT_TRUE(controller->lowEnergy);
    const std::string text = bluetoothReportText(*controller);
    // The version is printed in hex without padding: 8 becomes "0x8".
    EXPECT_NE(text.find("LMP Version: 0x8\n"), std::string::npos);
    EXPECT_NE(text.find("Bluetooth Low Energy Supported: Yes\n"), std::string::npos);

    reply.resize(279);
    EXPECT_EQ(parseControllerInformation(reply), std::nullopt);
}

} // namespace
