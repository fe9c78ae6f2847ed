// Turning the framework's Double values into Int32 without undefined behaviour: the fraction is cut
// off, as the framework's conversion does, and a value outside the Int32 range is handled explicitly
// (clamped with Saturate, or refused here).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/Saturate.h"

// nullopt when the whole part does not fit an Int32 or the value is not a number.
inline std::optional<std::int32_t> CheckedInt32(double value) noexcept
{
    const double whole = std::trunc(value);
    if (!(whole >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          whole <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}
