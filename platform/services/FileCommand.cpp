#include "FileCommand.h"

#include "MacFileReport.h"
#include "Shell.h"

#include "machine/UnderRoot.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {
std::string gProgram = "file";
int gTimeOutMs = 5000;
} // namespace

void FileCommand::SetProgram(std::string program) { gProgram = std::move(program); }
void FileCommand::SetTimeOut(int milliseconds) { gTimeOutMs = milliseconds; }

std::string FileCommand::Describe(const std::filesystem::path& file)
{
    // The tool reads the file through a descriptor it is handed, so no name (which need not even be
    // valid UTF-8) passes through the toolkit or a command line. Non-blocking, so that a named pipe
    // cannot stop us here. The file is a Mac disk's: it is looked
    // up under the disk's root, and only a regular file is handed on.
    const zelvanto::machine::Descriptor fd = zelvanto::machine::openOnDisk(file, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    Shell shell;
    shell.SetMode(Shell::kSynchronous);
    shell.SetTimeOut(gTimeOutMs);
    // -b: no name echoed; -L: the descriptor's link is followed; -E: a file that cannot be read is an
    // error (exit code), not a description.
    shell.ExecuteProgram(gProgram, {"-b", "-L", "-E", "--", "/dev/fd/" + std::to_string(fd.get())}, fd.get());
    if (shell.ErrorCode() != 0) return {};
    return MacFileReport::FromDebian(shell.Result());
}
