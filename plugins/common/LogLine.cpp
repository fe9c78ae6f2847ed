#include "LogLine.h"

#include "log_line.h"

#include <cstring>

#include <syslog.h>

void WriteLogLine(const char* text)
{
    char line[ZELVANTO_LOG_LINE_SIZE];
    const std::size_t length = zelvanto_log_line(text, text ? std::strlen(text) : 0, line);
    // No openlog(): the ident belongs to the host process. Notice is the level the Mac's system log
    // gives a library's log call.
    zelvanto_log_line_to_syslog(line, LOG_NOTICE);
    zelvanto_log_line_to_stderr(line, length);
}
