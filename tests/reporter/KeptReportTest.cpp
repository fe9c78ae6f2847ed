// The built app crashed where no report form can be shown, or where one must first get past the
// crashed process's limits: the form is painted, or the report is kept in the state folder with its
// text, and both processes end within 30 s.

#include "PrivateXServer.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kBothEnded = std::chrono::seconds(30);
const std::string kReason = "Reason: This application has produced an error. Please fill this form so we can "
                            "locate the bug and fix it: Signal 11 on Mac OS X";

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "zelvanto-kept-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::string Contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The app in a process group of its own (its report process joins it), its standard error read as
// it comes.
class RunningApp {
public:
    RunningApp(const fs::path& executable, const std::vector<std::string>& environment)
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            dup2(ends[1], STDERR_FILENO);
            const int nothing = open("/dev/null", O_RDWR);
            dup2(nothing, STDIN_FILENO);
            dup2(nothing, STDOUT_FILENO);
            for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
            execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        setpgid(pid_, pid_);
        close(ends[1]);
        err_ = ends[0];
    }
    ~RunningApp()
    {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL); // the group made for this run, never 0 or ours
            Reap();
        }
        if (err_ >= 0) close(err_);
    }
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    pid_t Pid() const { return pid_; }
    const std::string& Errors() const { return errors_; }

    // Reads standard error until it holds fragment (true) or the deadline passes.
    bool WaitForError(const std::string& fragment, std::chrono::seconds within)
    {
        const auto deadline = Clock::now() + within;
        while (errors_.find(fragment) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
        }
        return true;
    }

    // The app's exit status once it and every process of its group have ended within the bound;
    // nullopt when something was still running.
    std::optional<int> WaitForEnd(std::chrono::seconds within)
    {
        const auto deadline = Clock::now() + within;
        while (Clock::now() < deadline) {
            ReadSome(20);
            if (!status_) {
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
            }
            if (status_ && kill(-pid_, 0) != 0 && errno == ESRCH) {
                while (ReadSome(0)) {
                }
                return status_;
            }
        }
        return std::nullopt;
    }

    // The report process: the app's child started with "--crash-report" (others run its helpers).
    pid_t Reporter() const
    {
        const std::string task = "/proc/" + std::to_string(pid_) + "/task/";
        std::error_code error;
        for (const auto& thread : fs::directory_iterator(task, error)) {
            std::ifstream children(thread.path() / "children");
            for (pid_t child = 0; children >> child;) {
                const std::string line = Contents("/proc/" + std::to_string(child) + "/cmdline");
                if (line.find("--crash-report") != std::string::npos) return child;
            }
        }
        return 0;
    }

private:
    bool ReadSome(int milliseconds)
    {
        pollfd ready{err_, POLLIN, 0};
        if (poll(&ready, 1, milliseconds) <= 0) return milliseconds > 0 && !status_;
        char buffer[4096];
        const ssize_t n = read(err_, buffer, sizeof buffer);
        if (n <= 0) return false;
        errors_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    void Reap()
    {
        int status = 0;
        if (!status_) waitpid(pid_, &status, 0);
    }

    pid_t pid_ = -1;
    int err_ = -1;
    std::string errors_;
    std::optional<int> status_;
};

std::string Describe(const RunningApp& app) { return "standard error:\n" + app.Errors(); }

// The reports kept in the state folder.
std::vector<fs::path> KeptReports(const fs::path& state)
{
    std::vector<fs::path> reports;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(state / "Zelvanto", error)) reports.push_back(entry.path());
    return reports;
}

