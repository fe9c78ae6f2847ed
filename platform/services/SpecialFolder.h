#pragma once

#include "FolderItem.h"

// The framework's special folders, on the machine being checked.
namespace SpecialFolder {

// /Applications under the machine's root folder; nil when it is no folder.
Ref<FolderItem> Applications();

} // namespace SpecialFolder
