// Time from a delivered SIGSEGV until the report form is shown in the fresh report process, over
// several runs, so that a crash never leaves the user looking at a frozen window.
//
//   bench_crash_report [runs] [crasher]
//
// The crasher prints "Fault at <ns>" just before its null write and its report process prints
// "Shown at <ns>" once the form is visible (both CLOCK_MONOTONIC). The report process looks up no
// names: the connectivity probe's own time comes on top with a real resolver.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr double kGoalMs = 500;

long long After(const std::string& text, const std::string& label)
{
    const auto at = text.find(label);
    return at == std::string::npos ? -1 : std::atoll(text.c_str() + at + label.size());
}

// One crash: the delay in milliseconds, or a negative number when the run failed.
double RunOnce(const char* crasher)
{
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* const argv[] = {const_cast<char*>(crasher), const_cast<char*>("segv"), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, crasher, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const long long fault = After(text, "Fault at ");
    const long long shown = After(text, "Shown at ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 1 || fault < 0 || shown < fault) return -1;
    return static_cast<double>(shown - fault) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
#ifdef ZELVANTO_CRASHER
    const char* crasher = argc > 2 ? argv[2] : ZELVANTO_CRASHER;
#else
    if (argc < 3) return 2;
    const char* crasher = argv[2];
#endif
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<double> delays;
    for (int i = 0; i < runs; ++i) {
        const double ms = RunOnce(crasher);
        if (ms < 0) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        delays.push_back(ms);
    }
    std::sort(delays.begin(), delays.end());
    const double median = delays[delays.size() / 2];
    std::printf("SIGSEGV to shown report form over %d runs: min %.1f ms, median %.1f ms, max %.1f ms (goal < %.0f ms)\n",
                runs, delays.front(), median, delays.back(), kGoalMs);
    return delays.back() < kGoalMs ? 0 : 1;
}
