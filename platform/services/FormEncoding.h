#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// "application/x-www-form-urlencoded": each name and value percent-encoded, every byte but
// A-Z a-z 0-9 - . _ ~ escaped (a blank as %20), pairs joined by "&".
std::string URLEncode(std::string_view text);
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);
