// std::set_unexpected, which left the C++ standard with C++17. The C++ runtime still calls the
// unexpected handler for code built with dynamic throw() lists, so the library keeps
// installing one; the call lives in a unit compiled as C++14, where it is still declared.
#pragma once

namespace halvoric {

using UnexpectedHandler = void (*)();

// Installs handler as the process's unexpected handler; returns the one it replaces.
UnexpectedHandler SwapUnexpectedHandler(UnexpectedHandler handler);

} // namespace halvoric
