// A crash of the running app: the hooks hand it to a fresh report process, which shows the form
// with the reason and the crashed process's stack; the crashed process then exits with code 1.
#include "CrasherRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kLead =
    "This application has produced an error. Please fill this form so we can locate the bug and fix it: ";

std::string SignalReason(int signal) { return "Signal " + std::to_string(signal) + " on Mac OS X"; }

struct FaultCase {
    const char* fault;
    std::string reason;
    bool stackShowsFault; // the fault happens on the thread that records the stack
};

// The form of the report process describes the crashed process: its command line (not the report
// process's), the exception standing for the crash, and the crashed thread's stack.
void ExpectReport(const ChildOutcome& outcome, const FaultCase& c)
{
    ASSERT_TRUE(outcome.exited) << Describe(outcome);
    EXPECT_EQ(outcome.exitCode, 1) << Describe(outcome);
    EXPECT_EQ(LineValue(outcome.out, "Reason"), kLead + c.reason) << Describe(outcome);
    const std::string details = LineValue(outcome.out, "Details");
    EXPECT_NE(details.find(std::string("zelvanto_crasher ") + c.fault), std::string::npos) << details;
    EXPECT_NE(details.find("|Exception Type: NilObjectException|Message: |Error Number: 0|"), std::string::npos)
        << details;
    if (c.stackShowsFault) {
        EXPECT_NE(details.find("Faults"), std::string::npos) << details;
    }
}

// On the main thread and on a thread the C++ library started, and in the process's last destructor,
// after the exit-time destructors.
TEST(CrashReport, EveryHookedFaultShowsTheFormAndEndsWithCodeOne)
{
    const FaultCase cases[] = {
        {"segv", SignalReason(SIGSEGV), true},         {"bus", SignalReason(SIGBUS), true},
        {"fpe", SignalReason(SIGFPE), true},           {"ill", SignalReason(SIGILL), true},
        {"trap", SignalReason(SIGTRAP), true},         {"abort", SignalReason(SIGABRT), true},
        {"term", SignalReason(SIGTERM), false},        {"alrm", SignalReason(SIGALRM), false},
        {"overflow", SignalReason(SIGSEGV), true},     {"throw-main", "C++ exception", true},
        {"throw-thread", "C++ exception", true},       {"overflow-thread", SignalReason(SIGSEGV), true},
        {"segv-at-exit", SignalReason(SIGSEGV), true}, {"term-at-exit", SignalReason(SIGTERM), false},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.fault);
        ExpectReport(RunCrasher(c.fault), c);
    }
}

// PoCL's LLVM installs handlers of its own during the first OpenCL call; ours must still run.
TEST(CrashReport, HooksRunBeforeAndAfterOpenCLWasUsed)
{
    for (const char* variant : {"opencl-before", "opencl-after"}) {
        SCOPED_TRACE(variant);
        ExpectReport(RunCrasher("segv", variant), {"segv", SignalReason(SIGSEGV), true});
        ExpectReport(RunCrasher("abort", variant), {"abort", SignalReason(SIGABRT), true});
        ExpectReport(RunCrasher("term", variant), {"term", SignalReason(SIGTERM), false});
    }
}

// No display variable, one naming a dead X server, or the headless platform with nobody to answer
// the form: the reason on standard error, no form, and the crashed process ends with code 1.
TEST(CrashReport, WithoutADisplayTheReasonOnStandardErrorAndCodeOne)
{
    for (const char* variant : {"no-display", "dead-display", "unanswered"}) {
        SCOPED_TRACE(variant);
        const ChildOutcome outcome = RunCrasher("segv", variant);
        ASSERT_TRUE(outcome.exited) << Describe(outcome);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(LineValue(outcome.out, "Reason"), "");
        EXPECT_NE(outcome.err.find("Zelvanto crashed: Signal 11 on Mac OS X\n"
                                   "Zelvanto: there is no display to show the problem report on."),
                  std::string::npos)
            << Describe(outcome);
    }
}

// The reserve cannot be laid in: the hooks are there all the same.
TEST(CrashReport, HooksStandWhenTheReserveCannotBeLaidIn)
{
    const ChildOutcome outcome = RunCrasher("segv", "little-memory");
    EXPECT_NE(outcome.out.find("No reserve\n"), std::string::npos) << Describe(outcome);
    ExpectReport(outcome, {"segv", SignalReason(SIGSEGV), true});
}

// A copy of the crasher in a bundle of its own, with copies of the named plug-ins and the build's seal.
class CrasherCopy {
public:
    explicit CrasherCopy(const std::vector<std::string>& plugins)
    {
        const fs::path built = fs::canonical(original_.parent_path().parent_path() / "PlugIns");
        fs::create_directories(bundle_ / "MacOS");
        fs::create_directories(bundle_ / "Resources");
        fs::create_directories(bundle_ / "PlugIns");
        for (const std::string& file : plugins) fs::copy_file(built / file, bundle_ / "PlugIns" / file);
        fs::copy_file(built / "Seal.txt", bundle_ / "PlugIns" / "Seal.txt");
        fs::copy_file(original_, Executable());
    }
    ~CrasherCopy() { fs::remove_all(bundle_); }
    CrasherCopy(const CrasherCopy&) = delete;
    CrasherCopy& operator=(const CrasherCopy&) = delete;

