/*
 * Holds the resolver and one cached address per service, indexed by HostServiceId; names and ids
 * come from the same list, so each index names its own service.
 */
#include "HostService.h"

#include <atomic>

namespace {

constexpr unsigned kServiceCount = static_cast<unsigned>(HostServiceId::Count);

constexpr const char* kServiceNames[kServiceCount] = {
#define PLUGIN_HOST_SERVICE_NAME(id, name, proc) name,
    PLUGIN_HOST_SERVICES(PLUGIN_HOST_SERVICE_NAME)
#undef PLUGIN_HOST_SERVICE_NAME
};

// Read from signal handlers and the C++ runtime's terminate handler: lock-free atomics that
// need no constructor to run.
constinit std::atomic<REALResolver> gResolver{nullptr};
constinit std::atomic<void*> gServices[kServiceCount]{};

static_assert(std::atomic<REALResolver>::is_always_lock_free);
static_assert(std::atomic<void*>::is_always_lock_free);

} // namespace

void UseHostResolver(REALResolver resolver)
{
    gResolver.store(resolver, std::memory_order_release);
    // Cleared so that no address from an earlier resolver outlives it.
    for (std::atomic<void*>& service : gServices) service.store(nullptr, std::memory_order_release);
}

void* CachedHostServiceAddress(HostServiceId id)
{
    return gServices[static_cast<unsigned>(id)].load(std::memory_order_acquire);
}

void* LookUpHostService(HostServiceId id)
{
    const unsigned index = static_cast<unsigned>(id);
    void* service = gServices[index].load(std::memory_order_acquire);
    // A cached address returns without touching the resolver.
    if (service != nullptr) return service;
    const REALResolver resolver = gResolver.load(std::memory_order_acquire);
    if (resolver == nullptr) return nullptr;
    service = resolver(kServiceNames[index]);
    // A nil result is not stored, so a missing service is asked for again on each call.
    if (service != nullptr) gServices[index].store(service, std::memory_order_release);
    return service;
}
