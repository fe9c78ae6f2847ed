#include "CrashHandoff.h"

#include "KeptReport.h"

#include "report_text/CrashedProcess.h"

#include "runtime/Object.h"
#include "runtime/SignalSafeDecimal.h"
#include "services/FolderItem.h"
#include "ui/Application.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace CrashHandoff {
namespace {

constexpr int kPipeBytes = CrashedProcess::kMaxBytes; // room for any stack, so writing never waits
constexpr int kWatchdogSeconds = 10;

// Everything Report() touches: static storage, filled by Prepare().
char gExecutable[4096];
char gArgument[32]; // kReportArgument and its NUL
static_assert(kReportArgument.size() < sizeof gArgument);
char* gArguments[3];
int gReadEnd = -1;
int gWriteEnd = -1;
int gShownReadEnd = -1;
int gShownWriteEnd = -1;
int gWatchdogSignal = 0;
void* gFrames[CrashedProcess::kMaxFrames];
std::atomic<bool> gPrepared{false};
std::atomic<pid_t> gReporter{0};          // the thread that reports, once one does
std::atomic<bool> gReporterMasked{false}; // its signals are blocked: nothing but a fault reaches it now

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

void WriteText(int fd, const char* text) noexcept { WriteAll(fd, text, std::strlen(text)); }

[[noreturn]] void Fail(const char* why) noexcept
{
    WriteText(STDERR_FILENO, "Zelvanto: ");
    WriteText(STDERR_FILENO, why);
    WriteText(STDERR_FILENO, "\n");
    _exit(1);
}

void WatchdogExpired(int) noexcept { Fail("recording the crash took too long"); }

// Another thread reports: this one sleeps until that report ends the process.
[[noreturn]] void AwaitTheReport() noexcept
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, nullptr);
    for (;;) pause();
}

// Unwinding and symbolising take the loader's lock, which the crashed code may hold. A timer aimed
// at this thread alone ends the process should that lock never come free; a process-wide alarm
// could land on a waiting thread instead. Raw system calls: nothing here may allocate.
int ArmWatchdog(pid_t thread) noexcept
{
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = gWatchdogSignal;
    event._sigev_un._tid = thread;
    int timer = -1;
    if (syscall(SYS_timer_create, CLOCK_MONOTONIC, &event, &timer) != 0) return -1;
    itimerspec when{};
    when.it_value.tv_sec = kWatchdogSeconds;
    syscall(SYS_timer_settime, timer, 0, &when, nullptr);
    return timer;
}

void DisarmWatchdog(int timer) noexcept
{
    if (timer >= 0) syscall(SYS_timer_delete, timer);
}

long MonotonicMilliseconds() noexcept
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

enum class FormAnswer { Shown, Kept, Ended, TimedOut };

// What the report process said within kFormSeconds: its form is up, it kept the report itself, or
// it ended saying neither.
FormAnswer AwaitForm() noexcept
{
    const long deadline = MonotonicMilliseconds() + kFormSeconds * 1000L;
    for (;;) {
        const long left = deadline - MonotonicMilliseconds();
        if (left <= 0) return FormAnswer::TimedOut;
        pollfd shown{gShownReadEnd, POLLIN, 0};
        const int ready = poll(&shown, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return FormAnswer::TimedOut;
        if (ready < 0) return FormAnswer::Shown; // a failed poll cannot tell: wait as before
        char said = 0;
        ssize_t n;
        while ((n = read(gShownReadEnd, &said, 1)) < 0 && errno == EINTR) {
        }
        if (n == 1 && said == kReportKept) return FormAnswer::Kept;
        return n == 1 ? FormAnswer::Shown : FormAnswer::Ended;
    }
}

// Moves a descriptor above those the report process is given (standard input, the form's), so that
// passing one on never overwrites another; it stays where it is when that fails.
int AboveThePassedOnes(int fd)
{
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    if (moved < 0) return fd;
    close(fd);
    return moved;
}

// Gives the report process descriptor from as number as; dup2 onto the same number would leave
// close-on-exec set.
bool PassOn(int from, int as) noexcept
{
    if (from == as) return fcntl(as, F_SETFD, 0) == 0;
    return dup2(from, as) == as;
}

} // namespace

void Prepare()
{
    if (gPrepared.load()) return;
    const Ref<FolderItem> app = Application::ExecutableFile();
    const std::string path = app ? app->POSIXPath() : std::string();
    if (!path.empty()) Prepare(path.c_str());
}

