#pragma once

#include <string_view>

// Hands a crash to a fresh process of the app, which shows the report form, and ends this one.
//
// Prepare() does everything that may allocate or lock: the application's executable, the argument vector,
// the pipe and the unwinder. Report() runs in signal or terminate context and only formats into
// static buffers, writes, forks, execs and waits.
namespace CrashHandoff {

// The argument that starts the app as the report process of a crashed one.
inline constexpr std::string_view kReportArgument = "--crash-report";

// Idempotent; later calls keep what the first prepared.
void Prepare();

// Signal or terminate context: sends this process's id, the reason ("Signal 11 on Mac OS X" or
// "C++ exception"), its count of live objects and the stack to a fresh report process, waits for it and ends this process with
// exit code 1. A second call, from a fault while reporting or from another thread, ends the process
// at once with code 1, and so does a report process that cannot be started.
[[noreturn]] void Report(const char* reason) noexcept;
[[noreturn]] void ReportSignal(int signal) noexcept;

} // namespace CrashHandoff
