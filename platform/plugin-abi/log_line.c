/*
 * Turns arbitrary bytes into one printable, valid UTF-8 log line, and writes such a line to syslog
 * or standard error. zelvanto_log_line first trims the input to the text limit without splitting a
 * character. It then copies each well-formed character, as measured by character_length, and
 * escapes every other byte. When it cut, it appends a note with the full length; the output buffer
 * is the caller's.
 */
#include "log_line.h"

#include <stdio.h>
#include <syslog.h>

/* The length of the well-formed UTF-8 character at text[at] (no overlong form, no surrogate, nothing
 * above U+10FFFF); 0 when the bytes there are none. */
static size_t character_length(const unsigned char* text, size_t length, size_t at)
{
    const unsigned char lead = text[at];
    size_t size = 0;
    unsigned char low = 0x80; /* the second byte's range, narrowed where the lead byte asks */
    unsigned char high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        /* E0 followed by 80..9F would be an overlong form, and ED followed by A0..BF a surrogate;
           narrowing the second byte's range refuses both. */
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    /* A character running past the kept length counts as malformed, so its lead byte is escaped
       and nothing past the buffer is read. */
    if (at + size > length) return 0;
    if (text[at + 1] < low || text[at + 1] > high) return 0;
    for (size_t i = 2; i < size; ++i) {
        if ((text[at + i] & 0xC0) != 0x80) return 0;
    }
    return size;
}

size_t zelvanto_log_line(const char* text, size_t length, char* line)
{
    const unsigned char* bytes = (const unsigned char*)text;
    size_t kept = length;
    if (kept > ZELVANTO_LOG_TEXT_MAX) {
        /* bytes[kept] can be read in the loop below because length is larger than the limit here. */
        kept = ZELVANTO_LOG_TEXT_MAX;
        /* Back over the continuation bytes of the character the cut would split (three at most). */
        for (int i = 0; i < 3 && (bytes[kept] & 0xC0) == 0x80; ++i) --kept;
    }
    static const char hex[] = "0123456789ABCDEF";
    size_t out = 0;
    for (size_t at = 0; at < kept;) {
        const unsigned char byte = bytes[at];
        const size_t size = character_length(bytes, kept, at);
        /* Size 0 (malformed) and control bytes, DEL included, fall through to an escape; 0x1B
           becomes the four characters \x1B. */
        if (size > 1 || (size == 1 && byte >= 0x20 && byte != 0x7F)) {
            for (size_t i = 0; i < size; ++i) line[out++] = (char)bytes[at + i];
            at += size;
            continue;
        }
        ++at;
        line[out++] = '\\';
        switch (byte) {
        case '\n': line[out++] = 'n'; break;
        case '\r': line[out++] = 'r'; break;
        case '\t': line[out++] = 't'; break;
        default:
            line[out++] = 'x';
            line[out++] = hex[byte >> 4];
            line[out++] = hex[byte & 0xF];
        }
    }
    line[out] = '\0';
    if (kept < length) {
        /* At least the 64 bytes that ZELVANTO_LOG_LINE_SIZE reserves beyond the escapes remain
           here; snprintf's count is added only when positive. */
        const int note = snprintf(line + out, ZELVANTO_LOG_LINE_SIZE - out, " ... (cut, %zu bytes in all)", length);
        if (note > 0) out += (size_t)note;
    }
    return out;
}

void zelvanto_log_line_to_syslog(const char* line, int priority) { syslog(priority, "%s", line); }

void zelvanto_log_line_to_stderr(const char* line, size_t length)
{
    /* %.*s prints exactly length bytes, whatever follows them in line. */
    fprintf(stderr, "%.*s\n", (int)length, line);
    fflush(stderr);
}
