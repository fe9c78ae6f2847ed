#pragma once

#include "services/FolderItem.h"

// The Finder (companion plug-in, through the entry table).
namespace NSWorkspaceQXT {
// Reveals the item selected in a file manager window.
bool selectFile(const Ref<FolderItem>& file);
} // namespace NSWorkspaceQXT
