/*
 * Defines the backing scale factor entry, typed by PluginEntryFor from its CompanionMembers
 * constant.
 */
#include "windowWindowExtensionQXTEntries.h"

namespace windowWindowExtensionQXT {

PluginEntryFor<zelvanto::machine::companion::kBackingScaleFactor> BackingScaleFactorQXT{
    zelvanto::machine::companion::kBackingScaleFactor};

} // namespace windowWindowExtensionQXT
