/*
 * Reads the first four bytes of a sysctl value as a little-endian Int32, whatever the host byte
 * order.
 */
#include "SysctlInt32.h"

#include "runtime/Exceptions.h"

std::int32_t SysctlInt32(const MemoryBlock& value)
{
    if (value.Size() < 4) throw OutOfBoundsException("the sysctl value is shorter than 4 bytes");
    const auto* bytes = static_cast<const unsigned char*>(value.Ptr());
    // The top byte is widened before shifting, because an int shift of 0x80 or more by 24 would
    // overflow.
    const std::uint32_t word = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
    return static_cast<std::int32_t>(word);
}
