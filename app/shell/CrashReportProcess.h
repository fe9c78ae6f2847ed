#pragma once

// The app started by a crashed process of itself (CrashHandoff): it reads the hand-over from
// standard input, describes the crashed process, which waits, and shows the report form.
namespace CrashReportProcess {

bool Requested(int argc, char** argv);

// The process's exit code: 0 once the form has closed; 1 when there is no hand-over, or no form can
// be shown (no display that answers, the headless platforms included, or a start-up that fails):
// then the report is kept in a file (KeptReport) and a line on standard error says where. The
// crash's reason goes to standard error first.
int Run(int argc, char** argv);

} // namespace CrashReportProcess
