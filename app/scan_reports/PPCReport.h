// The PowerPC scanner's judgement of a `file` report (Mac layout, description only).
#pragma once

#include <string_view>

namespace PPCReport {

// True when the report names PowerPC code ("ppc" or "powerpc") and no 32-bit Intel code ("i386"),
// in any letter case.
bool Qualifies(std::string_view report);

} // namespace PPCReport
