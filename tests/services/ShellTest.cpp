/*
 * Tests Shell, which runs commands through a shell (Execute) or a program with an argument list
 * and no shell (ExecuteProgram). Standard output and standard error are merged into Result, and
 * the exit status goes to ErrorCode. A synchronous run returns when the process ends. A
 * kAsynchronous run returns at once and later raises Event_Completed on the Qt event loop. An
 * ErrorCode of -1 covers a program that did not start, a timeout, and output past kMaxOutputBytes.
 * Other tests cover the helpers folder on the path, the descriptors a child inherits, and
 * StartDetached.
 */
#include "services/Shell.h"

#include "CoreApp.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// This shell counts completions and stops the event loop, so WaitForCompletion returns once the
// run is done.
class CompletionShell : public Shell {
public:
    int completions = 0;
    std::string resultAtCompletion;
    void Event_Completed() override
    {
        ++completions;
        // Result is copied here to show the output is complete when the event is raised.
        resultAtCompletion = Result();
        QCoreApplication::exit(0);
    }
};

// Runs the event loop until the shell completes, at most a few seconds.
void WaitForCompletion()
{
    // If no completion arrives within 10 s, the timer exits the loop with 1, and the assertion
    // fails instead of hanging.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    ASSERT_EQ(CoreApp().exec(), 0) << "no Completed event";
}

TEST(ShellTest, SynchronousRunCollectsOutputAndExitCode)
{
    CoreApp();
    Shell sh;
    sh.Execute("echo out; echo err >&2; exit 3");
    EXPECT_EQ(sh.Result(), "out\nerr\n");
    EXPECT_EQ(sh.ErrorCode(), 3);
    EXPECT_FALSE(sh.IsRunning());
    // ReadAll hands the output over once; a second call gets nothing.
    EXPECT_EQ(sh.ReadAll(), "out\nerr\n");
    EXPECT_EQ(sh.ReadAll(), "");

    // The argument string goes through the shell, so its quotes are removed: '%s|' a b gives
    // "a|b|".
    sh.Execute("printf", "'%s|' a b");
    EXPECT_EQ(sh.Result(), "a|b|");
}

TEST(ShellTest, ArgumentListNeverReachesAShell)
{
    CoreApp();
    Shell sh;
    // Command substitution, ";", spaces and "*" reach printf as literal text.
    sh.ExecuteProgram("printf", {"%s|", "$(echo no)", "a b; rm -rf /nonexistent", "*"});
    EXPECT_EQ(sh.Result(), "$(echo no)|a b; rm -rf /nonexistent|*|");
    EXPECT_EQ(sh.ErrorCode(), 0);

    sh.ExecuteProgram("/nonexistent/tool", {});
    EXPECT_EQ(sh.Result(), "");
    EXPECT_EQ(sh.ErrorCode(), -1);
}

TEST(ShellTest, AsynchronousRunCompletesOnTheEventLoop)
{
    CoreApp();
    CompletionShell sh;
    sh.SetMode(Shell::kAsynchronous);
    sh.Execute("sleep 0.2; echo done");
    EXPECT_TRUE(sh.IsRunning());
    EXPECT_EQ(sh.completions, 0);
    WaitForCompletion();
    EXPECT_EQ(sh.completions, 1);
    EXPECT_EQ(sh.resultAtCompletion, "done\n");
    EXPECT_EQ(sh.ErrorCode(), 0);

    // A program that cannot start still completes, later, on the loop.
    sh.ExecuteProgram("/nonexistent/tool", {});
    // A failed start is not reported inside ExecuteProgram; the completion comes only once the
    // loop runs.
    EXPECT_EQ(sh.completions, 1);
    WaitForCompletion();
    EXPECT_EQ(sh.completions, 2);
    EXPECT_EQ(sh.ErrorCode(), -1);
}

TEST(ShellTest, TimeOutKillsTheProcess)
{
    CoreApp();
    Shell sh;
    sh.SetTimeOut(200);
    sh.Execute("echo started; sleep 30");
    // The process is killed after 200 ms, and the output written before the kill is kept.
    EXPECT_EQ(sh.ErrorCode(), -1);
    EXPECT_EQ(sh.Result(), "started\n");

    CompletionShell async;
    async.SetMode(Shell::kAsynchronous);
    async.SetTimeOut(200);
    async.Execute("sleep 30");
    WaitForCompletion();
    EXPECT_EQ(async.ErrorCode(), -1);
}

