// Runs a piece of a test in a forked child, so that signals, crashes and process-wide handlers
// stay out of the test runner.
#pragma once

#include <chrono>
#include <functional>
#include <string>

struct ChildOutcome {
    bool exited = false; // ended through exit or _exit
    int exitCode = -1;
    int termSignal = 0;    // the signal that ended it, when it did not exit
    bool timedOut = false; // killed after the timeout
    std::string out;       // what it wrote to standard output
    std::string err;       // and to standard error
};

// body runs in the child with core dumps off; its result is the child's exit code. Standard
// output and error go to files read once the child has ended.
ChildOutcome RunInChild(const std::function<int()>& body, std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Async-signal-safe: text to standard output with write(2), for event handlers in the child.
void WriteOut(const char* text);
void WriteOutNumber(long number);

// Text for a failed expectation: how the child ended and what it wrote.
std::string Describe(const ChildOutcome& outcome);
