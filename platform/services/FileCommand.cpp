#include "FileCommand.h"

#include "MacFileReport.h"
#include "Shell.h"

namespace {
std::string gProgram = "file";
int gTimeOutMs = 5000;
} // namespace

void FileCommand::SetProgram(std::string program) { gProgram = std::move(program); }
void FileCommand::SetTimeOut(int milliseconds) { gTimeOutMs = milliseconds; }

std::string FileCommand::Describe(const std::filesystem::path& file)
{
    Shell shell;
    shell.SetMode(Shell::kSynchronous);
    shell.SetTimeOut(gTimeOutMs);
    // -b: no path echoed; -L: the code a link leads to; -E: a file that cannot be read is an error
    // (exit code), not a description; "--": a name beginning with "-" is no option.
    shell.ExecuteProgram(gProgram, {"-b", "-L", "-E", "--", file.string()});
    if (shell.ErrorCode() != 0) return {};
    return MacFileReport::FromDebian(shell.Result());
}
