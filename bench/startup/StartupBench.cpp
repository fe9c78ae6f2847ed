// Time from starting the Zelvanto process until its main window has rated every test (the debug-log
// line "MainWindow.Open 2"), and the process's peak memory, over several runs.
//
//   bench_startup [runs] [profile.json] [executable]
//
// Each run starts the app under the offscreen platform with its log mirrored to standard error, waits
// for the line, then ends the process with SIGKILL (which no hook can catch) and reads its peak
// resident size from wait4.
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

struct Run {
    double milliseconds;
    double peakMB;
};

std::vector<std::string> Environment(const std::string& profile)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("ZELVANTO_LOG_STDERR=", 0) == 0 ||
            entry.rfind("ZELVANTO_MACHINE=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("ZELVANTO_LOG_STDERR=1");
    env.push_back("ZELVANTO_MACHINE=" + profile);
    return env;
}

// One run; nullopt (with a message) when the app did not get there.
std::optional<Run> RunOnce(const std::string& executable, const std::vector<std::string>& environment)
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
        if (n <= 0) break;  // the app ended before it was ready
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
    return Run{std::chrono::duration<double, std::milli>(readyAt - start).count(), usage.ru_maxrss / 1024.0};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const std::string profile = argc > 2 ? argv[2] : ZELVANTO_DEFAULT_PROFILE;
    const std::string executable = argc > 3 ? argv[3] : ZELVANTO_APP_EXECUTABLE;
    const auto environment = Environment(profile);

    std::vector<double> times, peaks;
    RunOnce(executable, environment);  // warm-up: file cache, font cache
    for (int i = 0; i < runs; ++i) {
        const std::optional<Run> run = RunOnce(executable, environment);
        if (!run) return 1;
        std::printf("run %2d: %7.1f ms  %6.1f MB\n", i + 1, run->milliseconds, run->peakMB);
        times.push_back(run->milliseconds);
        peaks.push_back(run->peakMB);
    }
    const double medianMs = Median(times);
    const double peakMB = *std::max_element(peaks.begin(), peaks.end());
    std::printf("start-up to rated main window: median %.1f ms (goal < %.0f ms), peak memory %.1f MB (goal < %.0f MB)\n",
                medianMs, kGoalMs, peakMB, kGoalMB);
    return medianMs < kGoalMs && peakMB < kGoalMB ? 0 : 2;
}
