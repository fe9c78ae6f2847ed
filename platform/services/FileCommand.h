// The `file` tool (Debian's), run on one file without a shell: the path is one argument whatever
// characters it holds. Its answer comes in the Mac's layout (MacFileReport) and holds only the
// description, never the path.
#pragma once

#include <filesystem>
#include <string>

namespace FileCommand {

// The report on file; empty when the tool is missing, fails, or outlives the time-out.
std::string Describe(const std::filesystem::path& file);

// The program run ("file", found on PATH) and its time-out in milliseconds; tests put stand-ins.
void SetProgram(std::string program);
void SetTimeOut(int milliseconds);

} // namespace FileCommand
