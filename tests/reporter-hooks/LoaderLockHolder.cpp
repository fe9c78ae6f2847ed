// A library whose constructor never returns: while a thread loads it, the system loader's lock stays
// taken, as it does when a crash interrupts a library load.
#include <unistd.h>

[[gnu::constructor]] static void NeverReturns()
{
    for (;;) pause();
}
