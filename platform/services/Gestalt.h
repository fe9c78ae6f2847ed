#pragma once

#include <cstdint>
#include <string_view>

namespace System {

// The system's Gestalt value for a four-character selector ("sys1"), read from the machine being
// checked. True and result set when the machine knows the selector; false and result unchanged when
// it does not.
bool Gestalt(std::string_view selector, std::int32_t& result);

} // namespace System
