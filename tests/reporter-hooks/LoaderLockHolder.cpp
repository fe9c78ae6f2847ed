// A library whose constructor never returns: while a thread loads it, the system loader's lock stays
// taken, as it does when a crash interrupts a library load. It tells the preloaded crash trigger when
// it is there, if that is loaded.
#include <unistd.h>

extern "C" [[gnu::weak]] void ZelvantoHolding();

[[gnu::constructor]] static void NeverReturns()
{
    if (ZelvantoHolding) ZelvantoHolding();
    for (;;) pause();
}