// A helper that writes without end filled the memory; output past the limit stops the tool.
TEST(ShellTest, TooMuchOutputStopsTheProcess)
{
    CoreApp();
    // This asks for 1 MiB more than the limit.
    const std::string tooMuch = "head -c " + std::to_string(Shell::kMaxOutputBytes + (1u << 20)) + " /dev/zero";
    Shell sh;
    sh.Execute(tooMuch);
    EXPECT_EQ(sh.ErrorCode(), -1);
    // The output is cut at exactly kMaxOutputBytes.
    EXPECT_EQ(sh.Result().size(), Shell::kMaxOutputBytes);

    CompletionShell async;
    async.SetMode(Shell::kAsynchronous);
    async.Execute(tooMuch);
    WaitForCompletion();
    EXPECT_EQ(async.ErrorCode(), -1);
    EXPECT_EQ(async.resultAtCompletion.size(), Shell::kMaxOutputBytes);
}

TEST(ShellTest, HelpersComeFirstOnThePath)
{
    CoreApp();
    const fs::path helpers = fs::temp_directory_path() / ("helpers-" + std::to_string(::getpid()));
    fs::create_directories(helpers);
    // A script named system_profiler in the helpers folder, which echoes its first argument.
    std::ofstream(helpers / "system_profiler") << "#!/bin/sh\necho stand-in \"$1\"\n";
    chmod((helpers / "system_profiler").c_str(), 0755);
    Shell::SetHelpersFolder(helpers);

    Shell sh;
    sh.Execute("system_profiler SPBluetoothDataType");
    EXPECT_EQ(sh.Result(), "stand-in SPBluetoothDataType\n");
    fs::remove_all(helpers);
}

// The descriptor numbers a child holds, as it lists them itself (ls's own listing included: the
// lowest number free).
std::set<int> Descriptors(const std::string& listing)
{
    std::set<int> numbers;
    std::istringstream lines(listing);
    // Each listed line is one descriptor number.
    for (std::string line; std::getline(lines, line);) numbers.insert(std::stoi(line));
    return numbers;
}

// Descriptors this process leaves open across exec, as libraries do: a child must get none of them.
struct Leaked {
    int pipe[2] = {-1, -1};
    // Opened without close-on-exec, so exec would pass it on unless Shell closes it.
    int file = ::open("/dev/null", O_RDONLY);
    // The pipe's two ends are likewise opened without close-on-exec.
    Leaked() { EXPECT_EQ(::pipe(pipe), 0); }
    ~Leaked()
    {
        ::close(pipe[0]);
        ::close(pipe[1]);
        ::close(file);
    }
};

TEST(ShellTest, ChildrenGetOnlyStandardDescriptorsAndTheOneHandedOn)
{
    CoreApp();
    const Leaked leaked;
    // The standard three descriptors, plus 3, which is the descriptor ls opens itself on
    // /proc/self/fd.
    const std::set<int> standard{0, 1, 2, 3};
    Shell sh;
    sh.Execute("ls /proc/self/fd");
    EXPECT_EQ(Descriptors(sh.Result()), standard) << sh.Result();
    sh.ExecuteProgram("/bin/ls", {"/proc/self/fd"});
    EXPECT_EQ(Descriptors(sh.Result()), standard) << sh.Result();

    CompletionShell async;
    async.SetMode(Shell::kAsynchronous);
    async.ExecuteProgram("/bin/ls", {"/proc/self/fd"});
    WaitForCompletion();
    EXPECT_EQ(Descriptors(async.resultAtCompletion), standard) << async.resultAtCompletion;

    sh.ExecuteProgram("/bin/ls", {"/proc/self/fd"}, leaked.file);
    // When the handed descriptor takes 3, ls's own descriptor goes to the next free number, 4.
    const int listingOwn = leaked.file == 3 ? 4 : 3;
    EXPECT_EQ(Descriptors(sh.Result()), (std::set<int>{0, 1, 2, listingOwn, leaked.file})) << sh.Result();
    // $0 is the descriptor number passed after the -c script. cat succeeds only if that descriptor
    // is open and readable in the child.
    sh.ExecuteProgram("/bin/sh", {"-c", "cat <&$0", std::to_string(leaked.file)}, leaked.file);
    EXPECT_EQ(sh.ErrorCode(), 0) << "the handed descriptor is readable: " << sh.Result();
}

TEST(ShellTest, DetachedStartSaysWhetherTheProgramIsThere)
{
    CoreApp();
    // StartDetached reports whether the program was found and started.
    EXPECT_TRUE(Shell::StartDetached("true", {}));
    EXPECT_FALSE(Shell::StartDetached("zelvanto-no-such-program", {"x"}));
}

} // namespace
