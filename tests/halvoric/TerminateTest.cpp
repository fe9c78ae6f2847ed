// What the C++ runtime gives up on reaches GotException, or the rescue message without an
// event object. Every case runs in a forked child: the handlers are process-wide.
#include "BundlePlugin.h"
#include "Cpp14Unexpected.h"
#include "ExceptionHost.h"
#include "ForkedChild.h"

#include "runtime/ClassRegistry.h"
#include "runtime/HostString.h"
#include "runtime/Registry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

using namespace ExceptionHost;

namespace {

const std::string kFixedRescueText = "An unhandled C++ exception occurred. The application will now quit. "
                                     "A common reason for this is simply running out of memory.";

[[gnu::noinline]] void Throw() { throw std::runtime_error("nobody catches this"); }

// An exception that leaves a noexcept function: std::terminate, whatever catches further out.
void ThrowUncaught() noexcept { Throw(); }

class TerminateTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Load()) << "Halvoric.so did not load"; }

    // Runs body in a child that is expected to end through the runtime's abort.
    static ChildOutcome RunToAbort(const std::function<void()>& body)
    {
        ChildOutcome child = RunInChild([&] {
            RecordMessageBoxes();
            body();
            return 0;
        });
        EXPECT_EQ(child.termSignal, SIGABRT) << Describe(child);
        return child;
    }
};

TEST_F(TerminateTest, MembersResolveByLookupText)
{
    EXPECT_EQ(MissingEntries(), std::vector<std::string>{});
    EXPECT_NE(Registry::Instance().FindFunction("GlobalExceptionHandlerQXT.__init"), nullptr);
    EXPECT_NE(Registry::Instance().FindFunction("GlobalExceptionHandlerQXT.__exit"), nullptr);
    const ClassInfo* cls = ClassRegistry::Instance().Find("GlobalExceptionHandlerQXT");
    ASSERT_NE(cls, nullptr);
    EXPECT_NE(cls->FindEvent("GotException"), nullptr);
}

TEST_F(TerminateTest, UncaughtExceptionOnTheMainThreadRaisesTheEvent)
{
    const ChildOutcome child = RunToAbort([] {
        Ref<REALobjectStruct> handler = NewHandler("first");
        ThrowUncaught();
    });
    EXPECT_EQ(child.out, "GotException first main\n");
}

TEST_F(TerminateTest, UncaughtExceptionInAnotherThreadRaisesTheEventThere)
{
    const ChildOutcome child = RunToAbort([] {
        Ref<REALobjectStruct> handler = NewHandler("first");
        std::thread(&Throw).join();
    });
    EXPECT_EQ(child.out, "GotException first other\n");
}

// The unexpected handler runs, then the terminate handler; each raises the event once.
TEST_F(TerminateTest, UnexpectedExceptionRaisesTheEventFromBothHandlers)
{
    const ChildOutcome child = RunToAbort([] {
        Ref<REALobjectStruct> handler = NewHandler("first");
        ThrowOutsideThrowList();
    });
    EXPECT_EQ(child.out, "GotException first main\nGotException first main\n");
    EXPECT_EQ(child.err.find("free()"), std::string::npos) << child.err; // the reserve goes once
}

TEST_F(TerminateTest, WithoutEventObjectTheRescueMessageIsLoggedAndShown)
{
    const struct {
        const char* message; // "" is passed as nil, as the host does
        std::string shown;
    } cases[] = {
        {"Bitte neu starten", "Bitte neu starten"},
        {"", kFixedRescueText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const ChildOutcome child = RunToAbort([&] {
            InstallSystemExceptionHandlerQXT(HostString::FromUTF8(c.message).Get());
            ThrowUncaught();
        });
        EXPECT_EQ(child.out, "MsgBox: " + c.shown + "\n");
        EXPECT_NE(child.err.find(c.shown + "\n"), std::string::npos) << child.err;
    }
}

// Message boxes belong to the toolkit's thread: elsewhere the message is only logged.
TEST_F(TerminateTest, OnAnotherThreadTheRescueMessageIsLoggedWithoutABox)
{
    const ChildOutcome child = RunToAbort([] {
        InstallSystemExceptionHandlerQXT(HostString::FromUTF8("Bitte neu starten").Get());
        std::thread(&Throw).join();
    });
    EXPECT_EQ(child.out, "");
    EXPECT_NE(child.err.find("Bitte neu starten\n"), std::string::npos) << child.err;
}

TEST_F(TerminateTest, ClassWithoutTheEventInstallsNothing)
{
    const ChildOutcome child = RunToAbort([] {
        Ref<REALobjectStruct> handler = NewSilentHandler();
        ThrowUncaught();
    });
    EXPECT_EQ(child.out, "");
    EXPECT_NE(child.err.find("terminate called after throwing"), std::string::npos) << child.err;
}

TEST_F(TerminateTest, LatestObjectGetsTheEventUntilItIsDestroyed)
{
    const struct {
        bool dropFirst;
        bool dropSecond;
        std::string out;
    } cases[] = {
        {false, false, "GotException second main\n"},
        {true, false, "GotException second main\n"},
        {false, true, "MsgBox: " + kFixedRescueText + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const ChildOutcome child = RunToAbort([&] {
            Ref<REALobjectStruct> first = NewHandler("first");
            Ref<REALobjectStruct> second = NewHandler("second");
            if (c.dropFirst) first.Reset();
            if (c.dropSecond) second.Reset();
            ThrowUncaught();
        });
        EXPECT_EQ(child.out, c.out);
    }
}

} // namespace
