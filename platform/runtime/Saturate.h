// Narrowing a number to a smaller type without undefined behaviour: values outside T's range clamp
// to its limits, a fraction is cut off, and not-a-number counts as 0 (unknown).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

template <class T, class V>
T Saturate(V value)
{
    using L = std::numeric_limits<T>;
    if constexpr (std::is_floating_point_v<V>) {
        if (std::isnan(value)) return T(0);
        if (value <= static_cast<V>(L::lowest())) return L::lowest();
        if (value >= static_cast<V>(L::max())) return L::max();
        return static_cast<T>(value);
    } else if constexpr (std::is_signed_v<V>) {
        if (value < 0 && (!std::is_signed_v<T> || value < static_cast<std::int64_t>(L::lowest()))) return L::lowest();
        if (value > 0 && static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(L::max())) return L::max();
        return static_cast<T>(value);
    } else {
        if (value > static_cast<std::uint64_t>(L::max())) return L::max();
        return static_cast<T>(value);
    }
}
