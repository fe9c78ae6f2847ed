// Time from a delivered SIGSEGV until the report form is on screen in the fresh report process, and
// that process's peak memory, against a bare Qt program showing a window with the form's widgets
// (BareForm.cpp), alternating, over several rounds, on a private X server (Xvfb, no TCP): a crash
// must never leave the user looking at a frozen window. (On the offscreen platform, where nobody
// could see a form, the report process keeps the report in a file instead.)
//
//   bench_crash_report [rounds] [crasher]
//
// The crasher prints "Fault at <ns>" just before its null write and its report process prints
// "Shown at <ns>" and "Peak memory: <kB> kB" once the form's first expose after show() is handled,
// that is once it is painted (CLOCK_MONOTONIC); the bare window prints the same at the same point. Its
// time counts from its start. The report process looks up no names: the connectivity probe's own
// time comes on top with a real resolver.
#include "PrivateXServer.h"
#include "ProcessEnvironment.h"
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

namespace {

constexpr double kGoalMs = 500;
constexpr double kGoalRatio = 1.15;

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
std::optional<ProcessRun> RunOnce(const char* program, const char* argument, int expectedExit,
                                  const std::vector<std::string>& environment)
{
    std::vector<char*> envp = SpawnEnvironment(environment);
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    const long long started = Now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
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

struct Platform {
    const char* name;
    std::vector<std::string> environment;
    std::vector<double> reportMs, reportMB, bareMs, bareMB;
};

// The medians of one platform; whether the form came in time and within the ratio to the bare window.
bool ReportPlatform(const Platform& p, int rounds)
{
    const double slowest = *std::max_element(p.reportMs.begin(), p.reportMs.end());
    const double timeRatio = Median(p.reportMs) / Median(p.bareMs), memoryRatio = Median(p.reportMB) / Median(p.bareMB);
    std::printf("\n%s, medians over %d rounds:\n", p.name, rounds);
    std::printf("  SIGSEGV to report form on screen  %7.1f ms %6.1f MB (slowest %.1f ms, goal < %.0f ms)\n",
                Median(p.reportMs), Median(p.reportMB), slowest, kGoalMs);
    std::printf("  bare Qt window, form widgets      %7.1f ms %6.1f MB\n", Median(p.bareMs), Median(p.bareMB));
    std::printf("  the report process takes %.2fx the time and %.2fx the memory of the bare window", timeRatio,
                memoryRatio);
    std::printf(" (goal <= %.2fx)\n", kGoalRatio);
    return slowest < kGoalMs && timeRatio <= kGoalRatio && memoryRatio <= kGoalRatio;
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
    const PrivateXServer x;
    if (x.Display().empty()) return 1;
    std::vector<Platform> platforms = {
        {"X", Environment({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Display()}), {}, {}, {}, {}},
    };
    std::printf("X display %s\n", x.Display().c_str());
    for (int i = 0; i < rounds; ++i) {
        std::printf("round %2d:", i + 1);
        for (Platform& p : platforms) {
            const std::optional<ProcessRun> report = RunOnce(crasher, "segv", 1, p.environment);
            const std::optional<ProcessRun> bare = RunOnce(ZELVANTO_BARE_FORM, nullptr, 0, p.environment);
            if (!report || !bare) {
                std::fprintf(stderr, "\nround %d failed on %s\n", i + 1, p.name);
                return 1;
            }
            std::printf("  %s: form %6.1f ms %5.1f MB, bare %6.1f ms %5.1f MB", p.name, report->milliseconds,
                        report->peakMB, bare->milliseconds, bare->peakMB);
            p.reportMs.push_back(report->milliseconds);
            p.reportMB.push_back(report->peakMB);
            p.bareMs.push_back(bare->milliseconds);
            p.bareMB.push_back(bare->peakMB);
        }
        std::printf("\n");
    }
    bool met = true;
    for (const Platform& p : platforms) met = ReportPlatform(p, rounds) && met;
    return met ? 0 : 1;
}
