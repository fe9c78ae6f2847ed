/*
 * Answers a plug-in's request for a host service by name: overrides registered through Override
 * win, then the host's object, string and array service tables are searched in that order by exact
 * name. A flag that Override sets and ResetOverrides clears lets Resolve skip the mutex and the
 * map while no override exists.
 */
#include "Resolver.h"

#include "HostServices.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace {

std::atomic<double> gVersion{Resolver::kHostVersion};

// The flag keeps look-ups free of locks while nothing was added or replaced.
std::atomic<bool> gHasOverrides{false};
std::mutex gOverrideMutex;
// The transparent comparator lets Resolve look up a const char* through a string_view without
// building a std::string.
std::map<std::string, void*, std::less<>>& Overrides()
{
    static std::map<std::string, void*, std::less<>> overrides;
    return overrides;
}

} // namespace

namespace Resolver {

void* Resolve(const char* serviceName) noexcept
{
    if (!serviceName) return nullptr;
    if (gHasOverrides.load(std::memory_order_acquire)) {
        std::lock_guard lock(gOverrideMutex);
        auto it = Overrides().find(std::string_view(serviceName));
        // A found entry is returned even when it is nullptr, so overriding with nullptr hides a
        // host service.
        if (it != Overrides().end()) return it->second;
    }
    for (auto group : {HostServices::ObjectServices(), HostServices::StringServices(), HostServices::ArrayServices()}) {
        for (const HostServices::Service& s : group) {
            if (std::strcmp(s.name, serviceName) == 0) return s.function;
        }
    }
    return nullptr;
}

void SetHostVersion(double version) noexcept { gVersion.store(version, std::memory_order_relaxed); }

double HostVersion() noexcept { return gVersion.load(std::memory_order_relaxed); }

void Override(const std::string& serviceName, void* function)
{
    std::lock_guard lock(gOverrideMutex);
    Overrides()[serviceName] = function;
    gHasOverrides.store(true, std::memory_order_release);
}

void ResetOverrides()
{
    std::lock_guard lock(gOverrideMutex);
    Overrides().clear();
    gHasOverrides.store(false, std::memory_order_release);
}

} // namespace Resolver
