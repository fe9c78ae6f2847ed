// One line to the system log and to standard error, for what a library must tell without a host to
// tell it to; written by the host's rule for log lines (log_line.h).
#pragma once

void WriteLogLine(const char* text);
