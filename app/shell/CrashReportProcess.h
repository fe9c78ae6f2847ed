#pragma once

// The app started by a crashed process of itself (CrashHandoff): it reads the hand-over from
// standard input, describes the crashed process, which waits, and shows the report form.
namespace CrashReportProcess {

bool Requested(int argc, char** argv);

// The process's exit code: 0 once the form has closed; 1 when there is no hand-over or no display
// that answers (a line on standard error says so). The crash's reason goes to standard error first.
// beforeForm runs once the toolkit is up, before the form is built: tests answer the form from
// there, and with one the offscreen platform serves as a display.
int Run(int argc, char** argv, void (*beforeForm)() = nullptr);

} // namespace CrashReportProcess
