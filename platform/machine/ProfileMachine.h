// A simulated Mac described by a JSON machine profile (schema: docs/machine-profile.md). Every key
// is optional; a fact the profile leaves out is the live machine's.
#pragma once

#include "LiveMachine.h"

#include <map>
#include <stdexcept>

namespace zelvanto::machine {

// A profile that cannot be used. key() is the offending key path ("volume.freeBytes"), empty when
// the file itself is at fault.
class ProfileError : public std::runtime_error {
public:
    ProfileError(const std::string& key, const std::string& problem);
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

std::unique_ptr<Machine> loadProfile(const std::filesystem::path& file);
std::unique_ptr<Machine> parseProfile(std::string_view json, const std::filesystem::path& folder);

class ProfileMachine : public Machine {
public:
    double cpuSpeedHz() const override;
    std::uint64_t physicalMemoryBytes() const override;
    std::uint64_t videoMemoryBytes() const override;
    std::string modelIdentifier() const override;
    std::optional<std::uint32_t> cpuFamily() const override;
    std::string userFullName() const override;
    std::string computerName() const override;
    std::string emailAddress() const override;
    std::string osName() const override;
    std::string osVersion() const override;
    std::uint32_t processorCount() const override;
    std::filesystem::path rootFolder() const override;
    std::optional<VolumeSpace> volumeSpace(const std::filesystem::path& onVolume) const override;
    std::optional<std::int32_t> gestalt(std::string_view selector) const override;
    std::optional<std::filesystem::path> applicationFor(std::string_view bundleIdentifier) const override;
    std::string bluetoothReport() const override;
    std::optional<double> backingScaleFactor() const override;
    std::optional<std::filesystem::path> logsFolder() const override;
    std::optional<VMStatistics> vmStatistics() const override;
    TaskInfo taskInfo() const override;
    ResourceUsage resourceUsage() const override;
    std::vector<NetworkInterface> networkInterfaces() const override;
    const MemberFailure* failureFor(std::string_view member) const override;
    std::optional<std::vector<std::uint8_t>> sysctlValue(std::span<const std::int32_t> address) const override;

private:
    friend class ProfileReader;

    // The profile's fact where it names one, else the live machine's, asked only then.
    template <class T, class Fact>
    T orLive(const std::optional<T>& value, Fact fact) const
    {
        return value ? *value : (live_.*fact)();
    }

    LiveMachine live_;

    std::optional<double> cpuSpeedHz_;
    std::optional<std::uint64_t> physicalMemoryBytes_;
    std::optional<std::uint64_t> videoMemoryBytes_;
    std::optional<std::string> model_, userName_, computerName_, emailAddress_, osName_, osVersion_;
    std::optional<std::uint32_t> processorCount_;
    std::optional<std::filesystem::path> root_;
    std::optional<std::string> homeFolder_; // a Mac path; "/Users/" + the login name without one
    std::optional<VolumeSpace> volume_;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> sysctl_;
    std::map<std::string, std::int32_t, std::less<>> gestalt_;
    std::map<std::string, std::string, std::less<>> applications_; // Mac paths
    std::optional<std::string> bluetoothReport_;
    std::optional<double> backingScaleFactor_;
    std::optional<VMStatistics> vmStatistics_;
    std::optional<TaskInfo> taskInfo_;
    std::optional<ResourceUsage> resourceUsage_;
    std::optional<std::vector<NetworkInterface>> networkInterfaces_;
    std::map<std::string, MemberFailure, std::less<>> failures_;
};

} // namespace zelvanto::machine
