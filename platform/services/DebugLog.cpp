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

} // namespace

namespace System {

void DebugLog(std::string_view line)
{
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
