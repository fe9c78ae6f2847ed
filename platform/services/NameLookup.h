#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace System::Network {

// The first address of a host name as text ("93.184.216.34", "2001:db8::1"), or empty when the name
// does not resolve. Blocks until the resolver answers.
std::string LookupIPAddress(std::string_view hostName);

// Every address of a host name, in the order the resolver gives them (the order to try them in);
// none when the name does not resolve. Blocks until the resolver answers.
std::vector<std::string> LookupAllIPAddresses(std::string_view hostName);

// Looks every name up at once and waits at most deadline for all of them; a name still unanswered
// then counts as not resolved. Answers (first addresses) in the order of the names.
std::vector<std::string> LookupIPAddresses(const std::vector<std::string>& hostNames,
                                           std::chrono::milliseconds deadline);

// A resolver's answer: one address ("" for none) or a list of them.
struct Addresses {
    Addresses() = default;
    Addresses(std::string address)
    {
        if (!address.empty()) list.push_back(std::move(address));
    }
    Addresses(std::vector<std::string> addresses) : list(std::move(addresses)) {}
    std::vector<std::string> list;
};

// Answers in place of the system's resolver (tests); an empty function restores it. The resolver may
// be called on other threads, and may still run after LookupIPAddresses gave up on it.
using Resolver = std::function<Addresses(const std::string& hostName)>;
Resolver SetResolver(Resolver resolver);

} // namespace System::Network
