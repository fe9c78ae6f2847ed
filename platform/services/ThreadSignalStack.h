#pragma once

#include <cstddef>

// An alternate signal stack for the running thread while this object lives: a stack overflow on the
// thread then still reaches the crash hooks, whose handlers run on it. The first thing in the body
// of every thread the app starts; a thread that has one already keeps it.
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
