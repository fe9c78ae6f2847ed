// The Signal event for signals provoked for real, and the event target slots.
#include "ForkedChild.h"
#include "SignalHost.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using namespace SignalHost;

namespace {

// noinline and the volatile static hide the null from the compiler, so the store in Segfault is
// emitted and actually faults.
[[gnu::noinline]] int* NullPointer()
{
    static int* volatile nothing = nullptr;
    return nothing;
}

void Segfault() { *static_cast<volatile int*>(NullPointer()) = 1; }

// Touching a mapped page that lies beyond the end of its file.
void BusError()
{
    std::FILE* file = std::tmpfile();
    // mmap accepts a length past the end of the empty file and only the read faults; if tmpfile or
    // mmap fails, nothing is touched and the child returns 4.
    void* page = file ? mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fileno(file), 0) : MAP_FAILED;
    if (page != MAP_FAILED) static_cast<volatile char*>(page)[0];
}

void DivideByZero()
{
#if defined(__x86_64__) || defined(__i386__)
    // The volatile operands keep the division from being folded away, so it runs and traps.
    volatile int one = 1;
    volatile int zero = 0;
    volatile int quotient = one / zero;
    (void)quotient;
#else
    raise(SIGFPE); // integer division does not trap here
#endif
}

void IllegalInstruction()
{
#if defined(__x86_64__) || defined(__i386__)
    // ud2 and udf are instructions defined to be undefined, so executing them raises SIGILL.
    asm volatile("ud2");
#elif defined(__aarch64__)
    asm volatile("udf #0");
#else
    raise(SIGILL);
#endif
}

void Breakpoint()
{
#if defined(__x86_64__) || defined(__i386__)
    // int3 and brk are breakpoint instructions, which raise SIGTRAP.
    asm volatile("int3");
#elif defined(__aarch64__)
    asm volatile("brk #0");
#else
    raise(SIGTRAP);
#endif
}

void Terminate() { kill(getpid(), SIGTERM); }

void AlarmClock()
{
    Alarm(1);
    // Waits up to five seconds for the one-second alarm; the handler ends the child long before
    // the loop finishes.
    for (int i = 0; i < 50; ++i) usleep(100000);
}

// Depth only climbs from 0, so -1 is never reached, but because it is volatile the compiler cannot
// know that and must keep the recursion.
volatile int gNeverReached = -1;

[[gnu::noinline]] int Recurse(int depth)
{
    if (depth == gNeverReached) return 0;
    // A 512-byte frame that is still used after the call keeps each frame on the stack until it
    // overflows; reporting that needs a signal stack other than the exhausted one.
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[0];
}

void StackOverflow() { Recurse(0); }

struct Provocation {
    const char* name;
    int signal;
    void (*provoke)();
};

// Each row gives the signal its provocation should raise; the stack overflow is a second way to
// get SIGSEGV.
const Provocation kProvocations[] = {
    {"SIGSEGV", SIGSEGV, &Segfault},
    {"SIGBUS", SIGBUS, &BusError},
    {"SIGFPE", SIGFPE, &DivideByZero},
    {"SIGILL", SIGILL, &IllegalInstruction},
    {"SIGTRAP", SIGTRAP, &Breakpoint},
    {"SIGABRT", SIGABRT, &std::abort},
    {"SIGTERM", SIGTERM, &Terminate},
    {"SIGALRM", SIGALRM, &AlarmClock},
    {"stack overflow", SIGSEGV, &StackOverflow},
};

class SignalEventTest : public ::testing::Test {
protected:
    // Load keeps its first result, so the plug-in is loaded only once per process across all these
    // tests.
    void SetUp() override { ASSERT_TRUE(Load()) << "Tormelin.so did not load"; }
};

TEST_F(SignalEventTest, ProvokedSignalReachesTheEventWithItsNumber)
{
    for (const Provocation& p : kProvocations) {
        SCOPED_TRACE(p.name);
        // ExitChild makes the handler leave with kEventExitCode; 3 means the handler was refused,
        // and 4 means the provocation returned without any signal.
        const ChildOutcome child = RunInChild([&] {
            Ref<TestSignalHandler> handler = NewHandler();
            SetEventAction(EventAction::ExitChild);
            if (!SetEventHandler(handler.Get(), p.signal, false)) return 3;
            p.provoke();
            return 4;
        });
        EXPECT_EQ(child.exitCode, kEventExitCode) << Describe(child);
        EXPECT_EQ(child.out, "Signal " + std::to_string(p.signal) + " handler\n");
    }
}

TEST_F(SignalEventTest, UncatchableAndSlotlessSignalsAreRefused)
{
    const ChildOutcome child = RunInChild([] {
        Ref<TestSignalHandler> handler = NewHandler();
        const intptr_t held = handler->RefCount();
        // Expected: refused for SIGKILL, SIGSTOP and 40 and accepted for SIGSEGV, with status 1
        // for 40 and one reference held by the SIGSEGV slot alone.
        for (int signal : {SIGKILL, SIGSTOP, 40, SIGSEGV})
            std::printf("%d=%d ", signal, SetEventHandler(handler.Get(), signal, false));
        std::printf("status40=%d refs=%d", static_cast<int>(SignalStatus(40)),
                    static_cast<int>(handler->RefCount() - held));
        return 0;
    });
    EXPECT_EQ(child.exitCode, 0) << Describe(child);
    EXPECT_EQ(child.out, std::to_string(SIGKILL) + "=0 " + std::to_string(SIGSTOP) + "=0 40=0 " +
                             std::to_string(SIGSEGV) + "=1 status40=1 refs=1");
}

