/*
 * Holds the Machine members that derive from the virtual facts (sysctl lookup and Mac-to-host path
 * mapping) and the process-wide current machine. currentMachine builds that machine on first use
 * under a mutex: a profile when ZELVANTO_MACHINE is set and non-empty, else a LiveMachine.
 * replaceCurrentMachine swaps it; the reference from an earlier currentMachine call points at the
 * object that is then destroyed. describeProcess sets the process id that the live machine's
 * process figures read.
 */
#include "Machine.h"

#include "LiveMachine.h"
#include "ProfileMachine.h"
#include "Sysctl.h"

#include "runtime/Saturate.h"

#include <cstdlib>
#include <mutex>

namespace zelvanto::machine {

std::optional<std::vector<std::int32_t>> Machine::sysctlAddress(std::string_view name) const
{
    const SysctlEntry* entry = findSysctl(name);
    if (!entry) return std::nullopt;
    // Copies the address from the sysctl table entry, so callers get their own vector.
    return std::vector<std::int32_t>(entry->address.begin(), entry->address.end());
}

std::filesystem::path Machine::hostPath(std::string_view macPath) const
{
    std::filesystem::path relative;
    for (const auto& part : std::filesystem::path(macPath).relative_path().lexically_normal()) {
        // A ".." with nothing left to remove leaves the path empty, so "/../etc" maps to
        // rootFolder() / "etc".
        if (part == "..") relative = relative.parent_path();
        else if (part != "." && !part.empty()) relative /= part;
    }
    return rootFolder() / relative;
}

// Derived from the other facts, so a profile that sets the model also answers "hw.model".
std::optional<std::vector<std::uint8_t>> Machine::sysctlValue(std::span<const std::int32_t> address) const
{
    const SysctlEntry* entry = findSysctl(address);
    if (!entry) return std::nullopt;
    const std::string_view name = entry->name;
    auto integer = [&](std::uint64_t v) -> std::optional<std::vector<std::uint8_t>> {
        // A fact of 0 means unknown and gives no value rather than an encoded zero.
        if (v == 0) return std::nullopt;
        return encodeSysctl(static_cast<std::int64_t>(v), entry->kind);
    };
    auto text = [](const std::string& t) -> std::optional<std::vector<std::uint8_t>> {
        if (t.empty()) return std::nullopt;
        return encodeSysctl(t);
    };
    if (name == "hw.cpufamily") {
        // Encoded even when the family is kUnknown (0); only a machine that returns nullopt gives
        // no value.
        if (auto family = cpuFamily()) return encodeSysctl(*family, entry->kind);
        return std::nullopt;
    }
    if (name == "hw.ncpu") return integer(processorCount());
    if (name == "hw.memsize") return integer(physicalMemoryBytes());
    // A clock of 0 Hz still yields nullopt through integer's zero check.
    if (name == "hw.cpufrequency") return integer(Saturate<std::uint64_t>(cpuSpeedHz()));
    if (name == "hw.model") return text(modelIdentifier());
    if (name == "kern.hostname") return text(computerName());
    return std::nullopt;
}

namespace {
// gMutex guards gMachine in both currentMachine and replaceCurrentMachine.
std::mutex gMutex;
std::unique_ptr<Machine> gMachine;
} // namespace

namespace {
int gDescribedProcess = 0;
} // namespace

void describeProcess(int processId) { gDescribedProcess = processId; }

int describedProcess() { return gDescribedProcess; }

const Machine& currentMachine()
{
    std::lock_guard lock(gMutex);
    if (!gMachine) {
        const char* profile = std::getenv("ZELVANTO_MACHINE");
        // loadProfile may throw, in which case gMachine stays empty and the next call tries again.
        if (profile && *profile) gMachine = loadProfile(profile);
        else gMachine = std::make_unique<LiveMachine>();
    }
    return *gMachine;
}

void replaceCurrentMachine(std::unique_ptr<Machine> machine)
{
    std::lock_guard lock(gMutex);
    // A nullptr here makes the next currentMachine call read the environment again.
    gMachine = std::move(machine);
}

} // namespace zelvanto::machine
