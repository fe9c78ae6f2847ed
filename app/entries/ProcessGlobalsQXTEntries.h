#pragma once

#include "services/FolderItem.h"

#include <cstdint>
#include <string>

class Application;

// Logs folder, application name and exit (companion plug-ins, through the entry table).
namespace FolderGlobalsQXT {
Ref<FolderItem> LogsFolderQXT(int32_t domain); // domain 0: the current user's; nil when there is none
} // namespace FolderGlobalsQXT

namespace ApplicationProcessExtensionQXT {
std::string ApplicationNameQXT(Application* app);
} // namespace ApplicationProcessExtensionQXT

namespace UtilGlobalsQXT {
[[noreturn]] void ExitQXT(int32_t code); // ends the process at once
} // namespace UtilGlobalsQXT
