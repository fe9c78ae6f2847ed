/*
 * Runs the app with fork and execve, its standard error on a close-on-exec pipe whose read end the
 * object keeps, and collects that log in log_ as the tests wait. ReadSome polls the pipe and
 * appends what arrives. WaitFor and WaitForEnd loop on it until the text shows up, the log ends or
 * a deadline passes. WaitForEnd reaps the app and keeps its status, so the destructor kills only
 * what has not ended. Children reads the child lists in /proc, which ExitCodeAfterTheForm uses to
 * close the form.
 */
#include "AppProcess.h"

#include "TestPaths.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

AppProcess::AppProcess(const AppStart& start)
{
    std::vector<std::string> environment = start.environment;
    const std::string profile = (TestPaths::Source() / "examples/machines/MacBookPro11,3.json").string();
    for (const std::string& entry : {"DISPLAY=" + start.display, std::string("ZELVANTO_LOG_STDERR=1"),
                                     std::string("LC_ALL=C.UTF-8"), "ZELVANTO_MACHINE=" + profile})
        environment.push_back(entry);
    for (const char* kept : {"PATH", "HOME", "TMPDIR", "POCL_CACHE_DIR", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        if (const char* value = std::getenv(kept)) environment.push_back(std::string(kept) + "=" + value);
    // envp points into the strings of environment, so that vector must not change after this.
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = start.executable.string();
    char* argv[] = {path.data(), nullptr};
    // The mask, argv and envp are built before fork because the child of a threaded parent may
    // only make async-signal-safe calls.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : start.blocked) sigaddset(&blocked, signal);

    int fds[2];
    // On failure pid_ stays -1: the destructor does nothing and ReadSome reports Ended.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        // Only what is safe between fork and exec.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const int devNull = open("/dev/null", O_WRONLY);
        // dup2 clears close-on-exec on the copy, so standard error survives execve while fds[1]
        // itself closes. 126 marks a failed set-up and 127 a failed exec.
        if (devNull < 0 || dup2(devNull, STDOUT_FILENO) < 0 || dup2(fds[1], STDERR_FILENO) < 0) _exit(126);
        // Clearing FD_CLOEXEC keeps only the listed descriptors open across exec.
        for (const int fd : start.inherited) fcntl(fd, F_SETFD, 0);
        for (const int signal : start.ignored) ::signal(signal, SIG_IGN);
        // Exec keeps the mask and the ignored actions, so the app starts as such a parent would
        // leave it.
        sigprocmask(SIG_SETMASK, &blocked, nullptr);
        execve(path.c_str(), argv, envp.data());
        _exit(127);
    }
    // Without this close, read would never return 0, because the parent would still hold a writer.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    logFd_ = fds[0];
}

AppProcess::~AppProcess()
{
    if (pid_ <= 0) return;
    // Children are killed before the app is reaped, while /proc still lists them.
    for (const pid_t child : Children()) kill(child, SIGKILL);
    if (!ended_) {
        kill(pid_, SIGKILL); // no hook can take it
        waitpid(pid_, &status_, 0);
    }
    if (logFd_ >= 0) close(logFd_);
}

AppProcess::Read AppProcess::ReadSome(int milliseconds)
{
    if (logEnded_ || logFd_ < 0) return Read::Ended;
    pollfd readable{logFd_, POLLIN, 0};
    const int ready = poll(&readable, 1, milliseconds);
    // EINTR counts as Nothing, so the caller simply polls again.
    if (ready < 0 && errno != EINTR) return Read::Ended;
    if (ready <= 0) return Read::Nothing;
    char buffer[8192];
    const ssize_t got = read(logFd_, buffer, sizeof buffer);
    // A read of 0 means every writer closed. logEnded_ makes later calls return at once.
    if (got <= 0) {
        logEnded_ = true;
        return Read::Ended;
    }
    log_.append(buffer, static_cast<std::size_t>(got));
    return Read::Some;
}

bool AppProcess::WaitFor(const std::string& text, std::chrono::seconds deadline)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (log_.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until || ReadSome(100) == Read::Ended)
            return log_.find(text) != std::string::npos;
    }
    return true;
}

std::vector<pid_t> AppProcess::Children() const
{
    std::vector<pid_t> children;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
        std::ifstream file(task.path() / "children");
        for (pid_t child = 0; file >> child;) children.push_back(child);
    }
    return children;
}

int AppProcess::WaitForEnd(std::chrono::seconds deadline)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    // Readable once the app has ended, whoever still holds its log open (a report process).
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    while (!ended_) {
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            ended_ = true;
            break;
        }
        if (std::chrono::steady_clock::now() > until) break;
        // Once the log has ended ReadSome returns at once, so the pidfd poll paces the loop. If
        // pidfd_open failed, poll ignores the negative descriptor and just sleeps 100 ms.
        if (ReadSome(100) == Read::Ended) {
            pollfd end{ended, POLLIN, 0};
            poll(&end, 1, 100);
        }
    }
    if (ended >= 0) close(ended);
    // Drains what is already in the pipe without waiting.
    while (ReadSome(0) == Read::Some) {
    }
    if (!ended_) return 0;
    // An exit with code 1 gives 1, and an end by SIGKILL gives -9.
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -WTERMSIG(status_);
}

int ExitCodeAfterTheForm(AppProcess& app)
{
    if (!app.WaitFor("Window shown: BugReporter")) return 0;
    for (const pid_t child : app.Children()) kill(child, SIGKILL);
    return app.WaitForEnd();
}

bool MaskHas(const std::string& statusLine, int signal)
{
    const std::size_t colon = statusLine.find(':');
    if (colon == std::string::npos) return false;
    const unsigned long long mask = std::strtoull(statusLine.c_str() + colon + 1, nullptr, 16);
    // For "SigBlk: 0000000000000400" the mask is 0x400. SIGSEGV is 11, so 0x400 >> 10 leaves bit
    // 1.
    return (mask >> (signal - 1)) & 1ULL;
}
