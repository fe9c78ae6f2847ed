// A plug-in that kills the app while it loads, in the way ZELVANTO_FAULTY names: "constructor" (a
// null write while the loader runs its constructor), "segv" (one in its entry), "abort", "throw" (an
// exception out of its entry) or "thread" (its entry starts a thread that writes through null).
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

int* volatile gNowhere = nullptr; // read at run time: a literal null write is dropped as undefined

bool Faulty(const char* kind)
{
    const char* chosen = std::getenv("ZELVANTO_FAULTY");
    return chosen && std::strcmp(chosen, kind) == 0;
}

[[gnu::noinline]] void NullWrite() { *gNowhere = 1; }

[[gnu::constructor]] void Constructor()
{
    if (Faulty("constructor")) NullWrite();
}

} // namespace

extern "C" __attribute__((visibility("default"))) void REALPluginMain(void*)
{
    if (Faulty("segv")) NullWrite();
    if (Faulty("abort")) std::abort();
    if (Faulty("throw")) throw std::runtime_error("Faulty");
    if (Faulty("thread")) std::thread(&NullWrite).join();
}
