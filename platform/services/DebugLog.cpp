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

// Log text comes from outside (model identifiers, tool output, file names): a control character
// is written as an escape, so no text can start a line of its own, and a very long text is cut
// at a character boundary.
std::string Sanitised(std::string_view line)
{
    std::size_t kept = line.size();
    if (kept > kMaxLoggedBytes) {
        kept = kMaxLoggedBytes;
        while (kept > 0 && (static_cast<unsigned char>(line[kept]) & 0xC0) == 0x80) --kept;
    }
    std::string out;
    out.reserve(kept + 16);
    for (const char c : line.substr(0, kept)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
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
