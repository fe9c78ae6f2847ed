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

// Looks every name up at once and waits at most deadline for all of them; a name still unanswered
// then counts as not resolved. Answers in the order of the names.
std::vector<std::string> LookupIPAddresses(const std::vector<std::string>& hostNames,
                                           std::chrono::milliseconds deadline);

// Answers in place of the system's resolver (tests); an empty function restores it. The resolver may
// be called on other threads, and may still run after LookupIPAddresses gave up on it.
using Resolver = std::function<std::string(const std::string& hostName)>;
Resolver SetResolver(Resolver resolver);

} // namespace System::Network
