/*
 * Formats each logged text by the shared line rule and hands it to the current sink, or to syslog
 * when no sink is set, with an optional mirror to standard error. The sink is swapped under one
 * mutex. DebugLogCapture installs a collecting sink for its lifetime and puts back the one it
 * replaced.
 */
#include "log/DebugLog.h"

#include "log_line.h"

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
    // The variable is read on every call, so changing it takes effect at once; only the exact
    // value "1" counts.
    const char* v = std::getenv("ZELVANTO_LOG_STDERR");
    return v && std::strcmp(v, "1") == 0;
}

void WriteToSyslog(const std::string& line)
{
    static std::once_flag opened;
    std::call_once(opened, [] { openlog("Zelvanto", LOG_PID, LOG_USER); });
    zelvanto_log_line_to_syslog(line.c_str(), LOG_DEBUG);
}

} // namespace

namespace System {

void DebugLog(std::string_view text)
{
    std::string line(ZELVANTO_LOG_LINE_SIZE, '\0');
    line.resize(zelvanto_log_line(text.data(), text.size(), line.data()));
    // The sink is copied under the lock and called outside it, so a sink that itself logs or swaps
    // sinks does not block on gMutex.
    DebugLogSink sink;
    {
        std::lock_guard lock(gMutex);
        sink = gSink;
    }
    if (sink) sink(line);
    else WriteToSyslog(line);
    if (MirrorToStderr()) zelvanto_log_line_to_stderr(line.data(), line.size());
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
    // The previous sink is restored before the collected state is freed.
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
