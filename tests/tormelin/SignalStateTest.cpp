// SignalStatus, raised flags, signalIndex checks and recorded stacks.
#include "BundlePlugin.h"
#include "ForkedChild.h"
#include "SignalHost.h"

#include "runtime/Exceptions.h"
#include "runtime/Registry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>

using namespace SignalHost;

// Exported (not in the anonymous namespace) so that backtrace_symbols can name it.
[[gnu::noinline]] void TormelinTestMarker()
{
    // The store through a null pointer raises SIGSEGV inside this function, so a stack recorded by
    // the handler holds a frame named TormelinTestMarker. The pointer is volatile, so the compiler
    // must load it and keep the store.
    static int* volatile nothing = nullptr;
    *nothing = 1;
    asm volatile(""); // keeps the call from becoming a jump
}

namespace {

class SignalStateTest : public ::testing::Test {
protected:
    // Every test calls library entries, so a failed Load stops the test in SetUp before any entry
    // is used.
    void SetUp() override { ASSERT_TRUE(Load()) << "Tormelin.so did not load"; }
};

TEST_F(SignalStateTest, EveryMemberAndConstantResolvesByLookupText)
{
    // An empty list of missing entries means every declared entry resolved when the library was
    // loaded.
    EXPECT_EQ(MissingEntries(), std::vector<std::string>{});
    const Registry& registry = Registry::Instance();
    EXPECT_NE(registry.FindFunction("SignalHandlerQXT.__exit"), nullptr);
    // The four handler kinds map to 1 through 4, the same numbers SignalStatus reports in the next
    // test.
    const std::pair<const char*, int64_t> constants[] = {
        {"kSignalDefault", 1}, {"kSignalIgnored", 2}, {"kSignalEvent", 3}, {"kSignalFlag", 4}};
    for (const auto& [name, value] : constants)
        EXPECT_EQ(registry.ConstantValue("SignalHandlerQXT", name), value) << name;
}

TEST_F(SignalStateTest, StatusFollowsEveryKindOfHandler)
{
    // The lambda's printed text and return value come back as child.out and child.exitCode. The
    // whole sequence of SIGSEGV dispositions is then checked as one string.
    const ChildOutcome child = RunInChild([] {
        Ref<TestSignalHandler> handler = NewHandler();
        const auto status = [] { return static_cast<int>(SignalStatus(SIGSEGV)); };
        std::printf("default=%d ", status());
        SetEventHandler(handler.Get(), SIGSEGV, false);
        std::printf("event=%d ", status());
        SetFlagHandler(SIGSEGV, false);
        std::printf("flag=%d ", status());
        // Installing the event handler again after the flag handler reports 3 again, so the latest
        // install decides the status.
        SetEventHandler(handler.Get(), SIGSEGV, false);
        std::printf("eventAgain=%d ", status());
        SetIgnore(SIGSEGV);
        std::printf("ignored=%d ", status());
        SetDefaultHandler(SIGSEGV);
        std::printf("restored=%d ", status());
        // A handler installed with sigaction directly, not through the library, also reports 3.
        // Signal index 0 reports 0.
        struct sigaction foreign {};
        foreign.sa_handler = [](int) {};
        sigaction(SIGSEGV, &foreign, nullptr);
        std::printf("foreign=%d zero=%d", status(), static_cast<int>(SignalStatus(0)));
        return 0;
    });
    EXPECT_EQ(child.exitCode, 0) << Describe(child);
    EXPECT_EQ(child.out, "default=1 event=3 flag=4 eventAgain=3 ignored=1 restored=1 foreign=3 zero=0");
}

TEST_F(SignalStateTest, FlagsAreSetBySignalsAndClearedOnRequest)
{
    const ChildOutcome child = RunInChild([] {
        const auto flag = [](int s) { return static_cast<int>(IsFlagSet(s)); };
        // Each RBBoolean prints as 0 or 1, so "installed=11" means both installs succeeded, for
        // SIGUSR1 and for signal 40.
        std::printf("installed=%d%d ", SetFlagHandler(SIGUSR1, false), SetFlagHandler(40, false));
        std::printf("before=%d ", flag(SIGUSR1));
        SendSignalToSelf(SIGUSR1);
        SendSignalToSelf(40);
        std::printf("raised=%d%d ", flag(SIGUSR1), flag(40));
        // ClearFlag clears only its own index, so signal 40 stays raised and the output is
        // "cleared=01".
        ClearFlag(SIGUSR1);
        std::printf("cleared=%d%d ", flag(SIGUSR1), flag(40));
        SendSignalToSelf(SIGUSR1);
        // ClearFlags lowers every flag but leaves the flag handler in place: the status stays 4,
        // and the next SIGUSR1 raises the flag again.
        ClearFlags();
        std::printf("all=%d%d status=%d ", flag(SIGUSR1), flag(40), static_cast<int>(SignalStatus(SIGUSR1)));
        SendSignalToSelf(SIGUSR1);
        std::printf("again=%d ", flag(SIGUSR1));
        // Installing the flag handler again lowers a flag that is already raised, giving
        // "reinstalled=0".
        SetFlagHandler(SIGUSR1, false);
        std::printf("reinstalled=%d", flag(SIGUSR1));
        return 0;
    });
    EXPECT_EQ(child.exitCode, 0) << Describe(child);
    EXPECT_EQ(child.out, "installed=11 before=0 raised=11 cleared=01 all=00 status=4 again=1 reinstalled=0");
}

TEST_F(SignalStateTest, SignalIndexOutsideRangeRaisesOutOfBounds)
{
    Ref<TestSignalHandler> handler = NewHandler();
    const std::pair<const char*, std::function<void(intptr_t)>> methods[] = {
        {"SetEventHandler", [&](intptr_t s) { SetEventHandler(handler.Get(), s, false); }},
        {"IsFlagSet", [](intptr_t s) { IsFlagSet(s); }},
        {"ClearFlag", [](intptr_t s) { ClearFlag(s); }},
        {"ClearStacktrace", [](intptr_t s) { ClearStacktrace(s); }},
        {"QueryStacktrace", [](intptr_t s) { QueryStacktrace(s, 2); }},
        {"SetFlagHandler", [](intptr_t s) { SetFlagHandler(s, false); }},
        {"SignalStatus", [](intptr_t s) { SignalStatus(s); }},
        {"SetDefaultHandler", [](intptr_t s) { SetDefaultHandler(s); }},
        {"SetIgnore", [](intptr_t s) { SetIgnore(s); }},
    };
    for (const auto& [name, call] : methods) {
        // The expected text is built from the method name, for example "Parameter signalIndex to
        // method IsFlagSet is too small. Range is 0 to 63, but value is -1."
        const std::string method = std::string("Parameter signalIndex to method ") + name;
        try {
            call(-1);
            // This line is reached only when the call returned instead of raising.
            ADD_FAILURE() << name << "(-1) raised nothing";
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(e.Message(), method + " is too small. Range is 0 to 63, but value is -1.");
        }
        try {
            call(64);
            ADD_FAILURE() << name << "(64) raised nothing";
        } catch (const OutOfBoundsException& e) {
            EXPECT_EQ(e.Message(), method + " is too big. Range is 0 to 63, but value is 64.");
        }
    }
}

TEST_F(SignalStateTest, LargeIntegersNeverReachKillTruncated)
{
    const ChildOutcome child = RunInChild([] {
        SetFlagHandler(SIGUSR1, false);
        // 2^32 would be PID 0, the whole process group, once cut to 32 bits.
        const intptr_t wrapsToZero = intptr_t{1} << 32;
        // 2^32 is 4294967296, whose low 32 bits are 0. Both sends must return false rather than
        // signal PID 0 or signal number SIGUSR1. No SIGUSR1 arrives, so the flag prints 0 and the
        // output is "000".
        std::printf("%d%d%d", SendSignal(wrapsToZero, SIGUSR1), SendSignalToSelf(wrapsToZero + SIGUSR1),
                    IsFlagSet(SIGUSR1));
        return 0;
    });
    EXPECT_EQ(child.exitCode, 0) << Describe(child);
    EXPECT_EQ(child.out, "000");
}

bool Contains(const std::string& line, const char* fragment) { return line.find(fragment) != std::string::npos; }

TEST_F(SignalStateTest, RecordedStackIsSymbolisedWhenQueried)
{
    const ChildOutcome child = RunInChild([] {
        Ref<TestSignalHandler> handler = NewHandler();
        // Under JumpBack the event siglongjmps to back with 1, so the second return of sigsetjmp
        // skips the marker call and the child goes on.
        SetEventAction(EventAction::JumpBack);
        sigjmp_buf back;
        ArmJump(&back);
        // The last argument true asks for the stack to be recorded. Each early return uses its own
        // exit code, which shows which check failed.
        if (!SetEventHandler(handler.Get(), SIGSEGV, true)) return 3;
        if (sigsetjmp(back, 1) == 0) TormelinTestMarker();

        // A skip of 2 drops the first two frames, so lines must equal all from index 2 onward and
        // be exactly two shorter.
        const std::vector<std::string> all = Stacktrace(SIGSEGV, 0);
        const std::vector<std::string> lines = Stacktrace(SIGSEGV, 2);
        if (all.size() < 3 || lines.size() != all.size() - 2) return 10;
        if (!std::equal(lines.begin(), lines.end(), all.begin() + 2)) return 11;
        if (!Contains(all[0], "Tormelin.so")) return 12;          // the handler
        if (!Contains(lines[0], "TormelinTestMarker")) return 13; // where the signal struck
        // A negative skip returns the whole stack, and a skip equal to the stack's size returns
        // nothing.
        if (Stacktrace(SIGSEGV, -5) != all) return 14;
        if (!Stacktrace(SIGSEGV, static_cast<intptr_t>(all.size())).empty()) return 15;
        ClearStacktrace(SIGSEGV);
        if (!Stacktrace(SIGSEGV, 0).empty()) return 16;

        // A signal without collection forgets the stack recorded before.
        if (sigsetjmp(back, 1) == 0) TormelinTestMarker();
        // Collection is still on, so the second signal records a fresh stack after the clear.
        if (Stacktrace(SIGSEGV, 0).empty()) return 17;
        SetEventHandler(handler.Get(), SIGSEGV, false);
        if (sigsetjmp(back, 1) == 0) TormelinTestMarker();
        // The handler is now installed without collection, so the third signal leaves no stack and
        // the one from the second signal is gone.
        if (!Stacktrace(SIGSEGV, 0).empty()) return 18;
        return 0;
    });
    EXPECT_EQ(child.exitCode, 0) << Describe(child);
}

} // namespace
