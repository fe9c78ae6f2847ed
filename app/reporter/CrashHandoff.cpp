#include "CrashHandoff.h"

#include "KeptReport.h"
#include "WriteAll.h"

#include "report_text/CrashedProcess.h"

#include "runtime/Object.h"
#include "runtime/KeptSignals.h"
#include "runtime/PluginHost.h"
#include "runtime/SignalSafeDecimal.h"
#include "services/ThreadSignalStack.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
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
char gExecutable[4096]; // its path when prepared, for the report process's argument 0 and messages
int gExecutableFd = -1; // the same file, open since: a bundle moved or replaced meanwhile still reports
char gArgument[32];     // kReportArgument and its NUL
static_assert(kReportArgument.size() < sizeof gArgument);
char* gArguments[3];
int gReadEnd = -1;
int gWriteEnd = -1;
int gShownReadEnd = -1;
int gShownWriteEnd = -1;
int gWatchdogSignal = 0;
int gHoldSignal = 0;
void* gFrames[CrashedProcess::kMaxFrames];
char gMapsChunk[8192];
char gMapsLine[4352]; // a line of /proc/self/maps: its fields and a path of up to PATH_MAX
alignas(8) char gTaskEntries[4096];
std::atomic<bool> gPrepared{false};
std::atomic<pid_t> gReporter{0};          // the thread that reports, once one does
std::atomic<bool> gReporterMasked{false}; // its signals are blocked: nothing but a fault reaches it now

void WriteText(int fd, const char* text) noexcept { WriteAll(fd, text); }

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

// The signal that holds a thread while another reports: the app's windows stop taking input, and no
// thread can end the process with another code meanwhile.
void Hold(int) noexcept { AwaitTheReport(); }

// Aims the hold signal at every other thread of the process, read from /proc with system calls only;
// at the main thread alone when that cannot be read.
void HoldOtherThreads(pid_t self) noexcept
{
    const pid_t process = getpid();
    const int tasks = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tasks < 0) {
        if (self != process) syscall(SYS_tgkill, process, process, gHoldSignal);
        return;
    }
    for (;;) {
        const long got = syscall(SYS_getdents64, tasks, gTaskEntries, sizeof gTaskEntries);
        if (got <= 0) break;
        for (long at = 0; at < got;) {
            // struct linux_dirent64: inode, offset, record length, type, name
            std::uint16_t length = 0;
            std::memcpy(&length, gTaskEntries + at + 16, sizeof length);
            const char* name = gTaskEntries + at + 19;
            long thread = 0;
            for (const char* c = name; *c >= '0' && *c <= '9'; ++c) thread = thread * 10 + (*c - '0');
            if (thread > 0 && thread != self) syscall(SYS_tgkill, process, thread, gHoldSignal);
            if (length == 0) break;
            at += length;
        }
    }
    close(tasks);
}

void WriteHex(int fd, std::uintptr_t value) noexcept
{
    char digits[2 + 2 * sizeof value];
    char* end = digits + sizeof digits;
    char* out = end;
    do {
        *--out = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    *--out = 'x';
    *--out = '0';
    WriteAll(fd, {out, static_cast<std::size_t>(end - out)});
}

// True for a line of /proc/self/maps whose mapping may hold code: its permissions (the second field)
// include x.
bool ExecutableMapping(const char* line, std::size_t length) noexcept
{
    std::size_t at = 0;
    while (at < length && line[at] != ' ') ++at;
    for (std::size_t i = at + 1; i < length && i < at + 5; ++i)
        if (line[i] == 'x') return true;
    return false;
}

// The executable mappings of this process, a line each, for the report process to name the frames
// with. Plain reads: the kernel writes the text, nothing here allocates.
void WriteCodeMappings(int fd) noexcept
{
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) return;
    std::size_t length = 0;
    bool cut = false;
    for (;;) {
        const ssize_t got = read(maps, gMapsChunk, sizeof gMapsChunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            const char c = gMapsChunk[i];
            if (c != '\n') {
                if (length < sizeof gMapsLine - 1) gMapsLine[length++] = c;
                else cut = true;
                continue;
            }
            // A line too long to keep would name the wrong file: left out.
            if (!cut && ExecutableMapping(gMapsLine, length)) {
                gMapsLine[length++] = '\n';
                WriteAll(fd, {gMapsLine, length});
            }
            length = 0;
            cut = false;
        }
    }
    close(maps);
}

