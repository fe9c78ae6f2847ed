/*
 * Implements Machine for the running Linux system. Most facts come from /proc, /sys and /etc files
 * read through read(), which resolves each path under systemRoot_; the rest come from libc calls
 * such as sysconf, getpwuid_r, statvfs and getifaddrs. Each method tries its sources in a fixed
 * order and falls back to 0, empty or nullopt. Calls share no state beyond systemRoot_, so they
 * can come in any order. taskInfo and resourceUsage follow the process set through
 * describeProcess.
 */
#include "LiveMachine.h"

#include "BlueZReport.h"
#include "CpuFamily.h"
#include "LinuxText.h"
#include "runtime/TextToolkit.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <limits>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zelvanto::machine {

namespace {
// 1 MiB (1048576 bytes); read truncates longer files to this length.
constexpr std::size_t kMaxFileBytes = 1 << 20;

std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b)
{
    // Caps at the largest uint64 rather than wrapping; e.g. 2^32 times 2^33 gives 2^64 - 1. A zero
    // operand gives 0.
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

// The number a value file or field holds: the whole text, but for the line break after it.
std::optional<std::uint64_t> number(std::string_view text, int base = 10)
{
    return Text::WholeNumber<std::uint64_t>(Text::Trim(text), base);
}

std::uint64_t pageSize()
{
    const long size = sysconf(_SC_PAGESIZE);
    // Falls back to 4096 when sysconf fails, so the divisions by the page size in vmStatistics
    // never see 0.
    return size > 0 ? static_cast<std::uint64_t>(size) : 4096;
}
} // namespace

LiveMachine::LiveMachine(fs::path systemRoot) : systemRoot_(std::move(systemRoot)) {}

