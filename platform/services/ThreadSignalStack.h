#pragma once

#include <csignal>
#include <cstddef>

// An alternate signal stack for the running thread while this object lives: a stack overflow on the
// thread then still reaches the crash hooks, whose handlers run on it. The executables give every
// thread one as it starts (ThreadStart.cpp); the app's own threads make one first thing as well, for
// the programs without that start (tests); a thread that has one already keeps it. It also unblocks
// the crash signals on the thread: a mask inherited from a parent or a library must not keep a fault
// from the hooks.
class ThreadSignalStack {
public:
    ThreadSignalStack();
    ~ThreadSignalStack();
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

    // The signals that end the app with a crash report: the faults, those sent to end it, and those a
    // library catches to put back its own view of the others (SIGQUIT, SIGXCPU, SIGSYS).
    static constexpr int kCrashSignals[] = {SIGILL,  SIGTRAP, SIGABRT, SIGFPE,  SIGBUS, SIGSEGV,
                                            SIGTERM, SIGALRM, SIGQUIT, SIGXCPU, SIGSYS};
    // The crash hand-over's own: its watchdog's, and the one that holds a thread while another reports.
    static int WatchdogSignal() { return SIGRTMAX; }
    static int HoldSignal() { return SIGRTMAX - 1; }

    // Unblocks all of them on the running thread. Signal-safe.
    static void UnblockCrashSignals() noexcept;

private:
    void* mapping_ = nullptr;
    std::size_t size_ = 0;
};
