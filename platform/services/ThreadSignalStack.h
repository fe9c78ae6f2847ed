#pragma once

#include <cstddef>

// An alternate signal stack for the running thread while this object lives: a stack overflow on the
// thread then still reaches the crash hooks, whose handlers run on it. The executables give every
// thread one as it starts (ThreadStart.cpp); the app's own threads make one first thing as well, for
// the programs without that start (tests); a thread that has one already keeps it.
class ThreadSignalStack {
public:
    ThreadSignalStack();
    ~ThreadSignalStack();
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

private:
    void* mapping_ = nullptr;
    std::size_t size_ = 0;
};
