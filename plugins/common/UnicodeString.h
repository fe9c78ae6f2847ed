// Host strings built from text the library holds.
#pragma once

#include <cstdint>

#include "plugin_abi.h"

// A new host string (one reference for the caller) holding byteLength bytes of data in
// encoding, or nil for nil data, a length below 1 or above 2^31 - 1, or a failure. Mac Roman,
// Windows Latin 1 and unknown text of ASCII bytes only is tagged ASCII; UTF-16 and UTF-32 text
// comes back as UTF-8. A C++ exception on the way becomes a pending host exception.
REALstring REALBuildUnicodeString(const void* data, std::int64_t byteLength, std::uint32_t encoding);

// UTF-16 code units in host byte order, returned as a UTF-8 host string, or nil.
REALstring REALBuildUnicodeStringUTF16(const void* data, std::int64_t byteLength);
