// Time from a delivered SIGSEGV until the report form is shown in the fresh report process, and that
// process's peak memory, against a bare Qt program showing a window with the form's widgets
// (BareForm.cpp), alternating, over several rounds: a crash must never leave the user looking at a
// frozen window.
//
//   bench_crash_report [rounds] [crasher]
//
// The crasher prints "Fault at <ns>" just before its null write and its report process prints
// "Shown at <ns>" and "Peak memory: <kB> kB" once the form is visible (CLOCK_MONOTONIC). The bare
// window's time counts from its start. The report process looks up no names: the connectivity
// probe's own time comes on top with a real resolver.
#include "ProcessRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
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

long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Runs program with argument and reads its standard output; the time counts from "Fault at" when the
// program prints one, else from its start. nullopt when the run failed.
std::optional<ProcessRun> RunOnce(const char* program, const char* argument, int expectedExit)
{
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    const long long started = Now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const long long fault = After(text, "Fault at ");
    const long long from = fault >= 0 ? fault : started;
    const long long shown = After(text, "Shown at ");
    const long long peak = After(text, "Peak memory: ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedExit || shown < from || peak <= 0) return std::nullopt;
    return ProcessRun{static_cast<double>(shown - from) / 1e6, static_cast<double>(peak) / 1024};
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
#ifdef ZELVANTO_CRASHER
    const char* crasher = argc > 2 ? argv[2] : ZELVANTO_CRASHER;
#else
    if (argc < 3) return 2;
    const char* crasher = argv[2];
#endif
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<double> reportMs, reportMB, bareMs, bareMB;
    for (int i = 0; i < rounds; ++i) {
        const std::optional<ProcessRun> report = RunOnce(crasher, "segv", 1);
        const std::optional<ProcessRun> bare = RunOnce(ZELVANTO_BARE_FORM, nullptr, 0);
        if (!report || !bare) {
            std::fprintf(stderr, "round %d failed\n", i + 1);
            return 1;
        }
        std::printf("round %2d: report form %7.1f ms %6.1f MB   bare window %7.1f ms %6.1f MB\n", i + 1,
                    report->milliseconds, report->peakMB, bare->milliseconds, bare->peakMB);
        reportMs.push_back(report->milliseconds);
        reportMB.push_back(report->peakMB);
        bareMs.push_back(bare->milliseconds);
        bareMB.push_back(bare->peakMB);
    }
    const double slowest = *std::max_element(reportMs.begin(), reportMs.end());
    std::printf("\nmedians over %d rounds:\n", rounds);
    std::printf("  SIGSEGV to shown report form  %7.1f ms %6.1f MB (slowest %.1f ms, goal < %.0f ms)\n",
                Median(reportMs), Median(reportMB), slowest, kGoalMs);
    std::printf("  bare Qt window, form widgets  %7.1f ms %6.1f MB\n", Median(bareMs), Median(bareMB));
    std::printf("  the report process takes %.2fx the time and %.2fx the memory of the bare window\n",
                Median(reportMs) / Median(bareMs), Median(reportMB) / Median(bareMB));
    return slowest < kGoalMs ? 0 : 1;
}
