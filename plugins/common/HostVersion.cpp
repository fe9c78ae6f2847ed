/*
 * Holds the host version and the record layout chosen from it in two lock-free atomics;
 * RecordHostVersion writes both, and the accessors read them without locking.
 */
#include "HostVersion.h"

#include <atomic>

#include "plugin_abi.h"

namespace {

constinit std::atomic<double> gHostVersion{0.0};
constinit std::atomic<std::int32_t> gLayout{kREALLayoutOld};

static_assert(std::atomic<double>::is_always_lock_free);

} // namespace

double HostVersion() { return gHostVersion.load(std::memory_order_acquire); }

std::int32_t CurrentREALControlVersion() { return gLayout.load(std::memory_order_acquire); }

std::int32_t LayoutForHostVersion(double hostVersion)
{
    // Checked from newest down, so the first match wins: 2013.035 passes 2013.03 but not 2013.04
    // and gets 12. NaN fails every comparison and falls through to kREALLayoutOld.
    if (hostVersion >= 2013.04) return 13;
    if (hostVersion >= 2013.03) return 12;
    if (hostVersion >= 2013.0) return 11;
    if (hostVersion >= 2012.0) return 10;
    return kREALLayoutOld;
}

void RecordHostVersion(double hostVersion)
{
    gHostVersion.store(hostVersion, std::memory_order_release);
    gLayout.store(LayoutForHostVersion(hostVersion), std::memory_order_release);
}
