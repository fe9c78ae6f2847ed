#include "CrashReportFiles.h"

#include "runtime/TextFunctions.h"

namespace CrashReportFiles {

Ref<FolderItem> Latest(const FolderItem& folder, std::string_view applicationName)
{
    Ref<FolderItem> latest;
    std::string latestName;
    const int count = folder.Count();
    for (int index = 1; index <= count; ++index) {
        Ref<FolderItem> entry = folder.TrueItem(index);
        if (!entry || !entry->Exists() || !entry->Visible() || entry->Directory()) continue;
        std::string name = entry->Name();
        if (!Text::BeginsWith(name, applicationName)) continue;
        // Of names that compare equal the later entry goes last, as a stable ascending sort leaves it.
        if (!latest || Text::Compare(name, latestName) >= 0) {
            latest = std::move(entry);
            latestName = std::move(name);
        }
    }
    return latest;
}

} // namespace CrashReportFiles
