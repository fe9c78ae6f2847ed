/*
 * Maps a fault name to code that makes the calling process fail that way: a hardware signal, an
 * abort, a signal from another process, a stack overflow or an uncaught exception. Commit looks
 * the name up in a table built once and runs that entry. It returns false only for an unknown
 * name.
 */
#include "CrasherFaults.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace Faults {
namespace {

volatile int gZero = 0;
volatile int gOne = 1; // a constant dividend would let the compiler drop the division

// A forked child sends the signal, so it comes from another process, and the parent waits in pause
// until it lands.
void SendFromOutside(int signal)
{
    const pid_t target = getpid();
    if (fork() == 0) {
        kill(target, signal);
        _exit(0);
    }
    for (;;) pause();
}

volatile bool gDeeper = true;

// Each level keeps a 1 KB frame and uses it after the call, so no call is a tail call and the
// stack grows until it overflows.
[[gnu::noinline]] int Recurse(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return (gDeeper ? Recurse(depth + 1) : 0) + frame[0];
}

void BusError()
{
    std::FILE* file = std::tmpfile();
    if (!file) return;
    // A write to a shared mapping of an empty file lies past its end and raises SIGBUS.
    void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fileno(file), 0); // the file is empty
    if (page == MAP_FAILED) return;
    *static_cast<volatile char*>(page) = 1;
}

const std::map<std::string_view, std::function<void()>>& Table()
{
    static const std::map<std::string_view, std::function<void()>> table{
        {"segv", [] { *static_cast<volatile int*>(nullptr) = 1; }},
        {"bus", &BusError},
        {"fpe", [] { gZero = gOne / gZero; }},
        {"ill", [] { __builtin_trap(); }},
        {"trap", [] { asm volatile("int3"); }},
        {"abort", [] { std::abort(); }},
        {"term", [] { SendFromOutside(SIGTERM); }},
        {"alrm", [] { SendFromOutside(SIGALRM); }},
        {"overflow", [] { Recurse(0); }},
        {"throw-main", [] { throw std::runtime_error("uncaught on the main thread"); }},
        {"throw-thread", [] {
             std::thread worker([] { throw std::runtime_error("uncaught on a worker thread"); });
             worker.join();
         }},
    };
    return table;
}

} // namespace

bool Commit(std::string_view name)
{
    const auto fault = Table().find(name);
    if (fault == Table().end()) return false;
    fault->second();
    return true;
}

} // namespace Faults
