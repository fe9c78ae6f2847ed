// The words of a host string record that the libraries read directly (plugin_abi.h).
#pragma once

#include <cstdint>

#include "plugin_abi.h"

struct HostStringBytes {
    const char* text = nullptr; // followed by a NUL in the host's buffer
    REALword length = 0;
    std::uint32_t encoding = kREALEncodingUnknown;
};

inline HostStringBytes ReadHostString(REALstring string)
{
    HostStringBytes bytes;
    if (string == nullptr) return bytes;
    const auto* words = reinterpret_cast<const REALword*>(string);
    const auto* buffer = reinterpret_cast<const char*>(words[kStringWordBuffer]);
    if (buffer != nullptr) {
        bytes.text = buffer + 1;
        bytes.length = words[kStringWordLength];
    }
    bytes.encoding = static_cast<std::uint32_t>(words[kStringWordEncoding]);
    return bytes;
}

inline bool IsAllAscii(const void* data, REALword length)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (REALword i = 0; i < length; ++i) {
        if (bytes[i] >= 0x80) return false;
    }
    return true;
}
