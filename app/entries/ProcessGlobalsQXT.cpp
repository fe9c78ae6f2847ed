/*
 * Forwards the logs folder, application name and exit calls to companion members declared here
 * with explicit signatures.
 */
#include "ProcessGlobalsQXT.h"

#include "EntryText.h"

#include "companions/CompanionTexts.h"
#include "runtime/EntryTable.h"

#include <cstdlib>

namespace {
using namespace CompanionTexts;
PluginEntry<REALobject(int32_t)> gLogsFolder{kLogsFolder};
PluginEntry<REALstring(Application*)> gApplicationName{kApplicationName};
PluginEntry<void(int32_t)> gExit{kExit};
} // namespace

Ref<FolderItem> FolderGlobalsQXT::LogsFolderQXT(int32_t domain)
{
    return RefCast<FolderItem>(Ref<Object>::Adopt(gLogsFolder(domain)));
}

std::string ApplicationProcessExtensionQXT::ApplicationNameQXT(Application* app)
{
    return TakeText(gApplicationName(app));
}

void UtilGlobalsQXT::ExitQXT(int32_t code)
{
    gExit(code);
    // If the member returns, _Exit ends the process without running atexit handlers or static
    // destructors.
    std::_Exit(code); // the caller relies on never getting back
}
