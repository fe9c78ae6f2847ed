#pragma once

#include "services/FolderItem.h"

#include <string_view>

// Launch Services (companion plug-in, through the entry table).
namespace LaunchServicesGlobalsQXT {
// The installed application with this bundle identifier, or nil; an empty creator or name is not given.
Ref<FolderItem> LaunchServicesFindApplicationForInfoQXT(std::string_view creator, std::string_view bundleID,
                                                        std::string_view name);
} // namespace LaunchServicesGlobalsQXT
