#include "SignalHandlerQXTEntries.h"

#include "LibrarySignals.h"

#include <array>

namespace SignalHandlerQXT {
namespace {

PluginEntry<RBBoolean(REALobject, std::intptr_t, RBBoolean)> gSetEventHandler{
    "SignalHandlerQXT.SetEventHandler(signalIndex as integer, CollectStackTrace as boolean = false) as boolean"};

// What SetEventHandler installed, per signal with an event target (0 to 31): main thread only. The
// plug-in holds each target for as long as it serves the signal.
struct Installed {
    REALobject target = nullptr;
    bool collectStackTrace = false;
};
std::array<Installed, 32> gInstalled;

void TakeBackHandlers()
{
    for (std::size_t signal = 0; signal < gInstalled.size(); ++signal) {
        const Installed& installed = gInstalled[signal];
        if (installed.target)
            gSetEventHandler(installed.target, static_cast<std::intptr_t>(signal), installed.collectStackTrace);
    }
}

} // namespace

bool SetEventHandler(REALobject handler, std::intptr_t signalIndex, bool collectStackTrace)
{
    const bool installed = gSetEventHandler(handler, signalIndex, collectStackTrace) != 0;
    if (installed && signalIndex >= 0 && signalIndex < static_cast<std::intptr_t>(gInstalled.size()))
        gInstalled[static_cast<std::size_t>(signalIndex)] = {handler, collectStackTrace};
    if (installed) LibrarySignals::SetTakeBack(&TakeBackHandlers);
    return installed;
}

} // namespace SignalHandlerQXT
