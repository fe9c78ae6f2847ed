#pragma once

// The app started by a crashed process of itself (CrashHandoff): it reads the hand-over from
// standard input, describes the crashed process, which waits, and shows the report form.
namespace CrashReportProcess {

bool Requested(int argc, char** argv);

// The process's exit code: 0 once the form has closed; 1 when there is no hand-over or no display
// to show the form on (a line on standard error says so). beforeForm runs once the toolkit is up,
// before the form is built (tests answer the form from there).
int Run(int argc, char** argv, void (*beforeForm)() = nullptr);

} // namespace CrashReportProcess
