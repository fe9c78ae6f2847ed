#pragma once

#include <string_view>

namespace Module1 {

// One progress marker to the system debug log, unchanged.
void MLog(std::string_view message);

} // namespace Module1
