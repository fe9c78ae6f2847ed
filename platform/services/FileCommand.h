// The `file` tool (Debian's), run on one file without a shell; the file's name never reaches the
// tool's command line, whatever characters it holds. The answer comes in the Mac's layout
// (MacFileReport) and holds only the description, never a path.
#pragma once

#include <filesystem>
#include <string>

namespace FileCommand {

// The report on file, a path on the Mac's disk; empty when it is no regular file there, or the tool
// is missing, fails, or outlives the time-out.
std::string Describe(const std::filesystem::path& file);

// The program run ("file", found on PATH) and its time-out in milliseconds; tests put stand-ins.
void SetProgram(std::string program);
void SetTimeOut(int milliseconds);

} // namespace FileCommand