    std::string Executable() const { return (bundle_ / "MacOS" / original_.filename()).string(); }

private:
    const fs::path original_ = ZELVANTO_CRASHER;
    const fs::path bundle_ = fs::temp_directory_path() / ("crasher-copy-" + std::to_string(getpid()));
};

// Without Tormelin the C++ exception hook is installed all the same, and start-up names what is lost.
TEST(CrashReport, AMissingPlugInLeavesTheOtherHookInPlaceAndIsNamed)
{
    const CrasherCopy copy({"Corvalin.so", "Halvoric.so"});
    const ChildOutcome outcome = RunCrasher("throw-main", "", copy.Executable());
    ExpectReport(outcome, {"throw-main", "C++ exception", true});
    EXPECT_NE(outcome.err.find("Zelvanto läuft ohne diese Zusatzmodule weiter:\n\n"
                               "Tormelin fehlt: Abstürze werden nicht gemeldet.\n"),
              std::string::npos)
        << Describe(outcome);
}

TEST(CrashReport, AReporterThatCannotStartEndsWithCodeOne)
{
    // A copy of the crasher that takes its own permission to run: its hooks cannot start it.
    const CrasherCopy copy({"Corvalin.so", "Halvoric.so", "Tormelin.so"});
    const ChildOutcome outcome = RunCrasher("segv", "no-reporter", copy.Executable());
    ASSERT_TRUE(outcome.exited) << Describe(outcome);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("cannot start the problem reporter"), std::string::npos) << Describe(outcome);
}

// Signals sent while the form is up wait for it: the crashed process ends with it, with code 1.
TEST(CrashReport, SignalsSentWhileReportingWaitForTheForm)
{
    const ChildOutcome outcome = RunCrasher("segv", "second-fault");
    ASSERT_TRUE(outcome.exited) << Describe(outcome);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.out.find("Crashed process still there"), std::string::npos) << Describe(outcome);
    EXPECT_EQ(LineValue(outcome.out, "Reason"), kLead + SignalReason(SIGSEGV)) << Describe(outcome);
}

// The crashed process can be gone before the form is up (killed while it waited): the report
// process still shows its form and ends as usual, not by the closed pipe it says "shown" on.
TEST(CrashReport, TheFormComesUpWhenTheCrashedProcessIsGone)
{
    const ChildOutcome outcome = RunInChild(
        [] {
            int shown[2];
            int handover[2];
            if (pipe(shown) != 0 || pipe(handover) != 0) return 126;
            close(shown[0]);
            const char text[] = "1\nSignal 11 on Mac OS X\n0\n";
            if (write(handover[1], text, sizeof text - 1) != static_cast<ssize_t>(sizeof text - 1)) return 126;
            close(handover[1]);
            if (dup2(handover[0], STDIN_FILENO) < 0 || dup2(shown[1], 3) != 3) return 126;
            signal(SIGPIPE, SIG_DFL);
            EnterCrasherEnvironment("xcb");
            execl(ZELVANTO_CRASHER, ZELVANTO_CRASHER, "--crash-report", nullptr);
            return 127;
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(outcome.exited) << Describe(outcome);
    EXPECT_EQ(outcome.exitCode, 0) << Describe(outcome);
    EXPECT_EQ(LineValue(outcome.out, "Reason"), kLead + SignalReason(SIGSEGV)) << Describe(outcome);
}

// An exception in a button's Action event of the running app: the form with the class name after
// the lead-in with two blanks, then the question; Quit ends with code 1, Continue goes on.
TEST(UnhandledException, QuitEndsWithCodeOneAndContinueGoesOn)
{
    const std::string question = "1|The application had an error. Do you want to quit or do you want to continue?|"
                                 "If you continue the application may not work correctly as the current state may be "
                                 "undefined.|Quit|Continue|0";
    const std::string reason = kLead + " OutOfBoundsException";
    const ChildOutcome continued = RunCrasher("unhandled", "continue");
    ASSERT_TRUE(continued.exited) << Describe(continued);
    EXPECT_EQ(continued.exitCode, 0) << Describe(continued);
    EXPECT_EQ(LineValue(continued.out, "Reason"), reason);
    EXPECT_EQ(LineValue(continued.out, "Question"), question);
    EXPECT_NE(continued.out.find("Going on\nStill working\n"), std::string::npos) << Describe(continued);

    const ChildOutcome quit = RunCrasher("unhandled", "quit");
    ASSERT_TRUE(quit.exited) << Describe(quit);
    EXPECT_EQ(quit.exitCode, 1) << Describe(quit);
    EXPECT_EQ(LineValue(quit.out, "Reason"), reason);
    EXPECT_EQ(LineValue(quit.out, "Question"), question);
    EXPECT_EQ(quit.out.find("Going on"), std::string::npos) << Describe(quit);
}

} // namespace
