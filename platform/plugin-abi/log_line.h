/*
 * The one rule for a line of the system log, compiled into the host's debug log and into every
 * plug-in: a control character, and a byte that is not part of well-formed UTF-8, is written as an
 * escape ("\n", "\r", "\t", "\x1B"), so that no text can start a line of its own and every line is
 * valid UTF-8; a text longer than ZELVANTO_LOG_TEXT_MAX bytes is cut at a character boundary, saying
 * how long it was.
 *
 * Plain C, no allocation and no lock: the plug-ins' terminate handlers log through it.
 */
#ifndef ZELVANTO_LOG_LINE_H
#define ZELVANTO_LOG_LINE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ZELVANTO_LOG_TEXT_MAX = 4096,
    /* The longest line: every byte kept written as a four-character escape, the note on the cut, NUL. */
    ZELVANTO_LOG_LINE_SIZE = 4 * ZELVANTO_LOG_TEXT_MAX + 64
};

/* The line for length bytes of text (text may be NULL when length is 0), written NUL-terminated into
 * line, which holds ZELVANTO_LOG_LINE_SIZE bytes; returns the line's length. */
size_t zelvanto_log_line(const char* text, size_t length, char* line);

/* A line to the system log at syslog's priority; the ident is the process's (the host opens it). */
void zelvanto_log_line_to_syslog(const char* line, int priority);

/* A line to standard error, followed by a line break; standard error is flushed. */
void zelvanto_log_line_to_stderr(const char* line, size_t length);

#ifdef __cplusplus
}
#endif

#endif
