/*
 * Builds host strings from OpenCL text, stopping at its first NUL or after length bytes.
 */
#include "InfoQuery.h"

#include <cstring>

#include "UnicodeString.h"

namespace corvalin {

REALstring buildText(const char* text, std::size_t length, std::uint32_t encoding)
{
    return REALBuildUnicodeString(text, static_cast<std::int64_t>(strnlen(text, length)), encoding);
}

} // namespace corvalin
