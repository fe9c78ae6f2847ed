// The three message loggers a context can hand OpenCL's messages to (error handler modes 1 to 3):
// the system log, standard output and standard error. Each writes the message text as one line.
#pragma once

#include <cstdint>

#include "OpenCLApi.h"

namespace corvalin {

using ContextLogger = void(CL_CALLBACK*)(const char* message, const void* privateInfo, std::size_t size, void* user);

// The logger of mode, nullptr for any mode but 1, 2 and 3.
ContextLogger contextLogger(std::intptr_t mode);

} // namespace corvalin
