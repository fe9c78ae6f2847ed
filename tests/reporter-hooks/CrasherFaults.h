#pragma once

#include <string_view>

namespace Faults {

// Commits the named fault: segv (a null write), bus (a page past the end of a mapped file), fpe (an
// integer division by zero), ill, trap, abort, term and alrm (sent by another process), overflow
// (endless recursion), throw-main and throw-thread (an uncaught C++ exception). False for an unknown
// name; otherwise it returns only if the process survived the fault.
bool Commit(std::string_view name);

} // namespace Faults
