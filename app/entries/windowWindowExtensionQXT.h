// The window extension companion member that the app calls.
#pragma once

#include "runtime/EntryTable.h"

namespace windowWindowExtensionQXT {

// The backing scale factor of the screen window w is on: 1.0 standard, larger on high resolution.
extern PluginEntry<double(REALobject w)> BackingScaleFactorQXT;

} // namespace windowWindowExtensionQXT
