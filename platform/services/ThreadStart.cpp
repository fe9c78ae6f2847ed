// Every thread of the process gets an alternate signal stack when it starts, whoever starts it: the
// executable's own pthread_create stands in for the C library's, for the toolkit's thread pool,
// D-Bus, the web engine, the OpenCL runtime and glib alike, so that a stack overflow on any thread
// still reaches the crash hooks. Linked into executables only, with the symbol exported.
#include "ThreadSignalStack.h"

#include <cerrno>
#include <cstdlib>

#include <dlfcn.h>
#include <pthread.h>

// The sanitizers start threads through their own pthread_create, which this one would bypass; their
// builds skip the crash tests, and their threads keep the runtime's handling.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZELVANTO_SANITIZED_THREADS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZELVANTO_SANITIZED_THREADS 1
#endif

#ifndef ZELVANTO_SANITIZED_THREADS

namespace {

using StartRoutine = void* (*)(void*);
using Create = int (*)(pthread_t*, const pthread_attr_t*, StartRoutine, void*);

struct Start {
    StartRoutine routine;
    void* argument;
};

void* Begin(void* record)
{
    const Start start = *static_cast<Start*>(record);
    std::free(record);
    // An object of this frame, freed however the thread ends: pthread_exit and cancellation unwind
    // through here. Not a thread_local: registering its destructor takes the system loader's lock,
    // which a library's constructor holds while it waits for the thread it started.
    const ThreadSignalStack signalStack;
    return start.routine(start.argument);
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, StartRoutine routine, void* argument)
{
    static const Create create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (!create) return EAGAIN;
    auto* record = static_cast<Start*>(std::malloc(sizeof(Start)));
    if (!record) return EAGAIN;
    *record = {routine, argument};
    const int result = create(thread, attributes, &Begin, record);
    if (result != 0) std::free(record);
    return result;
}

#endif
