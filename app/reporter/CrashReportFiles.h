#pragma once

#include "services/FolderItem.h"

#include <string_view>

namespace CrashReportFiles {

// The crash report to offer from a "CrashReporter" folder: of the visible files (folders left out)
// whose names begin with the application's name, ignoring letter case, the one whose name sorts
// last, ignoring letter case. Nil when there is none.
Ref<FolderItem> Latest(const FolderItem& folder, std::string_view applicationName);

} // namespace CrashReportFiles
