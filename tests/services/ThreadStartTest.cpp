// The executables' own pthread_create: every thread starts with an alternate signal stack, freed
// however the thread ends, and a library that waits for a thread while it is loaded still loads.
#include "ForkedChild.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The three ways a thread body can end: by returning, through pthread_exit, or by being cancelled.
enum class Ending { Return, Exit, Cancel };

// Shared by the test and one thread; the semaphore lets the test wait until the thread has
// recorded its signal stack.
struct ThreadRun {
    Ending ending;
    sem_t started;
    void* signalStack = nullptr; // the thread's, while it ran
};

void* Body(void* argument)
{
    auto* run = static_cast<ThreadRun*>(argument);
    stack_t stack{};
    // Passing a null new stack only queries the current one; with SS_DISABLE set the field stays
    // null, and the ASSERT_NE in the test fails.
    if (sigaltstack(nullptr, &stack) == 0 && (stack.ss_flags & SS_DISABLE) == 0) run->signalStack = stack.ss_sp;
    // Posted only after recording, so the test never reads signalStack before the thread has
    // written it.
    sem_post(&run->started);
    if (run->ending == Ending::Exit) pthread_exit(nullptr);
    if (run->ending == Ending::Cancel)
        for (;;) pause(); // a cancellation point
    return nullptr;
}

bool Mapped(void* address)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    // mincore fails with ENOMEM only for an unmapped range, so success or any other error counts
    // as mapped; the mask rounds down to the page, e.g. 0x12345 becomes 0x12000 with 4096-byte
    // pages.
    return mincore(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) & ~(page - 1)), page, &resident) ==
               0 ||
           errno != ENOMEM;
}

TEST(ThreadStart, EveryThreadHasASignalStackFreedHoweverItEnds)
{
    for (const Ending ending : {Ending::Return, Ending::Exit, Ending::Cancel}) {
        SCOPED_TRACE(static_cast<int>(ending));
        ThreadRun run{ending, {}, nullptr};
        sem_init(&run.started, 0, 0);
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, nullptr, &Body, &run), 0);
        // sem_wait can return early with EINTR, so it is retried until it actually takes the post.
        while (sem_wait(&run.started) != 0) {
        }
        // Cancellation is deferred by default, so it takes effect when the thread reaches pause.
        if (ending == Ending::Cancel) pthread_cancel(thread);
        pthread_join(thread, nullptr);
        sem_destroy(&run.started);
        ASSERT_NE(run.signalStack, nullptr);
        // After the join, the page that held the thread's signal stack must be unmapped, whichever
        // way the thread ended.
        EXPECT_FALSE(Mapped(run.signalStack));
    }
}

TEST(ThreadStart, ALibraryWaitingForItsThreadWhileLoadedLoads)
{
    const char* library = std::getenv("THREAD_IN_CONSTRUCTOR");
    ASSERT_NE(library, nullptr);
    // The dlopen runs in a forked child with a 10-second limit, so a load that never returns times
    // out rather than hanging the runner.
    const ChildOutcome outcome =
        RunInChild([&] { return dlopen(library, RTLD_NOW) ? 0 : 1; }, std::chrono::seconds(10));
    EXPECT_TRUE(outcome.exited) << Describe(outcome);
    EXPECT_EQ(outcome.exitCode, 0) << Describe(outcome);
}

} // namespace
