// The members of the updater companion SUUpdaterQXT that the app calls.
#pragma once

#include "machine/CompanionMembers.h"
#include "runtime/EntryTable.h"

namespace SUUpdaterQXT {

// Shared: loads the update framework in folder file; true when the class can be used from then on.
extern PluginEntryFor<zelvanto::machine::companion::kLoadFramework> LoadFramework;
// A check that runs in the background; returns at once.
extern PluginEntryFor<zelvanto::machine::companion::kCheckForUpdatesInBackground> checkForUpdatesInBackground;
// The check the user sees; returns at once.
extern PluginEntryFor<zelvanto::machine::companion::kCheckForUpdates> checkForUpdates;

// A new updater for the running application's bundle.
Ref<Object> New();

} // namespace SUUpdaterQXT
