#include "LogLine.h"

#include <cstdio>
#include <syslog.h>

void WriteLogLine(const char* text)
{
    // No openlog(): the ident belongs to the host process.
    syslog(LOG_NOTICE, "%s", text);
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}
