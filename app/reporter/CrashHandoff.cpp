#include "CrashHandoff.h"

#include "runtime/Object.h"
#include "services/FolderItem.h"
#include "ui/Application.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace CrashHandoff {
namespace {

constexpr int kMaxFrames = 128;
constexpr int kPipeBytes = 1 << 20; // room for any stack, so writing never waits for the reader
constexpr unsigned kWatchdogSeconds = 10;

// Everything Report() touches: static storage, filled by Prepare().
char gExecutable[4096];
char gArgument[32]; // kReportArgument and its NUL
static_assert(kReportArgument.size() < sizeof gArgument);
char* gArguments[3];
int gReadEnd = -1;
int gWriteEnd = -1;
void* gFrames[kMaxFrames];
std::atomic<bool> gPrepared{false};
std::atomic<bool> gReporting{false};

void WriteAll(int fd, const char* data, std::size_t size) noexcept
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return; // a full pipe or a closed stream loses the rest
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void WriteText(int fd, const char* text) noexcept
{
    WriteAll(fd, text, std::strlen(text));
}

// Decimal text of value, written backwards from end; returns its first character.
char* Decimal(long value, char* end) noexcept
{
    const bool negative = value < 0;
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    *--end = '\0';
    do {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--end = '-';
    return end;
}

[[noreturn]] void Fail(const char* why) noexcept
{
    WriteText(STDERR_FILENO, "Zelvanto: ");
    WriteText(STDERR_FILENO, why);
    WriteText(STDERR_FILENO, "\n");
    _exit(1);
}

} // namespace

void Prepare()
{
    if (gPrepared.load()) return;
    const Ref<FolderItem> app = Application::ExecutableFile();
    const std::string path = app ? app->POSIXPath() : std::string();
    if (path.empty() || path.size() >= sizeof gExecutable) return;
    std::memcpy(gExecutable, path.c_str(), path.size() + 1);
    std::memcpy(gArgument, kReportArgument.data(), kReportArgument.size());
    gArguments[0] = gExecutable;
    gArguments[1] = gArgument;
    gArguments[2] = nullptr;

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    gReadEnd = ends[0];
    gWriteEnd = ends[1];
    fcntl(gWriteEnd, F_SETPIPE_SZ, kPipeBytes); // the default 64 KiB serves when refused
    fcntl(gWriteEnd, F_SETFL, O_NONBLOCK);

    // The first backtrace() loads the unwinder, which allocates: never let that happen in a handler.
    void* frames[2];
    backtrace(frames, 2);
    gPrepared.store(true);
}

void Report(const char* reason) noexcept
{
    if (gReporting.exchange(true)) _exit(1); // a fault while reporting, or a second crashing thread

    // Our signals are blocked while their handler runs; a fault from here on must reach the
    // handler again (and end above) instead of killing the process with the signal.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_UNBLOCK, &all, nullptr);

    if (!gPrepared.load()) Fail("the problem reporter was not prepared");

    // Unwinding and symbolising take the loader's lock; should that never come free, SIGALRM ends
    // the process above. Waiting for the user's form is not bounded.
    alarm(kWatchdogSeconds);

    // Into the pipe before the report process exists: it holds everything, so no write waits.
    char number[24];
    WriteText(gWriteEnd, Decimal(static_cast<long>(getpid()), number + sizeof number));
    WriteText(gWriteEnd, "\n");
    WriteText(gWriteEnd, reason);
    WriteText(gWriteEnd, "\n");
    WriteText(gWriteEnd, Decimal(static_cast<long>(Object::LiveObjects()), number + sizeof number));
    WriteText(gWriteEnd, "\n");
    const int frames = backtrace(gFrames, kMaxFrames);
    if (frames > 0) backtrace_symbols_fd(gFrames, frames, gWriteEnd);
    close(gWriteEnd);

    // vfork, not fork: fork takes malloc's locks, which the crashed code may hold.
    const pid_t child = vfork();
    if (child == 0) {
        if (dup2(gReadEnd, STDIN_FILENO) < 0) _exit(127);
        execve(gExecutable, gArguments, environ);
        WriteText(STDERR_FILENO, "Zelvanto: cannot start the problem reporter\n");
        _exit(127);
    }
    if (child < 0) Fail("cannot start the problem reporter");
    close(gReadEnd);
    alarm(0);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    _exit(1);
}

void ReportSignal(int signal) noexcept
{
    // "Signal " + n + " on Mac OS X", n as this platform numbers it.
    static constexpr char kLead[] = "Signal ";
    static constexpr char kTail[] = " on Mac OS X";
    char number[24];
    const char* digits = Decimal(signal, number + sizeof number);
    char reason[64];
    char* out = reason;
    for (const char* part : {kLead, digits, kTail}) {
        const std::size_t length = std::strlen(part);
        std::memcpy(out, part, length);
        out += length;
    }
    *out = '\0';
    Report(reason);
}

} // namespace CrashHandoff