void Prepare(const char* reportExecutable)
{
    if (gPrepared.load()) return;
    KeptReport::Prepare();
    const std::size_t length = std::strlen(reportExecutable);
    if (length == 0 || length >= sizeof gExecutable) return;
    std::memcpy(gExecutable, reportExecutable, length + 1);
    std::memcpy(gArgument, kReportArgument.data(), kReportArgument.size());
    gArguments[0] = gExecutable;
    gArguments[1] = gArgument;
    gArguments[2] = nullptr;

    // Without descriptors for the pipes no report process can be started, but the report can still be kept.
    int ends[2];
    int shown[2];
    if (pipe2(ends, O_CLOEXEC) == 0) {
        if (pipe2(shown, O_CLOEXEC) == 0) {
            gReadEnd = AboveThePassedOnes(ends[0]);
            gWriteEnd = AboveThePassedOnes(ends[1]);
            gShownReadEnd = AboveThePassedOnes(shown[0]);
            gShownWriteEnd = AboveThePassedOnes(shown[1]);
            fcntl(gWriteEnd, F_SETPIPE_SZ, kPipeBytes); // the default 64 KiB serves when refused
            fcntl(gWriteEnd, F_SETFL, O_NONBLOCK);
        } else {
            close(ends[0]);
            close(ends[1]);
        }
    }

    gWatchdogSignal = SIGRTMAX;
    struct sigaction watchdog {};
    watchdog.sa_handler = &WatchdogExpired;
    watchdog.sa_flags = SA_ONSTACK;
    sigaction(gWatchdogSignal, &watchdog, nullptr);

    // The first backtrace() loads the unwinder, which allocates: never let that happen in a handler.
    void* frames[2];
    backtrace(frames, 2);
    gPrepared.store(true);
}

void Report(const char* reason) noexcept
{
    const pid_t self = gettid();
    pid_t reporter = 0;
    if (!gReporter.compare_exchange_strong(reporter, self)) {
        // A second signal can land on this thread before its mask is up (two sent at once): nothing is
        // recorded yet, so this call reports in place of the one it interrupted, which never resumes.
        // Past that point only a fault while reporting comes back here.
        if (reporter == self && gReporterMasked.load()) _exit(1);
        if (reporter != self) AwaitTheReport();
    }

    // No signal but the watchdog's reaches this thread now: one sent from outside goes to another
    // thread, which waits, or stays pending. A fault here meets its blocked signal, and the kernel
    // ends the process with it.
    sigset_t blocked;
    sigfillset(&blocked);
    sigdelset(&blocked, gWatchdogSignal);
    pthread_sigmask(SIG_SETMASK, &blocked, nullptr);
    gReporterMasked.store(true);

    if (!gPrepared.load()) Fail("the problem reporter was not prepared");
    const int watchdog = ArmWatchdog(self);

    // Into the pipe before the report process exists: it holds everything, so no write waits.
    char number[24];
    WriteText(gWriteEnd, Text::SignalSafeDecimal(static_cast<long>(getpid()), number + sizeof number));
    WriteText(gWriteEnd, "\n");
    WriteText(gWriteEnd, reason);
    WriteText(gWriteEnd, "\n");
    WriteText(gWriteEnd, Text::SignalSafeDecimal(static_cast<long>(Object::LiveObjects()), number + sizeof number));
    WriteText(gWriteEnd, "\n");
    const int frames = backtrace(gFrames, CrashedProcess::kMaxFrames);
    if (frames > 0) backtrace_symbols_fd(gFrames, frames, gWriteEnd);
    close(gWriteEnd);

    // vfork, not fork: fork takes malloc's locks, which the crashed code may hold.
    const pid_t child = gReadEnd < 0 ? -1 : vfork();
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
        if (!PassOn(gReadEnd, STDIN_FILENO) || !PassOn(gShownWriteEnd, kFormShownDescriptor)) _exit(127);
        execve(gExecutable, gArguments, environ);
        WriteText(STDERR_FILENO, "Zelvanto: cannot start the problem reporter\n");
        _exit(127);
    }
    DisarmWatchdog(watchdog);
    // A state folder on a file system that hangs must not hold the process: the watchdog ends it.
    const auto keep = [&] {
        const int keeping = ArmWatchdog(self);
        KeptReport::Keep(reason, static_cast<long>(getpid()), static_cast<long>(Object::LiveObjects()), gFrames,
                         frames);
        DisarmWatchdog(keeping);
    };
    if (child < 0) {
        keep();
        Fail("cannot start the problem reporter");
    }
    close(gReadEnd);
    close(gShownWriteEnd);
    const FormAnswer answer = AwaitForm();
    if (answer == FormAnswer::TimedOut) {
        kill(child, SIGKILL);
        WriteText(STDERR_FILENO, "Zelvanto: the problem reporter showed no form in time\n");
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Only a form that came up and closed as it should has the report in the user's hands.
    const bool formClosed = answer == FormAnswer::Shown && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (answer != FormAnswer::Kept && !formClosed) keep();
    _exit(1);
}

void ReportSignal(int signal) noexcept
{
    // "Signal " + n + " on Mac OS X", n as this platform numbers it.
    static constexpr char kLead[] = "Signal ";
    static constexpr char kTail[] = " on Mac OS X";
    char number[24];
    const char* digits = Text::SignalSafeDecimal(signal, number + sizeof number);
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
