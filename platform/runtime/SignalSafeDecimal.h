// Decimal text of a number without allocating or locking, for code that a signal handler reaches.
#pragma once

namespace Text {

// Writes value backwards from end, the terminating zero at end - 1, and returns its first
// character. 22 characters hold any long with its sign.
inline char* SignalSafeDecimal(long value, char* end) noexcept
{
    const bool negative = value < 0;
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    *--end = '\0';
    do {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--end = '-';
    return end;
}

} // namespace Text
