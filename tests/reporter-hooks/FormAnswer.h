#pragma once

// The test's side of the report form in a report process: as soon as the form is on screen it prints
// "Shown at <ns>" (CLOCK_MONOTONIC: when the form's first expose was handled, as the debug log says),
// "Peak memory: <kB> kB", "Reason: <text>" and "Details: <lines joined by |>", and closes the form.
namespace FormAnswer {

// With this variable set, the report process first sends SIGSEGV and SIGTERM to the crashed process,
// which must wait for the form, and prints whether it is still there.
inline constexpr char kSecondFault[] = "CRASHER_SECOND_FAULT";
// With this variable set, the report process has nobody to answer its form.
inline constexpr char kUnanswered[] = "CRASHER_UNANSWERED";

void Arm();

long long Now();

} // namespace FormAnswer
