#pragma once

#include "services/FolderItem.h"

#include "plugin_abi.h"

#include <cstdint>
#include <string>

// Extensions of FolderItem (companion plug-ins, through the entry table).
namespace folderitemMainExtensionQXT {
int64_t VolumeSizeKBQXT(const Ref<FolderItem>& ref);     // kilobytes
int64_t VolumeFreeSizeKBQXT(const Ref<FolderItem>& ref); // kilobytes
std::string DisplayPathQXT(const Ref<FolderItem>& ref, std::string_view delimiter = "/");
} // namespace folderitemMainExtensionQXT

namespace folderitemMacOSXExtensionQXT {
std::string UnixpathQXT(const Ref<FolderItem>& ref);
} // namespace folderitemMacOSXExtensionQXT

namespace folderitemIconExtensionQXT {
// The item's icon as a host picture with one reference for the caller, or nil.
REALpicture IconQXT(const Ref<FolderItem>& ref, intptr_t width, intptr_t windowsFlags = 0);
} // namespace folderitemIconExtensionQXT
