#include "ContextLoggers.h"

#include <cstdio>
#include <syslog.h>

namespace corvalin {
namespace {

// OpenCL may call these from its own threads: they touch nothing but the output.

void CL_CALLBACK LogToSystemLog(const char* message, const void*, std::size_t, void*)
{
    syslog(LOG_DEBUG, "%s", message != nullptr ? message : "");
}

void CL_CALLBACK LogToStdout(const char* message, const void*, std::size_t, void*)
{
    std::fprintf(stdout, "%s\n", message != nullptr ? message : "");
    std::fflush(stdout);
}

void CL_CALLBACK LogToStderr(const char* message, const void*, std::size_t, void*)
{
    std::fprintf(stderr, "%s\n", message != nullptr ? message : "");
}

constexpr ContextLogger kLoggers[] = {&LogToSystemLog, &LogToStdout, &LogToStderr};

} // namespace

ContextLogger contextLogger(std::intptr_t mode) { return mode >= 1 && mode <= 3 ? kLoggers[mode - 1] : nullptr; }

} // namespace corvalin
