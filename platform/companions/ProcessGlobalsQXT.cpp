#include "Member.h"
#include "Registrations.h"

#include "runtime/HostString.h"
#include "services/FolderItem.h"
#include "ui/Application.h"

#include <unistd.h>

using namespace Companion;

namespace {

// Domain 0, the current user's: the machine's Logs folder, or nil where it has none.
REALobject LogsFolder(int32_t domain)
{
    if (domain != 0) return nullptr;
    const auto folder = Mac().logsFolder();
    return folder ? FolderItem::Make(*folder).Release() : nullptr;
}

REALstring ApplicationName(REALobject)
{
    Ref<FolderItem> executable = Application::ExecutableFile();
    return HostString::FromUTF8(executable ? executable->Name() : std::string()).Release();
}

// Ends the process at once: no destructors or exit handlers run, since callers may come from a
// crash report, where the process's state cannot be trusted.
void Exit(int32_t code) { _exit(code); }

} // namespace

void Companion::RegisterProcessGlobals()
{
    using namespace zelvanto::machine::companion;
    Add<kLogsFolder, LogsFolder>();
    Add<kApplicationName, ApplicationName>();
    Add<kExit, Exit>();
}