// A kept report: one file, named as CheckForCrashes' reports are, holding the report's lines and
// the crash's stack, told on standard error.
void ExpectOneKeptReport(const fs::path& state, const RunningApp& app)
{
    const std::vector<fs::path> reports = KeptReports(state);
    ASSERT_EQ(reports.size(), 1u) << Describe(app);
    const std::string name = reports[0].filename().string();
    EXPECT_EQ(name.rfind("Zelvanto_20", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with("_" + std::to_string(app.Pid()) + ".txt")) << name;
    const std::string text = Contents(reports[0]);
    EXPECT_EQ(text.rfind(kReason + "\nName: \n", 0), 0u) << text;
    EXPECT_NE(text.find("\nDetails:\nCurrent date: "), std::string::npos) << text;
    EXPECT_NE(text.find("\nProcess ID: " + std::to_string(app.Pid()) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0x", text.find("Runtime.ObjectCount: ")), std::string::npos) << "a stack: " << text;
    EXPECT_NE(app.Errors().find("the problem report was kept in " + reports[0].string()), std::string::npos)
        << Describe(app);
}

std::vector<std::string> AppEnvironment(const fs::path& state)
{
    return {"XDG_STATE_HOME=" + state.string(), "ZELVANTO_LOG_STDERR=1",
            "ZELVANTO_MACHINE=" + (TestPaths::Source() / "examples/machines/MacBookPro8,1.json").string(),
            "ZELVANTO_SERVER=http://127.0.0.1:9"};
}

// A bundle of the app's own: its executable and resources copied, the rest of the built bundle
// linked in.
class BundleCopy {
public:
    BundleCopy()
    {
        const fs::path built = TestPaths::Bundle() / "Contents";
        const fs::path contents = folder_.Path() / "Zelvanto.app/Contents";
        fs::create_directories(contents / "MacOS");
        fs::copy(built / "Resources", contents / "Resources", fs::copy_options::recursive);
        for (const char* part : {"PlugIns", "Frameworks", "Helpers"})
            fs::create_directory_symlink(built / part, contents / part);
        fs::copy_file(built / "MacOS/Zelvanto", Executable());
    }
    fs::path Executable() const { return folder_.Path() / "Zelvanto.app/Contents/MacOS/Zelvanto"; }

private:
    TemporaryFolder folder_;
};

// The app up with its main window and its crash hooks, on the display the environment names, then
// handed to change (the report process's way blocked, limits set) and crashed.
void CrashWhenUp(RunningApp& app, const std::function<void(RunningApp&)>& change)
{
    ASSERT_TRUE(app.WaitForError("Window shown: Zelvanto", std::chrono::seconds(60))) << Describe(app);
    // The hooks are in place once the application's Open event has run: its update check, which
    // finds no updater, comes after them.
    ASSERT_TRUE(app.WaitForError("Failed to load Sparkle framework", std::chrono::seconds(60))) << Describe(app);
    change(app);
    ASSERT_EQ(kill(app.Pid(), SIGSEGV), 0);
}

void ExpectEndedWithCodeOne(RunningApp& app)
{
    const std::optional<int> status = app.WaitForEnd(kBothEnded);
    ASSERT_TRUE(status) << "still running after 30 s\n" << Describe(app);
    ASSERT_TRUE(WIFEXITED(*status)) << Describe(app);
    EXPECT_EQ(WEXITSTATUS(*status), 1) << Describe(app);
}

void SetLimit(pid_t pid, int resource, rlim_t soft, rlim_t hard)
{
    const rlimit limit{soft, hard};
    ASSERT_EQ(prlimit(pid, static_cast<__rlimit_resource>(resource), &limit, nullptr), 0) << std::strerror(errno);
}

} // namespace

// On the headless platform the report process shows no form: it keeps the report itself. With its
// executable not executable or gone, none starts: the crashed process keeps it.
TEST(KeptReport, WhereNoFormCanBeShownTheReportIsKept)
{
    const struct {
        const char* name;
        std::function<void(const fs::path& executable)> change;
    } cases[] = {
        {"headless", [](const fs::path&) {}},
        {"not executable", [](const fs::path& executable) { fs::permissions(executable, fs::perms::owner_read); }},
        {"removed", [](const fs::path& executable) { fs::remove(executable); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BundleCopy bundle;
        const TemporaryFolder state;
        std::vector<std::string> environment = AppEnvironment(state.Path());
        environment.push_back("QT_QPA_PLATFORM=offscreen");
        RunningApp app(bundle.Executable(), environment);
        CrashWhenUp(app, [&](RunningApp&) { c.change(bundle.Executable()); });
        ExpectEndedWithCodeOne(app);
        ExpectOneKeptReport(state.Path(), app);
    }
}

class OnADisplay : public testing::Test {
protected:
    void SetUp() override
    {
        if (server_.Display().empty()) GTEST_SKIP() << "Xvfb cannot be started";
    }
    std::vector<std::string> Environment(const fs::path& state) const
    {
        std::vector<std::string> environment = AppEnvironment(state);
        environment.push_back("DISPLAY=" + server_.Display());
        environment.push_back("QT_QPA_PLATFORM=xcb");
        return environment;
    }

    PrivateXServer server_;
};

// The report process itself killed while its form is up: the form is gone, the report is kept.
TEST_F(OnADisplay, AReportProcessKilledUnderItsFormLeavesTheReportKept)
{
    const TemporaryFolder state;
    RunningApp app(TestPaths::Bundle() / "Contents/MacOS/Zelvanto", Environment(state.Path()));
    CrashWhenUp(app, [](RunningApp&) {});
    ASSERT_TRUE(app.WaitForError("Window shown: BugReporter", std::chrono::seconds(30))) << Describe(app);
    const pid_t reporter = app.Reporter();
    ASSERT_GT(reporter, 0);
    kill(reporter, SIGSEGV);
    ExpectEndedWithCodeOne(app);
    ExpectOneKeptReport(state.Path(), app);
}

// Soft limits the report process can lift: the form is painted. Hard ones it cannot: it paints no
// form in time (or cannot start its toolkit), and the report is kept.
TEST_F(OnADisplay, UnderTheCrashedProcessLimitsTheFormIsPaintedOrTheReportKept)
{
    constexpr rlim_t kLittleMemory = 120'000'000;
    const struct {
        const char* name;
        int resource;
        rlim_t soft, hard;
        bool painted;
    } cases[] = {
        {"memory, soft", RLIMIT_AS, kLittleMemory, RLIM_INFINITY, true},
        {"memory, hard", RLIMIT_AS, kLittleMemory, kLittleMemory, false},
        {"open files, soft", RLIMIT_NOFILE, 8, 4096, true},
        {"open files, hard", RLIMIT_NOFILE, 8, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder state;
        RunningApp app(TestPaths::Bundle() / "Contents/MacOS/Zelvanto", Environment(state.Path()));
        CrashWhenUp(app, [&](RunningApp& up) { SetLimit(up.Pid(), c.resource, c.soft, c.hard); });
        if (c.painted) {
            ASSERT_TRUE(app.WaitForError("Window shown: BugReporter", std::chrono::seconds(30))) << Describe(app);
            kill(app.Reporter(), SIGKILL); // the form is not for this test to fill in
        }
        ExpectEndedWithCodeOne(app);
        ExpectOneKeptReport(state.Path(), app);
        EXPECT_EQ(app.Errors().find("is missing"), std::string::npos) << Describe(app);
    }
}

// Started with too few descriptors, the app names that cause where it says why it cannot start,
// never a display or a bundle folder it has. Each limit stops it at another step.
TEST(KeptReport, AStartWithoutDescriptorsNamesThatCause)
{
    const TemporaryFolder state;
    const fs::path errors = state.Path() / "stderr.txt";
    int named = 0;
    for (rlim_t descriptors = 3; descriptors <= 10; ++descriptors) {
        SCOPED_TRACE(descriptors);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int out = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || dup2(out, STDERR_FILENO) < 0) _exit(127);
            close_range(3, ~0U, 0); // only what the limit lets the app open itself
            // putenv keeps the strings themselves: they must outlive the exec.
            static const std::vector<std::string> environment = AppEnvironment(state.Path());
            for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
            putenv(const_cast<char*>("QT_QPA_PLATFORM=offscreen"));
            unsetenv("ZELVANTO_LOG_STDERR"); // the debug log's socket would take a descriptor of its own
            const rlimit few{descriptors, descriptors};
            setrlimit(RLIMIT_NOFILE, &few);
            const fs::path executable = TestPaths::Bundle() / "Contents/MacOS/Zelvanto";
            execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(child, &status, WNOHANG)) == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        const std::string text = Contents(errors);
        EXPECT_EQ(text.find("is missing"), std::string::npos) << text;
        EXPECT_EQ(text.find("none answers"), std::string::npos) << text;
        if (text.find("cannot start: ") != std::string::npos) {
            EXPECT_NE(text.find("Too many open files"), std::string::npos) << text;
            ++named;
        }
    }
    EXPECT_GE(named, 1);
}
