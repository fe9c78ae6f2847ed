// Time from starting the Zelvanto process until its main window has rated every test (the debug-log
// line "MainWindow.Open 2"), and the process's peak memory, against a bare Qt program that shows a
// window with the same widgets (BareWindow.cpp).
//
//   bench_startup [rounds] [profile.json] [executable]
//
// Each round starts, one after the other, the app without an OpenCL platform (the OpenCL loader
// pointed at an empty vendor folder), the app with the machine's OpenCL platforms, and the bare
// window, so that all three meet the same state of the machine. Each run starts its program under the
// offscreen platform with the app's log mirrored to standard error, waits for the line, then ends the
// process with SIGKILL (which no hook can catch) and reads its peak resident size from wait4.
#include "ProcessRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kReadyLine = "MainWindow.Open 2";
constexpr int kTimeoutMs = 20000;
constexpr double kGoalMs = 300;
constexpr double kGoalMB = 100;
constexpr double kGoalRatio = 1.1;

struct Variant {
    const char* name;
    std::string executable;
    std::vector<std::string> environment;
    std::vector<double> times, peaks;
};

// The environment of this process with the given entries in place of its own.
std::vector<std::string> Environment(const std::vector<std::string>& replaced)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool replacedHere = std::any_of(replaced.begin(), replaced.end(), [&](const std::string& r) {
            return entry.compare(0, r.find('=') + 1, r, 0, r.find('=') + 1) == 0;
        });
        if (!replacedHere) env.push_back(entry);
    }
    env.insert(env.end(), replaced.begin(), replaced.end());
    return env;
}

// One run; nullopt (with a message) when the app did not get there.
std::optional<ProcessRun> RunOnce(const std::string& executable, const std::vector<std::string>& environment)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> argv{const_cast<char*>(executable.c_str()), nullptr};
    std::vector<char*> envp;
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawnError != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", executable.c_str(), std::strerror(spawnError));
        close(pipeFds[0]);
        return std::nullopt;
    }

    std::string output;
    bool ready = false;
    Clock::time_point readyAt;
    while (!ready) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        if (waited > kTimeoutMs) break;
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(kTimeoutMs - waited)) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break; // the app ended before it was ready
        output.append(buffer, static_cast<std::size_t>(n));
        if (output.find(kReadyLine) != std::string::npos) {
            ready = true;
            readyAt = Clock::now();
        }
    }
    kill(pid, SIGKILL);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!ready) {
        std::fprintf(stderr, "the main window was not rated; the app wrote:\n%s\n", output.c_str());
        return std::nullopt;
    }
    return ProcessRun{std::chrono::duration<double, std::milli>(readyAt - start).count(), usage.ru_maxrss / 1024.0};
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string profile = argc > 2 ? argv[2] : ZELVANTO_DEFAULT_PROFILE;
    const std::string executable = argc > 3 ? argv[3] : ZELVANTO_APP_EXECUTABLE;

    char folder[] = "/tmp/zelvanto-no-opencl-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::vector<std::string> app = {"QT_QPA_PLATFORM=offscreen", "ZELVANTO_LOG_STDERR=1",
                                          "ZELVANTO_MACHINE=" + profile};
    std::vector<std::string> noOpenCL = app;
    noOpenCL.push_back(std::string("OCL_ICD_VENDORS=") + folder);
    std::vector<Variant> variants = {
        {"Zelvanto, no OpenCL platform", executable, Environment(noOpenCL), {}, {}},
        {"Zelvanto, OpenCL platforms", executable, Environment(app), {}, {}},
        {"bare Qt window, same widgets", ZELVANTO_BARE_WINDOW, Environment({"QT_QPA_PLATFORM=offscreen"}), {}, {}},
    };
    for (Variant& v : variants) RunOnce(v.executable, v.environment); // warm-up: file cache, font cache
    for (int round = 0; round < rounds; ++round) {
        std::printf("round %2d:", round + 1);
        for (Variant& v : variants) {
            const std::optional<ProcessRun> run = RunOnce(v.executable, v.environment);
            if (!run) {
                rmdir(folder);
                return 1;
            }
            v.times.push_back(run->milliseconds);
            v.peaks.push_back(run->peakMB);
            std::printf("  %7.1f ms %6.1f MB", run->milliseconds, run->peakMB);
        }
        std::printf("\n");
    }
    rmdir(folder);

    const Variant& bare = variants.back();
    const double bareMs = Median(bare.times), bareMB = Median(bare.peaks);
    bool met = true;
    std::printf("\nmedians over %d rounds, start to rated main window (goal < %.0f ms, < %.0f MB):\n", rounds, kGoalMs,
                kGoalMB);
    for (const Variant& v : variants) {
        const double ms = Median(v.times), mb = Median(v.peaks);
        std::printf("  %-30s %7.1f ms %6.1f MB", v.name, ms, mb);
        if (&v != &bare) {
            std::printf("   %.2fx the time, %.2fx the memory of the bare window", ms / bareMs, mb / bareMB);
            met = met && ms < kGoalMs && mb < kGoalMB;
        }
        std::printf("\n");
    }
    const Variant& plain = variants.front();
    const double timeRatio = Median(plain.times) / bareMs, memoryRatio = Median(plain.peaks) / bareMB;
    std::printf("without an OpenCL platform: %.2fx the time and %.2fx the memory of the bare window (goal <= %.1fx)\n",
                timeRatio, memoryRatio, kGoalRatio);
    met = met && timeRatio <= kGoalRatio && memoryRatio <= kGoalRatio;
    return met ? 0 : 2;
}
