/*
 * Registers the SUUpdaterQXT class and its three members. Its objects hold no state, and both
 * update checks only write a debug log line. Construction first calls ForcedConstructionFailure,
 * so a profile can make it fail; the caught exception is re-raised to the caller as the host's
 * current exception.
 */
#include "Member.h"
#include "Registrations.h"

#include "log/DebugLog.h"
#include "services/FolderItem.h"

using namespace Companion;

namespace {

// The updater stand-in: it never downloads or runs anything, since no update source is set.
struct UpdaterObject : Object {};

// Answers whether the given folder item is a directory; nothing is loaded.
RBBoolean LoadFramework(REALobject folder) { return Self<FolderItem>(folder).Directory(); }

Object* NewUpdater()
{
    auto* updater = new UpdaterObject();
    try {
        ForcedConstructionFailure(zelvanto::machine::companion::kUpdaterClass);
    } catch (...) {
        HostServices::RaiseCurrentException();
    }
    return updater;
}

void CheckForUpdatesInBackground(REALobject updater)
{
    // Self is called for its effect on the argument alone; its result is not used.
    Self<UpdaterObject>(updater);
    System::DebugLog("SUUpdaterQXT: background check skipped, no update source is set");
}

void CheckForUpdates(REALobject updater)
{
    Self<UpdaterObject>(updater);
    System::DebugLog("SUUpdaterQXT: check skipped, no update source is set");
}

} // namespace

void Companion::RegisterUpdater()
{
    using namespace zelvanto::machine::companion;
    ClassRegistry::Instance().RegisterHostClass(kUpdaterClass, "", &NewUpdater);
    Add<kLoadFramework, LoadFramework>();
    Add<kCheckForUpdatesInBackground, CheckForUpdatesInBackground>();
    Add<kCheckForUpdates, CheckForUpdates>();
}
