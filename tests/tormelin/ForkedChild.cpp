/*
 * Runs a callable in a forked child and collects how it ended and what it printed. RunInChild
 * sends the child's standard output and error to two temporary files, polls waitpid until the
 * child ends or the timeout passes, and then reads both files back from the start. Describe turns
 * an outcome into text for failure messages. WriteOut and WriteOutNumber use only write(2) and a
 * stack buffer, so signal handlers running in the child can print.
 */
#include "ForkedChild.h"

#include "runtime/SignalSafeDecimal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string ReadAll(std::FILE* file)
{
    std::string text;
    // The child wrote through a file offset it shares with the parent after fork, so the file must
    // be rewound before reading.
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    return text;
}

} // namespace

ChildOutcome RunInChild(const std::function<int()>& body, std::chrono::milliseconds timeout)
{
    ChildOutcome outcome;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (out == nullptr || err == nullptr) {
        outcome.err = "no temporary file";
        return outcome;
    }
    // Flushed before the fork, so buffered parent output is not copied into the child and printed
    // twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // Descriptors 1 and 2 are replaced, so both stdio and direct write(2) calls land in the
        // files.
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        const int code = body();
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit skips the atexit handlers and static destructors of the copied test runner, which
        // is why stdio is flushed by hand just above.
        _exit(code);
    }
    if (pid < 0) {
        outcome.err = std::string("fork failed: ") + std::strerror(errno);
        std::fclose(out);
        std::fclose(err);
        return outcome;
    }

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL); // pid is our own child, never 0 or a group
            // Reaped after the kill, so status records the SIGKILL ending and no zombie is left
            // behind.
            waitpid(pid, &status, 0);
            outcome.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.exited = WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.termSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.out = ReadAll(out);
    outcome.err = ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    return outcome;
}

void WriteOut(const char* text)
{
    for (std::size_t left = std::strlen(text); left > 0;) {
        const ssize_t n = write(STDOUT_FILENO, text, left);
        // Stops on an error or a zero-byte write; a partial write moves on past the bytes that
        // were written.
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void WriteOutNumber(long number)
{
    // 24 bytes hold every decimal digit of a 64-bit long, plus its sign and a terminator.
    char digits[24];
    WriteOut(Text::SignalSafeDecimal(number, digits + sizeof digits));
}

std::string Describe(const ChildOutcome& outcome)
{
    std::string text = outcome.timedOut ? "timed out"
                       : outcome.exited ? "exit code " + std::to_string(outcome.exitCode)
                                        : "ended by signal " + std::to_string(outcome.termSignal);
    return text + "\n--- stdout:\n" + outcome.out + "--- stderr:\n" + outcome.err;
}
