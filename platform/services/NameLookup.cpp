/*
 * Turns host names into address text, through the resolver set by SetResolver or, when none is
 * set, through getaddrinfo. The resolver is a global guarded by a mutex, and each lookup takes its
 * own copy of it, so a SetResolver during a lookup does not change that lookup. LookupIPAddresses
 * starts one detached thread per name. The threads and the caller share a reference-counted
 * Answers block, so a thread that answers after the deadline still writes into live memory.
 */
#include "NameLookup.h"

#include "ThreadSignalStack.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

std::mutex gResolverMutex;
// An empty function here means the system lookup in SystemLookup.
System::Network::Resolver gResolver;

System::Network::Resolver CurrentResolver()
{
    std::lock_guard lock(gResolverMutex);
    return gResolver;
}

std::vector<std::string> SystemLookup(const std::string& hostName)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // An empty name gives no addresses without calling getaddrinfo, and so does a failing or empty
    // answer.
    if (hostName.empty() || getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
    std::vector<std::string> addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* address = nullptr;
        if (entry->ai_family == AF_INET) address = &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
        else if (entry->ai_family == AF_INET6)
            address = &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr;
        if (!address || !inet_ntop(entry->ai_family, address, text, sizeof text)) continue;
        // A duplicate address is dropped and the first one keeps its place, so the resolver's
        // order survives; the linear search suits such short lists.
        if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) addresses.emplace_back(text);
    }
    freeaddrinfo(found);
    return addresses;
}

std::vector<std::string> Resolve(const System::Network::Resolver& resolver, const std::string& hostName)
{
    try {
        std::vector<std::string> addresses = resolver ? resolver(hostName).list : SystemLookup(hostName);
        std::erase(addresses, std::string());
        return addresses;
    } catch (...) {
        return {}; // a failing resolver is a name that does not resolve
    }
}

std::string First(const std::vector<std::string>& addresses)
{
    return addresses.empty() ? std::string() : addresses.front();
}

} // namespace

std::string System::Network::LookupIPAddress(std::string_view hostName)
{
    return First(LookupAllIPAddresses(hostName));
}

std::vector<std::string> System::Network::LookupAllIPAddresses(std::string_view hostName)
{
    return Resolve(CurrentResolver(), std::string(hostName));
}

std::vector<std::string> System::Network::LookupIPAddresses(const std::vector<std::string>& hostNames,
                                                            std::chrono::milliseconds deadline)
{
    // Shared with the lookup threads, which may outlive this call: a resolver cannot be interrupted.
    struct Answers {
        std::mutex mutex;
        std::condition_variable done;
        std::vector<std::string> addresses;
        std::size_t pending = 0;
    };
    auto answers = std::make_shared<Answers>();
    answers->addresses.resize(hostNames.size());
    answers->pending = hostNames.size();
    // One copy serves every thread, even if SetResolver runs while they work.
    const Resolver resolver = CurrentResolver();
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        try {
            // The name is copied into the thread, which may run after hostNames is gone.
            std::thread([answers, resolver, i, name = hostNames[i]] {
                const ThreadSignalStack signalStack;
                std::string address = First(Resolve(resolver, name));
                std::lock_guard lock(answers->mutex);
                answers->addresses[i] = std::move(address);
                if (--answers->pending == 0) answers->done.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            std::lock_guard lock(answers->mutex);
            --answers->pending; // no thread: that name counts as not resolved
        }
    }
    std::unique_lock lock(answers->mutex);
    // Returns once every name has answered or at the deadline. With three names, a 200 ms deadline
    // and one slow resolver, two slots are filled and the third stays "".
    answers->done.wait_until(lock, until, [&] { return answers->pending == 0; });
    // The copy is made under the lock, so a thread finishing later cannot change what is returned.
    return answers->addresses;
}

System::Network::Resolver System::Network::SetResolver(Resolver resolver)
{
    std::lock_guard lock(gResolverMutex);
    // The previous resolver is returned so a caller can put it back.
    return std::exchange(gResolver, std::move(resolver));
}
