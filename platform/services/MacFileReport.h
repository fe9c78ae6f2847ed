// The description Debian's `file -b` gives, rewritten the way the Mac's `file` prints it: the file
// type before the architecture ("Mach-O 64-bit bundle x86_64"), and one "(for architecture X):" line
// per slice of a universal binary. Pure text work, no Qt: callers may feed it any bytes.
#pragma once

#include <string>
#include <string_view>

namespace MacFileReport {

// Anything that is no Mach-O description comes back unchanged (without trailing line breaks).
std::string FromDebian(std::string_view description);

} // namespace MacFileReport
