// Runs the crasher as a child process, bounded by a watchdog.
#pragma once

#include "ForkedChild.h"

#include <string>

// zelvanto_crasher <fault> <variant>, from executable (the built crasher unless given), in the
// crasher's environment.
ChildOutcome RunCrasher(const std::string& fault, const std::string& variant = "",
                        const std::string& executable = ZELVANTO_CRASHER);

// In a child about to run the crasher: the display of the test program's own X server, where a
// report process shows its form (the headless platforms count as no display), and a state folder of
// the test program's own for the reports kept where no form can be shown. The crasher itself starts
// on platform and hands the X server to its report process. Every test is skipped when no X server
// can be started.
void EnterCrasherEnvironment(const char* platform = "offscreen");

// The text after "<label>: " on the first line of text that begins with it; "" when none does.
std::string LineValue(const std::string& text, const std::string& label);
