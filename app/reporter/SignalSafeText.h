// Text built where nothing may allocate (signal handlers, a crashed process): into a caller's
// fixed buffer, and the current time in UTC without the C library's locking time functions.
#pragma once

#include "runtime/SignalSafeDecimal.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

// A bounded string in a fixed buffer: what does not fit is cut.
class SignalSafeText {
public:
    SignalSafeText(char* data, std::size_t size) noexcept : data_(data), size_(size) {}
    SignalSafeText& operator<<(std::string_view text) noexcept
    {
        const std::size_t n = std::min(text.size(), size_ - length_);
        std::memcpy(data_ + length_, text.data(), n);
        length_ += n;
        return *this;
    }
    SignalSafeText& operator<<(long number) noexcept
    {
        char digits[24];
        return *this << std::string_view(Text::SignalSafeDecimal(number, digits + sizeof digits));
    }
    // Two digits at least, as a date's fields are written.
    SignalSafeText& Two(long number) noexcept { return *this << (number < 10 ? "0" : "") << number; }
    std::string_view View() const noexcept { return {data_, length_}; }

private:
    char* data_;
    std::size_t size_;
    std::size_t length_ = 0;
};

struct UtcTime {
    long year, month, day, hour, minute, second;

    static UtcTime Now() noexcept;
};
