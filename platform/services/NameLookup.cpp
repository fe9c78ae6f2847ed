#include "NameLookup.h"

#include "ThreadSignalStack.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

std::mutex gResolverMutex;
System::Network::Resolver gResolver;

System::Network::Resolver CurrentResolver()
{
    std::lock_guard lock(gResolverMutex);
    return gResolver;
}

std::string SystemLookup(const std::string& hostName)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (hostName.empty() || getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
    char text[INET6_ADDRSTRLEN] = {};
    const void* address = nullptr;
    if (found->ai_family == AF_INET) address = &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    else if (found->ai_family == AF_INET6) address = &reinterpret_cast<const sockaddr_in6*>(found->ai_addr)->sin6_addr;
    std::string result;
    if (address && inet_ntop(found->ai_family, address, text, sizeof text)) result = text;
    freeaddrinfo(found);
    return result;
}

std::string Resolve(const System::Network::Resolver& resolver, const std::string& hostName)
{
    try {
        return resolver ? resolver(hostName) : SystemLookup(hostName);
    } catch (...) {
        return {};  // a failing resolver is a name that does not resolve
    }
}

} // namespace

std::string System::Network::LookupIPAddress(std::string_view hostName)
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
    const Resolver resolver = CurrentResolver();
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (std::size_t i = 0; i < hostNames.size(); ++i) {
        try {
            std::thread([answers, resolver, i, name = hostNames[i]] {
                const ThreadSignalStack signalStack;
                std::string address = Resolve(resolver, name);
                std::lock_guard lock(answers->mutex);
                answers->addresses[i] = std::move(address);
                if (--answers->pending == 0) answers->done.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            std::lock_guard lock(answers->mutex);
            --answers->pending;  // no thread: that name counts as not resolved
        }
    }
    std::unique_lock lock(answers->mutex);
    answers->done.wait_until(lock, until, [&] { return answers->pending == 0; });
    return answers->addresses;
}

System::Network::Resolver System::Network::SetResolver(Resolver resolver)
{
    std::lock_guard lock(gResolverMutex);
    return std::exchange(gResolver, std::move(resolver));
}
