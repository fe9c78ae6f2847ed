// The crash hooks in forked children, handing over to a stub report process: faults on several
// threads at once, signals from outside, a worker's stack overflow, a fault while reporting and a
// report process that never shows its form.
#include "BundlePlugin.h"
#include "ForkedChild.h"

#include "reporter/CrashHandoff.h"
#include "reporter/CrashHooks.h"
#include "services/ThreadSignalStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <csignal>
#include <dlfcn.h>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char kGot[] = "Report process got:\n";

volatile bool gDeeper = true;
int* volatile gNowhere = nullptr; // read at run time: a literal null write is dropped as undefined

[[gnu::noinline]] void NullWrite() { *static_cast<volatile int*>(gNowhere) = 1; }

[[gnu::noinline]] int Recurse(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return (gDeeper ? Recurse(depth + 1) : 0) + frame[0];
}

// Runs each action on a thread of its own, all let go at the same moment; the calling thread waits.
[[noreturn]] void AllAtOnce(const std::vector<std::function<void()>>& actions)
{
    static std::barrier<>* start = nullptr;
    start = new std::barrier<>(static_cast<std::ptrdiff_t>(actions.size()));
    for (const auto& action : actions) {
        std::thread([action] {
            start->arrive_and_wait();
            action();
        }).detach();
    }
    for (;;) pause();
}

void Send(int signal) { kill(getpid(), signal); }

std::string Reason(int signal) { return "Signal " + std::to_string(signal) + " on Mac OS X"; }

class HandOff : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Loaded once here; each child installs the hooks for itself.
        ASSERT_TRUE(LoadBundlePlugin("Tormelin.so", [] { MySignalHandlerQXT::RegisterClass(); }));
        ASSERT_TRUE(LoadBundlePlugin("Halvoric.so", [] { MyGlobalExceptionHandlerQXT::RegisterClass(); }));
    }

    // A child with the hooks installed, handing over to the stub, then committing crash.
    static ChildOutcome Crash(const std::function<void()>& crash,
                              std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        return RunInChild(
            [&] {
                CrashHandoff::Prepare(ZELVANTO_REPORT_STUB);
                CrashHooks::Install();
                crash();
                return 90;
            },
            timeout);
    }

    static std::size_t Reports(const std::string& out)
    {
        std::size_t count = 0;
        for (auto at = out.find(kGot); at != std::string::npos; at = out.find(kGot, at + 1)) ++count;
        return count;
    }

    // The second line of the hand-over.
    static std::string HandedReason(const std::string& out)
    {
        const auto at = out.find(kGot);
        if (at == std::string::npos) return {};
        const auto idEnd = out.find('\n', at + sizeof kGot - 1);
        const auto reasonEnd = out.find('\n', idEnd + 1);
        return out.substr(idEnd + 1, reasonEnd - idEnd - 1);
    }
};

struct OneReportCase {
    const char* name;
    std::function<void()> crash;
    std::vector<std::string> reasons; // any of them
    int rounds;
};

// Whoever comes first reports; every later fault or signal waits, so exactly one report process
// starts and the crashed process ends with code 1 once it has ended.
TEST_F(HandOff, OneReportWhateverFaultsAtOnce)
{
    const OneReportCase cases[] = {
        {"four threads write through NULL",
         [] {
             AllAtOnce({NullWrite, NullWrite, NullWrite, NullWrite});
         },
         {Reason(SIGSEGV)},
         50},
        {"two SIGSEGV sent together",
         [] {
             AllAtOnce({[] { Send(SIGSEGV); }, [] { Send(SIGSEGV); }});
         },
         {Reason(SIGSEGV)},
         50},
        {"SIGSEGV and SIGTERM sent together",
         [] {
             AllAtOnce({[] { Send(SIGSEGV); }, [] { Send(SIGTERM); }});
         },
         {Reason(SIGSEGV), Reason(SIGTERM)},
         50},
        {"an uncaught exception and a NULL write",
         [] {
             AllAtOnce({[] { throw std::runtime_error("x"); }, NullWrite});
         },
         {Reason(SIGSEGV), "C++ exception"},
         50},
        {"a worker's stack overflows",
         [] {
             std::thread([] {
                 const ThreadSignalStack signalStack;
                 Recurse(0);
             }).join();
         },
         {Reason(SIGSEGV)},
         3},
    };
    for (const OneReportCase& c : cases) {
        for (int round = 0; round < c.rounds; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            const ChildOutcome outcome = Crash(c.crash);
            ASSERT_TRUE(outcome.exited) << Describe(outcome);
            ASSERT_EQ(outcome.exitCode, 1) << Describe(outcome);
            ASSERT_EQ(Reports(outcome.out), 1U) << Describe(outcome);
            ASSERT_NE(std::find(c.reasons.begin(), c.reasons.end(), HandedReason(outcome.out)), c.reasons.end())
                << Describe(outcome);
        }
    }
}

TEST_F(HandOff, AFaultWhileReportingEndsTheProcessAtOnce)
{
    // The reason's text cannot be read: the reporting thread faults while writing the hand-over.
    const ChildOutcome outcome = Crash([] { CrashHandoff::Report(reinterpret_cast<const char*>(16)); });
    EXPECT_FALSE(outcome.timedOut) << Describe(outcome);
    EXPECT_EQ(outcome.termSignal, SIGSEGV) << Describe(outcome);
    EXPECT_EQ(Reports(outcome.out), 0U) << Describe(outcome);
}

// Another thread holds the system loader's lock for ever: recording needs neither it nor malloc, so
// the report is handed over all the same, with raw return addresses and the code mappings.
TEST_F(HandOff, ACrashWhileAThreadHoldsTheLoadersLockIsReported)
{
    const ChildOutcome outcome = Crash(
        [] {
            std::thread([] { dlopen(ZELVANTO_LOADER_LOCK_HOLDER, RTLD_NOW); }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            NullWrite();
        },
        std::chrono::seconds(40));
    ASSERT_TRUE(outcome.exited) << Describe(outcome);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err.find("recording the crash took too long"), std::string::npos) << Describe(outcome);
    ASSERT_EQ(Reports(outcome.out), 1U) << Describe(outcome);
    EXPECT_NE(outcome.out.find("\n[0x"), std::string::npos) << Describe(outcome);
    EXPECT_NE(outcome.out.find(" r-xp "), std::string::npos) << Describe(outcome);
}

TEST_F(HandOff, AReportProcessThatShowsNoFormEndsTheWait)
{
    setenv("ZELVANTO_STUB", "silent", 1);
    const auto began = std::chrono::steady_clock::now();
    const ChildOutcome outcome = Crash(NullWrite, std::chrono::seconds(40));
    const auto took = std::chrono::steady_clock::now() - began;
    unsetenv("ZELVANTO_STUB");
    ASSERT_TRUE(outcome.exited) << Describe(outcome);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("showed no form in time"), std::string::npos) << Describe(outcome);
    EXPECT_GE(took, std::chrono::seconds(CrashHandoff::kFormSeconds));
}

} // namespace
