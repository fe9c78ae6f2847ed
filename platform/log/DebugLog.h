#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace System {

// One line to the system debug log (syslog, ident "Zelvanto", debug priority), mirrored to standard
// error when ZELVANTO_LOG_STDERR=1, written by the rule the plug-ins share (log_line.h): control
// characters as escapes ("\n", "\x1B"), a text longer than 4096 bytes cut, saying how long it was.
// Not for signal handlers: it takes a lock and may allocate.
void DebugLog(std::string_view text);

// Replaces where the lines go (tests); an empty function restores syslog. Returns the previous sink.
using DebugLogSink = std::function<void(std::string_view)>;
DebugLogSink SetDebugLogSink(DebugLogSink sink);

// Collects every line logged while it lives, in place of the current sink, and restores it after.
class DebugLogCapture {
public:
    DebugLogCapture();
    ~DebugLogCapture();
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    struct State;
    State* state_;
    DebugLogSink previous_;
};

} // namespace System
