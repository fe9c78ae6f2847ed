// The machine being checked. Every fact the companions report comes from here, either from the
// live Linux machine or from a machine profile (ZELVANTO_MACHINE=profile.json) that simulates a Mac.
// Facts Linux cannot tell answer "unknown": 0, empty or nullopt, as the callers' failure paths expect.
#pragma once

#include "Facts.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvanto::machine {

class Machine {
public:
    virtual ~Machine() = default;

    virtual double cpuSpeedHz() const = 0;                      // 0 when unknown
    virtual std::uint64_t physicalMemoryBytes() const = 0;      // installed memory
    virtual std::uint64_t videoMemoryBytes() const = 0;         // 0 when unknown
    virtual std::string modelIdentifier() const = 0;            // "MacBookPro8,1"; empty when not a Mac
    virtual std::optional<std::uint32_t> cpuFamily() const = 0; // the "hw.cpufamily" value
    virtual std::string userFullName() const = 0;
    virtual std::string computerName() const = 0;
    virtual std::string emailAddress() const = 0; // the user's, empty when unknown
    virtual std::string osName() const = 0;
    virtual std::string osVersion() const = 0;
    virtual std::uint32_t processorCount() const = 0; // at least 1

    // The folder that stands for the Mac's file system root ("/" on the live machine).
    virtual std::filesystem::path rootFolder() const = 0;
    // A Mac path ("/Applications") as a path on this machine, under rootFolder(); ".." never
    // climbs out of the root.
    std::filesystem::path hostPath(std::string_view macPath) const;
    virtual std::optional<VolumeSpace> volumeSpace(const std::filesystem::path& onVolume) const = 0;

    virtual std::optional<std::int32_t> gestalt(std::string_view selector) const = 0;
    virtual std::optional<std::filesystem::path> applicationFor(std::string_view bundleIdentifier) const = 0;
    virtual std::string bluetoothReport() const = 0;              // system_profiler's text, or empty
    virtual std::optional<double> backingScaleFactor() const = 0; // nullopt: ask the window's screen
    virtual std::optional<std::filesystem::path> logsFolder() const = 0;

    // nullopt when the machine cannot give them: a profile without them, whose figures the host's
    // would only falsify.
    virtual std::optional<VMStatistics> vmStatistics() const = 0;
    // The described process's figures (this process unless describeProcess named another).
    virtual TaskInfo taskInfo() const = 0;
    virtual ResourceUsage resourceUsage() const = 0;
    virtual std::vector<NetworkInterface> networkInterfaces() const = 0;

    // A failure the profile forces on a companion member, keyed "Owner.Member"; nullptr when none.
    virtual const MemberFailure* failureFor(std::string_view member) const = 0;

    // sysctl by name: the numeric address of a known name, and the raw value at an address
    // (little-endian integers, strings NUL-terminated). nullopt when the name or value is unknown.
    std::optional<std::vector<std::int32_t>> sysctlAddress(std::string_view name) const;
    virtual std::optional<std::vector<std::uint8_t>> sysctlValue(std::span<const std::int32_t> address) const;
};

// The machine chosen by ZELVANTO_MACHINE, loaded on first use. Throws ProfileError when the
// profile cannot be used; the error names the offending key.
const Machine& currentMachine();

// The process whose figures taskInfo() and resourceUsage() give on the live machine: 0 for this one.
// A crash report runs in a fresh process and describes the crashed one, which waits for it.
void describeProcess(int processId);
int describedProcess();

// Tests put a machine of their own in place; nullptr goes back to the environment's choice.
void replaceCurrentMachine(std::unique_ptr<Machine> machine);

} // namespace zelvanto::machine
