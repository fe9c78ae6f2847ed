// The build option that makes OpenCL keep what each kernel argument is (see ArgumentKinds.h):
// CLProgramQXT adds it to the caller's options, and takes it out of OpenCL's answer again.
#pragma once

#include <string>
#include <string_view>

namespace corvalin {

inline constexpr std::string_view kArgumentInfoOption = "-cl-kernel-arg-info";

// The caller's options with the option added; empty when they hold it already.
std::string withArgumentInfo(std::string_view options);

// Takes the option (its last whole word, with a blank beside it) out of options as OpenCL tells
// them; OpenCL may have changed the blanks between the caller's options.
void removeArgumentInfo(std::string& options);

} // namespace corvalin
