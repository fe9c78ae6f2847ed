// Runs the crasher as a child process, bounded by a watchdog.
#pragma once

#include "ForkedChild.h"

#include <string>

// zelvanto_crasher <fault> <variant>, from executable (the built crasher unless given).
ChildOutcome RunCrasher(const std::string& fault, const std::string& variant = "",
                        const std::string& executable = ZELVANTO_CRASHER);

// The text after "<label>: " on the first line of text that begins with it; "" when none does.
std::string LineValue(const std::string& text, const std::string& label);
