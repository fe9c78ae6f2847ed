#pragma once

#include <string>

namespace System {

// The command line the process was started with: its arguments joined by blanks, as the process
// itself received them (those of the described process, machine/Machine.h).
std::string CommandLine();

} // namespace System
