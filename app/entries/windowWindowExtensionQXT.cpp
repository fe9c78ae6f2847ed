/*
 * Defines the backing scale factor entry, typed explicitly and named from CompanionTexts.
 */
#include "windowWindowExtensionQXT.h"

#include "companions/CompanionTexts.h"

namespace windowWindowExtensionQXT {

PluginEntry<double(REALobject w)> BackingScaleFactorQXT{CompanionTexts::kBackingScaleFactor};

} // namespace windowWindowExtensionQXT
