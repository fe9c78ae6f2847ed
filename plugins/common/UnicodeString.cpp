/*
 * Builds host strings from raw bytes in a given encoding. UTF-16 and UTF-32 go through dedicated
 * builders that hand back UTF-8. Before host 2013.0, UTF-32 is first turned into UTF-16 by hand,
 * on the stack for small inputs. The exported wrapper turns any C++ exception into a pending host
 * exception.
 */
#include "UnicodeString.h"

#include <cstdlib>
#include <cstring>

#include "Exceptions.h"
#include "HostServices.h"
#include "HostStringRecord.h"
#include "HostVersion.h"

namespace {

constexpr std::int64_t kMaxByteLength = 0x7FFFFFFF;
// Inputs up to this many bytes are converted without touching the heap.
constexpr std::size_t kFixedUtf32Bytes = 799;

// The UTF-8 conversion of string, which is given back; nil when the conversion fails.
REALstring ConvertedToUTF8(REALstring string)
{
    if (string == nullptr) return nullptr;
    REALstring converted = REALConvertString(string, kREALEncodingUTF8);
    // The input reference is given up whether or not the conversion worked, so callers must not
    // unlock it again.
    REALUnlockString(string);
    return converted;
}

// Writes two units per code point at most, then a zero unit; returns the units before it.
std::size_t Utf32ToUtf16(const unsigned char* data, std::size_t codePoints, std::uint16_t* units)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < codePoints; ++i) {
        std::uint32_t c;
        std::memcpy(&c, data + i * sizeof c, sizeof c);
        // Surrogate values are dropped, not replaced.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (c <= 0xFFFF) {
            units[count++] = static_cast<std::uint16_t>(c);
        } else if (c <= 0x10FFFF) {
            // For U+1F600: 0x1F600 - 0x10000 = 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D
            // and the low unit is 0xDC00 + 0x200 = 0xDE00.
            units[count++] = static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10));
            units[count++] = static_cast<std::uint16_t>(0xDC00 + (c & 0x3FF));
        } else {
            // Values above U+10FFFF become U+FFFD.
            units[count++] = 0xFFFD;
        }
    }
    units[count] = 0;
    return count;
}

REALstring BuildFromUtf32(const void* data, std::int64_t byteLength)
{
    if (HostVersion() >= 2013.0) {
        return ConvertedToUTF8(
            REALBuildStringWithEncoding(data, static_cast<std::intptr_t>(byteLength), kREALEncodingUTF32));
    }
    // Trailing bytes that do not make a whole code point are ignored.
    const std::size_t codePoints = static_cast<std::size_t>(byteLength) / 4;
    const std::size_t unitsNeeded = codePoints * 2 + 1;
    // 799 bytes are at most 199 code points, so 199 * 2 + 1 = 399 units cover two units each plus
    // the terminator.
    std::uint16_t fixed[kFixedUtf32Bytes / 4 * 2 + 1];
    std::uint16_t* units = fixed;
    if (static_cast<std::size_t>(byteLength) > kFixedUtf32Bytes) {
        units = static_cast<std::uint16_t*>(std::malloc(unitsNeeded * sizeof(std::uint16_t)));
        if (units == nullptr) return nullptr;
    }
    const std::size_t count = Utf32ToUtf16(static_cast<const unsigned char*>(data), codePoints, units);
    // The length is in bytes: the units times two, without the terminator.
    REALstring result = REALBuildUnicodeStringUTF16(units, static_cast<std::int64_t>(count * 2));
    if (units != fixed) std::free(units);
    return result;
}

REALstring BuildUnicodeString(const void* data, std::int64_t byteLength, std::uint32_t encoding)
{
    if (data == nullptr || byteLength < 1 || byteLength > kMaxByteLength) return nullptr;
    switch (encoding) {
    case kREALEncodingMacRoman:
    case kREALEncodingWindowsLatin1:
    case kREALEncodingUnknown:
        // This check can only narrow the tag to ASCII; text with non-ASCII bytes keeps the tag it
        // was given.
        if (IsAllAscii(data, static_cast<REALword>(byteLength))) encoding = kREALEncodingASCII;
        break;
    case kREALEncodingUTF16: return REALBuildUnicodeStringUTF16(data, byteLength);
    case kREALEncodingUTF32: return BuildFromUtf32(data, byteLength);
    default: break;
    }
    // Every other encoding is built from the bytes and tagged as given, without checking them.
    REALstring string = REALBuildString(data, static_cast<std::intptr_t>(byteLength));
    REALSetStringEncoding(string, encoding);
    return string;
}

} // namespace

REALstring REALBuildUnicodeString(const void* data, std::int64_t byteLength, std::uint32_t encoding)
{
    try {
        return BuildUnicodeString(data, byteLength, encoding);
    } catch (...) {
        RaiseCurrentCppException();
        return nullptr;
    }
}

REALstring REALBuildUnicodeStringUTF16(const void* data, std::int64_t byteLength)
{
    // Unlike REALBuildUnicodeString, a length of 0 is accepted here.
    if (byteLength < 0 || byteLength > kMaxByteLength) return nullptr;
    const auto length = static_cast<std::intptr_t>(byteLength);
    REALstring utf16 = nullptr;
    if (HostVersion() >= 2012.0) {
        utf16 = REALBuildStringWithEncoding(data, length, kREALEncodingUTF16);
    } else {
        utf16 = REALBuildString(data, length);
        REALSetStringEncoding(utf16, kREALEncodingUTF16);
    }
    return ConvertedToUTF8(utf16);
}
