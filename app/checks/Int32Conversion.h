// Turning the framework's Double values into Int32 without undefined behaviour: the fraction is cut
// off, as the framework's conversion does, and a value outside the Int32 range is handled explicitly.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// Clamped to the Int32 range; not-a-number counts as 0 (unknown).
inline std::int32_t SaturatingInt32(double value) noexcept
{
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// nullopt when the whole part does not fit an Int32 or the value is not a number.
inline std::optional<std::int32_t> CheckedInt32(double value) noexcept
{
    const double whole = std::trunc(value);
    if (!(whole >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          whole <= static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}
