// The kernel-extension scanner's reading of a `file` report (Mac layout, description only).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KextReport {

struct Platforms {
    std::vector<std::string> names; // "PPC 64bit", "PPC 32bit", "Intel 32bit", "Intel 64bit", in this order
    bool intel64 = false;           // the item loads under Sierra
};

// Fixed phrases name the platforms. 64-bit Intel code is also any "Mach-O 64-bit <kind> x86_64"
// description, whatever kind of file it names.
Platforms Classify(std::string_view report);

} // namespace KextReport
