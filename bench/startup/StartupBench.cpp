// Time from starting the Zelvanto process until its rated main window is on screen, and the process's
// peak memory, against a bare Qt program that shows a window with the same widgets (BareWindow.cpp),
// on a private X server (Xvfb, no TCP) and on the offscreen platform.
//
//   bench_startup [rounds] [profile.json] [executable]
//
// Each round starts, one after the other and on each platform, the app without an OpenCL platform
// (the OpenCL loader pointed at an empty vendor folder), the app with the machine's OpenCL platforms,
// and the bare window, so that all of them meet the same state of the machine. Each run starts its
// program with the app's log mirrored to standard error and waits for two lines: "MainWindow.Open 2"
// (every test rated) and "Window shown: Zelvanto" (the window's first expose after show() handled,
// that is painted on screen); the later of the two is the moment taken. The bare window writes the
// same lines at the same points. Then the process ends with SIGKILL (which no hook can catch) and its
// peak resident size comes from wait4. Offscreen has no OpenGL: only X shows what a GL driver costs.
#include "PrivateXServer.h"
#include "ProcessEnvironment.h"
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

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kReadyLines[] = {"MainWindow.Open 2", "Window shown: Zelvanto"};
constexpr int kTimeoutMs = 20000;
constexpr double kGoalMs = 300;
constexpr double kGoalMB = 100;
constexpr double kGoalRatio = 1.1;

struct Variant {
    std::string name;
    std::string executable;
    std::vector<std::string> environment;
    std::vector<double> times, peaks;
};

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
    std::vector<char*> envp = SpawnEnvironment(environment);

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
        if (std::all_of(std::begin(kReadyLines), std::end(kReadyLines),
                        [&](const char* line) { return output.find(line) != std::string::npos; })) {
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
        std::fprintf(stderr, "the rated main window was not shown; the app wrote:\n%s\n", output.c_str());
        return std::nullopt;
    }
    return ProcessRun{std::chrono::duration<double, std::milli>(readyAt - start).count(), usage.ru_maxrss / 1024.0};
}

// The three programs on one platform, whose entries (QT_QPA_PLATFORM, DISPLAY) head their environment.
void AddVariants(std::vector<Variant>& variants, const char* platform, const std::vector<std::string>& display,
                 const std::string& executable, const std::string& profile, const char* emptyVendors)
{
    std::vector<std::string> app = display;
    app.insert(app.end(), {"ZELVANTO_LOG_STDERR=1", "ZELVANTO_MACHINE=" + profile});
    std::vector<std::string> noOpenCL = app;
    noOpenCL.push_back(std::string("OCL_ICD_VENDORS=") + emptyVendors);
    const std::string on = std::string(", ") + platform;
    variants.push_back({"Zelvanto, no OpenCL platform" + on, executable, Environment(noOpenCL), {}, {}});
    variants.push_back({"Zelvanto, OpenCL platforms" + on, executable, Environment(app), {}, {}});
    variants.push_back({"bare Qt window" + on, ZELVANTO_BARE_WINDOW, Environment(display), {}, {}});
}

// The medians of one platform's three variants against its bare window; whether the goals are met. The
// ratios are goals on X only: offscreen paints into memory and has no OpenGL, so its ratios are shown
// to compare with, not what a user sees.
bool ReportPlatform(const std::vector<Variant>& variants, std::size_t first, const char* platform, bool ratioGoal)
{
    const Variant& bare = variants[first + 2];
    const double bareMs = Median(bare.times), bareMB = Median(bare.peaks);
    bool met = true;
    for (std::size_t i = first; i < first + 3; ++i) {
        const Variant& v = variants[i];
        const double ms = Median(v.times), mb = Median(v.peaks);
        std::printf("  %-42s %7.1f ms %6.1f MB", v.name.c_str(), ms, mb);
        if (&v != &bare) {
            std::printf("   %.2fx the time, %.2fx the memory of the bare window", ms / bareMs, mb / bareMB);
            met = met && ms < kGoalMs && mb < kGoalMB;
        }
        std::printf("\n");
    }
    const Variant& plain = variants[first];
    const double timeRatio = Median(plain.times) / bareMs, memoryRatio = Median(plain.peaks) / bareMB;
    std::printf("  %s, without an OpenCL platform: %.2fx the time and %.2fx the memory of the bare window", platform,
                timeRatio, memoryRatio);
    if (!ratioGoal) {
        std::printf("\n");
        return met;
    }
    std::printf(" (goal <= %.1fx)\n", kGoalRatio);
    return met && timeRatio <= kGoalRatio && memoryRatio <= kGoalRatio;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string profile = argc > 2 ? argv[2] : ZELVANTO_DEFAULT_PROFILE;
    const std::string executable = argc > 3 ? argv[3] : ZELVANTO_APP_EXECUTABLE;

    const PrivateXServer x;
    if (x.Display().empty()) return 1;
    char folder[] = "/tmp/zelvanto-no-opencl-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    std::vector<Variant> variants;
    AddVariants(variants, "X", {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Display()}, executable, profile, folder);
    AddVariants(variants, "offscreen", {"QT_QPA_PLATFORM=offscreen"}, executable, profile, folder);
    for (Variant& v : variants) RunOnce(v.executable, v.environment); // warm-up: file cache, font cache
    std::printf("X display %s; each round: %zu runs, as in the medians below\n", x.Display().c_str(), variants.size());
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
            std::printf(" %6.1f ms %5.1f MB", run->milliseconds, run->peakMB);
        }
        std::printf("\n");
    }
    rmdir(folder);

    std::printf("\nmedians over %d rounds, start to the rated main window on screen (goal < %.0f ms, < %.0f MB):\n",
                rounds, kGoalMs, kGoalMB);
    const bool onX = ReportPlatform(variants, 0, "X", true);
    const bool offscreen = ReportPlatform(variants, 3, "offscreen", false);
    return onX && offscreen ? 0 : 2;
}
