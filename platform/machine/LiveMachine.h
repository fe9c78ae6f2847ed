// The Linux machine the app runs on. /proc, /sys and /etc are read under systemRoot, so tests can
// hand it fixture trees; odd or missing content gives "unknown", never an exception.
#pragma once

#include "Machine.h"

namespace zelvanto::machine {

class LiveMachine : public Machine {
public:
    explicit LiveMachine(std::filesystem::path systemRoot = "/");

    double cpuSpeedHz() const override;
    std::uint64_t physicalMemoryBytes() const override;
    std::uint64_t videoMemoryBytes() const override;
    std::string modelIdentifier() const override;
    std::optional<std::uint32_t> cpuFamily() const override;
    std::string userFullName() const override;
    std::string loginName() const; // the running user's; empty when unknown
    std::string computerName() const override;
    std::string emailAddress() const override { return {}; } // Linux keeps none for the user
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

private:
    std::string read(const std::filesystem::path& relative) const;

    std::filesystem::path systemRoot_;
};

} // namespace zelvanto::machine
