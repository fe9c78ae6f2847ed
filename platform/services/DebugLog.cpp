#include "services/DebugLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <syslog.h>

namespace {

std::mutex gMutex;
System::DebugLogSink gSink; // empty: syslog

bool MirrorToStderr()
{
    const char* v = std::getenv("ZELVANTO_LOG_STDERR");
    return v && std::strcmp(v, "1") == 0;
}

void WriteToSyslog(std::string_view line)
{
    static std::once_flag opened;
    std::call_once(opened, [] { openlog("Zelvanto", LOG_PID, LOG_USER); });
    syslog(LOG_DEBUG, "%.*s", static_cast<int>(line.size()), line.data());
}

constexpr std::size_t kMaxLoggedBytes = 4096;

// The length of the well-formed UTF-8 character at text[at] (no overlong form, no surrogate,
// nothing above U+10FFFF); 0 when the bytes there are none.
std::size_t CharacterLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80; // the second byte's range, narrowed where the lead byte asks
    unsigned char high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// Log text comes from outside (model identifiers, tool output, file names, a library's messages):
// a control character, and a byte that is not part of well-formed UTF-8, is written as an escape,
// so no text can start a line of its own and every line is valid UTF-8. A very long text is cut at
// a character boundary.
std::string Sanitised(std::string_view line)
{
    std::size_t kept = line.size();
    if (kept > kMaxLoggedBytes) {
        kept = kMaxLoggedBytes;
        // Back over the continuation bytes of the character the cut would split (three at most).
        for (int i = 0; i < 3 && (static_cast<unsigned char>(line[kept]) & 0xC0) == 0x80; ++i) --kept;
    }
    const std::string_view text = line.substr(0, kept);
    std::string out;
    out.reserve(kept + 16);
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t length = CharacterLength(text, at);
        if (length > 1 || (length == 1 && byte >= 0x20 && byte != 0x7F)) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        ++at;
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        }
        }
    }
    if (kept < line.size()) out += " ... (cut, " + std::to_string(line.size()) + " bytes in all)";
    return out;
}

} // namespace

namespace System {

void DebugLog(std::string_view text)
{
    const std::string safe = Sanitised(text);
    const std::string_view line = safe;
    DebugLogSink sink;
    {
        std::lock_guard lock(gMutex);
        sink = gSink;
    }
    if (sink) sink(line);
    else WriteToSyslog(line);
    if (MirrorToStderr()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(stderr);
    }
}

DebugLogSink SetDebugLogSink(DebugLogSink sink)
{
    std::lock_guard lock(gMutex);
    return std::exchange(gSink, std::move(sink));
}

struct DebugLogCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

DebugLogCapture::DebugLogCapture() : state_(new State)
{
    State* state = state_;
    previous_ = SetDebugLogSink([state](std::string_view line) {
        std::lock_guard lock(state->mutex);
        state->lines.emplace_back(line);
    });
}

DebugLogCapture::~DebugLogCapture()
{
    SetDebugLogSink(std::move(previous_));
    delete state_;
}

std::vector<std::string> DebugLogCapture::Lines() const
{
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool DebugLogCapture::Contains(std::string_view fragment) const
{
    std::lock_guard lock(state_->mutex);
    for (const std::string& line : state_->lines) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

void DebugLogCapture::Clear()
{
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

} // namespace System
