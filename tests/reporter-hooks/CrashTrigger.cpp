// Preloaded into the app by the crash tests (LD_PRELOAD). A thread of its own waits for a byte on the
// descriptor ZELVANTO_TRIGGER_FD and then does what ZELVANTO_TRIGGER says:
//   overflow-worker  overflows its own stack
//   overflow-main    overflows the main thread's stack, in a handler of SIGPWR sent to it
//   loader-stuck     starts a thread that loads ZELVANTO_LOADER_LOCK_HOLDER, whose constructor never
//                    returns, and writes through null once that thread is inside the loader
// Only in the process started with it: its children neither arm nor inherit the descriptor.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

int* volatile gNowhere = nullptr;
volatile bool gDeeper = true;
pthread_t gMainThread;
int gHolding[2] = {-1, -1};
int gTrigger = -1;
const char* gHolder = nullptr;

[[gnu::noinline]] int Recurse(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return (gDeeper ? Recurse(depth + 1) : 0) + frame[0];
}

void OverflowHere(int) { Recurse(0); }

// A byte from fd, through the signals the app's own handlers take on this thread (a child's end).
bool ReadByte(int fd)
{
    char byte = 0;
    ssize_t got;
    while ((got = read(fd, &byte, 1)) < 0 && errno == EINTR) {
    }
    return got == 1;
}

void* LoadTheHolder(void*)
{
    dlopen(gHolder, RTLD_NOW);
    return nullptr;
}

void* Wait(void* trigger)
{
    const char* kind = static_cast<const char*>(trigger);
    if (!ReadByte(gTrigger)) return nullptr;
    if (std::strcmp(kind, "overflow-worker") == 0) Recurse(0);
    if (std::strcmp(kind, "overflow-main") == 0) pthread_kill(gMainThread, SIGPWR);
    if (std::strcmp(kind, "loader-stuck") == 0 && pipe(gHolding) == 0) {
        pthread_t loader;
        pthread_create(&loader, nullptr, &LoadTheHolder, nullptr);
        if (ReadByte(gHolding[0])) *gNowhere = 1;
    }
    return nullptr;
}

[[gnu::constructor]] void Start()
{
    static char kind[32];
    // Read here, before the app runs: the environment may change under a thread that reads it later.
    const char* chosen = std::getenv("ZELVANTO_TRIGGER");
    const char* fd = std::getenv("ZELVANTO_TRIGGER_FD");
    if (!chosen || !fd || std::strlen(chosen) >= sizeof kind) return;
    std::strcpy(kind, chosen);
    gTrigger = std::atoi(fd);
    gHolder = std::getenv("ZELVANTO_LOADER_LOCK_HOLDER");
    // The app's children (its helpers) load this library too: they must neither arm nor take the byte.
    fcntl(gTrigger, F_SETFD, FD_CLOEXEC);
    unsetenv("ZELVANTO_TRIGGER");
    gMainThread = pthread_self();
    signal(SIGPWR, &OverflowHere);
    pthread_t waiter;
    if (pthread_create(&waiter, nullptr, &Wait, kind) == 0) pthread_detach(waiter);
}

} // namespace

// Called by the loader-lock holder's constructor, inside the loader.
extern "C" __attribute__((visibility("default"))) void ZelvantoHolding()
{
    const char byte = 'h';
    if (gHolding[1] >= 0 && write(gHolding[1], &byte, 1) != 1) return;
}
