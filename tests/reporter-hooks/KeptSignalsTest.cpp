// The app's kept signal actions against a library that replaces them: put back, said once, and left
// alone where nothing changed.
#include "runtime/KeptSignals.h"
#include "log/DebugLog.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

void Ours(int, siginfo_t*, void*) {}
void Theirs(int) {}

struct sigaction Current(int signal)
{
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action;
}

TEST(KeptSignals, WhatALibraryReplacedIsPutBack)
{
    const System::DebugLogCapture log;
    struct sigaction ours {};
    ours.sa_sigaction = &Ours;
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ASSERT_EQ(sigaction(SIGUSR2, &ours, nullptr), 0);
    ASSERT_EQ(signal(SIGWINCH, SIG_IGN), SIG_DFL);
    KeptSignals::Keep(SIGUSR2);
    KeptSignals::Keep(SIGWINCH);
    EXPECT_EQ(KeptSignals::TakeBack(), 0);

    // A handler in place of ours, one in place of the ignoring, and ours again without SA_ONSTACK.
    signal(SIGUSR2, &Theirs);
    signal(SIGWINCH, &Theirs);
    EXPECT_EQ(KeptSignals::TakeBack(), 2);
    EXPECT_EQ(Current(SIGUSR2).sa_sigaction, &Ours);
    EXPECT_NE(Current(SIGUSR2).sa_flags & SA_ONSTACK, 0);
    EXPECT_EQ(Current(SIGWINCH).sa_handler, SIG_IGN);
    EXPECT_TRUE(log.Contains("Signal " + std::to_string(SIGUSR2) + ": a library's handler replaced"));

    struct sigaction withoutStack = ours;
    withoutStack.sa_flags = SA_SIGINFO;
    sigaction(SIGUSR2, &withoutStack, nullptr);
    EXPECT_EQ(KeptSignals::TakeBack(), 1);
    EXPECT_NE(Current(SIGUSR2).sa_flags & SA_ONSTACK, 0);
    EXPECT_EQ(KeptSignals::TakeBack(), 0);

    // Kept again: the new action is the one to keep.
    signal(SIGWINCH, SIG_DFL);
    KeptSignals::Keep(SIGWINCH);
    EXPECT_EQ(KeptSignals::TakeBack(), 0);
    EXPECT_EQ(Current(SIGWINCH).sa_handler, SIG_DFL);
    signal(SIGUSR2, SIG_DFL);
    KeptSignals::Keep(SIGUSR2);
}

} // namespace
