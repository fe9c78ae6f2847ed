// The window extension companion member that the app calls.
#pragma once

#include "machine/CompanionMembers.h"
#include "runtime/EntryTable.h"

namespace windowWindowExtensionQXT {

// The backing scale factor of the screen window w is on: 1.0 standard, larger on high resolution.
extern PluginEntryFor<zelvanto::machine::companion::kBackingScaleFactor> BackingScaleFactorQXT;

} // namespace windowWindowExtensionQXT