// Closes every descriptor from 4 on but keep, without allocating: the report process gets standard
// input (the hand-over), output, error and the form's descriptor only.
void CloseTheRest(int keep) noexcept
{
    constexpr unsigned kFirst = kFormShownDescriptor + 1;
    const unsigned kept = static_cast<unsigned>(keep);
    if (kept >= kFirst) {
        if ((kept == kFirst || syscall(SYS_close_range, kFirst, kept - 1, 0) == 0) &&
            syscall(SYS_close_range, kept + 1, ~0U, 0) == 0)
            return;
    } else if (syscall(SYS_close_range, kFirst, ~0U, 0) == 0) {
        return;
    }
    rlimit files{};
    rlim_t last = 65536;
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < last) last = files.rlim_cur;
    for (rlim_t fd = kFirst; fd < last; ++fd)
        if (static_cast<int>(fd) != keep) close(static_cast<int>(fd));
}

// Unwinding may still meet a state the crashed code left broken. A timer aimed at this thread alone
// ends the process should recording never end; a process-wide alarm could land on a waiting thread
// instead. Raw system calls: nothing here may allocate.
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
    char path[sizeof gExecutable];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return;
    path[length] = '\0';
    // The running executable itself through /proc, whatever its path has come to name meanwhile.
    Prepare(path, open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
}

void Prepare(const char* reportExecutable) { Prepare(reportExecutable, open(reportExecutable, O_RDONLY | O_CLOEXEC)); }

void Prepare(const char* reportExecutable, int executable)
{
    if (gPrepared.load()) {
        if (executable >= 0) close(executable);
        return;
    }
    KeptReport::Prepare();
    // Without the executable or descriptors for the pipes no report process can be started, but the
    // report can still be kept.
    const std::size_t length = std::strlen(reportExecutable);
    if (executable >= 0 && length > 0 && length < sizeof gExecutable) {
        gExecutableFd = AboveThePassedOnes(executable);
        std::memcpy(gExecutable, reportExecutable, length + 1);
        std::memcpy(gArgument, kReportArgument.data(), kReportArgument.size());
        gArguments[0] = gExecutable;
        gArguments[1] = gArgument;
        gArguments[2] = nullptr;
    } else if (executable >= 0) {
        close(executable);
    }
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

    gWatchdogSignal = ThreadSignalStack::WatchdogSignal();
    struct sigaction watchdog {};
    watchdog.sa_handler = &WatchdogExpired;
    watchdog.sa_flags = SA_ONSTACK;
    sigaction(gWatchdogSignal, &watchdog, nullptr);
    KeptSignals::Keep(gWatchdogSignal);
    gHoldSignal = ThreadSignalStack::HoldSignal();
    struct sigaction hold {};
    hold.sa_handler = &Hold;
    hold.sa_flags = SA_ONSTACK | SA_RESTART;
    sigfillset(&hold.sa_mask);
    sigaction(gHoldSignal, &hold, nullptr);
    KeptSignals::Keep(gHoldSignal);

    // The first backtrace() loads the unwinder, which allocates: never let that happen in a handler.
    // Later calls find the code through the loader's lock-free lookup, not dladdr's lock.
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
    HoldOtherThreads(self);

    // Into the pipe before the report process exists: it holds everything, so no write waits. The
    // frames go as raw return addresses, then the code mappings that name them (CrashedProcess.h).
    char number[24];
    WriteText(gWriteEnd, Text::SignalSafeDecimal(static_cast<long>(getpid()), number + sizeof number));
    WriteText(gWriteEnd, "\n");
    WriteText(gWriteEnd, reason);
    WriteText(gWriteEnd, "\n");
    WriteText(gWriteEnd, Text::SignalSafeDecimal(static_cast<long>(Object::LiveObjects()), number + sizeof number));
    WriteText(gWriteEnd, "\n");
    const int frames = backtrace(gFrames, CrashedProcess::kMaxFrames);
    for (int i = 0; i < frames; ++i) {
        WriteText(gWriteEnd, "[");
        WriteHex(gWriteEnd, reinterpret_cast<std::uintptr_t>(gFrames[i]));
        WriteText(gWriteEnd, "]\n");
    }
    WriteText(gWriteEnd, "\n");
    if (const char* plugin = PluginHost::LoadingNow(); plugin[0] != '\0') {
        WriteText(gWriteEnd, CrashedProcess::kLoadingLead);
        WriteText(gWriteEnd, plugin);
        WriteText(gWriteEnd, "\n");
    }
    WriteCodeMappings(gWriteEnd);
    close(gWriteEnd);

    // vfork, not fork: fork takes malloc's locks, which the crashed code may hold.
    const pid_t child = gReadEnd < 0 || gExecutableFd < 0 ? -1 : vfork();
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
        if (!PassOn(gReadEnd, STDIN_FILENO) || !PassOn(gShownWriteEnd, kFormShownDescriptor)) _exit(127);
        CloseTheRest(gExecutableFd);
        syscall(SYS_execveat, gExecutableFd, "", gArguments, environ, AT_EMPTY_PATH);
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
