/*
 * Forwards the FolderItem extension calls to companion members, passing the item's raw host
 * pointer. String results are adopted and converted to UTF-8 by TakeText, and numbers are returned
 * as the member gives them.
 */
#include "FolderItemExtensionsQXTEntries.h"

#include "EntryText.h"

#include "machine/CompanionMembers.h"
#include "runtime/EntryTable.h"

namespace {
using namespace zelvanto::machine::companion;
PluginEntry gVolumeSizeKB{kVolumeSizeKB};
PluginEntry gVolumeFreeSizeKB{kVolumeFreeSizeKB};
PluginEntry gDisplayPath{kDisplayPath};
PluginEntry gUnixpath{kUnixpath};
PluginEntry gIcon{kIcon};
} // namespace

int64_t folderitemMainExtensionQXT::VolumeSizeKBQXT(const Ref<FolderItem>& ref) { return gVolumeSizeKB(ref.Get()); }
int64_t folderitemMainExtensionQXT::VolumeFreeSizeKBQXT(const Ref<FolderItem>& ref)
{
    return gVolumeFreeSizeKB(ref.Get());
}

std::string folderitemMainExtensionQXT::DisplayPathQXT(const Ref<FolderItem>& ref, std::string_view delimiter)
{
    // The delimiter becomes a temporary host string that lives until the member returns.
    return TakeText(gDisplayPath(ref.Get(), HostString::FromUTF8(delimiter).Get()));
}

std::string folderitemMacOSXExtensionQXT::UnixpathQXT(const Ref<FolderItem>& ref)
{
    return TakeText(gUnixpath(ref.Get()));
}

REALpicture folderitemIconExtensionQXT::IconQXT(const Ref<FolderItem>& ref, intptr_t width, intptr_t windowsFlags)
{
    // The picture stays unwrapped, so the caller owns and must release its reference.
    return gIcon(ref.Get(), width, windowsFlags);
}
