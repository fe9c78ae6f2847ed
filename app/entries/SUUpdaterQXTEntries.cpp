/*
 * Defines the same updater entries, each typed by PluginEntryFor from its CompanionMembers
 * constant, plus a factory that creates the host class by name.
 */
#include "SUUpdaterQXTEntries.h"

#include "runtime/ClassRegistry.h"

namespace SUUpdaterQXT {

using namespace zelvanto::machine::companion;

PluginEntryFor<kLoadFramework> LoadFramework{kLoadFramework};
PluginEntryFor<kCheckForUpdatesInBackground> checkForUpdatesInBackground{kCheckForUpdatesInBackground};
PluginEntryFor<kCheckForUpdates> checkForUpdates{kCheckForUpdates};

Ref<Object> New() { return ClassRegistry::Instance().New<Object>("SUUpdaterQXT"); }

} // namespace SUUpdaterQXT
