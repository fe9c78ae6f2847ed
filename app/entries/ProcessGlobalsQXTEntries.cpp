#include "ProcessGlobalsQXTEntries.h"

#include "EntryText.h"

#include "machine/CompanionMembers.h"
#include "runtime/EntryTable.h"

#include <cstdlib>

namespace {
using namespace zelvanto::machine::companion;
PluginEntry gLogsFolder{kLogsFolder};
PluginEntry gApplicationName{kApplicationName};
PluginEntry gExit{kExit};
} // namespace

Ref<FolderItem> FolderGlobalsQXT::LogsFolderQXT(int32_t domain)
{
    return RefCast<FolderItem>(Ref<Object>::Adopt(gLogsFolder(domain)));
}

// The application is no host object here; the member names the running executable whatever it is given.
std::string ApplicationProcessExtensionQXT::ApplicationNameQXT(Application*)
{
    return TakeText(gApplicationName(nullptr));
}

void UtilGlobalsQXT::ExitQXT(int32_t code)
{
    gExit(code);
    std::_Exit(code); // the caller relies on never getting back
}
