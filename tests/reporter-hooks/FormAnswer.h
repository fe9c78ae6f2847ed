#pragma once

// The test's side of the report form in a report process: as soon as the form is shown it prints
// "Shown at <ns>" (CLOCK_MONOTONIC), "Reason: <text>" and "Details: <lines joined by |>", and
// closes the form.
namespace FormAnswer {

// With this variable set, the report process first sends SIGSEGV to the crashed process, which
// must end at once, and waits for it to go.
inline constexpr char kSecondFault[] = "CRASHER_SECOND_FAULT";

void Arm();

long long Now();

} // namespace FormAnswer
