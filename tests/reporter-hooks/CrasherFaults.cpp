#include "CrasherFaults.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

// The faults are exported functions, so that the reported stack names them.
namespace Faults {

volatile int gZero = 0;
volatile int gOne = 1; // a constant dividend would let the compiler drop the division
volatile bool gDeeper = true;

[[gnu::noinline]] void NullWrite() { *static_cast<volatile int*>(nullptr) = 1; }

[[gnu::noinline]] void BusError()
{
    std::FILE* file = std::tmpfile();
    if (!file) return;
    void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fileno(file), 0); // the file is empty
    if (page == MAP_FAILED) return;
    *static_cast<volatile char*>(page) = 1;
}

[[gnu::noinline]] void DivideByZero() { gZero = gOne / gZero; }

[[gnu::noinline]] void IllegalInstruction() { __builtin_trap(); }

[[gnu::noinline]] void Breakpoint() { asm volatile("int3"); }

[[gnu::noinline]] void Abort() { std::abort(); }

[[gnu::noinline]] int Recurse(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return (gDeeper ? Recurse(depth + 1) : 0) + frame[0];
}

[[gnu::noinline]] void Overflow() { Recurse(0); }

// A thread the C++ library starts, without anything of ours in its body.
[[gnu::noinline]] void OverflowOnWorker()
{
    std::thread worker(&Overflow);
    worker.join();
}

// The signal the process's last destructor raises: it runs after every exit-time destructor of C++
// objects, as a library's destructor does.
volatile std::sig_atomic_t gSignalAtExit = 0;

[[gnu::destructor, gnu::noinline]] void FaultAtExit()
{
    if (gSignalAtExit == SIGSEGV) NullWrite();
    else if (gSignalAtExit != 0) raise(gSignalAtExit);
}

template <int Signal>
void AtExit()
{
    gSignalAtExit = Signal;
}

[[gnu::noinline]] void ThrowHere() { throw std::runtime_error("uncaught"); }

[[gnu::noinline]] void ThrowOnWorker()
{
    std::thread worker(&ThrowHere);
    worker.join();
}

// Another process sends the signal; this one waits for it.
template <int Signal>
void SendFromOutside()
{
    const pid_t target = getpid();
    if (fork() == 0) {
        kill(target, Signal);
        _exit(0);
    }
    for (;;) pause();
}

bool Commit(std::string_view name)
{
    static const std::map<std::string_view, void (*)()> table{
        {"segv", &NullWrite},
        {"bus", &BusError},
        {"fpe", &DivideByZero},
        {"ill", &IllegalInstruction},
        {"trap", &Breakpoint},
        {"abort", &Abort},
        {"term", &SendFromOutside<SIGTERM>},
        {"alrm", &SendFromOutside<SIGALRM>},
        {"overflow", &Overflow},
        {"throw-main", &ThrowHere},
        {"throw-thread", &ThrowOnWorker},
        {"overflow-thread", &OverflowOnWorker},
        {"segv-at-exit", &AtExit<SIGSEGV>},
        {"term-at-exit", &AtExit<SIGTERM>},
    };
    const auto fault = table.find(name);
    if (fault == table.end()) return false;
    fault->second();
    return true;
}

} // namespace Faults
