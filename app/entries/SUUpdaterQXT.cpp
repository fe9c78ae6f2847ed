/*
 * Defines the updater entries from CompanionTexts with explicit signatures. LoadFramework takes a
 * folder object; the two checks take the updater itself.
 */
#include "SUUpdaterQXT.h"

#include "companions/CompanionTexts.h"
#include "runtime/ClassRegistry.h"

namespace SUUpdaterQXT {

PluginEntry<RBBoolean(REALobject file)> LoadFramework{CompanionTexts::kLoadFramework};
PluginEntry<void(REALobject self)> checkForUpdatesInBackground{CompanionTexts::kCheckForUpdatesInBackground};
PluginEntry<void(REALobject self)> checkForUpdates{CompanionTexts::kCheckForUpdates};

// Creates the host class by name through the registry.
Ref<Object> New() { return ClassRegistry::Instance().New<Object>("SUUpdaterQXT"); }

} // namespace SUUpdaterQXT
