// The built app started as a process: in a copy of its bundle with one plug-in missing or cut short,
// start-up names it and runs on to the rated main window, without a problem report; without a
// display it says so itself and ends with code 1.
#include "BundleCopy.h"
#include "TestPaths.h"
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct AppRun {
    std::string log;   // its standard error
    int exitCode = -1; // when it ended by itself
    int signal = 0;    // the signal that ended it by itself
};

// Starts the app with the given environment and its log on standard error, reads it until the main
// window is rated, the first unhandled exception, or the app's end, and ends it if it still runs.
AppRun RunUntilRated(const fs::path& executable, std::vector<std::string> environment)
{
    constexpr const char* kEnds[] = {"MainWindow.Open 2", "App.UnhandledException"};
    AppRun run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    environment.push_back("ZELVANTO_LOG_STDERR=1");
    environment.push_back("LC_ALL=C.UTF-8");
    for (const char* kept : {"PATH", "HOME", "TMPDIR", "XDG_STATE_HOME"})
        if (const char* value = std::getenv(kept)) environment.push_back(std::string(kept) + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = executable.string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    const auto ended = [&] {
        for (const char* end : kEnds)
            if (run.log.find(end) != std::string::npos) return true;
        return false;
    };
    bool closed = false;
    // A watchdog only: a start-up that never gets there fails the case instead of hanging the run.
    for (int waits = 0; spawned == 0 && !ended() && waits < 600;) {
        pollfd readable{fds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, 100);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) {
            ++waits;
            continue;
        }
        char buffer[4096];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            closed = true;
            break;
        }
        run.log.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (spawned != 0) return run;
    if (!closed) kill(pid, SIGKILL); // no hook can take it
    int status = 0;
    waitpid(pid, &status, 0);
    if (closed && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (closed && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

std::vector<std::string> Offscreen()
{
    const std::string profile = (TestPaths::Source() / "examples/machines/MacBookPro11,3.json").string();
    return {"QT_QPA_PLATFORM=offscreen", "ZELVANTO_MACHINE=" + profile};
}

TEST(StartupWithoutPlugin, EachPlugInMissingOrCutShortIsNamedAndTheMainWindowComes)
{
    struct Case {
        const char* file;
        const char* notice;
    };
    const Case plugins[] = {
        {"Corvalin.so", "Die OpenCL-Tests laufen nicht; ihre Zeilen zeigen „?“ und kein Licht."},
        {"Tormelin.so", "Abstürze werden nicht gemeldet."},
        {"Halvoric.so", "Unbehandelte C++-Ausnahmen werden nicht gemeldet."},
    };
    for (const Case& plugin : plugins) {
        for (const bool missing : {true, false}) {
            SCOPED_TRACE(std::string(plugin.file) + (missing ? " missing" : " cut to 1,000 bytes"));
            const BundleCopy bundle;
            const fs::path library = bundle.Contents() / "PlugIns" / plugin.file;
            if (missing) fs::remove(library);
            else fs::resize_file(library, 1000);
            const std::string log = RunUntilRated(bundle.Executable(), Offscreen()).log;
            const std::string name = std::string(plugin.file).substr(0, std::string(plugin.file).find('.'));
            EXPECT_NE(log.find(name + (missing ? " fehlt: " : " ist beschädigt: ") + plugin.notice), std::string::npos)
                << log;
            EXPECT_NE(log.find("MainWindow.Open 2"), std::string::npos) << log;
            EXPECT_EQ(log.find("App.UnhandledException"), std::string::npos) << log;
            // The rows after the OpenCL row are rated all the same.
            EXPECT_NE(log.find("MainWindow.TestAppStore 2"), std::string::npos) << log;
            EXPECT_EQ(log.find("MainWindow.TestCL 2") == std::string::npos, plugin.file == std::string("Corvalin.so"))
                << log;
        }
    }
}

// No display variable, or one naming a display nobody serves, and no headless platform chosen.
TEST(StartupWithoutDisplay, TheAppSaysItNeedsADisplayAndEndsWithCodeOne)
{
    const fs::path executable = TestPaths::Bundle() / "Contents" / "MacOS" / "Zelvanto";
    for (const std::vector<std::string>& environment :
         {std::vector<std::string>{}, std::vector<std::string>{"DISPLAY=:9999", "WAYLAND_DISPLAY=zelvanto-none"}}) {
        SCOPED_TRACE(environment.empty() ? "no display" : "a display nobody serves");
        const AppRun run = RunUntilRated(executable, environment);
        EXPECT_EQ(run.signal, 0) << run.log;
        EXPECT_EQ(run.exitCode, 1) << run.log;
        EXPECT_NE(run.log.find("Zelvanto cannot start: it needs a display, and none answers."), std::string::npos)
            << run.log;
    }
}

} // namespace
