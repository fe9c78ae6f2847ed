// Compiled by the tests only, never linked: one side of a companion member declared with the member's
// own signature, or, in a variant, with another one, which must not compile.
#include "companions/Member.h"
#include "runtime/EntryTable.h"

#include <cstdint>

using namespace zelvanto::machine::companion;

namespace {
#ifdef REGISTERED_AS_DOUBLE
double MacVRAMSize() { return 402653184.0; }
#else
int64_t MacVRAMSize() { return 402653184; }
#endif
} // namespace

void RegisterTheMember() { Companion::Add<kMacVRAMSize, MacVRAMSize>(); }

#ifdef CALLED_AS_DOUBLE
PluginEntry<double()> gMacVRAMSize{kMacVRAMSize};
#else
PluginEntry gMacVRAMSize{kMacVRAMSize};
#endif