TEST_F(SignalEventTest, CloseGivesUpEverySlotAndSignalsThenOnlyRaiseFlags)
{
    const ChildOutcome child = RunInChild([] {
        Ref<TestSignalHandler> handler = NewHandler();
        const intptr_t held = handler->RefCount();
        // Each slot takes its own reference, so two slots give held=2.
        SetEventHandler(handler.Get(), SIGUSR1, false);
        SetEventHandler(handler.Get(), SIGUSR2, false);
        std::printf("held=%d\n", static_cast<int>(handler->RefCount() - held));
        std::fflush(stdout);
        SendSignalToSelf(SIGUSR1);
        // Close gives up both slots and their references (after close=0); the signals that follow
        // reach no event and only set flags.
        Close(handler.Get());
        std::printf("after close=%d\n", static_cast<int>(handler->RefCount() - held));
        // Flags are cleared first, so flags=11 comes from the two sends below and nothing earlier.
        ClearFlags();
        SendSignalToSelf(SIGUSR1);
        SendSignalToSelf(SIGUSR2);
        std::printf("flags=%d%d status=%d\n", IsFlagSet(SIGUSR1), IsFlagSet(SIGUSR2),
                    static_cast<int>(SignalStatus(SIGUSR1)));
        return 0;
    });
    EXPECT_EQ(child.exitCode, 0) << Describe(child);
    EXPECT_EQ(child.out, "held=2\nSignal " + std::to_string(SIGUSR1) + " handler\nafter close=0\nflags=11 status=3\n");
}

// A handler that returns from a real fault would re-run the faulting instruction for ever: the
// fault must end the process as it would without a handler. The same signal sent by kill is
// handled and the process goes on.
TEST_F(SignalEventTest, ReturningFromARealFaultEndsTheProcessAndAKilledSignalIsHandled)
{
    const Provocation faults[] = {{"SIGSEGV", SIGSEGV, &Segfault},
                                  {"SIGBUS", SIGBUS, &BusError},
                                  {"SIGFPE", SIGFPE, &DivideByZero},
                                  {"SIGILL", SIGILL, &IllegalInstruction}};
    for (const Provocation& p : faults) {
        for (const bool flag : {true, false}) {
            SCOPED_TRACE(std::string(p.name) + (flag ? " flag" : " event"));
            const auto install = [&] {
                Ref<TestSignalHandler> handler = NewHandler();
                SetEventAction(EventAction::Return);
                // Return lets the handler come back normally, which for a real fault would re-run
                // the faulting instruction.
                return flag ? SetFlagHandler(p.signal, false) : SetEventHandler(handler.Get(), p.signal, false);
            };
            const ChildOutcome faulted = RunInChild(
                [&] {
                    if (!install()) return 3;
                    p.provoke();
                    return 4;
                },
                std::chrono::seconds(10));
            // Within ten seconds the child must be ended by the fault's own signal and must not
            // loop until the timeout.
            EXPECT_FALSE(faulted.timedOut) << Describe(faulted);
            EXPECT_EQ(faulted.termSignal, p.signal) << Describe(faulted);

            const ChildOutcome sent = RunInChild(
                [&] {
                    if (!install()) return 3;
                    // Sent twice: an event handler prints once per send and the process carries
                    // on; the expected status is 4 with a flag handler and 3 with an event
                    // handler.
                    for (int i = 0; i < 2; ++i) kill(getpid(), p.signal);
                    std::printf("flag=%d status=%d\n", IsFlagSet(p.signal), static_cast<int>(SignalStatus(p.signal)));
                    return 0;
                },
                std::chrono::seconds(10));
            EXPECT_EQ(sent.exitCode, 0) << Describe(sent);
            const std::string event = flag ? "" : "Signal " + std::to_string(p.signal) + " handler\n";
            EXPECT_EQ(sent.out, event + event + "flag=1 status=" + (flag ? "4" : "3") + "\n");
        }
    }
}

// An object held by nothing but its slot survives being set again for the same signal, and
// goes exactly once when the slot is given up.
TEST_F(SignalEventTest, SlotReplacementUnlocksEachObjectOnce)
{
    const ChildOutcome child = RunInChild([] {
        // The count goes up in TestSignalHandler's destructor, so differences from this value
        // count the handlers freed during this test.
        const int before = DestroyedCount();
        {
            Ref<TestSignalHandler> first = NewHandler();
            SetEventHandler(first.Get(), SIGUSR1, false);
            // Setting the same object on the same signal twice must not drop its only reference:
            // kept=0.
            SetEventHandler(first.Get(), SIGUSR1, false);
        }
        std::printf("kept=%d ", DestroyedCount() - before);
        {
            Ref<TestSignalHandler> second = NewHandler();
            // Replacing the object in the slot frees the first one: replaced=1.
            SetEventHandler(second.Get(), SIGUSR1, false);
        }
        std::printf("replaced=%d ", DestroyedCount() - before);
        // Giving up the slot frees the second object: released=2.
        SetDefaultHandler(SIGUSR1);
        std::printf("released=%d\n", DestroyedCount() - before);
        std::fflush(stdout);
        SetIgnore(SIGUSR1);
        return 0;
    });
    EXPECT_EQ(child.exitCode, 0) << Describe(child);
    EXPECT_EQ(child.out, "kept=0 replaced=1 released=2\n");
}

} // namespace