// /proc files report a size of 0, so read until the end, up to a bound.
std::string LiveMachine::read(const fs::path& relative) const
{
    // A missing or unreadable file gives an empty string, which every caller's parser treats as no
    // data.
    std::ifstream in(systemRoot_ / relative, std::ios::binary);
    if (!in) return {};
    std::string text(kMaxFileBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount is the number of bytes actually read; the guard keeps a negative count from becoming
    // a huge size.
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

double LiveMachine::cpuSpeedHz() const
{
    constexpr const char* cpufreq = "sys/devices/system/cpu/cpu0/cpufreq/";
    // cpufreq reports kilohertz; base_frequency is tried before cpuinfo, and cpuinfo_max_freq
    // last. A zero reading falls through to the next source.
    if (auto khz = number(read(fs::path(cpufreq) / "base_frequency")); khz && *khz > 0)
        return static_cast<double>(*khz) * 1e3;
    if (auto hz = clockFromCpuInfo(parseCpuInfo(read("proc/cpuinfo")))) return *hz;
    if (auto khz = number(read(fs::path(cpufreq) / "cpuinfo_max_freq")); khz && *khz > 0)
        return static_cast<double>(*khz) * 1e3;
    return 0;
}

// Installed memory is the online memory blocks; MemTotal would leave out what the kernel keeps.
std::uint64_t LiveMachine::physicalMemoryBytes() const
{
    // block_size_bytes holds hexadecimal without a prefix; e.g. "8000000" is 134217728 bytes.
    const auto blockSize = number(read("sys/devices/system/memory/block_size_bytes"), 16);
    std::uint64_t blocks = 0;
    std::error_code ec;
    for (fs::directory_iterator it(systemRoot_ / "sys/devices/system/memory", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Counts only blocks whose online file reads exactly 1; e.g. 64 online blocks of 134217728
        // bytes give 8589934592.
        if (name.starts_with("memory") && number(read(fs::path("sys/devices/system/memory") / name / "online")) == 1u)
            ++blocks;
    }
    // Without a block size or any online block, the sysinfo total is used; a mem_unit of 0 counts
    // as 1.
    if (blockSize && blocks > 0) return saturatingProduct(*blockSize, blocks);
    struct sysinfo info {};
    if (sysinfo(&info) == 0) return saturatingProduct(info.totalram, info.mem_unit ? info.mem_unit : 1);
    return 0;
}

std::uint64_t LiveMachine::videoMemoryBytes() const
{
    std::uint64_t largest = 0;
    std::error_code ec;
    for (fs::directory_iterator it(systemRoot_ / "sys/class/drm", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path relative = fs::path("sys/class/drm") / it->path().filename() / "device/mem_info_vram_total";
        // Takes the largest VRAM total over all DRM entries; entries without the file are skipped.
        if (auto bytes = number(read(relative))) largest = std::max(largest, *bytes);
    }
    return largest;
}

std::string LiveMachine::modelIdentifier() const
{
    // The DMI product name is returned only when sys_vendor starts with the checked prefix; any
    // other vendor gives an empty identifier.
    if (!Text::Trim(read("sys/class/dmi/id/sys_vendor")).starts_with("Apple")) return {};
    return std::string(Text::Trim(read("sys/class/dmi/id/product_name")));
}

std::optional<std::uint32_t> LiveMachine::cpuFamily() const
{
    const auto cpu = parseCpuInfo(read("proc/cpuinfo"));
    // Unreadable cpuinfo gives nullopt, while readable cpuinfo with unknown fields gives kUnknown;
    // missing numbers become 0 and a missing vendor becomes empty.
    if (cpu.empty()) return std::nullopt;
    auto field = [&](const char* key) -> std::string_view {
        auto it = cpu.find(key);
        return it == cpu.end() ? std::string_view{} : std::string_view(it->second);
    };
    return cpuFamilyFor(field("vendor_id"), number(field("cpu family")).value_or(0),
                        number(field("model")).value_or(0));
}

namespace {
struct UserEntry {
    std::string login;
    std::string gecos;
};

// The running user's password entry; empty fields when there is none.
UserEntry userEntry()
{
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it sets no limit, so 16384 bytes are used instead.
    std::string buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    // The strings point into buffer, so they are copied into the returned UserEntry before buffer
    // is freed.
    return {found->pw_name ? found->pw_name : "", found->pw_gecos ? found->pw_gecos : ""};
}
} // namespace

std::string LiveMachine::userFullName() const
{
    const std::string gecos = userEntry().gecos;
    // An empty or missing GECOS field gives an empty name.
    return gecos.empty() ? std::string() : fullNameFromGecos(gecos);
}

std::string LiveMachine::loginName() const { return userEntry().login; }

std::string LiveMachine::computerName() const
{
    char name[256] = {};
    // Passing one byte less than the zeroed array keeps a NUL at the end even when the name is
    // truncated.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

namespace {
std::string field(const std::map<std::string, std::string, std::less<>>& map, std::string_view key)
{
    auto it = map.find(key);
    return it == map.end() ? std::string{} : it->second;
}
} // namespace

std::string LiveMachine::osName() const
{
    std::string text = read("etc/os-release");
    // The /etc copy takes precedence; the /usr/lib copy is read only when the first is missing or
    // empty.
    if (text.empty()) text = read("usr/lib/os-release");
    if (std::string name = field(parseOsRelease(text), "NAME"); !name.empty()) return name;
    utsname uts{};
    // Falls back to the kernel's system name, and to "Linux" when uname fails.
    return uname(&uts) == 0 ? uts.sysname : "Linux";
}

std::string LiveMachine::osVersion() const
{
    std::string text = read("etc/os-release");
    if (text.empty()) text = read("usr/lib/os-release");
    const auto release = parseOsRelease(text);
    // VERSION is tried before VERSION_ID; the kernel release is the last resort.
    for (const char* key : {"VERSION", "VERSION_ID"})
        if (std::string version = field(release, key); !version.empty()) return version;
    utsname uts{};
    return uname(&uts) == 0 ? uts.release : std::string{};
}

std::uint32_t LiveMachine::processorCount() const
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // Clamped to the uint32 range, and a failed or non-positive sysconf count gives 1, keeping the
    // promise of at least one processor.
    return count > 0 ? static_cast<std::uint32_t>(std::min<long>(count, std::numeric_limits<std::uint32_t>::max())) : 1;
}

fs::path LiveMachine::rootFolder() const { return "/"; }

std::optional<VolumeSpace> LiveMachine::volumeSpace(const fs::path& onVolume) const
{
    struct statvfs info {};
    if (statvfs(onVolume.c_str(), &info) != 0) return std::nullopt;
    // The fragment size is the unit of f_blocks and f_bavail; the block size is used only when the
    // fragment size is 0.
    const std::uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    // f_bavail counts the blocks an unprivileged user may still write, not all free blocks.
    return VolumeSpace{saturatingProduct(info.f_blocks, unit), saturatingProduct(info.f_bavail, unit)};
}

std::optional<std::int32_t> LiveMachine::gestalt(std::string_view) const { return std::nullopt; }

std::optional<fs::path> LiveMachine::applicationFor(std::string_view) const { return std::nullopt; }

// Delegates to blueZReport.
std::string LiveMachine::bluetoothReport() const { return blueZReport(); }

std::optional<double> LiveMachine::backingScaleFactor() const { return std::nullopt; }

// The Mac keeps the user's logs in ~/Library/Logs; a Linux home has that folder only when made.
std::optional<fs::path> LiveMachine::logsFolder() const
{
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives nullopt, as does a missing folder; the error_code keeps
    // is_directory from throwing.
    if (!home || !*home) return std::nullopt;
    std::error_code ec;
    fs::path logs = fs::path(home) / "Library" / "Logs";
    return fs::is_directory(logs, ec) ? std::optional(logs) : std::nullopt;
}

// Linux has no wired count; memory the kernel holds and cannot page out stands in for it.
std::optional<VMStatistics> LiveMachine::vmStatistics() const
{
    const auto info = parseMeminfo(read("proc/meminfo"));
    auto bytes = [&](const char* key) {
        auto it = info.find(key);
        return it == info.end() ? std::uint64_t{0} : it->second;
    };
    const std::uint64_t page = pageSize();
    // Each byte count is divided down to whole pages; e.g. MemFree of 8388608 bytes with 4096-byte
    // pages is 2048. A missing field counts as 0, so a value is always returned.
    return VMStatistics{page, bytes("MemFree") / page, bytes("Inactive") / page, bytes("Active") / page,
                        (bytes("Unevictable") + bytes("SUnreclaim") + bytes("KernelStack") + bytes("PageTables")) /
                            page};
}

namespace {
// Field n (1-based, n >= 3) of /proc/<pid>/stat; the command name in field 2 may hold blanks.
std::optional<std::uint64_t> statField(std::string_view stat, std::size_t n)
{
    // rfind finds the last ')', so a command name that contains ')' or blanks does not shift the
    // fields after it.
    const auto close = stat.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view rest = stat.substr(close + 1);
    // Each pass skips the blanks and one field, leaving rest at the blank before the next field;
    // for n = 12 this skips fields 3 to 11.
    for (std::size_t field = 3; field < n; ++field) { // skip fields 3 to n - 1
        rest = Text::TrimStart(rest, " ");
        const auto space = rest.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        rest = rest.substr(space);
    }
    rest = Text::Trim(rest);
    return number(rest.substr(0, rest.find(' ')));
}

fs::path processFolder()
{
    const int pid = describedProcess();
    // The path is relative, so read resolves it under systemRoot_; proc/self names the calling
    // process.
    return pid > 0 ? fs::path("proc") / std::to_string(pid) : fs::path("proc/self");
}
} // namespace

TaskInfo LiveMachine::taskInfo() const
{
    TaskInfo info;
    const fs::path process = processFolder();
    const std::string statm = read(process / "statm");
    std::string_view text = statm;
    const auto space = text.find(' ');
    if (space != std::string_view::npos) {
        const std::uint64_t page = pageSize();
        // statm's first two figures are total and resident size in pages; e.g. "2500 600 ..." with
        // 4096-byte pages gives 10240000 and 2457600. Without a blank both stay 0.
        info.virtualBytes = saturatingProduct(number(text.substr(0, space)).value_or(0), page);
        std::string_view rest = text.substr(space + 1);
        info.residentBytes = saturatingProduct(number(rest.substr(0, rest.find(' '))).value_or(0), page);
    }
    // Field 12 of stat is the count of major page faults, which is reported as page-ins.
    constexpr std::size_t kMajorFaults = 12;
    info.pageIns = statField(read(process / "stat"), kMajorFaults).value_or(0);
    return info;
}

// The peak resident size; Linux gives it in kilobytes, the Mac in bytes.
ResourceUsage LiveMachine::resourceUsage() const
{
    // status shares meminfo's "Key: value kB" layout, so parseMeminfo converts VmHWM to bytes
    // ("VmHWM: 1024 kB" gives 1048576). Lines it cannot read as numbers, such as Name, are
    // dropped.
    const auto status = parseMeminfo(read(processFolder() / "status"));
    const auto peak = status.find("VmHWM");
    return ResourceUsage{peak == status.end() ? 0 : peak->second};
}

namespace {
std::string addressText(const sockaddr* address)
{
    char text[INET_ADDRSTRLEN] = {};
    // Only IPv4 addresses are formatted; null or other families give an empty string.
    if (!address || address->sa_family != AF_INET) return {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    return inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) ? text : std::string{};
}

std::string hardwareText(const sockaddr* address)
{
    if (!address || address->sa_family != AF_PACKET) return {};
    const auto* link = reinterpret_cast<const sockaddr_ll*>(address);
    std::string text;
    // The reported length is capped at the 8-byte sll_addr array; part holds ":xx" plus the
    // terminating NUL.
    const int length = std::min<int>(link->sll_halen, sizeof link->sll_addr);
    for (int i = 0; i < length; ++i) {
        char part[4];
        std::snprintf(part, sizeof part, i ? ":%02x" : "%02x", link->sll_addr[i]);
        text += part;
    }
    return text;
}
} // namespace

// Interfaces with an IPv4 address, loopback left out, in the order the kernel lists them.
std::vector<NetworkInterface> LiveMachine::networkInterfaces() const
{
    std::vector<NetworkInterface> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return result;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface with several IPv4 addresses gives one entry per address.
        if (!a->ifa_name || !a->ifa_addr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        NetworkInterface entry{a->ifa_name, addressText(a->ifa_addr), {}, addressText(a->ifa_netmask)};
        // Finds the link-layer entry with the same name; when there are several, the last one sets
        // the MAC address.
        for (const ifaddrs* b = list; b; b = b->ifa_next)
            if (b->ifa_name && entry.name == b->ifa_name && b->ifa_addr && b->ifa_addr->sa_family == AF_PACKET)
                entry.macAddress = hardwareText(b->ifa_addr);
        result.push_back(std::move(entry));
    }
    // Freed only after every entry has copied its strings out of the list.
    freeifaddrs(list);
    return result;
}

// The live machine never forces a member failure.
const MemberFailure* LiveMachine::failureFor(std::string_view) const { return nullptr; }

} // namespace zelvanto::machine
