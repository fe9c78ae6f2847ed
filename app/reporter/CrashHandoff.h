#pragma once

#include <string_view>

// Hands a crash to a fresh process of the app, which shows the report form, and ends this one.
//
// Prepare() does everything that may allocate or lock: the report executable, the argument vector,
// the pipes, the watchdog's handler and the unwinder. Report() runs in signal or terminate context
// and only formats into static buffers, writes, forks, execs and waits.
namespace CrashHandoff {

// The argument that starts the app as the report process of a crashed one.
inline constexpr std::string_view kReportArgument = "--crash-report";

// The report process's descriptor on which it writes one byte once its form is up. The crashed
// process waits kFormSeconds for it, then ends without waiting further (the report process is
// stopped: a form that never came up is stuck, on a dead display or a hung service).
inline constexpr int kFormShownDescriptor = 3;
inline constexpr int kFormSeconds = 10;
// The byte it writes there: its form is painted, or it kept the report in a file (KeptReport) as it
// could show none. Without either, the crashed process keeps the report itself.
inline constexpr char kFormShown = '1';
inline constexpr char kReportKept = 'k';

// Idempotent; later calls keep what the first prepared. Without an argument the report process is
// this program itself. The executable is opened here and started through that descriptor, so a
// bundle moved, renamed or replaced meanwhile still reports; the report process gets standard input,
// output and error and kFormShownDescriptor, no other descriptor.
void Prepare();
void Prepare(const char* reportExecutable);
// With the executable open as executable (taken over, closed when it cannot serve).
void Prepare(const char* reportExecutable, int executable);

// Signal or terminate context: sends this process's id, the reason ("Signal 11 on Mac OS X" or
// "C++ exception"), its count of live objects, the stack's raw return addresses, the plug-in that was
// loading and its code mappings to a fresh report process, which names the frames, waits for it and
// ends this process with exit code 1. Every other thread is held meanwhile (its windows take no
// input, nothing ends the process with another code). Needs neither malloc nor the loader's lock.
//
// The first caller reports. A second call on its thread (a fault while reporting) ends the process at
// once; a call on any other thread, from its own fault or from a signal sent from outside, waits
// there until the report ends the process. Where no form shows the report (the report process cannot
// start, shows none in time, or ends by a signal or with an error), it is kept in a file (KeptReport).
[[noreturn]] void Report(const char* reason) noexcept;
[[noreturn]] void ReportSignal(int signal) noexcept;

} // namespace CrashHandoff
