/*
 * Performs the same application lookup, but the entry's name and type come from CompanionMembers,
 * so PluginEntry's template arguments are deduced from kFindApplication.
 */
#include "LaunchServicesGlobalsQXTEntries.h"

#include "machine/CompanionMembers.h"
#include "runtime/EntryTable.h"

namespace {
PluginEntry gFindApplication{zelvanto::machine::companion::kFindApplication};
} // namespace

Ref<FolderItem> LaunchServicesGlobalsQXT::LaunchServicesFindApplicationForInfoQXT(std::string_view creator,
                                                                                  std::string_view bundleID,
                                                                                  std::string_view name)
{
    // The result is adopted, not retained, because it already holds the caller's reference.
    Ref<Object> found = Ref<Object>::Adopt(gFindApplication(
        HostString::FromUTF8(creator).Get(), HostString::FromUTF8(bundleID).Get(), HostString::FromUTF8(name).Get()));
    return RefCast<FolderItem>(found);
}
